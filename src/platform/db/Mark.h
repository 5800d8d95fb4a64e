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
    ParamList params;
    int expected = 1;  // rows the mark must change; -1: any number (none included)
    QString refusal;   // the message of the MarkRefused thrown; empty: "Update failed"
    // Unstamped form only: the row's stamp of the last change is left alone
    // on a stamped table, because the columns the mark writes belong to it
    // alone and every screen's save leaves them out and matches their old
    // values, so an older copy still fails rather than posting them back.
    bool keepStamp = false;
};

// Runs the mark on `c` (inside the caller's unit) and returns the rows it
// changed. Where the table's layout carries the stamp trio it is written with
// `stamp`. Any count but `expected` throws MarkRefused.
int writeMark(Connection& c, const Mark& mark, const MarkStamp& stamp);

// The same on a table whose rows carry no stamp of the last change (the deposits
// of receipts): the condition alone keeps an older
// copy out. A table that has the stamp trio is refused as a programming
// error, since leaving its stamp alone would let an older copy post back,
// unless the mark says the screens' saves already keep its columns safe.
int writeMark(Connection& c, const Mark& mark);

// The same on a stamped table whose trio records who created the row (a
// receipt's issuing stamp, shown and printed as such) rather than who
// changed it last: the mark leaves the trio as it is. The screens' modify
// statements leave out the columns such a mark writes, so an older copy of
// the row cannot post them back.
int writeMarkKeepingStamp(Connection& c, const Mark& mark);

// A guarded delete: "DELETE FROM <table> WHERE <where>", the row gone only
// while what `where` requires still holds; any count but `expected` throws
// MarkRefused and the caller's unit rolls back.
int removeMark(Connection& c, const Mark& mark);

} // namespace db
