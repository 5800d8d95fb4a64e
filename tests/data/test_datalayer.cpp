// The data layer on the engine under test: the module pattern, keys, update
// errors, transactions, fields and parameters, text search and the migrator.
#include "support/TestSession.h"

#include "data/DataModule.h"
#include "platform/db/Connection.h"
#include "platform/db/KeyGenerator.h"
#include "platform/db/Migrator.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/Guard.h"
#include "session/Session.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace db;
using testsupport::TestSession;

namespace {

TableLayout cityLayout()
{
    TableLayout t(QStringLiteral("T_Cidade"), QStringLiteral("Ci"), QStringLiteral("Ci_Codigo"));
    t.integer(QStringLiteral("Ci_Codigo"))
        .text(QStringLiteral("Ci_Nome"), 30)
        .text(QStringLiteral("Ci_UF"), 2)
        .real(QStringLiteral("Ci_Valor"))
        .date(QStringLiteral("Ci_Data"))
        .boolean(QStringLiteral("Ci_Ativo"))
        .text(QStringLiteral("Ci_Usuario"), 20)
        .date(QStringLiteral("Ci_UsuData"))
        .dateTime(QStringLiteral("Ci_UsuHora"))
        .where(QStringLiteral("Ci_UsuData"))
        .where(QStringLiteral("Ci_UsuHora"));
    return t;
}

// One table on the pattern of the shared data modules.
class DataLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        catalog.add(cityLayout());
        conn().setCatalog(&catalog);
        Migrator(conn(), catalog).run();
        ts.loginStores();
        up.setLayout(*catalog.table(QStringLiteral("T_Cidade")));
        qy.setObjectName(QStringLiteral("qyCidade"));
        dm.usePattern(qy, up, QStringLiteral("Ci_Codigo"), QStringLiteral("dbo.T_Cidade"), &ds, &modo);
        qy.SQL << QStringLiteral("SELECT * from T_Cidade");
    }

    Connection& conn() { return ts.session().connection(); }

    int addCity(const QString& nome, const QVariant& usuData = QVariant())
    {
        qy.insert();
        qy.fieldByName(QStringLiteral("Ci_Nome")).setAsString(nome);
        qy.fieldByName(QStringLiteral("Ci_UsuData")).setValue(usuData);
        qy.post();
        return qy.fieldByName(QStringLiteral("Ci_Codigo")).asInteger();
    }

    int countRows(Connection& c, const QString& where = QStringLiteral("1 = 1"))
    {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM T_Cidade WHERE ") + where).toInt();
    }

    // A second workstation on the same database.
    std::unique_ptr<Connection> otherConnection()
    {
        auto c = std::make_unique<Connection>();
        c->setCatalog(&catalog);
        c->open(ts.database().settings());
        return c;
    }

    TestSession ts;
    Catalog catalog;
    TDataModule dm{QStringLiteral("DM_Test")};
    Query qy;
    // A list over a thousand cities, codes 1001 to 2000, not opened yet.
    Query& milCidades()
    {
        conn().exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                                   "INSERT INTO T_Cidade (Ci_Codigo, Ci_Nome) SELECT i + 1000, 'Lista' FROM n"));
        lista_ = std::make_unique<Query>(&conn());
        return *lista_;
    }

    UpdateSql up;
    DataSource ds;
    QString modo;
    std::unique_ptr<Query> lista_;
};

TEST_F(DataLayerTest, InsertDrawsItsKeyOnceAndEditNever)
{
    KeyGenerator keys(conn());
    qy.open();
    const int first = addCity(QStringLiteral("Santos"));
    EXPECT_GE(first, 1);
    const int second = addCity(QStringLiteral("Campinas"));
    EXPECT_EQ(second, first + 1) << "one draw per insert";

    qy.edit();
    qy.fieldByName(QStringLiteral("Ci_Nome")).setAsString(QStringLiteral("Campinas SP"));
    qy.post();
    EXPECT_EQ(qy.fieldByName(QStringLiteral("Ci_Codigo")).asInteger(), second) << "an edit keeps its key";
    // The counter of the table moved only for the two inserts; "dbo." and case do not matter.
    EXPECT_EQ(keys.next(QStringLiteral("dbo.t_cidade")), second + 1);
    EXPECT_FALSE(qy.updatesPending());

    // Seen by another workstation at once.
    auto other = otherConnection();
    EXPECT_EQ(countRows(*other), 2);
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT Ci_Nome FROM T_Cidade WHERE Ci_Codigo = :c"),
                            {{QStringLiteral("c"), second}}).toString(), QStringLiteral("Campinas SP"));
}

TEST_F(DataLayerTest, CountersStartAboveExistingKeys)
{
    conn().exec(QStringLiteral("INSERT INTO T_Cidade (Ci_Codigo, Ci_Nome) VALUES (500, 'Velha')"));
    Migrator(conn(), catalog).run(); // the next start
    KeyGenerator keys(conn());
    EXPECT_EQ(keys.next(QStringLiteral("dbo.T_Cidade")), 501);
    EXPECT_EQ(keys.next(QStringLiteral("dbo.Outro")), 1) << "an unknown counter starts at 1";
}

TEST_F(DataLayerTest, TwoProcessesDrawDistinctKeys)
{
    const QString helper = QCoreApplication::applicationDirPath() + QStringLiteral("/helper_keydraw");
    QProcess a, b;
    for (QProcess* p : {&a, &b})
        p->start(helper, {ts.settingsFile(), QStringLiteral("dbo.T_Cidade"), QStringLiteral("1000")});
    ASSERT_TRUE(a.waitForFinished(120000));
    ASSERT_TRUE(b.waitForFinished(120000));
    ASSERT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    ASSERT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
    QSet<int> keys;
    int lines = 0;
    for (QProcess* p : {&a, &b}) {
        for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
            if (line.isEmpty()) continue;
            keys.insert(line.toInt());
            ++lines;
        }
    }
    EXPECT_EQ(lines, 2000);
    EXPECT_EQ(keys.size(), 2000);
}

TEST_F(DataLayerTest, SavingARowDeletedMeanwhileShowsUpdateFailedAndStopsTheHandler)
{
    qy.open();
    const int id = addCity(QStringLiteral("Santos"));
    auto c2 = otherConnection();
    c2->exec(QStringLiteral("DELETE FROM T_Cidade WHERE Ci_Codigo = :c"), {{QStringLiteral("c"), id}});

    bool laterStepRan = false;
    ui::runGuarded([&] {
        qy.edit();
        qy.fieldByName(QStringLiteral("Ci_Nome")).setAsString(QStringLiteral("Santos SP"));
        qy.post();
        laterStepRan = true;
    });
    EXPECT_FALSE(laterStepRan);
    ASSERT_EQ(ts.messages().count(), 1);
    EXPECT_EQ(ts.messages().lastText(), QStringLiteral("Erro na comunicação com o Servidor.\rMsg: Update failed"));
    EXPECT_EQ(ts.messages().shown().back().kind, 1);
    EXPECT_FALSE(qy.updatesPending());
    EXPECT_EQ(qy.state(), DsState::Browse);
    EXPECT_EQ(qy.fieldByName(QStringLiteral("Ci_Nome")).asString(), QStringLiteral("Santos")) << "back to what was read";
}

