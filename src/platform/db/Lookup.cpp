/*
 * Wraps SQL that callers already have into small questions: is a row there, how many, which keys.
 * statementOf takes the text and bound values out of a Query, and countRows and openOverList put
 * that text inside a larger statement with the same values. A prefix search takes two steps:
 * typedPrefix builds the conditions, then bind sets their values once the statement holds them.
 */
#include "platform/db/Lookup.h"

#include "platform/db/Layout.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/ui/Guard.h"

namespace db {

bool exists(Connection& c, const QString& sql, const ParamList& params)
{
    // The outer SELECT gives one row or none, so validity is the answer even when the row found
    // holds only nulls.
    return c.scalar(QStringLiteral("SELECT 1 WHERE EXISTS (") + sql + QStringLiteral(")"), params).isValid();
}

TypedPrefix typedPrefix(const Query& q, const QString& column, const QString& param, const QString& typed)
{
    TypedPrefix p;
    p.param = param;
    p.pattern = typed + QLatin1Char('%');
    p.condition = column + QStringLiteral(" Like :") + param;
    const Catalog* cat = q.connection() ? q.connection()->catalog() : nullptr;
    if (cat && cat->prefixSearched(column) && prefixBounds(p.pattern, &p.lo, &p.hi))
        p.range = prefixRange(column, QStringLiteral("ppPrefixoIni"), QStringLiteral("ppPrefixoFim"));
    return p;
}

void TypedPrefix::bind(Query& q) const
{
    q.paramByName(param).setAsString(pattern);
    // The range's two parameters are in the statement only when typedPrefix wrote a range.
    if (range.isEmpty())
        return;
    q.paramByName(QStringLiteral("ppPrefixoIni")).setAsString(lo);
    q.paramByName(QStringLiteral("ppPrefixoFim")).setAsString(hi);
}

int openHits(Query& q)
{
    q.open();
    q.first();
    if (q.eof())
        return 0;
    // One row: this step reaches the end, giving 1. Three rows: it stops on the second, giving 2.
    q.next();
    const int achados = q.eof() ? 1 : 2;
    q.first();
    return achados;
}

QString statementOf(Query& q, ParamList& values)
{
    QStringList linhas = q.SQL;
    // Works on a copy, from the end: "select x from t", "order by x", "" keeps only its first
    // line. An order that shares a line with other text stays.
    while (!linhas.isEmpty()
           && (linhas.last().trimmed().isEmpty()
               || linhas.last().trimmed().startsWith(QLatin1String("order by"), Qt::CaseInsensitive)))
        linhas.removeLast();
    if (linhas.isEmpty() || !q.connection())
        return {};
    for (const Param& p : q.params())
        values.emplace_back(p.name, p.value);
    return linhas.join(QLatin1Char('\n'));
}

void openOverList(Query& list, Query& into, const QStringList& sql, const QString& key)
{
    ParamList values;
    const QString sub = statementOf(list, values);
    into.close();
    into.SQL.clear();
    for (const QString& l : sql)
        into.SQL << QString(l).replace(QStringLiteral(":lista"),
                                       QStringLiteral("SELECT ") + key + QStringLiteral(" FROM (\n") + sub
                                           + QStringLiteral("\n) lst"));
    // Values go in after the text that names their parameters.
    for (const auto& [name, v] : values)
        into.paramByName(name).setValue(v);
    into.open();
}

int countRows(Query& q)
{
    ParamList valores;
    const QString comando = statementOf(q, valores);
    if (comando.isEmpty())
        return 0;
    return q.connection()
        ->scalar(QStringLiteral("SELECT COUNT(*) FROM (\n") + comando + QStringLiteral("\n) contados"), valores)
        .toInt();
}

CloseOnExit::~CloseOnExit()
{
    // An exception must not leave a destructor, as it would end the program during unwinding.
    ui::runGuarded([this] { q_.close(); });
}

QVariant currentValue(Query& q, const QString& field)
{
    return q.active() ? q.fieldByName(field).value() : QVariant();
}

QString currentText(Query& q, const QString& field)
{
    return q.active() ? q.fieldByName(field).asString() : QString();
}

double currentFloat(Query& q, const QString& field)
{
    return q.active() ? q.fieldByName(field).asFloat() : 0.0;
}

} // namespace db
