#pragma once
// The filter of the service and dispatch results per period, on the period
// report frame, in period mode ("mas") or P/L mode ("pl"), for the kind the
// menu gives ("desp" or "serv"): the period and the date it applies to, one client, supplier or
// customs broker, the kind, the order and whether cancelled processes count.
// The search goes into TDM_Truck.qyPesq over every branch, and its list
// TF_Cost_ServRelat shows it.
#include "periodo/RelatorioFrame.h"

#include <QDate>
#include <QString>

class QCheckBox;
class QLineEdit;

namespace relatorio {
// The service results report as the frame runs it.
const Descricao& DescricaoResultadoServ();
} // namespace relatorio

// The search as the filter's choices give it.
struct FiltroResultadoServ {
    enum Tipo { Despacho, Servico, Ambos };
    enum Data { Inclusao, FinalizaOperacional, FinalizaFinanceira, Recebida, Entrega };
    enum Opcao { Periodo, Cliente, Fornecedor, Despachante };
    enum Ordem { Numero, ClienteNome };
    Tipo tipo = Ambos;
    Data data = Inclusao;
    QDate de;
    QDate ate;
    Opcao opcao = Periodo;
    int codigo = 0; // the client, supplier or broker chosen
    bool incluiCanceladas = false;
    Ordem ordem = Numero;
};

// Writes the search into `q` from the description's lines, in the order base, kind,
// period, option, order, every value bound.
void MontaPesquisaResultadoServ(const FiltroResultadoServ& f, db::Query& q);

class TF_Cost_ServRelatPre : public relatorio::TF_RelatorioPre {
    Q_OBJECT
public:
    explicit TF_Cost_ServRelatPre(QWidget* owner = nullptr);

    QLabel* L_Tipo;   // "desp" or "serv"
    QLineEdit* EdPar; // "mas" or "pl"
    QGroupBox* GB_Periodo;
    ui::RadioGroup* RG_Tipo;
    ui::RadioGroup* RG_Ordenado;
    QCheckBox* CB_IncCanc;

    void FormShow() override;

    // The choices of the screen as a search.
    FiltroResultadoServ Filtro() const;

protected:
    std::unique_ptr<relatorio::TF_RelatorioLista> NovaLista() override;
    void PreparaLista(relatorio::TF_RelatorioLista& lista, const relatorio::Escolha& e) override;
    bool MontaLista(const relatorio::Escolha& e, db::Query& q) override;
};