TEST_F(DataLayerTest, AServerErrorOnInsertLeavesNothingPending)
{
    qy.open();
    addCity(QStringLiteral("Santos"));
    // The next draw collides with the row just saved.
    if (conn().engine() == Engine::PostgreSQL)
        conn().exec(QStringLiteral("SELECT setval('key_t_cidade', 1, false)"));
    else
        conn().exec(QStringLiteral("UPDATE truck_keys SET ultimo = 0 WHERE tabela = 't_cidade'"));
    bool later = false;
    ui::runGuarded([&] { addCity(QStringLiteral("Dup")); later = true; });
    EXPECT_FALSE(later);
    ASSERT_EQ(ts.messages().count(), 1);
    EXPECT_TRUE(ts.messages().lastText().startsWith(QStringLiteral("Erro na comunicação com o Servidor.\rMsg: ")));
    EXPECT_GT(ts.messages().lastText().size(), QStringLiteral("Erro na comunicação com o Servidor.\rMsg: ").size());
    EXPECT_FALSE(qy.updatesPending());
    EXPECT_EQ(qy.recordCount(), 1);
}

TEST_F(DataLayerTest, StateWordsFollowTheQuery)
{
    EXPECT_EQ(modo, QString());
    qy.open();
    EXPECT_EQ(modo, QStringLiteral("Visualizar"));
    qy.insert();
    EXPECT_EQ(modo, QStringLiteral("Incluir"));
    qy.cancel();
    EXPECT_EQ(modo, QStringLiteral("Visualizar"));
    addCity(QStringLiteral("X"));
    qy.edit();
    EXPECT_EQ(modo, QStringLiteral("Editar"));
    qy.close();
    EXPECT_EQ(modo, QStringLiteral("Editar")) << "closing leaves the word as it was";

    // A longer word is cut to ten characters.
    ds.stateWord = [](DsState) { return QStringLiteral("Visualizando"); };
    qy.open();
    EXPECT_EQ(modo, QStringLiteral("Visualizan"));
}

TEST_F(DataLayerTest, AFailedUnitLeavesNoRowAndNestedCommitsJoinTheCaller)
{
    qy.open();
    try {
        Transaction tx(conn());
        const int id = addCity(QStringLiteral("A"));
        conn().exec(QStringLiteral("INSERT INTO T_Cidade (Ci_Codigo) VALUES (:c)"), {{QStringLiteral("c"), id}}); // the key again
        tx.commit();
        FAIL() << "the second write should fail";
    } catch (const DbError&) {
    }
    EXPECT_EQ(countRows(conn()), 0);

    // A routine with its own begin/commit inside a caller's transaction.
    {
        Transaction caller(conn());
        addCity(QStringLiteral("B"));
        {
            Transaction routine(conn());
            conn().exec(QStringLiteral("INSERT INTO T_Cidade (Ci_Codigo, Ci_Nome) VALUES (900, 'C')"));
            routine.commit();
        }
        auto other = otherConnection();
        EXPECT_EQ(countRows(*other), 0) << "nothing committed yet";
        caller.rollback();
    }
    EXPECT_EQ(countRows(conn()), 0);

    // A rollback deep inside ends the whole unit; the outer commit fails.
    conn().begin();
    conn().begin();
    conn().exec(QStringLiteral("INSERT INTO T_Cidade (Ci_Codigo, Ci_Nome) VALUES (901, 'D')"));
    conn().rollback();
    EXPECT_THROW(conn().commit(), DbError);
    EXPECT_EQ(conn().depth(), 0);
    EXPECT_EQ(countRows(conn()), 0);
}

TEST_F(DataLayerTest, SwallowedErrorsDoNotAbortTheCallersUnit)
{
    Transaction tx(conn());
    conn().exec(QStringLiteral("INSERT INTO T_Cidade (Ci_Codigo, Ci_Nome) VALUES (1, 'A')"));
    QString err;
    EXPECT_FALSE(conn().tryWork([&] { conn().exec(QStringLiteral("INSERT INTO T_Cidade (Ci_Codigo) VALUES (1)")); }, &err));
    EXPECT_FALSE(err.isEmpty());
    conn().exec(QStringLiteral("INSERT INTO T_Cidade (Ci_Codigo, Ci_Nome) VALUES (2, 'B')"));
    tx.commit();
    EXPECT_EQ(countRows(conn()), 2);
}

TEST_F(DataLayerTest, LikeIgnoresCaseAndAccentsCaseOnBothEngines)
{
    qy.open();
    addCity(QStringLiteral("São Paulo"));
    addCity(QStringLiteral("Santos"));
    Query q(&conn());
    q.SQL << QStringLiteral("SELECT Ci_Nome, UPPER(Ci_Nome) vUp from T_Cidade") << QStringLiteral("where Ci_Nome like :pp1");
    q.paramByName(QStringLiteral("PP1")).setAsString(QStringLiteral("SÃO") + QStringLiteral("%"));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("ci_nome")).asString(), QStringLiteral("São Paulo"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("VUP")).asString(), QStringLiteral("SÃO PAULO"));
    q.close();
    q.paramByName(QStringLiteral("pp1")).setAsString(QStringLiteral("s_o%"));
    q.open();
    EXPECT_EQ(q.recordCount(), 1) << "_ matches one character";
}

TEST_F(DataLayerTest, ExtraWhereColumnsCompareNullSafelyAndCatchOtherSaves)
{
    qy.open();
    const int id = addCity(QStringLiteral("Santos")); // Ci_UsuData and Ci_UsuHora NULL
    qy.edit();
    qy.fieldByName(QStringLiteral("Ci_UF")).setAsString(QStringLiteral("SP"));
    qy.post();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Ci_UF FROM T_Cidade WHERE Ci_Codigo = :c"), {{QStringLiteral("c"), id}}).toString(),
              QStringLiteral("SP"));

    // Another workstation saves the row with a new stamp in between.
    auto other = otherConnection();
    other->exec(QStringLiteral("UPDATE T_Cidade SET Ci_UsuData = :d WHERE Ci_Codigo = :c"),
                {{QStringLiteral("d"), QDate(2025, 3, 15)}, {QStringLiteral("c"), id}});
    for (bool remove : {false, true}) {
        ts.messages().clear();
        ui::runGuarded([&] {
            if (remove) {
                qy.remove();
            } else {
                qy.edit();
                qy.fieldByName(QStringLiteral("Ci_UF")).setAsString(QStringLiteral("RJ"));
                qy.post();
            }
        });
        EXPECT_EQ(ts.messages().lastText(), QStringLiteral("Erro na comunicação com o Servidor.\rMsg: Update failed"));
    }
    EXPECT_EQ(countRows(conn(), QStringLiteral("Ci_UF = 'SP'")), 1) << "neither change reached the server";
}

