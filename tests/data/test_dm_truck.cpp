// The trucking data module's masters and master cost tables, and the bank
// account table of the invoice module, as far as the shared modules use them.
#include "support/TestSession.h"

#include "invoices/U_DM_Inv.h"
#include "platform/db/Connection.h"
#include "platform/db/KeyGenerator.h"
#include "platform/db/Query.h"
#include "session/Session.h"
#include "trucking/U_DM_Truck.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace db;
using testsupport::TestSession;

namespace {

// Checks a few small tables in two steps: first that each has exactly the expected columns in
// order, with the first as its catalog key, then that the three trucking queries send inserts and
// edits to the server as soon as they are posted. Each test builds its own TestSession. The second
// test reads through another connection, so a row still in the query's cache would not be found.
TEST(TruckInvTables, TablesHaveTheirColumnsInOrder)
{
    struct Case {
        const char* table;
        QStringList columns;
    };
    const Case cases[] = {
        {"S_TruckMaster", {u"Mat_Codigo"_s, u"Mat_RefMaster"_s}},
        {"S_CustoMaster", {u"Cum_Codigo"_s, u"Cum_Usuario"_s, u"Cum_UsuData"_s, u"Cum_UsuHora"_s}},
        {"S_CustoMasterNew", {u"Cmn_Codigo"_s, u"Cmn_Usuario"_s, u"Cmn_UsuData"_s, u"Cmn_UsuHora"_s}},
        {"Banco", {u"Bc_Codigo"_s, u"Bc_Saldo"_s}},
    };
    TestSession ts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        Query q(&ts.session().connection());
        // The condition is never true, so the server returns the column definitions without any
        // rows.
        q.SQL << u"SELECT * FROM "_s + QString::fromUtf8(c.table) + u" WHERE 1 = 0"_s;
        q.open();
        // Stops the test on a wrong count, as the loop below uses the expected list's length to
        // index the query's fields.
        ASSERT_EQ(q.fieldCount(), c.columns.size());
        for (int i = 0; i < c.columns.size(); ++i)
            EXPECT_EQ(q.fieldDefs()[size_t(i)].name.toLower(), c.columns[i].toLower());
        EXPECT_EQ(ts.session().catalog().table(QString::fromUtf8(c.table))->key, c.columns.front());
    }
}

// Each query draws its key from its table's counter once per insert, the row
// is on the server at once, and an edit (the master number, a cost stamp) too.
TEST(TruckInvTables, PostingDrawsTheKeyAndReachesTheServerAtOnce)
{
    struct Case {
        Query TDM_Truck::*qy;
        DataSource TDM_Truck::*ds;
        const char* table;
        const char* key;
        const char* editCol;
        const char* editVal;
    };
    const Case cases[] = {
        {&TDM_Truck::qyMaster, &TDM_Truck::DS_Master, "S_TruckMaster", "Mat_Codigo", "Mat_RefMaster", "24/00001"},
        {&TDM_Truck::qyCusMas, &TDM_Truck::DS_CusMas, "S_CustoMaster", "Cum_Codigo", "Cum_Usuario", "ANA"},
        {&TDM_Truck::qyCusMasNew, &TDM_Truck::DS_CusMasNew, "S_CustoMasterNew", "Cmn_Codigo", "Cmn_Usuario", "BIA"},
    };
    TestSession ts;
    ts.loginStores();
    Connection other;
    // The connection uses the session's catalog by pointer. It is declared after ts and so
    // destroyed before it, which keeps the catalog alive for as long as it is needed.
    other.setCatalog(&ts.session().catalog());
    other.open(ts.database().settings());
    KeyGenerator keys(ts.session().connection());
    TDM_Truck& truck = ts.session().truck();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        Query& qy = truck.*c.qy;
        EXPECT_EQ((truck.*c.ds).dataSet(), &qy);
        EXPECT_EQ(qy.sqlText(), u"SELECT * from "_s + QString::fromUtf8(c.table));
        const QString counter = u"dbo."_s + QString::fromUtf8(c.table);
        // Taking this reading uses up a key itself. If it gives 5, the insert must get 6 and the
        // reading at the end of the loop must be 7.
        const int before = keys.next(counter);
        qy.open();
        qy.insert();
        // Posted with no field set, so the key drawn during the post is the only value this test
        // relies on.
        qy.post();
        const int key = qy.fieldByName(QString::fromUtf8(c.key)).asInteger();
        EXPECT_EQ(key, before + 1);
        const QString byKey = u" FROM "_s + QString::fromUtf8(c.table) + u" WHERE "_s + QString::fromUtf8(c.key) + u" = :k"_s;
        EXPECT_EQ(other.scalar(u"SELECT COUNT(*)"_s + byKey, {{u"k"_s, key}}).toInt(), 1);

        // The row is still current after its insert, so it can be edited without reopening the
        // query.
        qy.edit();
        qy.fieldByName(QString::fromUtf8(c.editCol)).setAsString(QString::fromUtf8(c.editVal));
        qy.post();
        EXPECT_EQ(other.scalar(u"SELECT "_s + QString::fromUtf8(c.editCol) + byKey, {{u"k"_s, key}}).toString(), QString::fromUtf8(c.editVal));
        // A key drawn by the edit would make this before + 3.
        EXPECT_EQ(keys.next(counter), before + 2) << "one draw per insert, none per edit";
        EXPECT_FALSE(qy.updatesPending());
        qy.close();
    }
    EXPECT_EQ(ts.messages().count(), 0);
}

} // namespace
