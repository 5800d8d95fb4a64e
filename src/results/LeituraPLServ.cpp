#include "results/LeituraPLServ.h"

#include "platform/db/Query.h"
#include "results/LeituraPL.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

using namespace Qt::StringLiterals;

namespace pl::serv {

namespace {

using Leitura = relatorio::LotePorChave<Lidas>::Leitura;

// Every statement below names its columns in the order it reads them, the
// process's code last: a batch's thousands of rows are read by position.

// The first slot row of each process (by the table's own code), its 14
// slots as the detail reads them: value, paid local value, currency, side.
Leitura fixas(const QString& tabela, const QString& prefixo, const QString& ligacao,
              std::vector<Linha> Lidas::*linhas, bool Lidas::*lida)
{
    return {pl::sqlSlotsDoLote(tabela, prefixo, ligacao), ligacao, [linhas, lida](db::Query& q, Lidas& l) {
                if (!(l.*lida))
                    poeSlotsEmOrdem(q, 0, l.*linhas);
                l.*lida = true;
            }};
}

// The open-ended rows of each process, in the order they were entered:
// value, paid local value, currency, side. The detail's joins with the
// currencies and classes (by their codes) add no row and no column read.
Leitura novas(const QString& tabela, const QString& prefixo, const QString& pago, const QString& ligacao,
              std::vector<Linha> Lidas::*linhas)
{
    return {pl::sqlNovasDoLote(tabela, prefixo, pago, ligacao), ligacao,
            [linhas](db::Query& q, Lidas& l) { (l.*linhas).push_back(linhaLida(q)); }};
}

std::vector<Leitura> leituras()
{
    std::vector<Leitura> l;
    l.push_back(fixas(u"S_Custo"_s, u"Cus"_s, u"Cus_CodServ"_s, &Lidas::custos, &Lidas::custosLidos));
    l.push_back(novas(u"S_CustoNew"_s, u"Csn"_s, u"Csn_PgtoValor"_s, u"Csn_CodServ"_s, &Lidas::custosNovos));
    l.push_back(fixas(u"S_Adicional"_s, u"Adc"_s, u"Adc_CodServ"_s, &Lidas::adicionais, &Lidas::adicionaisLidos));
    l.push_back(novas(u"S_AdicionalNew"_s, u"Adn"_s, u"Adn_PgReal"_s, u"Adn_CodServ"_s, &Lidas::adicionaisNovos));
    l.push_back({pl::sqlInvoicesDoLote(u"Inv_CodHouse"_s), u"Inv_CodHouse"_s,
                 [](db::Query& q, Lidas& l) { l.invoices.push_back(pl::invoiceLida(q)); }});
    l.push_back({{u"SELECT Rc_Retencao, Rc_Adianta, Rc_VlTotal, Rc_CodServico from S_Recibo"_s,
                  u"where Rc_CodServico IN (:lista)"_s, u"Order by Rc_CodServico, Rc_Codigo"_s},
                 u"Rc_CodServico"_s, [](db::Query& q, Lidas& l) {
                     l.recibos.push_back({q.field(0).asFloat(), q.field(1).asFloat(), q.field(2).asFloat()});
                 }});
    // The engine sums each process's advances, as it does for the detail.
    l.push_back({{u"SELECT SUM(Adt_ValorReais)Tot, Adt_CodServico from S_Adianta"_s,
                  u"where Adt_CodServico IN (:lista)"_s, u"Group by Adt_CodServico"_s},
                 u"Adt_CodServico"_s, [](db::Query& q, Lidas& l) { l.adiantamentos = q.field(0).asFloat(); }});
    return l;
}

template <class T>
void junta(std::vector<T>& destino, const std::vector<T>& a, const std::vector<T>& b = {})
{
    destino.reserve(destino.size() + a.size() + b.size());
    destino.insert(destino.end(), a.begin(), a.end());
    destino.insert(destino.end(), b.begin(), b.end());
}

} // namespace

bool SomaLiquidadas()
{
    return session().constantes().EdTemp == u"TruckDWORAX"_s;
}

LotePLServ::LotePLServ(const QString& chaveLista) : lote_(chaveLista, leituras()) {}

void LotePLServ::entrada(db::Query& passagem, Entrada& e)
{
    const Lidas* l = lote_.linha(passagem);
    if (!l)
        return;
    // The detail's order: the slots, then the open-ended rows.
    junta(e.custos, l->custos, l->custosNovos);
    junta(e.adicionais, l->adicionais, l->adicionaisNovos);
    junta(e.invoices, l->invoices);
    junta(e.recibos, l->recibos);
    e.adiantamentos = l->adiantamentos;
}

} // namespace pl::serv
