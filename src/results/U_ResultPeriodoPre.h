#pragma once
// The filter of the trucking master results per period, on the period report
// frame, in master mode ("Mas") or P/L mode ("PL"): the period and the date
// it applies to ("ALL": every date), an origin port, terminal or carrier, the
// direction and the order. The search goes into TDM_Truck.qyPesq, restricted
// to the user's branch, and its list TF_ResultPeriodo shows it.
#include "periodo/RelatorioFrame.h"

#include <QDate>
#include <QString>

namespace db { class Query; }

// The search as the filter's choices give it.
struct FiltroResultado {
    enum Data { Inclusao, SaidaEfetiva, Todas };
    enum Opcao { Periodo, Origem, Terminal, Transportadora };
    enum Ordem { Referencia, OrigemNome };
    Data data = Inclusao;
    QDate de;
    QDate ate;
    Opcao opcao = Periodo;
    int codigo = 0;    // the port, terminal or carrier chosen
    QString modal;     // "imp", "exp", "nac" or empty for every direction
    bool direto = true; // a user without a branch restriction
    int filial = 0;    // the user's branch port
    int usuario = 0;   // the user, for the further ports listed for them
    Ordem ordem = Referencia;
};

namespace relatorio {
// The master results report as the frame shows it.
const Descricao& DescricaoResultado();
} // namespace relatorio

// Writes the search into `q` from the description's lines, in the order
// kind, period, option, direction, branch, order, every value bound.
void MontaPesquisaResultado(const FiltroResultado& f, db::Query& q);

class TF_ResultPeriodoPre : public relatorio::TF_RelatorioPre {
    Q_OBJECT
public:
    explicit TF_ResultPeriodoPre(QWidget* owner = nullptr);

    QLineEdit* EdPar; // "Mas" or "PL"
    QGroupBox* GB_Periodo; // the frame's period group
    ui::RadioGroup* RG_Modal;

    void FormShow() override;

protected:
    std::unique_ptr<relatorio::TF_RelatorioLista> NovaLista() override;
    void DescreveFiltro(relatorio::TF_RelatorioLista& lista, const relatorio::Escolha& e) override;
    bool MontaLista(const relatorio::Escolha& e, db::Query& q) override;
    void PreparaLista(relatorio::TF_RelatorioLista& lista, const relatorio::Escolha& e) override;
};
