// The migrator on an existing database: key counters catch up with rows that
// arrived with their own keys; a database whose text would not compare is refused.
#include "support/TestDb.h"

#include "platform/db/Connection.h"
#include "platform/db/KeyGenerator.h"
#include "platform/db/Migrator.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace db;

namespace {

TableLayout goodsLayout()
{
    TableLayout t(QStringLiteral("T_Carga"), QStringLiteral("Ca"), QStringLiteral("Ca_Codigo"));
    t.integer(QStringLiteral("Ca_Codigo")).text(QStringLiteral("Ca_Nome"), 20);
    return t;
}

// A database as a program start finds it; each migrate() is another start.
class SchemaTest : public ::testing::Test {
protected:
    void SetUp() override { conn.open(db.settings()); }

    QStringList migrate(const TableLayout& layout)
    {
        catalogs.push_back(std::make_unique<Catalog>());
        catalogs.back()->add(layout);
        conn.setCatalog(catalogs.back().get());
        return Migrator(conn, *catalogs.back()).run();
    }

    bool pg() const { return conn.engine() == Engine::PostgreSQL; }

    void insertRows(int from, int to)
    {
        for (int k = from; k <= to; ++k)
            conn.exec(QStringLiteral("INSERT INTO T_Carga (Ca_Codigo) VALUES (:k)"), {{QStringLiteral("k"), k}});
    }

    // What a workstation starting now draws.
    int nextKey() { return KeyGenerator(conn).next(QStringLiteral("dbo.T_Carga")); }

    void dropCounter()
    {
        conn.exec(pg() ? QStringLiteral("DROP SEQUENCE key_t_carga")
                       : QStringLiteral("DELETE FROM truck_keys WHERE tabela = 't_carga'"));
    }

    testsupport::TestDatabase db;
    Connection conn;
    std::vector<std::unique_ptr<Catalog>> catalogs;
};

TEST_F(SchemaTest, KeysContinueAboveRowsThatArrivedFromElsewhere)
{
    struct Case {
        const char* what;
        int drawnBefore;   // keys drawn before the rows arrive
        bool counterGone;  // the counter is missing when the rows arrive
        bool restart;      // the program starts again before the next draw
        int expected;
    };
    const Case cases[] = {
        {"never drawn, then a new start", 0, false, true, 4},
        {"drawn before, then a new start", 2, false, true, 4},
        {"a counter ahead of the rows is not lowered", 10, false, true, 11},
        {"the counter made at the first draw", 0, true, false, 4},
        {"the counter made again at a new start", 0, true, true, 4},
    };
    migrate(goodsLayout());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        conn.exec(QStringLiteral("DROP TABLE T_Carga"));
        conn.exec(pg() ? QStringLiteral("DROP SEQUENCE IF EXISTS key_t_carga") : QStringLiteral("DELETE FROM truck_keys"));
        migrate(goodsLayout());
        for (int i = 0; i < c.drawnBefore; ++i)
            nextKey();
        if (c.counterGone)
            dropCounter();
        insertRows(1, 3); // another program saves rows 1..3 with their keys
        if (c.restart)
            migrate(goodsLayout());
        EXPECT_EQ(nextKey(), c.expected);
    }
}

TEST_F(SchemaTest, ProcessesCreatingTheSameCounterAtOnceDrawDistinctKeys)
{
    migrate(goodsLayout());
    dropCounter();
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("truck.ini"));
    db.writeSettings(ini);
    const QString helper = QCoreApplication::applicationDirPath() + QStringLiteral("/helper_keydraw");
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int i = 0; i < 4; ++i) {
        procs.push_back(std::make_unique<QProcess>());
        procs.back()->start(helper, {ini, QStringLiteral("dbo.T_Carga"), QStringLiteral("300")});
    }
    QSet<int> keys;
    int lines = 0;
    for (auto& p : procs) {
        ASSERT_TRUE(p->waitForFinished(120000));
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
            if (line.isEmpty())
                continue;
            keys.insert(line.toInt());
            ++lines;
        }
    }
    EXPECT_EQ(lines, 1200);
    EXPECT_EQ(keys.size(), 1200) << "no key handed out twice";
}

TEST_F(SchemaTest, APostgreSqlDatabaseWithTheCCharacterTypeIsRefused)
{
    if (!pg())
        GTEST_SKIP() << "a PostgreSQL database setting";
    const QString name = QStringLiteral("truck_ctype_c_%1").arg(QCoreApplication::applicationPid());
    conn.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + name);
    conn.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'").arg(name));
    ConnectionSettings s = db.settings();
    s.database = name;
    s.schema.clear();
    Connection c;
    try {
        c.open(s);
        ADD_FAILURE() << "the connection should be refused";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The PostgreSQL database %1 was created with LC_CTYPE=C; accented letters "
                                              "would not compare. Create it with a UTF-8 character type (for example "
                                              "LC_CTYPE=pt_BR.UTF-8 or C.UTF-8).").arg(name));
    }
    EXPECT_FALSE(c.isOpen());
    c.close();
    conn.exec(QStringLiteral("DROP DATABASE ") + name);
}

} // namespace
