#pragma once
// Another workstation's newer program migrates a table of the test's
// database under this session: on a connection of its own, the layout this
// program declares plus a new column, and a column widened.
#include "platform/db/Connection.h"
#include "platform/db/Layout.h"
#include "platform/db/Migrator.h"
#include "session/Session.h"

#include <QString>
#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

// `table` as this program declares it, with the text column `nova` added
// and, when given, the whole-number column `alarga` made a fraction.
inline void migraMaisNovo(const QString& table, const QString& nova, const QString& alarga = {})
{
    db::TableLayout t = *session().catalog().table(table);
    t.text(nova, 40);
    if (!alarga.isEmpty())
        t.columns[size_t(t.columnIndex(alarga))].type = db::FieldType::Float;
    db::Catalog newer;
    newer.add(t);
    db::Connection other;
    other.setCatalog(&newer);
    other.open(session().connection().settings());
    db::Migrator(other, newer).run();
}

// The two steps of such a migration, `depois` run after each: the column
// `nova` added, then the whole-number column `alarga` made a fraction.
inline void migraEmDoisPassos(const QString& table, const QString& nova, const QString& alarga,
                              const std::function<void()>& depois)
{
    for (const bool alargada : {false, true}) {
        SCOPED_TRACE(alargada ? "a column widened" : "a column added");
        migraMaisNovo(table, nova, alargada ? alarga : QString());
        depois();
    }
}

} // namespace testsupport