TEST_F(DataLayerTest, FieldsReadAsTheOldLayerReadThem)
{
    qy.open();
    qy.insert();
    qy.fieldByName(QStringLiteral("Ci_Nome")).setAsString(QStringLiteral("Um nome bem mais comprido que trinta letras"));
    qy.fieldByName(QStringLiteral("Ci_UF")).setAsString(QString());
    qy.fieldByName(QStringLiteral("Ci_Valor")).setAsString(QStringLiteral("1.234,56"));
    qy.fieldByName(QStringLiteral("Ci_Data")).setAsDate(QDate(2025, 12, 31));
    qy.fieldByName(QStringLiteral("Ci_Ativo")).setAsBoolean(true);
    qy.fieldByName(QStringLiteral("Ci_UsuHora")).setAsDateTime(QDateTime(QDate(2025, 12, 31), QTime(14, 5, 9)));
    qy.post();
    const int id = qy.fieldByName(QStringLiteral("Ci_Codigo")).asInteger();

    Query q(&conn());
    q.SQL << QStringLiteral("select * from t_cidade where ci_codigo = :ppCod and (:PPCOD > 0)");
    q.paramByName(QStringLiteral("ppcod")).setAsInteger(id); // one name, two places
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.fieldByName(QStringLiteral("Ci_Nome")).asString(), QStringLiteral("Um nome bem mais comprido que "));
    EXPECT_TRUE(q.fieldByName(QStringLiteral("Ci_UF")).isNull()) << "empty text is stored as NULL";
    EXPECT_EQ(q.fieldByName(QStringLiteral("Ci_UF")).asString(), QString());
    EXPECT_DOUBLE_EQ(q.fieldByName(QStringLiteral("Ci_Valor")).asFloat(), 1234.56);
    EXPECT_EQ(q.fieldByName(QStringLiteral("Ci_Data")).asString(), QStringLiteral("31/12/2025"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("Ci_Data")).asDate(), QDate(2025, 12, 31));
    EXPECT_EQ(q.fieldByName(QStringLiteral("Ci_Ativo")).asString(), QStringLiteral("True"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("Ci_UsuHora")).asDateTime(), QDateTime(QDate(2025, 12, 31), QTime(14, 5, 9)));
    // NULLs read as 0, "" and the empty date.
    EXPECT_EQ(q.fieldByName(QStringLiteral("Ci_UsuData")).asInteger(), 0);
    EXPECT_FALSE(q.fieldByName(QStringLiteral("Ci_UsuData")).asDateTime().isValid());
    EXPECT_THROW(q.fieldByName(QStringLiteral("Nada")), DbError);
    q.close();

    // Dates bound as values compare as dates.
    q.SQL.clear();
    q.SQL << QStringLiteral("select Ci_Ativo from T_Cidade where Ci_Data >= :ppIni and Ci_Data <= :ppFim");
    q.paramByName(QStringLiteral("ppIni")).setAsDate(QDate(2025, 12, 31));
    q.paramByName(QStringLiteral("ppFim")).setAsDate(QDate(2025, 12, 31));
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("Ci_Ativo")).asString(), QStringLiteral("True"));
}

TEST_F(DataLayerTest, NavigationAndLocateOverALazilyFetchedResult)
{
    {
        Transaction tx(conn());
        for (int i = 1; i <= 1000; ++i)
            conn().exec(QStringLiteral("INSERT INTO T_Cidade (Ci_Codigo, Ci_Nome) VALUES (:c, :n)"),
                        {{QStringLiteral("c"), i}, {QStringLiteral("n"), QStringLiteral("Cidade %1").arg(i, 4, 10, QLatin1Char('0'))}});
        tx.commit();
    }
    Query q(&conn());
    q.SQL << QStringLiteral("SELECT * from T_Cidade order by Ci_Codigo");
    q.open();
    EXPECT_LT(q.fetchedCount(), 1000) << "opens with its first rows only";
    EXPECT_TRUE(q.bof());
    EXPECT_EQ(q.fieldByName(QStringLiteral("Ci_Codigo")).asInteger(), 1);
    EXPECT_TRUE(q.locate(QStringLiteral("Ci_Nome"), {QStringLiteral("cidade 07")}));
    EXPECT_EQ(q.fieldByName(QStringLiteral("Ci_Codigo")).asInteger(), 700) << "case-insensitive prefix";
    EXPECT_FALSE(q.locate(QStringLiteral("Ci_Nome"), {QStringLiteral("Recife")}));
    int n = 0;
    for (q.first(); !q.eof(); q.next())
        ++n;
    EXPECT_EQ(n, 1000);
    q.last();
    EXPECT_EQ(q.fieldByName(QStringLiteral("Ci_Codigo")).asInteger(), 1000);
    q.prior();
    EXPECT_EQ(q.fieldByName(QStringLiteral("Ci_Codigo")).asInteger(), 999);

    // A rollback while another query is still fetching keeps that query's rows.
    Query partial(&conn());
    partial.SQL << QStringLiteral("SELECT * from T_Cidade order by Ci_Codigo");
    partial.open();
    conn().begin();
    conn().exec(QStringLiteral("DELETE FROM T_Cidade"));
    conn().rollback();
    EXPECT_EQ(partial.recordCount(), 1000);
}

TEST_F(DataLayerTest, ServerClockCanBeFixed)
{
    const QDateTime at(QDate(2025, 3, 15), QTime(10, 30, 0));
    ts.fixClock(at);
    EXPECT_EQ(conn().serverNow(), at);
    Query q(&conn());
    q.SQL << QStringLiteral("SELECT GetDate()vDH");
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("vDH")).asDateTime(), at);
    conn().clearFixedClock();
    EXPECT_LT(qAbs(conn().serverNow().secsTo(QDateTime::currentDateTime())), 120);
}

TEST_F(DataLayerTest, MigratorAddsWhatIsMissingAndRecordsIt)
{
    EXPECT_TRUE(Migrator(conn(), catalog).run().isEmpty()) << "nothing left to apply";
    Catalog wider;
    TableLayout t = cityLayout();
    t.text(QStringLiteral("Ci_Obs"), 40);
    t.index({QStringLiteral("Ci_Nome")}, true);
    wider.add(t);
    const QStringList applied = Migrator(conn(), wider).run();
    EXPECT_TRUE(applied.contains(QStringLiteral("column:T_Cidade.Ci_Obs")));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM truck_schema WHERE item = 'column:T_Cidade.Ci_Obs'")).toInt(), 1);
    conn().exec(QStringLiteral("INSERT INTO T_Cidade (Ci_Codigo, Ci_Nome, Ci_Obs) VALUES (1, 'A', 'x')"));
    EXPECT_THROW(conn().exec(QStringLiteral("INSERT INTO T_Cidade (Ci_Codigo, Ci_Nome) VALUES (2, 'A')")), DbError)
        << "the unique index holds";
}

