/*
 * Works out a receipt's figures and words, names its PDF and records in the database what it
 * settles. Calcula rounds its inputs with r2 and nets advances and withholdings through Retencao,
 * so its figures agree to the cent. BaixaRecebidos marks the covered slots in one update and then
 * the open-ended lines it reads through LinhasDaCobranca, each update guarded by a condition that
 * its target is still unreceived. The remaining functions tell cancelled and counter receipts
 * apart and refresh an open query after a write made beside it.
 */
#include "billing/CalculoRecibo.h"

#include "calendar/U_Periodo.h"
#include "data/Slots.h"
#include "platform/db/Connection.h"
#include "platform/db/Mark.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/text/Rounding.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The zero date, as a column without a date may hold it, reads as none.
QDate dataRecebida(const QDate& d)
{
    return db::dateSet(d) ? d : QDate();
}

} // namespace

namespace recibo {

double r2(double v)
{
    return text::roundHalfEven(v, 2);
}

double Retencao(double adianta, double imposto)
{
    // The sign of the advance is dropped, that of the tax kept: an advance of -100 with a tax of
    // -20 takes 120, with a tax of 20 only 80.
    return std::fabs(adianta) - imposto;
}

Calculo Calcula(double parcial, double adianta, double imposto, double cheque, double dinheiro)
{
    Calculo c;
    const long double a = r2(adianta);
    const long double i = r2(imposto);
    const long double p = r2(parcial);
    c.recebido = r2(cheque + dinheiro);
    const long double n = Retencao(double(a), double(i));
    // With 1000 billed, an advance of 100, withholdings of -50 and 849.99 received, n is 150 and d
    // is 0.01: the rounding is -0.01 and the total 849.99.
    const long double d = p - c.recebido - n;
    // The differences are taken in cents, so binary noise never shows as a
    // rounding of 0.0000001 nor as "-0,00".
    c.arredonda = r2(double(-d)) + 0.0;
    c.total = r2(double(p - d - n)) + 0.0;
    c.retencao = r2(double(n)) + 0.0;
    return c;
}

text::Extenso Componente(const QString& pais)
{
    return pais == u"Argentina"_s || pais == u"Chile"_s ? text::Extenso::TExtPeso : text::Extenso::TExtenso;
}

QString PorExtenso(double total, const QString& pais)
{
    return text::extenso(std::fabs(total), Componente(pais));
}

QString NomeArquivo(const QString& numero, const QString& referencia)
{
    const bool temNumero = !numero.trimmed().isEmpty();
    // A number of blanks only counts as none, and the prefix chosen below follows the same test.
    QString base = TiraPontuacao(temNumero ? numero : referencia);
    // Only what a file name of this folder may hold: no separators, drive
    // letters, wildcards or control characters.
    QString limpo;
    for (const QChar ch : base)
        if (ch.isLetterOrNumber() || ch == u'_')
            limpo += ch;
    return (temNumero ? u"Rec_Expo_"_s : u"Rec_House_"_s) + limpo + u".pdf"_s;
}

std::vector<LinhaAberta> LinhasDaCobranca(db::Connection& c, int codCobra)
{
    db::Query q(&c);
    q.SQL = QStringList{u"SELECT Adn_Codigo, Adn_Nome, Adn_Valor, Adn_Moeda, Adn_PgTaxa, Adn_PgReal, Adn_PgData"_s,
                        u"from S_AdicionalNew"_s, u"where Adn_CodCobra = :ppCodCobra"_s, u"ORDER BY Adn_Codigo"_s};
    q.paramByName(u"ppCodCobra"_s).setAsInteger(codCobra);
    q.open();
    std::vector<LinhaAberta> linhas;
    for (q.first(); !q.eof(); q.next())
        linhas.push_back({q.fieldByName(u"Adn_Codigo"_s).asInteger(), q.fieldByName(u"Adn_Nome"_s).asString(),
                          q.fieldByName(u"Adn_Valor"_s).asFloat(), q.fieldByName(u"Adn_Moeda"_s).asInteger(),
                          q.fieldByName(u"Adn_PgTaxa"_s).asFloat(), q.fieldByName(u"Adn_PgReal"_s).asFloat(),
                          dataRecebida(q.fieldByName(u"Adn_PgData"_s).asDate())});
    q.close();
    return linhas;
}

bool BaixaRecebidos(db::Connection& c, const Baixa& b)
{
    const QString vazia = u"ppVazia"_s;
    const db::MarkStamp carimbo{b.usuario, b.hoje, b.agora};
    // Stays true when there is nothing to mark; one refused update turns the answer false for
    // good.
    bool inteira = true;
    if (!b.cobertos.empty()) {
        // One statement for every covered slot: the row changes only while
        // none of them is received.
        QStringList sets;
        QStringList livres;
        // The date and time are bound once for all slots; rate and value get names ending in the
        // slot number, such as ppTx3, so a slot may appear only once in cobertos.
        db::ParamList params{{u"ppCod"_s, b.codAdicional}, {vazia, db::emptyDate()},
                             {u"ppDt"_s, b.hoje},       {u"ppHr"_s, b.agora}};
        for (const SlotRecebido& s : b.cobertos) {
            const QString n = QString::number(s.n);
            sets << slot::coluna(u"Adc"_s, s.n, u"RecDt"_s) + u" = :ppDt"_s
                 << slot::coluna(u"Adc"_s, s.n, u"RecHr"_s) + u" = :ppHr"_s
                 << slot::coluna(u"Adc"_s, s.n, u"Taxa"_s) + u" = :ppTx"_s + n
                 << slot::coluna(u"Adc"_s, s.n, u"Reais"_s) + u" = :ppRe"_s + n;
            livres << db::dateEmptySql(slot::coluna(u"Adc"_s, s.n, u"RecDt"_s), vazia);
            params.push_back({u"ppTx"_s + n, s.taxa});
            params.push_back({u"ppRe"_s + n, s.real});
        }
        db::Mark m{u"S_Adicional"_s, sets.join(u", "_s), u"Adc_Codigo = :ppCod AND "_s + livres.join(u" AND "_s),
                   params, -1, {}};
        // One slot already received keeps the whole row from matching, so no covered slot is
        // marked and the result is not 1.
        inteira = db::writeMark(c, m, carimbo) == 1;
    }
    // The notice's open-ended lines, one by one: each value to cents as the
    // program rounds it.
    for (const LinhaAberta& l : LinhasDaCobranca(c, b.codCobra)) {
        // The condition repeats the unreceived test because the line was read by an earlier
        // statement and may have been received since.
        db::Mark m{
            u"S_AdicionalNew"_s,
            u"Adn_CodRecibo = :ppRec, Adn_NumRecibo = :ppNum, Adn_PgReal = :ppReal, Adn_PgMoeda = :ppMd, "
            u"Adn_PgTaxa = :ppTaxa, Adn_PgData = :ppDt, Adn_PgHora = :ppHr"_s,
            u"Adn_Codigo = :ppCod AND COALESCE(Adn_PgReal, 0) = 0 AND "_s + db::dateEmptySql(u"Adn_PgData"_s, vazia),
            {{u"ppRec"_s, b.codRecibo},
             {u"ppNum"_s, b.nrRecibo},
             {u"ppReal"_s, l.real()},
             {u"ppMd"_s, b.moedaLocal},
             {u"ppTaxa"_s, l.taxa},
             {u"ppDt"_s, b.hoje},
             {u"ppHr"_s, b.agora},
             {u"ppCod"_s, l.codigo},
             {vazia, db::emptyDate()}},
            -1,
            {}};
        if (db::writeMark(c, m, carimbo) != 1)
            inteira = false;
    }
    return inteira;
}

QString CanceladoSql()
{
    // COALESCE reads a null total or flag as 0. Cancelado applies the same rule to a fetched row,
    // so change both together.
    return QStringLiteral("(Rc_CancUsu IS NOT NULL OR (COALESCE(Rc_VlTotal, 0) = 0 AND COALESCE(Rc_ValorZero, 0) = 0))");
}

QString DepositoSql(const QString& parametro)
{
    return QStringLiteral("Rc_DepCC = :%1").arg(parametro);
}

QString BalcaoSql(const QString& parametro)
{
    // NULL <> value is not true in SQL, so the unset flag needs its own test to be listed at the
    // counter.
    return QStringLiteral("(Rc_DepCC IS NULL OR Rc_DepCC <> :%1)").arg(parametro);
}

bool Cancelado(db::Query& rc)
{
    if (!rc.fieldByName(QStringLiteral("Rc_CancUsu")).isNull())
        return true;
    return rc.fieldByName(QStringLiteral("Rc_VlTotal")).asFloat() == 0
        && !rc.fieldByName(QStringLiteral("Rc_ValorZero")).asBoolean();
}

void TomaLinhaGravada(db::Query& q, const QString& tabela, const QString& chave, int codigo)
{
    if (!q.active() || !q.connection())
        return;
    // A second query on the same connection reads the row, leaving the position of q alone.
    db::Query r(q.connection());
    r.SQL = QStringList{u"SELECT * from "_s + tabela, u"where "_s + chave + u" = :ppCod"_s};
    r.paramByName(u"ppCod"_s).setAsInteger(codigo);
    r.open();
    if (r.isEmpty())
        return;
    // Names and values are copied out before r is closed, then handed to q in one call.
    std::vector<std::pair<QString, QVariant>> lidos;
    for (int i = 0; i < r.fieldCount(); ++i)
        lidos.push_back({r.fieldDefs()[size_t(i)].name, r.field(i).value()});
    r.close();
    q.takeSavedRow(chave, codigo, lidos);
}

} // namespace recibo
