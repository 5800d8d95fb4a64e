#pragma once
// The filter of the results per house ("Resultado por House (Rateio)"), on
// the period report frame: the trucking masters of a period, by the date
// chosen, restricted to an origin port, terminal, carrier or a seller with a
// house on the master, and the load kind. The search goes into
// TDM_Relat.qyResult and its list TF_ResultHouRelat shows it; every branch's
// masters are listed.
#include "periodo/RelatorioFrame.h"

#include <QDate>
#include <QString>

namespace db { class Query; }

// The search as the filter's choices give it.
struct FiltroHouse {
    enum Data { Inclusao, SaidaEfetiva, FinalizaFinanceira, FinalizaOperacional };
    enum Opcao { Periodo, Origem, Terminal, Transportadora, Vendedor };
    enum Ordem { Referencia, OrigemNome };
    Data data = Inclusao;
    QDate de;
    QDate ate;
    Opcao opcao = Periodo;
    int codigo = 0;  // the port, terminal, carrier or seller chosen
    QString carga;   // "LCL", "FCL", "Granel" or empty for every load
    Ordem ordem = OrigemNome;
};

namespace relatorio {
// The results per house as the frame shows them.
const Descricao& DescricaoResultHouse();
} // namespace relatorio

// Writes the search into `q` from the description's lines: kind, period,
// option, load, order, every value bound.
void MontaPesquisaHouse(const FiltroHouse& f, db::Query& q);

class TF_ResultHouRelatPre : public relatorio::TF_RelatorioPre {
    Q_OBJECT
public:
    explicit TF_ResultHouRelatPre(QWidget* owner = nullptr);

    // The frame's widgets by this screen's names.
    ui::RadioGroup* RG_Filtro;  // the options
    QToolButton* SB_Chama;      // the lookup button
    QLabel* Ed_Cod;             // the hidden code
    ui::RadioGroup* RG_Periodo; // the date kinds
    QGroupBox* GB_Datas;        // the period
    ui::RadioGroup* RG_Valores;
    ui::RadioGroup* RG_Carga;

    void FormShow() override;
    void RG_OpcaoClick() override;
    void RG_FiltroClick() { RG_OpcaoClick(); }
    void SB_PesqClick() override;
    void SB_ChamaClick() { SB_PesqClick(); }

    // "COLLECT", "PREPAID" or empty, from RG_Valores.
    QString Lado() const;

protected:
    std::unique_ptr<relatorio::TF_RelatorioLista> NovaLista() override;
    bool ConfereFiltro() override;
    void DescreveFiltro(relatorio::TF_RelatorioLista& lista, const relatorio::Escolha& e) override;
    bool MontaLista(const relatorio::Escolha& e, db::Query& q) override;
    void PreparaLista(relatorio::TF_RelatorioLista& lista, const relatorio::Escolha& e) override;
};
