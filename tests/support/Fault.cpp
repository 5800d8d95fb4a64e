#include "Fault.h"

namespace testsupport {

namespace {

QString triggerName(const QString& table, const QString& operation)
{
    return QStringLiteral("falha_%1_%2").arg(table, operation).toLower();
}

} // namespace

void injectFault(db::Connection& c, const QString& table, const QString& operation)
{
    const QString name = triggerName(table, operation);
    if (c.engine() == db::Engine::SQLite) {
        c.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, 'injected'); END")
                   .arg(name, operation, table));
        return;
    }
    c.exec(QStringLiteral("CREATE OR REPLACE FUNCTION falha_injetada() RETURNS trigger LANGUAGE plpgsql AS "
                          "$$ BEGIN RAISE EXCEPTION 'injected'; END $$"));
    c.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION falha_injetada()")
               .arg(name, operation, table));
}

void removeFault(db::Connection& c, const QString& table, const QString& operation)
{
    const QString name = triggerName(table, operation);
    if (c.engine() == db::Engine::SQLite)
        c.exec(QStringLiteral("DROP TRIGGER %1").arg(name));
    else
        c.exec(QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table));
}

} // namespace testsupport
