#pragma once
// A write made to fail on purpose: a trigger that refuses one kind of
// statement on one table with the message "injected", so a test can break
// the last write of a user action and see what the action leaves behind.
#include "platform/db/Connection.h"

#include <QString>

namespace testsupport {

// From now on every `operation` ("INSERT", "UPDATE" or "DELETE") on `table`
// fails, on whichever connection runs it.
void injectFault(db::Connection& c, const QString& table, const QString& operation);
// The same, only for the rows where `condition` holds: an SQL condition over
// NEW and OLD written alike on both engines ("NEW.a <> OLD.a").
void injectFaultWhen(db::Connection& c, const QString& table, const QString& operation, const QString& condition);
void removeFault(db::Connection& c, const QString& table, const QString& operation);

} // namespace testsupport
