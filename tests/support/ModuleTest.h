#pragma once
// A fixture for the data-module tests: a logged-in session's stores, a second
// workstation on the same database, and reading rows back.
#include "TestSession.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

// The first line of every update-error box.
extern const QString kServerError;

class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override { ts.loginStores(); }

    db::Connection& conn() { return ts.session().connection(); }
    // A second workstation on the same database.
    std::unique_ptr<db::Connection> otherConnection();
    // One row read back through a plain query, typed by the catalog.
    std::unique_ptr<db::Query> readRow(db::Connection& c, const QString& table, const QString& key, int code);
    static void reopen(db::Query& q, const QString& sql);
    int count(db::Connection& c, const QString& table);
    // The texts of the messages shown, oldest first.
    QStringList textos();
    // The engine's columns of a table, in order, in lower case.
    QStringList columnNames(const QString& table);

    TestSession ts;
};

} // namespace testsupport
