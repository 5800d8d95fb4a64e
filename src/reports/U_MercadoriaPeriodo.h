#pragma once
// Goods per period: the goods items of the trucking houses whose chosen date
// falls in a period, one list row per item (a house without items gives one
// row), on the period report frame. It is the houses report with the goods
// joined: fewer date kinds and options, no operational-close groups. The
// filter TF_MercadoriaPeriodoPre writes the search into TDM_Truck.qyPesq; its
// list TF_MercadoriaPeriodo opens a house's master in the trucking editor and,
// under right 21, the Excel options TF_MercadoriaPeriodoExcel.
#include "periodo/RelatorioFrame.h"

class QCheckBox;

namespace relatorio {
const Descricao& DescricaoMercadorias();
} // namespace relatorio

class TF_MercadoriaPeriodoPre : public relatorio::TF_RelatorioPre {
    Q_OBJECT
public:
    explicit TF_MercadoriaPeriodoPre(QWidget* owner = nullptr);

    void FormShow() override;

protected:
    std::unique_ptr<relatorio::TF_RelatorioLista> NovaLista() override;
};

class TF_MercadoriaPeriodo : public relatorio::TF_RelatorioLista {
    Q_OBJECT
public:
    explicit TF_MercadoriaPeriodo(QWidget* owner = nullptr);

    QToolButton* SB_House;

    void FormShow() override;
    void SB_HouseClick() { SB_AbrirClick(); }
};

class TF_MercadoriaPeriodoExcel : public relatorio::TF_RelatorioExcel {
    Q_OBJECT
public:
    explicit TF_MercadoriaPeriodoExcel(QWidget* owner = nullptr);

    QCheckBox *CB_IncHouse, *CB_RefMaster, *CB_RefHouse, *CB_Conhe, *CB_Origem, *CB_TermOri, *CB_Destino,
        *CB_TermDes, *CB_Cliente, *CB_CTRC, *CB_Volume, *CB_PesoBruto, *CB_PesoLiquido, *CB_Cubagem, *CB_MarcasNr,
        *CB_Item, *CB_Fatura, *CB_Placas, *CB_Motorista, *CB_Carrega, *CB_PrevSaida, *CB_Saida;

    void FormShow() override;
};

void registraTelasMercadoriaPeriodo();
