#include "results/LeituraPLMaster.h"

#include "platform/db/Query.h"
#include "results/LeituraPL.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

using namespace Qt::StringLiterals;

namespace pl {

namespace {

using Leitura = LotePLMaster::Leitura;

// Every statement below names its columns in the order it reads them, the
// key (the master's or the house's code) last: a batch's thousands of rows
// are read by position.

// The first slot row of each house (by the table's own code), its 14 slots
// as value, paid local value, currency, side; by house.
Leitura slotsDasCasas(const QString& tabela, const QString& prefixo, const QString& ligacao,
                      SlotsDasCasas LidasMaster::*campo)
{
    return {sqlSlotsDoLote(tabela, prefixo, ligacao), [campo](db::Query& q, LidasMaster& l) {
                SlotsDasCasas& s = l.*campo;
                const qint64 casa = q.field(kChaveDosSlots).asLargeInt();
                if (casa == s.ultima)
                    return;
                s.ultima = casa;
                poeSlotsEmOrdem(q, 0, s.linhas);
            }};
}

// The open-ended rows of `tabela` of each key (`chave`, a master's or a
// house's) in the order they were entered.
Leitura novas(const QString& tabela, const QString& prefixo, const QString& pago, const QString& chave,
              std::vector<Linha> LidasMaster::*linhas)
{
    return {sqlNovasDoLote(tabela, prefixo, pago, chave),
            [linhas](db::Query& q, LidasMaster& l) { (l.*linhas).push_back(linhaLida(q)); }};
}

std::vector<Leitura> porMaster(bool notaFiscal)
{
    std::vector<Leitura> l;
    // The master's own slots: its first row only.
    l.push_back({sqlSlotsDoLote(u"S_CustoMaster"_s, u"Cum"_s, u"Cum_CodMaster"_s), [](db::Query& q, LidasMaster& m) {
                     if (!m.propriasLidas)
                         poeSlotsEmOrdem(q, 0, m.proprias);
                     m.propriasLidas = true;
                 }});
    l.push_back(novas(u"S_CustoMasterNew"_s, u"Cmn"_s, u"Cmn_PgtoValor"_s, u"Cmn_CodMaster"_s, &LidasMaster::linhas));
    l.push_back({pl::sqlInvoicesDoLote(u"Inv_CodMaster"_s),
                 [](db::Query& q, LidasMaster& m) { m.invoices.push_back(pl::invoiceLida(q)); }});
    if (notaFiscal) {
        // The engine sums each master's notices, as it does for the detail.
        const QString onde = u"where Sv_CodMaster IN (:lista)"_s;
        const QString grupo = u"Group by Sv_CodMaster"_s;
        l.push_back({sqlRecebidoNF(onde, u"Sv_CodMaster"_s, grupo),
                     [](db::Query& q, LidasMaster& m) { poeRecebidoNF(q, m.nf); }});
        l.push_back({sqlSaldoNF(onde, u"Sv_CodMaster"_s, grupo),
                     [](db::Query& q, LidasMaster& m) { poeSaldoNF(q, m.nf); }});
    }
    return l;
}

// The houses' rows, each in the order of its house then its own code, so
// that a master gets them house by house as the detail reads them.
std::vector<Leitura> porCasa()
{
    std::vector<Leitura> l;
    l.push_back(slotsDasCasas(u"S_Adicional"_s, u"Adc"_s, u"Adc_CodServ"_s, &LidasMaster::adicionais));
    l.push_back(novas(u"S_AdicionalNew"_s, u"Adn"_s, u"Adn_PgReal"_s, u"Adn_CodServ"_s, &LidasMaster::adicionaisNovos));
    l.push_back(slotsDasCasas(u"S_Custo"_s, u"Cus"_s, u"Cus_CodServ"_s, &LidasMaster::custos));
    l.push_back(novas(u"S_CustoNew"_s, u"Csn"_s, u"Csn_PgtoValor"_s, u"Csn_CodServ"_s, &LidasMaster::custosNovos));
    QStringList comissoes{u"SELECT"_s};
    for (int k = 1; k <= 4; ++k)
        comissoes << u"Sc_ValorOri%1, Sc_MdOri%1, Sc_VlrPgto%1, Sc_DtPgto%1,"_s.arg(k);
    // The detail's join picks the commissions of the master's houses: those
    // of the batch's houses here.
    comissoes << u"Sc_CodServico from S_ServComissao"_s << u"where Sc_CodServico IN (:lista)"_s
              << u"Order by Sc_CodServico, Sc_Codigo"_s;
    l.push_back({comissoes, [](db::Query& q, LidasMaster& m) {
                     // A commission of no value counts for nothing, as a slot.
                     for (int k = 0; k < 4; ++k)
                         if (const double valor = q.field(4 * k).asFloat(); valor != 0)
                             m.comissoes.push_back({valor, q.field(4 * k + 1).asInteger(), q.field(4 * k + 2).asFloat(),
                                                    q.field(4 * k + 3).asDate()});
                 }});
    return l;
}

// Runs `sql` over `chaves` and hands each row to `le` with its key, the
// statement's last column.
void porChave(const QStringList& sql, const QStringList& chaves, const std::function<void(db::Query&, qint64)>& le)
{
    db::Query busca;
    relatorio::AbreSobreChaves(busca, sql, chaves);
    const int chave = busca.fieldCount() - 1;
    relatorio::PercorreBusca(busca, [&](db::Query& b) { le(b, b.field(chave).asLargeInt()); });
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

LotePLMaster::LotePLMaster(bool notaFiscal, const QString& chaveLista)
    : chaveLista_(chaveLista), porMaster_(porMaster(notaFiscal)), porCasa_(porCasa())
{
    leTaxaDia(session().connection(), taxaDia_);
}

void LotePLMaster::leLote(const QStringList& masters)
{
    // The houses of the batch's masters, each with its master.
    QHash<qint64, qint64> masterDaCasa;
    QStringList casas;
    porChave({u"SELECT Sv_Codigo, Sv_CodMaster from S_Servico"_s, u"where Sv_CodMaster IN (:lista)"_s}, masters,
             [&](db::Query& q, qint64 master) {
                 const qint64 casa = q.field(0).asLargeInt();
                 masterDaCasa.insert(casa, master);
                 casas << QString::number(casa);
                 ++lote_[master].casas;
             });
    ++lidas_;
    for (const Leitura& l : porMaster_) {
        porChave(l.sql, masters, [&](db::Query& q, qint64 master) { l.le(q, lote_[master]); });
        ++lidas_;
    }
    // Run even for a batch without houses (an empty array picks no row): a
    // batch reads the same kinds whatever it holds.
    for (const Leitura& l : porCasa_) {
        porChave(l.sql, casas, [&](db::Query& q, qint64 casa) { l.le(q, lote_[masterDaCasa.value(casa)]); });
        ++lidas_;
    }
}

const LidasMaster* LotePLMaster::linha(db::Query& passagem)
{
    const int coluna = chaveLista_.em(passagem);
    if (coluna < 0)
        return nullptr;
    constexpr qint64 nenhuma = std::numeric_limits<qint64>::min();
    if (!relatorio::DentroDoLote(passagem, de_, ate_)) {
        // What is held is this batch's entries only.
        lote_.clear();
        const QStringList masters = relatorio::ChavesDoLote(passagem, coluna, de_, ate_);
        if (!masters.isEmpty())
            leLote(masters);
    }
    const qint64 chave = relatorio::ChaveDaLinha(passagem, coluna, nenhuma);
    const auto i = lote_.constFind(chave);
    return chave == nenhuma || i == lote_.constEnd() ? nullptr : &*i;
}

void LotePLMaster::entrada(db::Query& passagem, Entrada& e)
{
    e.taxaDia = taxaDia_;
    const LidasMaster* l = linha(passagem);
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
