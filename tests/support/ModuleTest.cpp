/*
 * Supplies data-module tests with a second connection to the session's database, plain queries for
 * reading back what was stored, and an optional watch on money marks. A test switches the watch on
 * before the writes it cares about, and TearDown() reads the result once the test body is over.
 */
#include "ModuleTest.h"

#include "VigiaMarcas.h"

#include "session/Session.h"

namespace testsupport {

const QString kServerError = QStringLiteral("Erro na comunicação com o Servidor.\rMsg: ");

ModuleTest::ModuleTest() = default;

ModuleTest::ModuleTest(bool alone) : ts(true, alone) {}
ModuleTest::~ModuleTest() = default;

void ModuleTest::vigiaMarcas()
{
    vigia_ = std::make_unique<VigiaMarcas>(conn());
}

void ModuleTest::TearDown()
{
    // Null unless the test called vigiaMarcas(), in which case any flagged write fails it here.
    if (vigia_) {
        EXPECT_EQ(vigia_->flagrados(), QStringList()) << "a money mark written without the row's stamp";
    }
}

std::unique_ptr<db::Connection> ModuleTest::otherConnection()
{
    auto c = std::make_unique<db::Connection>();
    c->setCatalog(&ts.session().catalog());
    c->open(ts.database().settings());
    return c;
}

std::unique_ptr<db::Query> ModuleTest::readRow(db::Connection& c, const QString& table, const QString& key, int code)
{
    // The query is returned open, and already at its end when no row has that key.
    auto q = std::make_unique<db::Query>(&c);
    q->SQL << QStringLiteral("SELECT * FROM %1 WHERE %2 = :pp1").arg(table, key);
    q->paramByName(QStringLiteral("pp1")).setAsInteger(code);
    q->open();
    return q;
}

void ModuleTest::reopen(db::Query& q, const QString& sql)
{
    q.close();
    q.SQL.clear();
    q.SQL << sql;
    q.open();
}

int ModuleTest::count(db::Connection& c, const QString& table)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

QStringList ModuleTest::columnNames(const QString& table)
{
    db::Query q(&conn());
    // The condition is never true, so no row is fetched, yet the opened query still describes
    // every column of the table.
    q.SQL << QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table);
    q.open();
    QStringList names;
    for (const auto& f : q.fieldDefs())
        names << f.name.toLower();
    return names;
}

QStringList ModuleTest::textos()
{
    QStringList t;
    for (const ui::MessageRecorder::Shown& m : ts.messages().shown())
        t << m.text;
    return t;
}

} // namespace testsupport
