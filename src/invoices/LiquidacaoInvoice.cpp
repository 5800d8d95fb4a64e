/*
 * Builds the search for open invoices, decides which listed rows may join a settlement, and writes
 * the settlement. The search and the choice only read; GravaLiquidacaoPgto then repeats the
 * conditions of the choice inside the SQL of each mark, because the rows may have changed in
 * between. The shared status list and open-state values keep those stages in agreement. The
 * writing uses the session's shared queries inside one transaction: payment row first, since its
 * key goes into the invoices and the means of payment.
 */
#include "invoices/LiquidacaoInvoice.h"

#include "data/U_DM_Inv.h"
#include "platform/db/Connection.h"
#include "platform/db/Layout.h"
#include "platform/db/Lookup.h"
#include "platform/db/Mark.h"
#include "platform/db/Migrator.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "session/Session.h"
#include "session/U_Funcao.h"

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace liquidacao {

// The parenthesis opened in the first line closes only in the last, so the lines must stay
// together and in this order. Without it the "or" terms would escape every other condition of the
// statement they are added to.
LinhasStatus StatusAprovado()
{
    return {{u"and (Inv_StatusTipo = :ppST"_s, u"or   Inv_StatusTipo is null"_s, u"or   Inv_StatusTipo = :ppPf"_s,
             u"or   Inv_StatusTipo = :ppBr)"_s},
            {{u"ppST"_s, u"APROVADO"_s}, {u"ppPf"_s, u"PROFIT"_s}, {u"ppBr"_s, QString(u""_s)}}};
}

// Both spellings are matched as stored text, so correcting either one here would lose rows.
LinhasStatus StatusStandBy()
{
    return {{u"and (Inv_StatusTipo = :ppST or Inv_StatusTipo = :ppST2)"_s},
            {{u"ppST"_s, u"STANDY BY"_s}, {u"ppST2"_s, u"STAND BY"_s}}};
}

namespace {

// The statuses each "Status" item matches.
LinhasStatus statusPgto(int status)
{
    // Zero and unknown indexes give no line and no value, which leaves the status unrestricted.
    // The cases may share the name ppST because a statement takes the lines of only one of them.
    switch (status) {
    case 1:
        return StatusAprovado();
    case 2:
        return {{u"and Inv_StatusTipo = :ppST"_s}, {{u"ppST"_s, u"REPROVADO"_s}}};
    case 3:
        return StatusStandBy();
    case 4:
        return {{u"and Inv_StatusTipo = :ppST"_s}, {{u"ppST"_s, u"BACEN"_s}}};
    default:
        return {};
    }
}

// The position is the index of the order chosen in the filter, so entries can't be moved without
// changing what a choice sorts by.
const char* const kOrdensPgto[] = {"Order By Inv_NumeroInvoice", "Order By Inv_DataInvoice",
                                   "Order By Inv_Referencia", "Order By Inv_AgenteFanta"};
// In these three lists slot 0 is the "all" item. The texts are compared with the stored columns,
// so they are data and not captions to translate.
const char* const kTiposAPgto[] = {"", "Expo", "Impo", "Agente"};
const char* const kTiposBPgto[] = {"", "truck", "serv"};
const char* const kTiposCPgto[] = {"", "Emitida", "Recebida"};

// An item index of a fixed list, or 0 ("all") outside it.
template <size_t N>
QString itemPgto(const char* const (&lista)[N], int i)
{
    // The sign is tested before the cast, so a negative index never turns into a huge size_t. With
    // the four entries of kTiposAPgto, 3 gives "Agente" while 4 and -1 give the empty text, which
    // adds no condition.
    return i > 0 && size_t(i) < N ? QString::fromUtf8(lista[i]) : QString();
}

// The open-state test, in the search and in the settlement's own update.
const QString kAbertaPgto = u"(Inv_PgtoNome = :ppTot or Inv_PgtoNome = :ppPar or Inv_PgtoNome = :ppBra "
                            u"or Inv_PgtoNome is null)"_s;

// The names must match those written in kAbertaPgto and in the search's own open-state lines,
// since both statements take their values from here.
db::ParamList valoresAbertaPgto()
{
    return {{u"ppTot"_s, u"Aberta Total"_s}, {u"ppPar"_s, u"Aberta Parcial"_s}, {u"ppBra"_s, QString(u""_s)}};
}

// A received invoice is settled only once approved; an issued one whatever
// its status. The choice and the settlement's own mark apply the same rule.
const char* const kStatusLiquidavel[] = {"APROVADO", "BACEN"};

bool recebidaPgto(const QString& tipoRecEmi) { return tipoRecEmi == u"Recebida"_s; }

} // namespace

// Works in two halves: the text is gathered line by line, then the values are bound. Each optional
// condition is tested once in each half with the same test, so a change to one half needs the same
// change in the other.
void MontaPesquisaPgto(db::Query& q, const PesquisaPgto& p)
{
    q.close();
    // The outer join keeps invoices whose currency has no match in A_Moeda. The open-state test is
    // closed in its own parentheses so that each "and" added below restricts all four of its
    // alternatives.
    QStringList sql{u"SELECT * from S_Invoice"_s, u"LEFT OUTER JOIN A_Moeda ON Inv_Moeda = Mo_Codigo"_s,
                    u"where (Inv_PgtoNome = :ppTot"_s, u"or     Inv_PgtoNome = :ppPar"_s,
                    u"or     Inv_PgtoNome = :ppBra"_s, u"or     Inv_PgtoNome is null)"_s};
    db::TypedPrefix prefixo;
    // The financial agent filter is also limited by the period, so it needs both dates as well as
    // the agent.
    const bool periodo = p.filtro == FiltroPgto::Periodo || p.filtro == FiltroPgto::AgenteFinanceiro;
    if (p.filtro == FiltroPgto::Numero || p.filtro == FiltroPgto::RefMaster) {
        const bool numero = p.filtro == FiltroPgto::Numero;
        // The prefix object is kept until the text is in place, because it also binds its own
        // values. Its condition stays empty for the other filters, and that is what the binding
        // half tests.
        prefixo = db::typedPrefix(q, numero ? u"Inv_NumeroInvoice"_s : u"Inv_Referencia"_s,
                                  numero ? u"ppNum"_s : u"ppRefMas"_s, p.valor);
        sql << u"and "_s + prefixo.condition;
        if (!prefixo.range.isEmpty())
            sql << prefixo.range;
    }
    if (periodo)
        sql << u"and Inv_DataInvoice >= :ppInicio"_s << u"and Inv_DataInvoice <= :ppFim"_s;
    // The key given is a master agent's: the subquery widens it to the invoices of the agents that
    // name it in Ag_AgMasterCod.
    if (p.filtro == FiltroPgto::AgenteFinanceiro)
        sql << u"and Inv_AgenteCod IN "_s << u"(SELECT Ag_Codigo from Agente where Ag_AgMasterCod = :Param)"_s;
    if (p.nota == 1)
        sql << u"and Inv_DebCre = :ppDeb"_s;
    else if (p.nota == 2)
        sql << u"and Inv_DebCre = :ppCre"_s;
    sql << statusPgto(p.status).sql;
    const QString a = itemPgto(kTiposAPgto, p.tipoA);
    const QString b = itemPgto(kTiposBPgto, p.tipoB);
    const QString c = itemPgto(kTiposCPgto, p.tipoC);
    if (!a.isEmpty())
        sql << u"and Inv_TipoImExAg = :ppA"_s;
    if (!b.isEmpty())
        sql << u"and Inv_TipoMasHou = :ppB"_s;
    if (!c.isEmpty())
        sql << u"and Inv_TipoRecEmi = :ppC"_s;
    // An index outside the list falls back to 1, the invoice date: both -1 and 4 sort by
    // Inv_DataInvoice.
    const int ordem = p.ordem >= 0 && size_t(p.ordem) < std::size(kOrdensPgto) ? p.ordem : 1;
    sql << QString::fromUtf8(kOrdensPgto[ordem]);
    q.SQL = sql;

    for (const auto& [nome, valor] : valoresAbertaPgto())
        q.paramByName(nome).value = valor;
    if (!prefixo.condition.isEmpty())
        prefixo.bind(q);
    if (periodo) {
        q.paramByName(u"ppInicio"_s).setAsDate(p.inicio);
        q.paramByName(u"ppFim"_s).setAsDate(p.fim);
    }
    if (p.filtro == FiltroPgto::AgenteFinanceiro)
        q.paramByName(u"Param"_s).setAsInteger(p.agente);
    if (p.nota == 1)
        q.paramByName(u"ppDeb"_s).setAsString(u"DEBIT"_s);
    else if (p.nota == 2)
        q.paramByName(u"ppCre"_s).setAsString(u"CREDIT"_s);
    // A second call gives the same names as the lines added above, as the result depends only on
    // the index.
    for (const auto& [nome, valor] : statusPgto(p.status).valores)
        q.paramByName(nome).setAsString(valor.toString());
    if (!a.isEmpty())
        q.paramByName(u"ppA"_s).setAsString(a);
    if (!b.isEmpty())
        q.paramByName(u"ppB"_s).setAsString(b);
    if (!c.isEmpty())
        q.paramByName(u"ppC"_s).setAsString(c);
}

// The first rule that fails gives the message, so the order of the tests decides what the user
// reads when several apply.
QString RecusaEscolhaPgto(const LinhaPgto& linha, const QString& moedaFixa, const QStringList& escolhidos)
{
    if (linha.codigo < 1)
        return Tr(u"Não tem Registro selecionado"_s);
    // The match is exact and narrower than the approved filter of the search: a received invoice
    // with status PROFIT is listed there but refused here, with the text "Invoice PROFIT". An
    // issued one skips this test.
    if (recebidaPgto(linha.tipoRecEmi)
        && std::none_of(std::begin(kStatusLiquidavel), std::end(kStatusLiquidavel),
                        [&](const char* s) { return linha.status == QString::fromUtf8(s); }))
        return u"Invoice "_s + linha.status;
    // While the currency is still "Md" the test is skipped, so the first invoice may be of any
    // currency.
    if (moedaFixa != u"Md"_s && linha.sigla != moedaFixa)
        return Tr(u"Moeda"_s) + u" Invoice - "_s + Tr(u"Diferente"_s) + u"  "_s + moedaFixa;
    if (escolhidos.contains(QString::number(linha.codigo)))
        return u"Invoice "_s + Tr(u"já selecionada"_s);
    return {};
}

// Debits and credits offset each other: 100 and -30 give 70. An empty choice gives 0.
double PrevisaoPgto(const std::vector<double>& totais)
{
    double soma = 0;
    for (double t : totais)
        soma += t;
    return soma;
}

double ValorLocalPgto(double total, double taxa) { return total * taxa; }

const db::TableLayout& LayoutInvMeioPg()
{
    return *session().catalog().table(u"InvMeioPg"_s);
}

QString MensagemRefazer()
{
    return Tr(u"Problema na atualização."_s) + u"\r\r"_s + Tr(u"Necessário"_s) + u" "_s + Tr(u"Refazer"_s) + u"."_s;
}

namespace {

// The means of payment listed in the form's session table, each copied under
// the settlement; the settlement's currency is theirs.
void copiaMeiosPgto(int codigo, int moeda)
{
    db::Connection& conn = session().connection();
    // Without the settlement form's list there is nothing to copy; one lost
    // with the connection to the server fails the settlement.
    if (!db::tempTableExists(conn, LayoutInvMeioPg(), true))
        return;
    db::Query lista(&conn);
    lista.SQL = QStringList{u"SELECT * from "_s + LayoutInvMeioPg().engineName()};
    lista.open();
    if (lista.eof())
        return;
    db::Query& mp = session().inv().qyInvMPg;
    mp.close();
    // The condition is there to open the table without rows, only to have its columns ready for
    // inserting.
    mp.SQL = QStringList{u"SELECT * from S_InvoicePgtoMeioPg"_s, u"where IpMp_Codigo < 0"_s};
    mp.open();
    // Closes the shared query on every way out, including an exception from a post.
    db::CloseOnExit fecha(mp);
    for (; !lista.eof(); lista.next()) {
        mp.insert();
        mp.fieldByName(u"IpMp_CodPgto"_s).setAsInteger(codigo);
        // Each name is read from the list and written to the table unchanged, so a column added
        // here must exist in both.
        for (const char* c : {"IpMp_Data", "IpMp_CodBanco", "IpMp_NomePago", "IpMp_Numero", "IpMp_Valor",
                              "IpMp_AgentBco", "IpMp_AgentAg", "IpMp_AgentCC", "IpMp_AgentObs"}) {
            const QString coluna = QString::fromUtf8(c);
            mp.fieldByName(coluna).setValue(lista.fieldByName(coluna).value());
        }
        // An unset due date is not written at all, instead of being stored as a date.
        const QDate vencto = lista.fieldByName(u"IpMp_Vencto"_s).asDate();
        if (db::dateSet(vencto))
            mp.fieldByName(u"IpMp_Vencto"_s).setAsDate(vencto);
        // Set here and not taken from the list, so a copied row starts with false whatever the
        // list holds.
        mp.fieldByName(u"IpMp_DepCC"_s).setAsBoolean(false);
        mp.fieldByName(u"IpMp_Moeda"_s).setAsInteger(moeda);
        mp.post();
    }
}

} // namespace

// The transaction opens before the first write and commits after the last, so an exception from
// any step leaves without the commit.
int GravaLiquidacaoPgto(const LiquidacaoPgto& l)
{
    db::Connection& conn = session().connection();
    db::Transaction unidade(conn);
    db::Query& pg = session().inv().qyInvPgto;
    pg.close();
    pg.SQL = QStringList{u"SELECT * from S_InvoicePgto"_s, u"where Ipg_Codigo < 0"_s};
    pg.open();
    pg.insert();
    pg.fieldByName(u"Ipg_DtPagamento"_s).setAsDate(l.data);
    pg.fieldByName(u"Ipg_Obs"_s).setAsString(l.obs);
    pg.fieldByName(u"Ipg_ValorPgto"_s).setAsFloat(l.valor);
    pg.fieldByName(u"Ipg_TaxaMoeda"_s).setAsFloat(l.taxa);
    pg.fieldByName(u"Ipg_MoedaPgto"_s).setAsInteger(l.moeda);
    pg.fieldByName(u"Ipg_CodCtaCor"_s).setAsInteger(l.codCtaCor);
    // The stamp fills fields of the row still being inserted, so it has to come before the post.
    CarimbaRegistro(pg, u"Ipg"_s);
    pg.post();
    // Read after the post and before the close: the marks and the means of payment below both
    // refer to the payment by this key.
    const int codigo = pg.fieldByName(u"Ipg_Codigo"_s).asInteger();
    pg.close();

    // Each invoice is marked only while it is still what the choice listed:
    // another workstation that settled it, disapproved it or changed its
    // total, currency or note kind after the list was read leaves nothing to
    // mark here. The mark owns these two columns and every screen's save
    // leaves them out and matches them, so the record stamp stays the user's.
    for (const InvoiceListada& inv : l.invoices) {
        // The half-cent tolerance accepts a stored 100.104 for a listed 100.10 and refuses 100.11.
        // A null total or currency counts as 0, so it matches a listed 0.
        db::Mark m;
        m.table = u"S_Invoice"_s;
        m.sets = u"Inv_CodPgto = :ppValor, Inv_PgtoNome = :ppNome"_s;
        // The total is compared to the cent: never doubles for equality, nor
        // the engines' own rounding.
        m.where = u"Inv_Codigo = :ppCod and "_s + kAbertaPgto
                  + u" and ABS(COALESCE(Inv_InvoiceTot, 0) - :ppListado) < 0.005"
                    u" and COALESCE(Inv_Moeda, 0) = :ppMoeda and "_s
                  + db::sameTextSql(u"Inv_DebCre"_s, u"ppDebCre"_s) + u" and "_s
                  + db::sameTextSql(u"Inv_TipoRecEmi"_s, u"ppRecEmi"_s);
        // The condition embeds kAbertaPgto, so its three values have to travel with the mark.
        m.params = valoresAbertaPgto();
        m.params.push_back({u"ppValor"_s, codigo});
        m.params.push_back({u"ppNome"_s, u"Liquidada Total"_s});
        m.params.push_back({u"ppCod"_s, inv.codigo});
        m.params.push_back({u"ppListado"_s, inv.total});
        m.params.push_back({u"ppMoeda"_s, inv.moeda});
        m.params.push_back({u"ppDebCre"_s, inv.debCre});
        m.params.push_back({u"ppRecEmi"_s, inv.tipoRecEmi});
        if (recebidaPgto(inv.tipoRecEmi)) {
            QStringList aprovado;
            for (const char* status : kStatusLiquidavel) {
                // The size is read before the line is appended, so the names run ppSt0, ppSt1 and
                // the added condition becomes "(Inv_StatusTipo = :ppSt0 or Inv_StatusTipo =
                // :ppSt1)".
                const QString nome = u"ppSt"_s + QString::number(aprovado.size());
                aprovado << u"Inv_StatusTipo = :"_s + nome;
                m.params.push_back({nome, QString::fromUtf8(status)});
            }
            m.where += u" and ("_s + aprovado.join(u" or "_s) + u")"_s;
        }
        m.refusal = MensagemRefazer();
        m.keepStamp = true;
        db::writeMark(conn, m);
    }
    copiaMeiosPgto(codigo, l.moeda);
    unidade.commit();
    return codigo;
}

} // namespace liquidacao
