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

class VigiaMarcas;

class ModuleTest : public ::testing::Test {
protected:
    ModuleTest();
    // `alone`: on a database of its own, never a pooled one, for tests that
    // watch their connections' server processes.
    explicit ModuleTest(bool alone);
    ~ModuleTest() override;
    void SetUp() override { ts.loginStores(); }
    // Fails the test when a mark was written without the row's stamp
    // (vigiaMarcas()).
    void TearDown() override;

    // From now on, every write on this database that changes a money mark
    // the screens still post, leaving the row's stamp as it was, fails the
    // test at its end: an older copy of such a row could post the mark back.
    // Seed the rows with a stamp no workstation of the test writes.
    void vigiaMarcas();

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

private:
    std::unique_ptr<VigiaMarcas> vigia_;
};

} // namespace testsupport
