// Every column an update object writes must be a field of its query: one the
// query's statement does not return would be saved as NULL. The check reads
// the statement's columns without reading a row and names what is missing.
#include "support/TestSession.h"

#include "core/Session.h"
#include "data/DataModule.h"
#include "data/U_DM_Fin.h"
#include "data/U_DM_Geral.h"
#include "data/U_DM_Serv.h"
#include "data/UpdateColumnsCheck.h"
#include "platform/db/LayoutCheck.h"
#include "platform/db/Migrator.h"
#include "registrations/U_DM_Cad1.h"
#include "trucking/U_DM_Truck.h"

#include <gtest/gtest.h>

using namespace db;
using testsupport::TestSession;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

TableLayout colLayout()
{
    TableLayout t(S("T_Col"), S("Co"), S("Co_Codigo"));
    t.integer(S("Co_Codigo")).text(S("Co_Nome"), 20).text(S("Co_Obs")).real(S("Co_Valor"));
    return t;
}

class UpdateColumnsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        catalog.add(colLayout());
        Migrator(ts.session().connection(), catalog).run();
        ts.session().connection().exec(S("INSERT INTO T_Col (Co_Codigo, Co_Nome, Co_Obs) VALUES (1, 'A', 'kept')"));
    }

    // A query of `dm` over T_Col with an update object of `options`.
    void setUp(Query& qy, UpdateSql& up, const QString& sql, const UpdateOptions& options = {})
    {
        up.setLayout(*catalog.table(S("T_Col")), options);
        qy.setObjectName(S("qyCol"));
        dm.usePattern(qy, up, S("Co_Codigo"), QString());
        qy.SQL = sql.split(QLatin1Char('\n'));
    }

    TestSession ts;
    Catalog catalog;
    TDataModule dm{S("DM_Teste")};
};

TEST_F(UpdateColumnsTest, TheColumnsAQueryDoesNotReturnAreNamed)
{
    const QString narrow = S("SELECT Co_Codigo, Co_Nome FROM T_Col WHERE Co_Codigo = :ppCod");
    UpdateOptions only;
    only.only = QStringList{S("Co_Codigo"), S("Co_Nome")};
    UpdateOptions modifyOnly;
    modifyOnly.modifyExclude = QStringList{S("Co_Obs"), S("Co_Valor")};
    const struct {
        QString sql;
        UpdateOptions options;
        QStringList missing;
    } cases[] = {
        {S("SELECT * FROM T_Col"), {}, {}},
        {S("select co_codigo, CO_NOME, co_obs, co_valor from t_col order by co_nome"), {}, {}},
        {narrow, {}, {S("Co_Obs"), S("Co_Valor")}},
        {narrow, only, {}},
        // Left out of the modify, the columns are still inserted.
        {narrow, modifyOnly, {S("Co_Obs"), S("Co_Valor")}},
        {S("SELECT c.Co_Codigo, c.Co_Nome, c.Co_Obs AS Co_Valor FROM T_Col c\n--dinamica"), {}, {S("Co_Obs")}},
    };
    for (const auto& c : cases) {
        Query qy;
        UpdateSql up;
        setUp(qy, up, c.sql, c.options);
        EXPECT_EQ(missingUpdateColumns(qy), c.missing) << c.sql.toStdString();
        EXPECT_FALSE(qy.active()) << "the check opens nothing";
    }
}

TEST_F(UpdateColumnsTest, TheModuleCheckNamesModuleQueryAndColumn)
{
    Query qy;
    UpdateSql up;
    setUp(qy, up, S("SELECT Co_Codigo, Co_Nome FROM T_Col"));
    try {
        checkUpdateColumns({&dm});
        FAIL() << "a query missing written columns passed";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(S("DM_Teste.qyCol: Co_Obs"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(S("DM_Teste.qyCol: Co_Valor"))) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(S("Co_Nome")));
    }
    // A statement the screens write at run time is not known at start-up.
    for (const char* placeholder : {"dinamica", "-- dinamica", "", "--select * from T_Col\ndinamica"}) {
        qy.SQL = QStringList{S(placeholder)};
        EXPECT_TRUE(isPlaceholderStatement(qy.sqlText())) << placeholder;
        EXPECT_NO_THROW(checkUpdateColumns({&dm})) << placeholder;
    }
    // A statement that cannot run is an error of its own, naming the query.
    qy.SQL = QStringList{S("SELECT Co_Codigo FROM T_NoSuchTable")};
    try {
        checkUpdateColumns({&dm});
        FAIL() << "a statement that cannot run passed";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith(S("qyCol: "))) << e.message().toStdString();
    }
    EXPECT_EQ(ts.session().connection().scalar(S("SELECT Co_Obs FROM T_Col WHERE Co_Codigo = 1")).toString(),
              S("kept"));
}

TEST(UpdateColumns, EveryDataModuleOfASessionPasses)
{
    TestSession ts;
    ts.loginStores();
    Session& s = ts.session();
    for (TDataModule* dm : std::initializer_list<TDataModule*>{&s.cad1(), &s.fin(), &s.geral(), &s.serv(), &s.truck()})
        EXPECT_FALSE(dm->updateQueries().isEmpty()) << dm->objectName().toStdString();
    EXPECT_NO_THROW(checkUpdateColumns(s));

    // The same check catches a module query narrowed below its update object.
    s.cad1().qyMoeda.SQL = QStringList{S("SELECT Mo_Codigo, Mo_Nome FROM A_Moeda")};
    try {
        checkUpdateColumns(s);
        FAIL() << "a narrowed module query passed";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(S("DM_Cad1.qyMoeda: Mo_Sigla"))) << e.message().toStdString();
    }
}

} // namespace