// PostgreSQL is told where NULL goes in every ORDER BY term that does not
// say: first ascending, last descending, as SQLite sorts; a table's key,
// which holds no NULL unless its table is outer-joined, keeps the order its
// primary key's index serves. SQLite's text stays as written.
TEST(StatementText, EveryOrderPutsNullFirst)
{
    Catalog catalog;
    TableLayout t(QStringLiteral("T_Casa"), QStringLiteral("Ca"), QStringLiteral("Ca_Codigo"));
    t.integer(QStringLiteral("Ca_Codigo")).text(QStringLiteral("Ca_Nome"), 20).integer(QStringLiteral("Ca_CodRua"));
    catalog.add(t);
    TableLayout r(QStringLiteral("T_Rua"), QStringLiteral("Ru"), QStringLiteral("Ru_Codigo"));
    r.integer(QStringLiteral("Ru_Codigo")).text(QStringLiteral("Ru_Nome"), 20);
    catalog.add(r);
    const struct {
        const char* sql;
        const char* pg;
    } casos[] = {
        {"select * from T_Casa order by Ca_Nome", "select * from T_Casa order by Ca_Nome NULLS FIRST"},
        {"select * from T_Casa order by Ca_Nome asc, Ca_Codigo",
         "select * from T_Casa order by Ca_Nome asc NULLS FIRST, Ca_Codigo"},
        {"select * from T_Casa q order by q.Ca_Nome desc, q.Ca_Codigo desc limit 5",
         "select * from T_Casa q order by q.Ca_Nome desc NULLS LAST, q.Ca_Codigo desc limit 5"},
        {"select * from T_Casa order by Ca_Nome nulls last", "select * from T_Casa order by Ca_Nome nulls last"},
        {"select * from T_Casa order by (select Ru_Nome from T_Rua where Ru_Codigo = Ca_CodRua), 2 desc",
         "select * from T_Casa order by (select Ru_Nome from T_Rua where Ru_Codigo = Ca_CodRua) NULLS FIRST, 2 desc NULLS LAST"},
        {"select * from (select * from T_Casa order by Ca_Nome limit 3) p order by Ca_CodRua",
         "select * from (select * from T_Casa order by Ca_Nome NULLS FIRST limit 3) p order by Ca_CodRua NULLS FIRST"},
        {"select row_number() over (order by Ca_Nome) from T_Casa",
         "select row_number() over (order by Ca_Nome NULLS FIRST) from T_Casa"},
        {"select * from T_Casa left outer join T_Rua on Ru_Codigo = Ca_CodRua order by Ru_Codigo, Ca_Codigo",
         "select * from T_Casa left outer join T_Rua on Ru_Codigo = Ca_CodRua order by Ru_Codigo NULLS FIRST, Ca_Codigo"},
        {"select * from T_Casa order by case when Ca_Nome is null then 1 else 0 end, Ca_Nome collate \"C\"",
         "select * from T_Casa order by case when Ca_Nome is null then 1 else 0 end NULLS FIRST, Ca_Nome collate \"C\" NULLS FIRST"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(compileSql(QString::fromUtf8(c.sql), Engine::PostgreSQL, &catalog).text, QString::fromUtf8(c.pg));
        EXPECT_EQ(compileSql(QString::fromUtf8(c.sql), Engine::SQLite, &catalog).text, QString::fromUtf8(c.sql));
    }
    EXPECT_EQ(indexColumn(QStringLiteral("Ca_Nome"), Engine::PostgreSQL, &catalog), QStringLiteral("Ca_Nome NULLS FIRST"));
    EXPECT_EQ(indexColumn(QStringLiteral("Ca_Codigo"), Engine::PostgreSQL, &catalog), QStringLiteral("Ca_Codigo"));
    EXPECT_EQ(indexColumn(QStringLiteral("Ca_Nome"), Engine::SQLite, &catalog), QStringLiteral("Ca_Nome"));
}

TEST(StatementText, ParametersAndDialect)
{
    const CompiledSql pg = compileSql(QStringLiteral("select ':x' a, b::text from t where n like :pp1 -- :no\n and m = :PP1 or UNLIKE = :pp2"),
                                      Engine::PostgreSQL);
    EXPECT_EQ(pg.text, QStringLiteral("select ':x' a, b::text from t where n ILIKE ? ESCAPE '' -- :no\n and m = ? or UNLIKE = ?"));
    EXPECT_EQ(pg.params, (QStringList{QStringLiteral("pp1"), QStringLiteral("pp1"), QStringLiteral("pp2")}));
    EXPECT_EQ(compileSql(QStringLiteral("a like :p"), Engine::SQLite).text, QStringLiteral("a like ?"));
    EXPECT_EQ(parameterNames(QStringLiteral("x = :ppCod or y = :PPCOD and z = :pp2")),
              (QStringList{QStringLiteral("ppCod"), QStringLiteral("pp2")}));
}

TEST(UpdateStatements, GeneratedFromTheLayout)
{
    UpdateSql up(cityLayout());
    EXPECT_EQ(up.ModifySQL.first(), QStringLiteral("update T_Cidade"));
    EXPECT_EQ(up.ModifySQL[2], QStringLiteral("  Ci_Codigo = :Ci_Codigo,"));
    EXPECT_TRUE(up.ModifySQL.contains(QStringLiteral("  Ci_Codigo = :OLD_Ci_Codigo and")));
    EXPECT_TRUE(up.ModifySQL.contains(QStringLiteral("  Ci_UsuHora IS NOT DISTINCT FROM :OLD_Ci_UsuHora and")));
    // The whole stamp of the last change locates the row, the user included.
    EXPECT_EQ(up.ModifySQL.last(), QStringLiteral("  Ci_Usuario IS NOT DISTINCT FROM :OLD_Ci_Usuario"));
    EXPECT_EQ(up.DeleteSQL.last(), up.ModifySQL.last());
    EXPECT_EQ(up.InsertSQL[1].count(QLatin1Char(',')), 8);
    EXPECT_EQ(up.DeleteSQL.first(), QStringLiteral("delete from T_Cidade"));

    UpdateOptions o;
    o.modifyExclude = QStringList{QStringLiteral("Ci_UF")};
    UpdateSql partial(cityLayout(), o);
    EXPECT_FALSE(partial.ModifySQL.join(QLatin1Char('\n')).contains(QStringLiteral("Ci_UF")));
    EXPECT_TRUE(partial.InsertSQL.join(QLatin1Char('\n')).contains(QStringLiteral(":Ci_UF")));
}

} // namespace

namespace {

// A statement that failed inside a unit fails the unit on both engines: the
// commit never reports success for work PostgreSQL already threw away.
TEST_F(DataLayerTest, ACommitAfterAFailedStatementFailsAndLeavesNothing)
{
    auto tryCommitAfterFailure = [&] {
        Transaction tx(conn());
        conn().exec(QStringLiteral("INSERT INTO T_Cidade (Ci_Codigo, Ci_Nome) VALUES (1, 'A')"));
        try {
            conn().exec(QStringLiteral("INSERT INTO T_Cidade (Ci_Codigo, Ci_Nome) VALUES (1, 'B')"));
            ADD_FAILURE() << "the duplicate key should fail";
        } catch (const DbError&) {
            // The caller swallows the error and goes on.
        }
        EXPECT_THROW(conn().exec(QStringLiteral("INSERT INTO T_Cidade (Ci_Codigo, Ci_Nome) VALUES (2, 'C')")), DbError)
            << "a failed unit takes no further statement";
        EXPECT_TRUE(conn().unitFailed());
        tx.commit();
    };
    EXPECT_THROW(tryCommitAfterFailure(), DbError);
    EXPECT_EQ(conn().depth(), 0);
    EXPECT_EQ(countRows(*otherConnection()), 0) << "all or nothing, and here nothing";

    // The connection is usable again for the next unit.
    {
        Transaction tx(conn());
        conn().exec(QStringLiteral("INSERT INTO T_Cidade (Ci_Codigo, Ci_Nome) VALUES (3, 'D')"));
        tx.commit();
    }
    EXPECT_EQ(countRows(*otherConnection()), 1);
}

// SQLite's own file system, save that writing the log of a commit fails as
// on a full disk while `full` is set; connections opened while it is
// installed use it.
class FullDisk {
public:
    FullDisk()
    {
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = *base_;
        vfs_.zName = "truck_full_disk";
        vfs_.szOsFile = int(sizeof(File)) + base_->szOsFile;
        vfs_.xOpen = &FullDisk::open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDisk() { sqlite3_vfs_unregister(&vfs_); }
    static inline bool full = false;

private:
    // The engine's file follows ours.
    struct File {
        sqlite3_file file;
        bool log;
    };
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<sqlite3_file*>(reinterpret_cast<File*>(f) + 1); }
    static int open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags)
    {
        auto* mine = reinterpret_cast<File*>(f);
        mine->file.pMethods = nullptr;
        mine->log = (flags & SQLITE_OPEN_WAL) != 0;
        const int rc = base_->xOpen(base_, name, real(f), flags, outFlags);
        if (rc != SQLITE_OK || !real(f)->pMethods)
            return rc;
        if (!methods_.xClose) {
            methods_ = *real(f)->pMethods;
            methods_.xWrite = [](sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
                if (full && reinterpret_cast<File*>(f)->log)
                    return SQLITE_FULL;
                return real(f)->pMethods->xWrite(real(f), data, n, at);
            };
#define TRUCK_PASS(name, ...) [](sqlite3_file* f, auto... a) { return real(f)->pMethods->name(real(f), a...); }
            methods_.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
            methods_.xRead = TRUCK_PASS(xRead);
            methods_.xTruncate = TRUCK_PASS(xTruncate);
            methods_.xSync = TRUCK_PASS(xSync);
            methods_.xFileSize = TRUCK_PASS(xFileSize);
            methods_.xLock = TRUCK_PASS(xLock);
            methods_.xUnlock = TRUCK_PASS(xUnlock);
            methods_.xCheckReservedLock = TRUCK_PASS(xCheckReservedLock);
            methods_.xFileControl = TRUCK_PASS(xFileControl);
            methods_.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
            methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
                return real(f)->pMethods->xDeviceCharacteristics(real(f));
            };
            methods_.xShmMap = TRUCK_PASS(xShmMap);
            methods_.xShmLock = TRUCK_PASS(xShmLock);
            methods_.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
            methods_.xShmUnmap = TRUCK_PASS(xShmUnmap);
            methods_.xFetch = TRUCK_PASS(xFetch);
            methods_.xUnfetch = TRUCK_PASS(xUnfetch);
#undef TRUCK_PASS
        }
        mine->file.pMethods = &methods_;
        return rc;
    }
    static inline sqlite3_vfs* base_ = nullptr;
    static inline sqlite3_io_methods methods_{};
    sqlite3_vfs vfs_{};
};

