/*
 * Creates and drops triggers that make chosen writes fail, in the dialect of the connected engine.
 * The trigger's name is derived from table and operation, so removal needs no stored state.
 */
#include "Fault.h"

namespace testsupport {

namespace {

QString triggerName(const QString& table, const QString& operation)
{
    // "Cliente" and "INSERT" give "falha_cliente_insert". One pair has one name, so a second fault
    // on it needs removeFault first, even with another condition.
    return QStringLiteral("falha_%1_%2").arg(table, operation).toLower();
}

} // namespace

void injectFault(db::Connection& c, const QString& table, const QString& operation)
{
    injectFaultWhen(c, table, operation, {});
}

void injectFaultWhen(db::Connection& c, const QString& table, const QString& operation, const QString& condition)
{
    const QString name = triggerName(table, operation);
    if (c.engine() == db::Engine::SQLite) {
        const QString when = condition.isEmpty() ? QString() : QStringLiteral(" WHEN ") + condition;
        c.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3%4 BEGIN SELECT RAISE(ABORT, 'injected'); END")
                   .arg(name, operation, table, when));
        return;
    }
    const QString when = condition.isEmpty() ? QString() : QStringLiteral(" WHEN (%1)").arg(condition);
    // PostgreSQL triggers must call a function; all faults share this one, hence OR REPLACE, and
    // removeFault leaves it in place.
    c.exec(QStringLiteral("CREATE OR REPLACE FUNCTION falha_injetada() RETURNS trigger LANGUAGE plpgsql AS "
                          "$$ BEGIN RAISE EXCEPTION 'injected'; END $$"));
    c.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW%4 EXECUTE FUNCTION falha_injetada()")
               .arg(name, operation, table, when));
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
