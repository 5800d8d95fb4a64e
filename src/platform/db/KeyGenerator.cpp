#include "KeyGenerator.h"

#include <QSqlQuery>

namespace db {

QString KeyGenerator::sequenceName(const QString& counter)
{
    QString s = QStringLiteral("key_");
    for (const QChar ch : counter)
        s += (ch.isLetterOrNumber() && ch.unicode() < 128) ? ch : QLatin1Char('_');
    return s;
}

namespace {

// Where a counter starts: above the highest key already in its table.
QString maxKeySql(const Catalog* cat, const QString& counter)
{
    const TableLayout* t = cat ? cat->byCounter(counter) : nullptr;
    if (!t || t->key.isEmpty() || t->temporary)
        return QStringLiteral("0");
    return QStringLiteral("(SELECT COALESCE(MAX(%1), 0) FROM %2)").arg(t->key, t->table);
}

} // namespace

void KeyGenerator::ensureSequence(const QString& seq, const QString& counter)
{
    if (known_.contains(seq))
        return;
    const bool exists = c_.scalar(QStringLiteral("SELECT to_regclass(:s) IS NOT NULL"),
                                  {{QStringLiteral("s"), seq}}).toBool();
    if (!exists) {
        // The start value goes with the creation, in one statement: a setval after
        // it could take the sequence back below keys another workstation has just
        // drawn from it. Two workstations may create it at once; the loser's
        // error is harmless.
        const qint64 start = c_.scalar(QStringLiteral("SELECT ") + maxKeySql(c_.catalog(), counter)).toLongLong() + 1;
        c_.tryWork([&] {
            c_.exec(QStringLiteral("CREATE SEQUENCE IF NOT EXISTS %1 START WITH %2").arg(seq).arg(start));
        });
    }
    known_.insert(seq);
}

int KeyGenerator::next(const QString& tabela)
{
    const QString counter = normaliseTableName(tabela);
    if (counter.isEmpty())
        throw DbError(QStringLiteral("No table given for a new key"));
    auto it = statements_.constFind(counter);
    if (it == statements_.constEnd()) {
        if (c_.engine() == Engine::PostgreSQL) {
            const QString seq = sequenceName(counter);
            ensureSequence(seq, counter);
            it = statements_.insert(counter, QStringLiteral("SELECT nextval('%1')").arg(seq));
        } else {
            it = statements_.insert(counter, QStringLiteral(
                "INSERT INTO truck_keys (tabela, ultimo) VALUES (:t, %1 + 1) "
                "ON CONFLICT (tabela) DO UPDATE SET ultimo = truck_keys.ultimo + 1 RETURNING ultimo")
                .arg(maxKeySql(c_.catalog(), counter)));
        }
    }
    const QVariant v = c_.engine() == Engine::PostgreSQL ? c_.scalar(*it) : c_.scalar(*it, {{QStringLiteral("t"), counter}});
    if (!v.isValid())
        throw DbError(QStringLiteral("The key generator returned no value"));
    return v.toInt();
}

} // namespace db