// A commit the disk refuses (SQLite then rolls the unit back itself): the
// unit fails saying the disk is full, not in the words of the rollback
// that follows, and nothing of it is stored.
TEST_F(DataLayerTest, ACommitTheFullDiskRefusesSaysSo)
{
    if (conn().engine() != Engine::SQLite)
        GTEST_SKIP() << "the database file's disk";
    FullDisk disk;
    auto c = otherConnection();
    Transaction tx(*c);
    c->exec(QStringLiteral("INSERT INTO T_Cidade (Ci_Codigo, Ci_Nome) VALUES (1, 'A')"));
    FullDisk::full = true;
    QString why;
    try {
        tx.commit();
    } catch (const DbError& e) {
        why = e.message();
    }
    FullDisk::full = false;
    EXPECT_EQ(why, QString::fromUtf8(sqlite3_errstr(SQLITE_FULL)));
    EXPECT_EQ(c->depth(), 0);
    EXPECT_EQ(countRows(conn()), 0);
    c->exec(QStringLiteral("INSERT INTO T_Cidade (Ci_Codigo, Ci_Nome) VALUES (2, 'B')"));
    EXPECT_EQ(countRows(conn()), 1) << "the connection writes again once the disk has room";
}

// A unit that never reaches the engine holds no lock: another workstation
// writes while a question of this one is still open.
TEST_F(DataLayerTest, AUnitTakesTheEngineOnlyAtItsFirstStatement)
{
    Transaction tx(conn());
    auto other = otherConnection();
    other->exec(QStringLiteral("INSERT INTO T_Cidade (Ci_Codigo, Ci_Nome) VALUES (7, 'Outra')"));
    tx.commit();
    EXPECT_EQ(countRows(conn()), 1);
}

// Old values locate the row exactly as it was read: an empty text and a
// text longer than the column's declared size (rows written by the sibling
// programs or an import) can be saved and deleted.
TEST_F(DataLayerTest, OldValuesAreBoundAsRead)
{
    // The table itself holds longer texts than this program's layout allows.
    TableLayout narrow = *catalog.table(QStringLiteral("T_Cidade"));
    narrow.columns[size_t(narrow.columnIndex(QStringLiteral("Ci_Usuario")))].size = 3;
    narrow.where(QStringLiteral("Ci_Nome"));
    UpdateSql upNarrow(narrow);
    if (conn().engine() == Engine::PostgreSQL)
        conn().exec(QStringLiteral("ALTER TABLE T_Cidade ALTER COLUMN Ci_Usuario TYPE TEXT"));
    conn().exec(QStringLiteral("INSERT INTO T_Cidade (Ci_Codigo, Ci_Nome, Ci_Usuario) VALUES (1, '', 'IMPORTADOR'), "
                               "(2, 'Santos', 'IMPORTADOR')"));
    qy.updateObject = &upNarrow;
    qy.open();
    for (int id : {1, 2}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(qy.locate(QStringLiteral("Ci_Codigo"), {id}));
        ui::runGuarded([&] {
            qy.edit();
            qy.fieldByName(QStringLiteral("Ci_UF")).setAsString(QStringLiteral("SP"));
            qy.post();
        });
        EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
        EXPECT_EQ(countRows(conn(), QStringLiteral("Ci_UF = 'SP' AND Ci_Codigo = %1").arg(id)), 1);
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Ci_Usuario FROM T_Cidade WHERE Ci_Codigo = 2")).toString(),
              QStringLiteral("IMP")) << "a new value still follows the column's size";
    ASSERT_TRUE(qy.locate(QStringLiteral("Ci_Codigo"), {1}));
    ui::runGuarded([&] { qy.remove(); });
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
    EXPECT_EQ(countRows(conn()), 1);
}

// The stamp of the last change locates a modify: a save of another
// workstation is never silently undone, while this screen may save the same
// row again and again (its old values are then the values it wrote, as stored).
TEST_F(DataLayerTest, AStampedRowSavedElsewhereIsNotOverwritten)
{
    qy.open();
    const int id = addCity(QStringLiteral("Santos"));
    for (int i = 0; i < 2; ++i) {
        qy.edit();
        qy.fieldByName(QStringLiteral("Ci_UF")).setAsString(i ? QStringLiteral("SP") : QString());
        qy.fieldByName(QStringLiteral("Ci_Usuario")).setAsString(QString()); // stored as NULL
        qy.fieldByName(QStringLiteral("Ci_UsuData")).setAsDate(QDate(2025, 3, 15));
        qy.fieldByName(QStringLiteral("Ci_UsuHora")).setAsDateTime(QDateTime(QDate(2025, 3, 15), QTime(9, 30, 15, 640)));
        qy.post();
        ASSERT_EQ(ts.messages().count(), 0) << "save " << i << ": " << ts.messages().lastText().toStdString();
    }

    auto other = otherConnection();
    other->exec(QStringLiteral("UPDATE T_Cidade SET Ci_Nome = 'Santos B', Ci_Usuario = 'BETO' WHERE Ci_Codigo = :c"),
                {{QStringLiteral("c"), id}});
    ui::runGuarded([&] {
        qy.edit();
        qy.fieldByName(QStringLiteral("Ci_UF")).setAsString(QStringLiteral("RJ"));
        qy.fieldByName(QStringLiteral("Ci_Usuario")).setAsString(QStringLiteral("ANA"));
        qy.post();
    });
    EXPECT_EQ(ts.messages().lastText(), QStringLiteral("Erro na comunicação com o Servidor.\rMsg: Update failed"));
    EXPECT_EQ(countRows(*other, QStringLiteral("Ci_Nome = 'Santos B' AND Ci_UF = 'SP' AND Ci_Usuario = 'BETO'")), 1);
}

// Columns a layout writes only when the row changed them keep what another
// workstation stored, whatever an older copy of the row says.
TEST_F(DataLayerTest, ColumnsWrittenOnlyWhenChanged)
{
    TableLayout owned = *catalog.table(QStringLiteral("T_Cidade"));
    owned.whenChanged(QStringLiteral("Ci_Valor")).whenChanged(QStringLiteral("Ci_Ativo"));
    UpdateSql upOwned(owned);
    qy.updateObject = &upOwned;
    qy.open();
    const int id = addCity(QStringLiteral("Santos"));
    auto other = otherConnection();
    other->exec(QStringLiteral("UPDATE T_Cidade SET Ci_Valor = 9.5, Ci_Ativo = :t WHERE Ci_Codigo = :c"),
                {{QStringLiteral("t"), true}, {QStringLiteral("c"), id}});

    qy.edit();
    qy.fieldByName(QStringLiteral("Ci_UF")).setAsString(QStringLiteral("SP"));
    qy.post();
    EXPECT_EQ(countRows(*other, QStringLiteral("Ci_UF = 'SP' AND Ci_Valor = 9.5")), 1) << "unchanged here: kept";

    qy.edit();
    qy.fieldByName(QStringLiteral("Ci_Valor")).setAsFloat(1.25);
    qy.post();
    EXPECT_EQ(countRows(*other, QStringLiteral("Ci_Valor = 1.25")), 1) << "changed here: written";
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT Ci_Ativo FROM T_Cidade")).toInt(), 1) << "the other flag untouched";
}

