#pragma once
// The start-up check that every query of the data modules returns each column
// its update object writes: a column left out of the query's statement would be
// saved as NULL, wiping what the row held.
#include <QStringList>

#include <vector>

class TDataModule;

// "<module>.<query>: <column>" for each column an update query of `dm` writes
// but does not return. Queries whose statement the screens write at run time
// (a placeholder at start-up) are left out. Throws db::DbError when a
// statement cannot run.
QStringList updateColumnProblems(TDataModule& dm);

// Checks the modules given and throws one db::DbError naming every column
// found. The session checks all of its own with checkUpdateColumns(Session&).
void checkUpdateColumns(const std::vector<TDataModule*>& modules);
