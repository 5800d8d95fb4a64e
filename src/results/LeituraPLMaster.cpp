#include "results/LeituraPLMaster.h"

#include "platform/db/Query.h"
#include "results/LeituraPL.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

using namespace Qt::StringLiterals;

namespace pl {

namespace {

using Leitura = relatorio::LotePorChave<LidasMaster>::Leitura;

// Every statement below names its columns in the order it reads them, the
// master's code last: a batch's thousands of rows are read by position.

// The houses of the batch's masters, joined to `tabela` by `ligacao`.
QStringList dasCasas(const QString& tabela, const QString& ligacao)
{
    return {u"from "_s + tabela, u"INNER JOIN S_Servico ON Sv_Codigo = "_s + ligacao,
            u"where Sv_CodMaster IN (:lista)"_s};
}

// The first slot row of each house (by the table's own code), its 14 slots
// as value, paid local value, currency, side; the house before the master.
Leitura slotsDasCasas(const QString& tabela, const QString& prefixo, const QString& ligacao,
                      SlotsDasCasas LidasMaster::*campo)
{
    const QString tx = prefixo + u"_Tx%1"_s;
    return {slots14({tx + u"VlrOri"_s, tx + u"Reais"_s, tx + u"Md"_s, tx + u"Pgto"_s}, ligacao + u", Sv_CodMaster"_s)
                + dasCasas(tabela, ligacao)
                + QStringList{u"Order by Sv_CodMaster, "_s + ligacao + u", "_s + prefixo + u"_Codigo"_s},
            u"Sv_CodMaster"_s, [campo](db::Query& q, LidasMaster& l) {
                SlotsDasCasas& s = l.*campo;
                const qint64 casa = q.field(56).asInteger();
                if (casa == s.ultima)
                    return;
                s.ultima = casa;
                poeSlotsEmOrdem(q, 0, s.linhas);
            }};
}

// The open-ended rows of `tabela` of each master (`chave`) in the order
// `ordem`: value, paid local value, currency, side.
Leitura novas(const QString& prefixo, const QString& pago, const QStringList& de, const QString& chave,
              const QString& ordem, std::vector<Linha> LidasMaster::*linhas)
{
    return {QStringList{u"SELECT "_s + prefixo + u"_Valor, "_s + pago + u", "_s + prefixo + u"_Moeda, "_s + prefixo
                        + u"_PpCc, "_s + chave}
                + de + QStringList{u"Order by "_s + chave + u", "_s + ordem},
            chave, [linhas](db::Query& q, LidasMaster& l) {
                (l.*linhas).push_back({q.field(0).asFloat(), q.field(1).asFloat(), q.field(2).asInteger(),
                                       q.field(3).asString()});
            }};
}

Leitura novasDasCasas(const QString& tabela, const QString& prefixo, const QString& pago, const QString& ligacao,
                      std::vector<Linha> LidasMaster::*linhas)
{
    return novas(prefixo, pago, dasCasas(tabela, ligacao), u"Sv_CodMaster"_s,
                 ligacao + u", "_s + prefixo + u"_Codigo"_s, linhas);
}

std::vector<Leitura> leituras(bool notaFiscal)
{
    std::vector<Leitura> l;
    // The master's own slots: its first row only.
    l.push_back({slots14({u"Cum_Tx%1VlrOri"_s, u"Cum_Tx%1Reais"_s, u"Cum_Tx%1Md"_s, u"Cum_Tx%1Pgto"_s},
                         u"Cum_CodMaster"_s)
                     + QStringList{u"from S_CustoMaster"_s, u"where Cum_CodMaster IN (:lista)"_s,
                                   u"Order by Cum_CodMaster, Cum_Codigo"_s},
                 u"Cum_CodMaster"_s, [](db::Query& q, LidasMaster& m) {
                     if (m.proprias.empty())
                         poeSlotsEmOrdem(q, 0, m.proprias);
                 }});
    l.push_back(novas(u"Cmn"_s, u"Cmn_PgtoValor"_s,
                      {u"from S_CustoMasterNew"_s, u"where Cmn_CodMaster IN (:lista)"_s}, u"Cmn_CodMaster"_s,
                      u"Cmn_Codigo"_s, &LidasMaster::linhas));
    l.push_back({{u"SELECT COUNT(*) Casas, Sv_CodMaster from S_Servico"_s, u"where Sv_CodMaster IN (:lista)"_s,
                  u"Group by Sv_CodMaster"_s},
                 u"Sv_CodMaster"_s, [](db::Query& q, LidasMaster& m) { m.casas = q.field(0).asInteger(); }});
    l.push_back(slotsDasCasas(u"S_Adicional"_s, u"Adc"_s, u"Adc_CodServ"_s, &LidasMaster::adicionais));
    l.push_back(novasDasCasas(u"S_AdicionalNew"_s, u"Adn"_s, u"Adn_PgReal"_s, u"Adn_CodServ"_s,
                              &LidasMaster::adicionaisNovos));
    l.push_back(slotsDasCasas(u"S_Custo"_s, u"Cus"_s, u"Cus_CodServ"_s, &LidasMaster::custos));
    l.push_back(novasDasCasas(u"S_CustoNew"_s, u"Csn"_s, u"Csn_PgtoValor"_s, u"Csn_CodServ"_s,
                              &LidasMaster::custosNovos));
    l.push_back({pl::sqlInvoicesDoLote(u"Inv_CodMaster"_s), u"Inv_CodMaster"_s,
                 [](db::Query& q, LidasMaster& m) { m.invoices.push_back(pl::invoiceLida(q)); }});
    QStringList comissoes{u"SELECT"_s};
    for (int k = 1; k <= 4; ++k)
        comissoes << u"Sc_ValorOri%1, Sc_MdOri%1, Sc_VlrPgto%1, Sc_DtPgto%1,"_s.arg(k);
    // The detail's outer join keeps no row the master's key does not pick:
    // joined inner, SQLite walks the batch's houses instead of every
    // commission for each batch.
    comissoes << u"Sv_CodMaster from S_ServComissao"_s << u"INNER JOIN S_Servico"_s
              << u"ON Sv_Codigo = Sc_CodServico"_s << u"where Sv_CodMaster IN (:lista)"_s
              << u"Order by Sv_CodMaster, Sc_CodServico, Sc_Codigo"_s;
    l.push_back({comissoes, u"Sv_CodMaster"_s, [](db::Query& q, LidasMaster& m) {
                     for (int k = 0; k < 4; ++k)
                         m.comissoes.push_back({q.field(4 * k).asFloat(), q.field(4 * k + 1).asInteger(),
                                                q.field(4 * k + 2).asFloat(), q.field(4 * k + 3).asDate()});
                 }});
    if (notaFiscal) {
        // The engine sums each master's notices, as it does for the detail.
        const QString onde = u"where Sv_CodMaster IN (:lista)"_s;
        const QString grupo = u"Group by Sv_CodMaster"_s;
        l.push_back({sqlRecebidoNF(onde, u"Sv_CodMaster"_s, grupo), u"Sv_CodMaster"_s,
                     [](db::Query& q, LidasMaster& m) { poeRecebidoNF(q, m.nf); }});
        l.push_back({sqlSaldoNF(onde, u"Sv_CodMaster"_s, grupo), u"Sv_CodMaster"_s,
                     [](db::Query& q, LidasMaster& m) { poeSaldoNF(q, m.nf); }});
    }
    return l;
}

template <class T>
void junta(std::vector<T>& destino, std::initializer_list<const std::vector<T>*> partes)
{
    for (const std::vector<T>* p : partes)
        destino.insert(destino.end(), p->begin(), p->end());
}

} // namespace

bool NotaFiscalNoPL()
{
    const TF_Constantes& k = session().constantes();
    return k.EdExterior == u"True"_s && k.EdLocPais == u"Brasil"_s;
}

LotePLMaster::LotePLMaster(bool notaFiscal, const QString& chaveLista) : lote_(chaveLista, leituras(notaFiscal))
{
    leTaxaDia(session().connection(), taxaDia_);
}

void LotePLMaster::entrada(db::Query& passagem, Entrada& e)
{
    e.taxaDia = taxaDia_;
    const LidasMaster* l = lote_.linha(passagem);
    if (!l)
        return;
    // The detail's order: the master's slots and rows, then its houses'
    // costs; the houses' charge slots, then their rows.
    junta(e.master, {&l->proprias, &l->linhas, &l->custos.linhas, &l->custosNovos});
    junta(e.houses, {&l->adicionais.linhas, &l->adicionaisNovos});
    e.qtdeHouses = l->casas;
    junta(e.invoices, {&l->invoices});
    junta(e.comissoes, {&l->comissoes});
    e.nf = l->nf;
}

} // namespace pl