// A save writes the columns the row changed: another writer's change of a
// column this copy left alone survives it. A column read as the table would
// not store it (empty text) is still written the way every save wrote it, and
// a row that changed nothing is written whole, as before.
TEST_F(DataLayerTest, ASaveWritesTheColumnsTheRowChanged)
{
    conn().exec(QStringLiteral("INSERT INTO T_Cidade (Ci_Codigo, Ci_Nome, Ci_UF, Ci_Valor) VALUES (7, 'Santos', '', 1)"));
    qy.open();
    auto other = otherConnection();
    other->exec(QStringLiteral("UPDATE T_Cidade SET Ci_Valor = 9.5 WHERE Ci_Codigo = 7"));

    qy.edit();
    qy.fieldByName(QStringLiteral("Ci_Data")).setValue(QDate(2026, 5, 6));
    qy.post();
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
    EXPECT_EQ(countRows(*other, QStringLiteral("Ci_Valor = 9.5 AND Ci_Nome = 'Santos' AND Ci_Data IS NOT NULL")), 1)
        << "the other writer's amount kept";
    EXPECT_EQ(countRows(*other, QStringLiteral("Ci_UF IS NULL")), 1) << "empty text stored as NULL, as ever";

    qy.close();
    qy.open();
    other->exec(QStringLiteral("UPDATE T_Cidade SET Ci_Valor = 3 WHERE Ci_Codigo = 7"));
    qy.edit();
    qy.post();
    EXPECT_EQ(countRows(*other, QStringLiteral("Ci_Valor = 9.5")), 1) << "a save of no change writes the row it shows";
}

// A unit rolled back after its rows were applied puts them back on screen:
// the inserted row goes, the edited row shows what was read, the deleted row
// returns to its place.
TEST_F(DataLayerTest, ARolledBackUnitShowsWhatTheDatabaseHolds)
{
    conn().exec(QStringLiteral("INSERT INTO T_Cidade (Ci_Codigo, Ci_Nome) VALUES (101, 'A'), (102, 'B'), (103, 'C')"));
    qy.SQL = QStringList{QStringLiteral("SELECT * from T_Cidade order by Ci_Codigo")};
    qy.open();
    {
        Transaction tx(conn());
        qy.moveTo(0);
        qy.edit();
        qy.fieldByName(QStringLiteral("Ci_Nome")).setAsString(QStringLiteral("A2"));
        qy.post();
        qy.edit();
        qy.fieldByName(QStringLiteral("Ci_Nome")).setAsString(QStringLiteral("A3"));
        qy.post();
        qy.moveTo(1);
        qy.remove(); // B
        addCity(QStringLiteral("D"));
        EXPECT_EQ(qy.recordCount(), 3);
    }
    EXPECT_FALSE(qy.updatesPending());
    QStringList names;
    for (qy.first(); !qy.eof(); qy.next())
        names << qy.fieldByName(QStringLiteral("Ci_Nome")).asString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_EQ(countRows(conn()), 3);

    // The rows put back save as read.
    qy.moveTo(1);
    qy.edit();
    qy.fieldByName(QStringLiteral("Ci_UF")).setAsString(QStringLiteral("SP"));
    qy.post();
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
    EXPECT_EQ(countRows(conn(), QStringLiteral("Ci_Nome = 'B' AND Ci_UF = 'SP'")), 1);
}

// An edit posted and then a delete of the same row, both cancelled: the row
// is back in its place with the values read and nothing is pending.
TEST_F(DataLayerTest, CancellingAnEditAndADeleteOfOneRowRestoresTheRowAsRead)
{
    conn().exec(QStringLiteral("INSERT INTO T_Cidade (Ci_Codigo, Ci_Nome) VALUES (1, 'A'), (2, 'B'), (3, 'C')"));
    Query q(&conn());
    q.SQL << QStringLiteral("SELECT * from T_Cidade order by Ci_Codigo");
    q.updateObject = &up;
    q.open();
    q.moveTo(1);
    q.edit();
    q.fieldByName(QStringLiteral("Ci_Nome")).setAsString(QStringLiteral("typed"));
    q.post();
    q.remove();
    q.moveTo(0);
    q.cancelUpdates();
    EXPECT_FALSE(q.updatesPending());
    ASSERT_EQ(q.recordCount(), 3);
    EXPECT_EQ(q.recNo(), 1) << "positioned on the row put back";
    QStringList names;
    for (q.first(); !q.eof(); q.next())
        names << q.fieldByName(QStringLiteral("Ci_Nome")).asString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
}

} // namespace

namespace {

// Two screens of one session hold the same stamped row: the one that saves
// refreshes the other's copy, so the other's next save is not refused as
// stale and keeps what the first one wrote.
TEST_F(DataLayerTest, ASaveRefreshesTheSameRowInTheSessionsOtherQueries)
{
    conn().exec(QStringLiteral("INSERT INTO T_Cidade (Ci_Codigo, Ci_Nome) VALUES (101, 'Santos'), (102, 'Campinas')"));
    Query other(&conn());
    other.SQL << QStringLiteral("SELECT * from T_Cidade order by Ci_Codigo");
    other.updateObject = &up;
    dm.handleUpdateErrors(other);
    other.open();
    other.moveTo(0);
    qy.open();
    ASSERT_TRUE(qy.locate(QStringLiteral("Ci_Codigo"), {101}));
    qy.edit();
    qy.fieldByName(QStringLiteral("Ci_Nome")).setAsString(QStringLiteral("Santos SP"));
    qy.fieldByName(QStringLiteral("Ci_Usuario")).setAsString(QStringLiteral("ANA"));
    qy.fieldByName(QStringLiteral("Ci_UsuData")).setAsDate(QDate(2025, 3, 15));
    qy.post();
    EXPECT_EQ(other.fieldByName(QStringLiteral("Ci_Nome")).asString(), QStringLiteral("Santos SP"));

    other.edit();
    other.fieldByName(QStringLiteral("Ci_UF")).setAsString(QStringLiteral("SP"));
    other.post();
    other.applyUpdates();
    other.commitUpdates();
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
    EXPECT_EQ(countRows(*otherConnection(), QStringLiteral("Ci_Nome = 'Santos SP' AND Ci_UF = 'SP' AND Ci_Usuario = 'ANA'")), 1);
}

} // namespace

namespace {

// An open list is neither drained nor disturbed by the saves and rollbacks of
// other screens, and shows a saved row once it is opened again.
TEST_F(DataLayerTest, AnOpenListKeepsItsRowsWhileOtherScreensSave)
{
    Query& list = milCidades();
    list.SQL << QStringLiteral("SELECT * from T_Cidade order by Ci_Codigo");
    list.open();
    list.moveTo(10);
    const int fetched = list.fetchedCount();
    EXPECT_LT(fetched, 1000) << "a list reads its rows as they are needed";

    qy.open();
    {
        Transaction tx(conn());
        addCity(QStringLiteral("Desfeita"));
    } // rolled back
    {
        Transaction tx(conn());
        addCity(QStringLiteral("Gravada"));
        tx.commit();
    }
    EXPECT_EQ(list.fetchedCount(), fetched) << "the saves did not read the list to its end";
    EXPECT_EQ(list.recNo(), 10);
    EXPECT_EQ(list.fieldByName(QStringLiteral("Ci_Codigo")).asInteger(), 1011);
    EXPECT_EQ(list.recordCount(), 1000);

    list.close();
    list.open();
    EXPECT_EQ(list.recordCount(), 1001);
    EXPECT_TRUE(list.locate(QStringLiteral("Ci_Nome"), {QStringLiteral("Gravada")}));
}

} // namespace

