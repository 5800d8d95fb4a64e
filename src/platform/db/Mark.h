#pragma once
// A money mark (received, paid, billed, numbered, cancelled) written where the
// decision is made: one conditional statement that changes the row only while
// the mark still holds, and stamps it, so another workstation's older copy of
// the row fails its stale-save guard instead of posting the old marks back.
#include "Connection.h"
#include "Errors.h"
#include "Sql.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace db {

// The mark no longer holds: another workstation got there first. Thrown
// inside the caller's unit, which rolls back; `message()` is the refusal the
// caller shows (by default the update error's "Update failed").
class MarkRefused : public DbError {
public:
    explicit MarkRefused(const QString& message = QStringLiteral("Update failed")) : DbError(message) {}
};

// Who writes the mark and when: the stamp of the last change.
struct MarkStamp {
    QString user;
    QDate date;
    QDateTime time;
};

struct Mark {
    QString table;     // a table of the catalog
    QString sets;      // "col = :p, col2 = :q" (the stamp is added when the layout has one); unused by removeMark
    QString where;     // the rows, and what must still hold: "Adc_Codigo = :k AND ..."
                       // (a text as listed through sameTextSql, a date through dateEmptySql)
    ParamList params;
    int expected = 1;  // rows the mark must change; -1: any number (none included)
    QString refusal;   // the message of the MarkRefused thrown; empty: "Update failed"
    // Unstamped form only, on a stamped table: its trio is left as it is,
    // either because it records who made the row (a receipt's issuer, an
    // issued invoice's author) or because the mark's columns are the mark's
    // alone: every screen's save leaves them out (and matches their old
    // values where they must not be overtaken), so an older copy of the row
    // still cannot post them back.
    bool keepStamp = false;
};

// Runs the mark on `c` (inside the caller's unit) and returns the rows it
// changed. Where the table's layout carries the stamp trio it is written with
// `stamp`. Any count but `expected` throws MarkRefused.
int writeMark(Connection& c, const Mark& mark, const MarkStamp& stamp);

// The same without writing a stamp: on a table whose rows carry none (the
// deposits of receipts), or on a stamped one whose mark says `keepStamp`.
// Otherwise a stamped table is refused as a programming error, since
// leaving its stamp alone could let an older copy post the marks back.
int writeMark(Connection& c, const Mark& mark);

// The rows held to the end of the caller's unit without a write, while what
// `where` requires still holds (`sets` unused): on PostgreSQL locked as an
// update that changes no key locks them (a writer of the row waits for the
// unit, then reads what it wrote); on SQLite read under the writer lock the
// unit takes with its first statement, which no other writer passes before
// the commit. Nothing is written, so no index entry nor stamp moves. Any
// count but `expected` throws MarkRefused.
int holdMark(Connection& c, const Mark& mark);

// holdMark for many rows of one condition taken one by one in the caller's
// unit (a consolidation's receipts): the statement is put together and
// compiled once, and each hold sends only its values. The rows are read back
// and counted here, so the engine runs the bare locking read.
class MarkHolder {
public:
    // `model`'s table, condition, expected count and refusal; its values unused.
    MarkHolder(Connection& c, const Mark& model);
    // Holds the rows the condition finds with `params`; any count but the
    // model's `expected` throws MarkRefused.
    int hold(const ParamList& params);

private:
    Connection& c_;
    int expected_;
    QString refusal_;
    CompiledSql stmt_;
};

// A guarded delete: "DELETE FROM <table> WHERE <where>", the row gone only
// while what `where` requires still holds; any count but `expected` throws
// MarkRefused and the caller's unit rolls back.
int removeMark(Connection& c, const Mark& mark);

} // namespace db
