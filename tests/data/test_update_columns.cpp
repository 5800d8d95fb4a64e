// Every column an update object writes must be a field of its query: one the
// query's statement does not return would be saved as NULL. The check reads
// the statement's columns without reading a row and names what is missing.
#include "support/TestSession.h"

#include "data/DataModule.h"
#include "data/U_DM_Fin.h"
#include "data/U_DM_Geral.h"
#include "data/U_DM_Serv.h"
#include "data/UpdateColumnsCheck.h"
#include "platform/db/LayoutCheck.h"
#include "platform/db/Migrator.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"
#include "data/U_DM_Truck.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace db;
using testsupport::TestSession;

namespace {

TableLayout colLayout()
{
    TableLayout t(u"T_Col"_s, u"Co"_s, u"Co_Codigo"_s);
    t.integer(u"Co_Codigo"_s).text(u"Co_Nome"_s, 20).text(u"Co_Obs"_s).real(u"Co_Valor"_s);
    return t;
}

class UpdateColumnsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        catalog.add(colLayout());
        Migrator(ts.session().connection(), catalog).run();
        ts.session().connection().exec(u"INSERT INTO T_Col (Co_Codigo, Co_Nome, Co_Obs) VALUES (1, 'A', 'kept')"_s);
    }

    // A query of `dm` over T_Col with an update object of `options`.
    void setUp(Query& qy, UpdateSql& up, const QString& sql, const UpdateOptions& options = {})
    {
        up.setLayout(*catalog.table(u"T_Col"_s), options);
        qy.setObjectName(u"qyCol"_s);
        dm.usePattern(qy, up, u"Co_Codigo"_s, QString());
        qy.SQL = sql.split(QLatin1Char('\n'));
    }

    TestSession ts;
    Catalog catalog;
    TDataModule dm{u"DM_Teste"_s};
};

TEST_F(UpdateColumnsTest, TheColumnsAQueryDoesNotReturnAreNamed)
{
    const QString narrow = u"SELECT Co_Codigo, Co_Nome FROM T_Col WHERE Co_Codigo = :ppCod"_s;
    UpdateOptions only;
    only.only = QStringList{u"Co_Codigo"_s, u"Co_Nome"_s};
    UpdateOptions modifyOnly;
    modifyOnly.modifyExclude = QStringList{u"Co_Obs"_s, u"Co_Valor"_s};
    const struct {
        QString sql;
        UpdateOptions options;
        QStringList missing;
    } cases[] = {
        {u"SELECT * FROM T_Col"_s, {}, {}},
        {u"select co_codigo, CO_NOME, co_obs, co_valor from t_col order by co_nome"_s, {}, {}},
        {narrow, {}, {u"Co_Obs"_s, u"Co_Valor"_s}},
        {narrow, only, {}},
        // Left out of the modify, the columns are still inserted.
        {narrow, modifyOnly, {u"Co_Obs"_s, u"Co_Valor"_s}},
        {u"SELECT c.Co_Codigo, c.Co_Nome, c.Co_Obs AS Co_Valor FROM T_Col c\n--dinamica"_s, {}, {u"Co_Obs"_s}},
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
    setUp(qy, up, u"SELECT Co_Codigo, Co_Nome FROM T_Col"_s);
    try {
        checkUpdateColumns({&dm});
        FAIL() << "a query missing written columns passed";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(u"DM_Teste.qyCol: Co_Obs"_s)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(u"DM_Teste.qyCol: Co_Valor"_s)) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(u"Co_Nome"_s));
    }
    // A statement the screens write at run time is not known at start-up.
    for (const char* placeholder : {"dinamica", "-- dinamica", "", "--select * from T_Col\ndinamica"}) {
        qy.SQL = QStringList{QString::fromUtf8(placeholder)};
        EXPECT_TRUE(isPlaceholderStatement(qy.sqlText())) << placeholder;
        EXPECT_NO_THROW(checkUpdateColumns({&dm})) << placeholder;
    }
    // A statement that cannot run is an error of its own, naming the query.
    qy.SQL = QStringList{u"SELECT Co_Codigo FROM T_NoSuchTable"_s};
    try {
        checkUpdateColumns({&dm});
        FAIL() << "a statement that cannot run passed";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith(u"qyCol: "_s)) << e.message().toStdString();
    }
    EXPECT_EQ(ts.session().connection().scalar(u"SELECT Co_Obs FROM T_Col WHERE Co_Codigo = 1"_s).toString(),
              u"kept"_s);
}

// A statement the screens set at run time is checked when its query opens:
// a column the update object writes that the statement leaves out is
// named there, before a row is read or saved; a statement with every
// written column opens. The tests run with the check on.
TEST_F(UpdateColumnsTest, AnUpdatableQueryOpeningWithoutAWrittenColumnIsRefused)
{
    ASSERT_TRUE(checkUpdateColumnsAtOpen());
    Query qy;
    UpdateSql up;
    setUp(qy, up, u"dinamica"_s);
    qy.SQL = QStringList{u"SELECT Co_Codigo, Co_Nome, Co_Valor FROM T_Col WHERE Co_Codigo = 1"_s};
    try {
        qy.open();
        FAIL() << "a query leaving out a written column opened";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), u"Columns written but not read by their query:\rqyCol: Co_Obs"_s);
    }
    EXPECT_FALSE(qy.active());

    qy.SQL = QStringList{u"SELECT * FROM T_Col WHERE Co_Codigo = 1"_s};
    ASSERT_NO_THROW(qy.open());
    qy.edit();
    qy.fieldByName(u"Co_Nome"_s).setAsString(u"B"_s);
    qy.post();
    qy.applyUpdates();
    EXPECT_EQ(ts.session().connection().scalar(u"SELECT Co_Obs FROM T_Col WHERE Co_Codigo = 1"_s).toString(),
              u"kept"_s);

    // A query without an update object reads what it likes.
    Query leitura(&ts.session().connection());
    leitura.SQL = QStringList{u"SELECT Co_Nome FROM T_Col"_s};
    EXPECT_NO_THROW(leitura.open());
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
    s.cad1().qyMoeda.SQL = QStringList{u"SELECT Mo_Codigo, Mo_Nome FROM A_Moeda"_s};
    try {
        checkUpdateColumns(s);
        FAIL() << "a narrowed module query passed";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(u"DM_Cad1.qyMoeda: Mo_Sigla"_s)) << e.message().toStdString();
    }
}

} // namespace