namespace {

// On PostgreSQL the session's connection plans a kept statement for the
// values it is run with, as the list readers do: a generic plan made from
// earlier runs would count an empty period by the plan of a full one.
TEST_F(DataLayerTest, PostgreSqlPlansEveryKeptStatementForItsValues)
{
    if (conn().engine() != Engine::PostgreSQL)
        GTEST_SKIP() << "a PostgreSQL setting";
    const QString show = QStringLiteral("SELECT current_setting('plan_cache_mode')");
    const struct {
        const char* where;
        std::function<QVariant()> read;
    } cases[] = {
        {"the session's connection", [&] { return conn().scalar(show); }},
        {"inside a unit", [&] {
             Transaction tx(conn());
             const QVariant v = conn().scalar(show);
             tx.commit();
             return v;
         }},
        {"a list reader", [&] { return conn().readerScalar(show); }},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.read().toString(), QStringLiteral("force_custom_plan")) << c.where;
}

// A pass over a list's statement (an export's walk) gives every row of the
// list, in its order and with its parameters, holding no more than a chunk
// of rows at a time, and leaves the list where it was with the rows it had.
TEST_F(DataLayerTest, APassOverAListWalksEveryRowHoldingAChunk)
{
    Query& list = milCidades();
    list.SQL << QStringLiteral("SELECT * from T_Cidade where Ci_Codigo > :De order by Ci_Codigo desc");
    list.paramByName(QStringLiteral("De")).setAsInteger(1100);
    list.open();
    list.moveTo(10);
    const int fetched = list.fetchedCount();
    ASSERT_LT(fetched, 900);

    ListPass pass(list);
    int n = 0, mostHeld = 0;
    for (pass.first(); !pass.eof(); pass.next()) {
        EXPECT_EQ(pass.recNo(), n);
        EXPECT_EQ(pass.fieldByName(QStringLiteral("Ci_Codigo")).asInteger(), 2000 - n);
        mostHeld = std::max(mostHeld, pass.fetchedCount());
        ++n;
    }
    EXPECT_EQ(n, 900);
    EXPECT_LE(mostHeld, 201) << "the rows behind were let go";
    EXPECT_THROW(pass.first(), DbError);

    EXPECT_EQ(list.fetchedCount(), fetched);
    EXPECT_EQ(list.recNo(), 10);
    EXPECT_EQ(list.fieldByName(QStringLiteral("Ci_Codigo")).asInteger(), 1990);
}

// A pass over a session table reads its rows as it walks on either engine
// (on PostgreSQL the session's connection would otherwise take the whole
// result at once, the server keeping the rest in a cursor), and walks to
// its end in order whatever the session runs meanwhile: a unit that
// commits, one that rolls back, another statement over the same table.
TEST_F(DataLayerTest, APassOverASessionTableWalksEveryRowWhateverTheSessionRunsMeanwhile)
{
    conn().exec(QStringLiteral("CREATE TEMP TABLE tmp_Passagem (n INTEGER)"));
    conn().exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                               "INSERT INTO tmp_Passagem (n) SELECT i FROM n"));
    const bool postgres = conn().engine() == Engine::PostgreSQL;
    const auto cursoresAbertos = [&] {
        return postgres ? conn().scalar(QStringLiteral("SELECT COUNT(*) FROM pg_cursors")).toInt() : 0;
    };
    Query list(&conn());
    list.SQL << QStringLiteral("SELECT n from tmp_Passagem order by n desc");
    list.open();
    {
        ListPass pass(list);
        int n = 0;
        for (pass.first(); !pass.eof(); pass.next(), ++n) {
            ASSERT_EQ(pass.fieldByName(QStringLiteral("n")).asInteger(), 1000 - n);
            if (n == 300) {
                if (postgres)
                    EXPECT_EQ(cursoresAbertos(), 1) << "the rows not read yet stay on the server";
                {
                    Transaction t(conn());
                    conn().exec(QStringLiteral("INSERT INTO T_Cidade (Ci_Codigo, Ci_Nome) VALUES (5000, 'Durante')"));
                    t.commit();
                }
                {
                    Transaction t(conn());
                    conn().exec(QStringLiteral("UPDATE T_Cidade SET Ci_Nome = 'Desfeito'"));
                }
                EXPECT_EQ(countRows(conn(), QStringLiteral("Ci_Nome = 'Durante'")), 1);
                EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM tmp_Passagem")).toInt(), 1000);
            }
        }
        EXPECT_EQ(n, 1000);
    }
    EXPECT_EQ(cursoresAbertos(), 0) << "the cursor is closed with its pass";
}

// A pass reads ahead of its current row on demand: the rows in hand from the
// current one on are counted up to what was asked (fewer at the end, none
// past it), each read by its place from the current row, and the walk goes
// on through them in its order.
TEST_F(DataLayerTest, APassReadsAheadOfItsCurrentRow)
{
    Query& list = milCidades();
    list.SQL << QStringLiteral("SELECT * from T_Cidade where Ci_Codigo > :De order by Ci_Codigo desc");
    list.paramByName(QStringLiteral("De")).setAsInteger(1100);
    list.open();
    ListPass pass(list);
    const int codigo = pass.fieldIndex(QStringLiteral("Ci_Codigo"));
    pass.first();
    for (int i = 0; i < 3; ++i)
        pass.next();
    ASSERT_EQ(pass.readAhead(500), 500) << "more than a chunk";
    EXPECT_EQ(pass.valueAhead(0, codigo).toInt(), 1997);
    EXPECT_EQ(pass.valueAhead(499, codigo).toInt(), 1498);
    for (int i = 0; i < 890; ++i)
        pass.next();
    EXPECT_EQ(pass.fieldByName(QStringLiteral("Ci_Codigo")).asInteger(), 1107);
    EXPECT_EQ(pass.readAhead(500), 7) << "the rows left";
    EXPECT_EQ(pass.valueAhead(6, codigo).toInt(), 1101);
    while (!pass.eof())
        pass.next();
    EXPECT_EQ(pass.readAhead(500), 0);
}

