#pragma once
// The filter of the service or dispatch cost lines per period, on the
// period report frame, for the kind the menu gives in EdPar ("desp" or
// "serv"): the period and the date it applies to (entry, operational close,
// or a payment of any of the fourteen cost slots), one origin, client or
// supplier, and the order. The search goes into TDM_Truck.qyPesq over every
// branch, and its list TF_ServCusto_Relat shows it.
#include "periodo/RelatorioFrame.h"

#include <QDate>
#include <QString>

class QLineEdit;

namespace relatorio {
// The cost lines report as the frame runs it.
const Descricao& DescricaoServCusto();
} // namespace relatorio

// The search as the filter's choices give it.
struct FiltroServCusto {
    enum Data { Inclusao, Operacional, Pagamento };
    enum Opcao { Periodo, Origem, Cliente, Fornecedor };
    enum Ordem { Referencia, OrigemNome };
    QString tipo; // Sv_TipoParam, bound as it stands
    Data data = Inclusao;
    QDate de;
    QDate ate;
    Opcao opcao = Periodo;
    int codigo = 0; // the origin, client or supplier chosen
    Ordem ordem = Referencia;
};

// Writes the search into `q` from the description's lines, in the order
// base, kind, period, option, order, every value bound.
void MontaPesquisaServCusto(const FiltroServCusto& f, db::Query& q);

class TF_ServCusto_RelatPre : public relatorio::TF_RelatorioPre {
    Q_OBJECT
public:
    explicit TF_ServCusto_RelatPre(QWidget* owner = nullptr);

    QLineEdit* EdPar; // "desp" or "serv"
    QGroupBox* GB_Periodo;

    void FormShow() override;

    // The choices of the screen as a search.
    FiltroServCusto Filtro() const;

protected:
    std::unique_ptr<relatorio::TF_RelatorioLista> NovaLista() override;
    void PreparaLista(relatorio::TF_RelatorioLista& lista, const relatorio::Escolha& e) override;
    bool MontaLista(const relatorio::Escolha& e, db::Query& q) override;
};
