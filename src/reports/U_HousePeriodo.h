#pragma once
// Houses per period: the trucking houses whose chosen date falls in a
// period, on the period report frame. The filter TF_HousePeriodoPre writes
// the search into TDM_Truck.qyPesq; its list TF_HousePeriodo opens a house's
// master in the trucking editor and, under right 21, the Excel options
// TF_HousePeriodoExcel.
#include "periodo/RelatorioFrame.h"

class QCheckBox;

namespace relatorio {
// The houses report as the frame runs it.
const Descricao& DescricaoHouses();
// The two comparisons of a date kind on `coluna`.
QStringList PeriodoHouse(const QString& coluna);
// A code option: `coluna` equal to the record its lookup chose.
Opcao CodigoHouse(const QString& texto, Cadastro cadastro, const QString& coluna);
// The houses report's options and orders of the given texts, in that order:
// the reports over houses and their copies choose among them.
std::vector<Opcao> OpcoesHouses(const QStringList& textos);
std::vector<Ordem> OrdensHouses(const QStringList& textos);
// The house's inclusion date as a short date text; empty when not set.
QString DataCurtaHouse(const LinhaExcel& l);
} // namespace relatorio

class TF_HousePeriodoPre : public relatorio::TF_RelatorioPre {
    Q_OBJECT
public:
    explicit TF_HousePeriodoPre(QWidget* owner = nullptr);

    ui::RadioGroup* RG_FF_Master;
    ui::RadioGroup* RG_FF_House;

    void FormShow() override;

protected:
    std::unique_ptr<relatorio::TF_RelatorioLista> NovaLista() override;
};

class TF_HousePeriodo : public relatorio::TF_RelatorioLista {
    Q_OBJECT
public:
    explicit TF_HousePeriodo(QWidget* owner = nullptr);

    QToolButton* SB_House;

    void SB_HouseClick() { SB_AbrirClick(); }
};

class TF_HousePeriodoExcel : public relatorio::TF_RelatorioExcel {
    Q_OBJECT
public:
    explicit TF_HousePeriodoExcel(QWidget* owner = nullptr);

    QCheckBox *CB_IncHouse, *CB_RefMaster, *CB_NrMaster, *CB_RefHouse, *CB_Conhe, *CB_Origem, *CB_TermOri,
        *CB_TipoCarga, *CB_Destino, *CB_TermDes, *CB_Cliente, *CB_RefCliente, *CB_Agente, *CB_DLCarga, *CB_DLDocum,
        *CB_Transpo, *CB_RefTransp, *CB_CTRC, *CB_Veiculo, *CB_Peso, *CB_Cuba, *CB_NrVol, *CB_Carregamento,
        *CB_PrevSaida, *CB_SaidaEfetiva, *CB_Vendedor, *CB_Customer, *CB_FOper_Mas, *CB_FOper_Hou, *CB_Integra,
        *CB_Operacao, *CB_Status, *CB_FUP1, *CB_FUP2, *CB_Cotacao;

    void FormShow() override;
};

// Registers the report screens the dispatcher opens by name.
void registraTelasRelatorios();