// A screen reads its row again inside the unit of each save, as the
// commonest save does: the query keeps its fields while the columns stay
// the same, takes them anew when a column comes or a value's type changes,
// and every save still writes its row and refuses one another workstation
// stamped meanwhile.
TEST_F(DataLayerTest, ARowReadAgainBeforeEachSaveKeepsItsFieldsUntilTheColumnsChange)
{
    conn().exec(QStringLiteral("INSERT INTO T_Cidade (Ci_Codigo, Ci_Nome, Ci_UsuData) VALUES "
                               "(1, 'Santos', '2025-01-02'), (2, 'Campinas', '2025-01-02'), (3, 'Bauru', NULL)"));
    Query row(&conn());
    row.updateObject = &up;
    row.SQL << QStringLiteral("SELECT * FROM T_Cidade WHERE Ci_Codigo = :c");
    auto other = otherConnection();
    // `meanwhile` runs between the read and the write.
    const auto save = [&](int key, double value, const std::function<void()>& meanwhile = {}) {
        Transaction tx(conn());
        row.close();
        row.paramByName(QStringLiteral("c")).setAsInteger(key);
        row.open();
        row.edit();
        row.fieldByName(QStringLiteral("Ci_Valor")).setAsFloat(value);
        row.post();
        if (meanwhile)
            meanwhile();
        row.applyUpdates();
        tx.commit();
        row.commitUpdates();
    };
    save(1, 1.5);
    const quint64 fields = row.fieldsGeneration();
    for (int key : {2, 3, 1, 2}) {
        SCOPED_TRACE(key);
        save(key, key * 10.25);
        EXPECT_EQ(row.fieldsGeneration(), fields) << "the same columns: the same fields";
        EXPECT_EQ(countRows(*other, QStringLiteral("Ci_Codigo = %1 AND Ci_Valor = %2").arg(key).arg(key * 10.25)), 1);
    }

    EXPECT_THROW(save(2, 7, [&] { other->exec(QStringLiteral("UPDATE T_Cidade SET Ci_UsuData = '2025-02-03' WHERE Ci_Codigo = 2")); }),
                 DbError);
    EXPECT_EQ(countRows(*other, QStringLiteral("Ci_Codigo = 2 AND Ci_Valor = 20.5")), 1) << "the other save kept";

    // A column added while the statement was kept: read with the row.
    Catalog wider;
    TableLayout t = cityLayout();
    t.text(QStringLiteral("Ci_Obs"), 40);
    wider.add(t);
    Migrator(conn(), wider).run();
    save(3, 4.75);
    EXPECT_NE(row.fieldsGeneration(), fields);
    EXPECT_TRUE(row.hasField(QStringLiteral("Ci_Obs")));
    EXPECT_EQ(countRows(*other, QStringLiteral("Ci_Codigo = 3 AND Ci_Valor = 4.75")), 1);

    // A column the catalog does not declare takes its type from what the
    // engine gives, each time it is read.
    Query loose(&conn());
    loose.SQL << QStringLiteral("SELECT Ci_Codigo, :v AS Solto FROM T_Cidade WHERE Ci_Codigo = 1");
    for (const QVariant& v : {QVariant(5), QVariant(QStringLiteral("cinco")), QVariant(5)}) {
        SCOPED_TRACE(v.toString().toStdString());
        Query fresh(&conn());
        fresh.SQL = loose.SQL;
        fresh.paramByName(QStringLiteral("v")).setValue(v);
        fresh.open();
        loose.close();
        loose.paramByName(QStringLiteral("v")).setValue(v);
        loose.open();
        EXPECT_EQ(loose.fieldDefs()[1].type, fresh.fieldDefs()[1].type);
        EXPECT_EQ(loose.fieldByName(QStringLiteral("Solto")).asString(), fresh.fieldByName(QStringLiteral("Solto")).asString());
    }
}

// Two lists of one statement open at once in a unit each read their own
// rows: the statement kept for the first is not run again for the second.
TEST_F(DataLayerTest, ListsOfOneStatementOpenInAUnitReadTheirOwnRows)
{
    Query& first = milCidades();
    Query second(&conn());
    const QString sql = QStringLiteral("SELECT * from T_Cidade where Ci_Codigo > :De order by Ci_Codigo");
    first.SQL << sql;
    second.SQL << sql;
    Transaction tx(conn());
    first.paramByName(QStringLiteral("De")).setAsInteger(1000);
    first.open();
    ASSERT_LT(first.fetchedCount(), 1000) << "the first list still reading";
    for (int from : {1500, 1800}) {
        SCOPED_TRACE(from);
        second.close();
        second.paramByName(QStringLiteral("De")).setAsInteger(from);
        second.open();
        EXPECT_EQ(second.fieldByName(QStringLiteral("Ci_Codigo")).asInteger(), from + 1);
        EXPECT_EQ(second.recordCount(), 2000 - from);
    }
    int n = 0;
    for (first.first(); !first.eof(); first.next())
        EXPECT_EQ(first.fieldByName(QStringLiteral("Ci_Codigo")).asInteger(), 1001 + n++);
    EXPECT_EQ(n, 1000);
    tx.commit();
}

// Another workstation's newer program migrates the table this session's
// kept statements read, a column added and then a column widened (the engine
// then refuses a statement prepared before: PostgreSQL's "cached plan must
// not change result type"): each statement is prepared anew and the work
// goes on, whether it runs outside a unit, as a unit's first statement,
// after the unit's first write, on a list reader or as a list's statement.
TEST_F(DataLayerTest, KeptStatementsOverATableAnotherWorkstationMigrated)
{
    conn().exec(QStringLiteral("INSERT INTO T_Cidade (Ci_Codigo, Ci_Nome) VALUES (1, 'Santos'), (2, 'Campinas')"));
    // One statement text for each place it runs, each kept apart.
    Query before(&conn()), after(&conn());
    for (Query* q : {&before, &after}) {
        q->updateObject = &up;
        q->SQL << QStringLiteral("SELECT * FROM T_Cidade WHERE Ci_Codigo = :c AND %1 = %1").arg(q == &after);
    }
    const auto nome = [](int onde) {
        return QStringLiteral("SELECT Ci_Nome FROM T_Cidade WHERE Ci_Codigo = :c AND %1 = %1").arg(onde);
    };
    int serial = 0;
    // Every way a kept statement runs, each once; what each read.
    const auto work = [&] {
        QStringList read;
        const auto saveRow = [&](Query& row, int key) {
            row.close();
            row.paramByName(QStringLiteral("c")).setAsInteger(key);
            row.open();
            read << row.fieldByName(QStringLiteral("Ci_Nome")).asString();
            row.edit();
            row.fieldByName(QStringLiteral("Ci_Valor")).setAsFloat(++serial);
            row.post();
            row.applyUpdates();
        };
        {
            // The row read before the unit's first write, as a one-row save reads it.
            Transaction tx(conn());
            saveRow(before, 1);
            tx.commit();
            before.commitUpdates();
        }
        {
            // The row read after the unit's first write.
            Transaction tx(conn());
            conn().exec(QStringLiteral("UPDATE T_Cidade SET Ci_UF = 'SP' WHERE Ci_Codigo = 2"));
            saveRow(after, 2);
            read << conn().scalar(nome(1), {{QStringLiteral("c"), 1}}).toString();
            tx.commit();
            after.commitUpdates();
        }
        {
            // The unit's first statement.
            Transaction tx(conn());
            read << conn().scalar(nome(2), {{QStringLiteral("c"), 2}}).toString();
            conn().exec(QStringLiteral("UPDATE T_Cidade SET Ci_UF = 'RJ' WHERE Ci_Codigo = 2"));
            tx.commit();
        }
        read << conn().scalar(nome(3), {{QStringLiteral("c"), 1}}).toString();
        read << conn().readerScalar(nome(4), {{QStringLiteral("c"), 2}}).toString();
        return read;
    };
    const QStringList expected{QStringLiteral("Santos"), QStringLiteral("Campinas"), QStringLiteral("Santos"),
                               QStringLiteral("Campinas"), QStringLiteral("Santos"), QStringLiteral("Campinas")};
    ASSERT_EQ(work(), expected);

    auto other = otherConnection();
    Catalog newer;
    TableLayout t = cityLayout();
    t.text(QStringLiteral("Ci_Obs"), 40);
    const struct {
        const char* change;
        std::function<void(TableLayout&)> apply;
    } changes[] = {
        {"a column added", [](TableLayout&) {}},
        {"a column widened",
         [](TableLayout& l) { l.columns[size_t(l.columnIndex(QStringLiteral("Ci_Nome")))].size = 60; }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        c.apply(t);
        Catalog migrated;
        migrated.add(t);
        other->setCatalog(&migrated);
        ASSERT_FALSE(Migrator(*other, migrated).run().isEmpty());
        other->setCatalog(&catalog);
        EXPECT_EQ(work(), expected);
        EXPECT_FALSE(conn().inTransaction());
        EXPECT_EQ(countRows(*other, QStringLiteral("Ci_Valor = %1 AND Ci_UF = 'RJ'").arg(serial)), 1)
            << "the last unit's writes are stored";
    }
    EXPECT_TRUE(after.hasField(QStringLiteral("Ci_Obs")));
}

} // namespace
