#include "invoices/ConsolidaRecibos.h"

#include "billing/CalculoRecibo.h"
#include "billing/ReciboEstorno.h"
#include "data/NumeroAnual.h"
#include "data/U_DM_Fin.h"
#include "bank/MovimentoBanco.h"
#include "platform/db/Connection.h"
#include "platform/db/Layout.h"
#include "platform/db/Lookup.h"
#include "platform/db/Mark.h"
#include "platform/db/Migrator.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/text/Rounding.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

using namespace Qt::StringLiterals;

namespace consolida {

namespace {

// The kind of the receipts of this system in BancoRecibo and tmp_RecBco.
const QString kTipoRecibo = u"S"_s;

const char* const kOrdensRecBco[] = {
    "ORDER BY RB_NumRec, RB_Tipo",
    "ORDER BY RB_Valor",
    "ORDER BY RB_House",
    "ORDER BY RB_Tipo, RB_NumRec",
};

QString recBco()
{
    return LayoutRecBco().engineName();
}

QString deposito()
{
    return LayoutDeposito().engineName();
}

// "DD/MM/YYYY" of a date column, as each engine writes it.
QString dataTexto(const QString& coluna)
{
    if (session().connection().engine() == db::Engine::PostgreSQL)
        return u"to_char("_s + coluna + u", 'DD/MM/YYYY')"_s;
    return u"substr("_s + coluna + u", 9, 2) || '/' || substr("_s + coluna + u", 6, 2) || '/' || substr("_s + coluna
        + u", 1, 4)"_s;
}

} // namespace

const db::TableLayout& LayoutRecBco()
{
    return *session().catalog().table(u"RecBco"_s);
}

const db::TableLayout& LayoutDeposito()
{
    return *session().catalog().table(u"Deposito"_s);
}

QString InsereRecBcoSql(const QDate& de, const QDate& ate, Recebimento tipo, db::ParamList& valores)
{
    QStringList sql{u"INSERT INTO "_s + recBco(),
                    u"(RB_CodRec, RB_NumRec, RB_Valor, RB_Tipo, RB_House, RB_CodHouse, RB_Data, RB_Emis)"_s,
                    u"SELECT Rc_Codigo, Rc_NrRecibo, Rc_VlTotal, :ppTipo, Sv_Referencia, Rc_CodServico,"_s,
                    dataTexto(u"Rc_UsuData"_s) + u", Rc_Usuario"_s,
                    u"from S_Recibo"_s,
                    u"LEFT OUTER JOIN S_Servico ON S_Recibo.Rc_CodServico = S_Servico.Sv_Codigo"_s,
                    u"where Rc_Pagamento >= :ppI"_s,
                    u"and   Rc_Pagamento <= :ppF"_s};
    valores = {{u"ppTipo"_s, kTipoRecibo}, {u"ppI"_s, de}, {u"ppF"_s, ate}, {u"ppBR1"_s, kTipoRecibo}};
    if (tipo == Recebimento::Balcao)
        sql << u"and   "_s + recibo::BalcaoSql(u"ppDep"_s);
    else if (tipo == Recebimento::DepCC)
        sql << u"and   "_s + recibo::DepositoSql(u"ppDep"_s);
    if (tipo != Recebimento::Ambos)
        valores.push_back({u"ppDep"_s, true});
    sql << u"and   Rc_VlTotal <> 0"_s << u"and Rc_Codigo NOT IN (SELECT BR_CodRecibo from BancoRecibo"_s
        << u"where BR_TipoImpExp = :ppBR1)"_s;
    return sql.join(u'\n');
}

Totais MontaRecBco(const QDate& de, const QDate& ate, Recebimento tipo)
{
    db::Connection& c = session().connection();
    db::dropTempTable(c, LayoutRecBco());
    db::createTempTable(c, LayoutRecBco());
    db::ParamList p;
    const QString sql = InsereRecBcoSql(de, ate, tipo, p);
    c.exec(sql, p);
    return SomaRecBco();
}

Totais SomaRecBco()
{
    db::Query q(&session().connection());
    q.SQL = QStringList{u"SELECT Count(*) Qte, SUM(RB_Valor) Tot from "_s + recBco()};
    q.open();
    Totais t{q.field(0).asInteger(), q.field(1).asFloat()};
    q.close();
    return t;
}

QStringList ListaRecBco(int ordem)
{
    if (ordem < 0 || ordem >= int(std::size(kOrdensRecBco)))
        ordem = 0;
    return {u"Select * from "_s + recBco(), QString::fromLatin1(kOrdensRecBco[ordem])};
}

void CriaDeposito()
{
    db::Connection& c = session().connection();
    db::dropTempTable(c, LayoutDeposito());
    db::createTempTable(c, LayoutDeposito());
}

std::vector<Deposito> LeDepositos()
{
    db::Query q(&session().connection());
    q.SQL = QStringList{u"Select DP_Codigo, DP_CodBco, DP_Data, DP_Valor, DP_CodCtaCor from "_s + deposito(),
                        u"ORDER BY DP_Data, DP_Valor"_s};
    q.open();
    std::vector<Deposito> d;
    for (q.first(); !q.eof(); q.next())
        d.push_back({q.field(0).asInteger(), q.field(1).asInteger(), q.field(2).asDate(), q.field(3).asFloat(),
                     q.field(4).asInteger()});
    q.close();
    return d;
}

int IncluiDeposito(int banco, const QDate& data, double valor, int ctaCor)
{
    db::Connection& c = session().connection();
    const int linha = c.scalar(u"SELECT MAX(Dp_Codigo) Cod from "_s + deposito()).toInt() + 1;
    c.exec(u"INSERT INTO "_s + deposito()
               + u" (DP_Codigo, DP_CodBco, DP_Data, DP_Valor, DP_CodCtaCor) "
                 u"values (:DP_Codigo, :DP_CodBco, :DP_Data, :DP_Valor, :DP_CodCtaCor)"_s,
           {{u"DP_Codigo"_s, linha},
            {u"DP_CodBco"_s, banco},
            {u"DP_Data"_s, data},
            {u"DP_Valor"_s, valor},
            {u"DP_CodCtaCor"_s, ctaCor > 0 ? QVariant(ctaCor) : QVariant()}});
    return linha;
}

bool DepositoJaLancado(int ctaCor)
{
    return !session()
                .connection()
                .scalar(u"SELECT Dp_CodCtaCor from "_s + deposito() + u" where Dp_CodCtaCor = :pp1"_s,
                        {{u"pp1"_s, ctaCor}})
                .isNull();
}

void RemoveDeposito(int linha)
{
    session().connection().exec(u"DELETE from "_s + deposito() + u" where DP_Codigo = :ppCod"_s,
                                {{u"ppCod"_s, linha}});
}

std::optional<double> ValorDeposito(const QString& texto, text::AmountTyped* recusa)
{
    double v = 0;
    const text::AmountTyped lido = text::readTypedAmount(texto, 2, &v);
    if (recusa)
        *recusa = lido;
    if (lido != text::AmountTyped::Amount || text::sameCents(v, 0))
        return std::nullopt;
    return text::roundHalfEven(v, 2);
}

QString DuasCasas(double v)
{
    return text::formatFloat(u"###,##0.00"_s, v);
}

bool TotaisConferem(double recibos, double depositos)
{
    return DuasCasas(recibos) == DuasCasas(depositos);
}

double Diferenca(double recibos, double depositos)
{
    const double d = text::roundHalfEven(recibos - depositos, 2);
    return d == 0 ? 0 : d;
}

double SomaRecibos(const std::vector<Recibo>& r)
{
    double s = 0;
    for (const Recibo& x : r)
        s += x.valor;
    return s;
}

double SomaDepositos(const std::vector<Deposito>& d)
{
    double s = 0;
    for (const Deposito& x : d)
        s += x.valor;
    return s;
}

QString NumeroConsolidacao(const QString& ano, qint64 seq)
{
    return numero::formata(ano, seq) + u" Serv"_s;
}

namespace {

// The year's next consolidation number, drawn inside the caller's unit by one
// increment on the server: a rolled-back consolidation gives it back, and two
// workstations never read the same one. Only RecBcoAno and RecBcoSeq are
// written; the row's other counters belong to the sibling programs.
QString SorteiaNumeroConsolidacao()
{
    db::Connection& c = session().connection();
    PegaDataServidor();
    const QString ano = numero::anoCurto(session().constantes().HojeServidor);
    const numero::Contador consolidacao{u"Numeros"_s, u"RecBcoAno"_s, u"RecBcoSeq"_s};
    return NumeroConsolidacao(
        ano, numero::proximoCriandoAno(c, consolidacao, u"dbo.Numeros"_s, ano, {u"RecBcoSeq"_s}));
}

// "Recibo número N Cancelado." and the like, in the user's language.
QString Recusa(const Recibo& r, const char* estado)
{
    return Tr(u"Recibo número"_s) + u" "_s + r.numero + u" "_s + Tr(QString::fromUtf8(estado));
}

// What a receipt must still be to be taken, the same for every receipt.
// The receipt's own key finds its deposit row, if any: one index look-up a
// receipt, where a list of every consolidated receipt would be read again
// for each one.
db::Mark MarcaToma()
{
    return {u"S_Recibo"_s,
            {},
            u"Rc_Codigo = :ppCod AND NOT "_s + recibo::CanceladoSql()
                + u" AND Rc_VlTotal >= :ppDe AND Rc_VlTotal < :ppAte"_s
                  u" AND NOT EXISTS (SELECT BR_CodRecibo from BancoRecibo where BR_CodRecibo = :ppCod"_s
                  u" and BR_TipoImpExp = :ppTipo)"_s,
            {},
            1,
            {}};
}

} // namespace

db::ParamList ValoresTomaRecibo(const Recibo& r)
{
    const qint64 centavos = text::toCents(r.valor);
    return {{u"ppCod"_s, r.codigo},
            {u"ppDe"_s, (double(centavos) - 0.5) / 100},
            {u"ppAte"_s, (double(centavos) + 0.5) / 100},
            {u"ppTipo"_s, kTipoRecibo}};
}

db::Mark MarcaTomaRecibo(const Recibo& r)
{
    db::Mark m = MarcaToma();
    m.params = ValoresTomaRecibo(r);
    return m;
}

namespace {

// The receipt is taken only as the list showed it: not cancelled, of the
// listed total (in cents) and not consolidated yet. Its row is then held to
// the end of the unit without a write (the receipt's stamp is who issued
// it), so a cancellation of another workstation waits for this one and
// reads what it wrote. `toma` holds MarcaToma's statement, compiled once
// for the unit's receipts.
void TomaRecibo(db::Connection& c, db::MarkHolder& toma, const Recibo& r)
{
    try {
        toma.hold(ValoresTomaRecibo(r));
    } catch (const db::MarkRefused&) {
        // Which refusal applies is read from what the database holds now.
        if (ReciboConsolidado(c, r.codigo))
            throw db::MarkRefused(Recusa(r, "já Consolidado."));
        if (!db::exists(c, u"SELECT Rc_Codigo from S_Recibo where Rc_Codigo = :ppCod AND NOT "_s + recibo::CanceladoSql(),
                        {{u"ppCod"_s, r.codigo}}))
            throw db::MarkRefused(Recusa(r, "Cancelado."));
        throw;
    }
}

// The receipts' BancoRecibo rows: the module's insert statement, prepared
// once and run for each receipt inside the caller's unit, all of them under
// one savepoint. A consolidation that committed while this one waited for a
// receipt's row passed the take's look-up, made before the wait; the
// receipt's key in BancoRecibo then refuses its row, and the receipt's words
// say so. Any other failure fails the unit as it is.
void GravaBancoRecibos(db::Connection& c, const std::vector<Recibo>& recibos, const QString& numero)
{
    const db::CompiledSql insere = c.compile(session().fin().upBcoRec.InsertSQL.join(u'\n'));
    // Each parameter of the statement matched to its column once, not by
    // name again for every receipt.
    enum Coluna { CodRecibo, TipoImpExp, NumeroTra, NumRec, Valor, House, CodHouse, Colunas };
    static const char* const kColunas[Colunas] = {"BR_CodRecibo", "BR_TipoImpExp", "BR_NumeroTra", "BR_NumRec",
                                                 "BR_Valor",     "BR_House",      "BR_CodHouse"};
    std::vector<int> coluna(size_t(insere.params.size()), -1);
    for (qsizetype i = 0; i < insere.params.size(); ++i)
        for (int k = 0; k < Colunas; ++k)
            if (insere.params[i].compare(QLatin1String(kColunas[k]), Qt::CaseInsensitive) == 0)
                coluna[size_t(i)] = k;
    const Recibo* atual = nullptr;
    QString erro;
    const bool gravou = c.tryWork(
        [&] {
            QVariant valores[Colunas];
            valores[NumeroTra] = numero;
            for (const Recibo& r : recibos) {
                atual = &r;
                valores[CodRecibo] = r.codigo;
                valores[TipoImpExp] = r.tipo.isEmpty() ? kTipoRecibo : r.tipo;
                valores[NumRec] = r.numero;
                valores[Valor] = r.valor;
                valores[House] = r.house;
                valores[CodHouse] = r.codHouse;
                c.execBound(insere, [&](int i) {
                    const int k = coluna[size_t(i)];
                    return k < 0 ? QVariant()
                                 : db::bindParam(c.catalog(), insere.params[i], valores[k], c.engine());
                });
            }
        },
        &erro);
    if (gravou)
        return;
    if (atual && ReciboConsolidado(c, atual->codigo))
        throw db::MarkRefused(Recusa(*atual, "já Consolidado."));
    throw db::DbError(erro);
}

// A picked deposit is re-marked only while it is still unidentified: one
// taken meanwhile by another consolidation refuses the whole unit. The stamp
// moves with the marks, so an older copy of the movement cannot post back.
void RemarcaDeposito(int ctaCor, const QString& numero)
{
    GravaMarca(session().connection(),
               {u"CtaCorBco"_s,
                u"Cc_Historico = :Cc_Historico, Cc_Ref1 = :Cc_Ref1, Cc_Consolidar = :Cc_Consolidar, "
                u"Cc_Referencia = :Cc_Referencia"_s,
                u"Cc_Codigo = :ppCod and Cc_Referencia = :ppNaoIdent"_s,
                {{u"Cc_Historico"_s, u"Consolidar: "_s + numero},
                 {u"Cc_Ref1"_s, u"ConRec"_s},
                 {u"Cc_Consolidar"_s, numero},
                 {u"Cc_Referencia"_s, u"20"_s},
                 {u"ppCod"_s, ctaCor},
                 {u"ppNaoIdent"_s, u"10"_s}},
                1,
                {}});
}

} // namespace

QString Consolida(int banco, const std::vector<Recibo>& recibos, const std::vector<Deposito>& depositos)
{
    db::Connection& c = session().connection();
    db::Transaction unidade(c);
    db::MarkHolder toma(c, MarcaToma());
    for (const Recibo& r : recibos)
        TomaRecibo(c, toma, r);
    const QString numero = SorteiaNumeroConsolidacao();
    GravaBancoRecibos(c, recibos, numero);
    // The deposits' writes read the server's clock for their stamps themselves.
    for (const Deposito& d : depositos) {
        if (d.ctaCor > 0) {
            RemarcaDeposito(d.ctaCor, numero);
            continue;
        }
        // A new deposit is a credit that raises the balance on the server,
        // whatever others posted since the account was chosen.
        banco::Movimento m;
        m.banco = banco;
        m.data = d.data;
        m.historico = u"Consolidar: "_s + numero;
        m.ref1 = u"ConRec"_s;
        m.consolidar = numero;
        m.valor = d.valor;
        banco::GravaMovimento(m);
    }
    unidade.commit();
    return numero;
}

void TiraConsolidados(const std::vector<Recibo>& recibos)
{
    db::Connection& c = session().connection();
    for (const Recibo& r : recibos)
        c.exec(u"DELETE FROM "_s + recBco()
                   + u" where RB_NumRec IS NOT DISTINCT FROM :ppRec and RB_Tipo IS NOT DISTINCT FROM :ppTip "
                     u"and RB_House IS NOT DISTINCT FROM :ppHou"_s,
               {{u"ppRec"_s, r.numero}, {u"ppTip"_s, r.tipo}, {u"ppHou"_s, r.house}});
}

} // namespace consolida
