// The migrator on an existing database: key counters catch up with rows that
// arrived with their own keys, changed column sizes and types reach the engine,
// text sorts the same way on both engines, and a database whose text would not
// compare is refused.
#include "support/TestDb.h"
#include "support/TestSession.h"

#include "platform/db/Connection.h"
#include "platform/db/KeyGenerator.h"
#include "platform/db/Migrator.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

using namespace db;

namespace {

// A test passes another nameSize to stand for a later version of the program that declares the
// same column wider.
TableLayout goodsLayout(int nameSize = 20)
{
    TableLayout t(QStringLiteral("T_Carga"), QStringLiteral("Ca"), QStringLiteral("Ca_Codigo"));
    t.integer(QStringLiteral("Ca_Codigo")).text(QStringLiteral("Ca_Nome"), nameSize);
    return t;
}

// A table whose one value column a later layout declares otherwise.
TableLayout changingLayout(const ColumnDef& valor, bool withExtra = false)
{
    TableLayout t(QStringLiteral("T_Muda"), QStringLiteral("Mu"), QStringLiteral("Mu_Codigo"));
    // Only the type and size of valor are used, so the cases below leave its name empty.
    t.integer(QStringLiteral("Mu_Codigo")).col(QStringLiteral("Mu_Valor"), valor.type, valor.size);
    if (withExtra)
        t.text(QStringLiteral("Mu_Extra"), 10);
    return t;
}

TableLayout wordsLayout()
{
    TableLayout t(QStringLiteral("T_Palavra"), QStringLiteral("Pa"), QStringLiteral("Pa_Codigo"));
    t.integer(QStringLiteral("Pa_Codigo")).text(QStringLiteral("Pa_Texto"), 20).memo(QStringLiteral("Pa_Memo"));
    // The unique index makes the collation prove that it keeps accents and case apart: agua, água,
    // Água and ÁGUA must all fit under it as different values.
    t.index({QStringLiteral("Pa_Texto")}, true);
    return t;
}

// ICU's order for Brazilian Portuguese: letters first, then accents, then case.
const QStringList kSortedWords{u"abacaxi"_s, u"agua"_s, u"água"_s, u"Água"_s, u"ÁGUA"_s,
                               u"BANANA"_s, u"ZE"_s, u"Zé"_s, u"ZINCO"_s};

// A database as a program start finds it; each migrate() is another start.
class SchemaTest : public ::testing::Test {
protected:
    void SetUp() override { conn.open(db.settings()); }

    // Builds a fresh catalog holding just this layout, points the connection at it and runs the
    // migrator. The result lists the steps applied, in order, and is empty when the database
    // already matches. If the run throws, the new catalog stays both in the list and on the
    // connection.
    QStringList migrate(const TableLayout& layout)
    {
        catalogs.push_back(std::make_unique<Catalog>());
        catalogs.back()->add(layout);
        conn.setCatalog(catalogs.back().get());
        return Migrator(conn, *catalogs.back()).run();
    }

    bool pg() const { return conn.engine() == Engine::PostgreSQL; }

    void insertWords()
    {
        // The order differs from kSortedWords, so a sorted result can only come from the ORDER BY.
        // The nine words take keys 1 to 9, and each goes into both the text and the memo so that
        // the two columns can be held to the same order.
        const QStringList words{u"BANANA"_s, u"ZINCO"_s, u"abacaxi"_s, u"ÁGUA"_s, u"água"_s,
                                u"Água"_s, u"agua"_s, u"Zé"_s, u"ZE"_s};
        for (int i = 0; i < words.size(); ++i)
            conn.exec(QStringLiteral("INSERT INTO T_Palavra (Pa_Codigo, Pa_Texto, Pa_Memo) VALUES (:k, :w, :w)"),
                      {{QStringLiteral("k"), i + 1}, {QStringLiteral("w"), words[i]}});
    }

    QStringList sortedBy(const QString& column)
    {
        Query q(&conn);
        // The single arg() call fills both places marked %1, so the column read is also the one
        // sorted by.
        q.SQL << QStringLiteral("SELECT %1 FROM T_Palavra ORDER BY %1").arg(column);
        q.open();
        QStringList out;
        for (; !q.eof(); q.next())
            out << q.field(0).asString();
        return out;
    }

    // Saves rows with keys given by the caller, both ends included, without touching the key
    // counter, as another program would.
    void insertRows(int from, int to)
    {
        for (int k = from; k <= to; ++k)
            conn.exec(QStringLiteral("INSERT INTO T_Carga (Ca_Codigo) VALUES (:k)"), {{QStringLiteral("k"), k}});
    }

    // What a workstation starting now draws.
    int nextKey() { return KeyGenerator(conn).next(QStringLiteral("dbo.T_Carga")); }

    // The counter is a sequence of its own on PostgreSQL and a row of truck_keys on SQLite. Both
    // are named after the table in lower case without the "dbo." that nextKey passes.
    void dropCounter()
    {
        conn.exec(pg() ? QStringLiteral("DROP SEQUENCE key_t_carga")
                       : QStringLiteral("DELETE FROM truck_keys WHERE tabela = 't_carga'"));
    }

    testsupport::TestDatabase db;
    Connection conn;
    // The connection is given a bare pointer to its catalog, so the earlier ones are kept alive
    // here; a test can also go back to one after a refused run.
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
    // With two keys drawn the counter stands at 2; rows 1 to 3 arrive, the new start raises it to
    // 3 and the next key is 4, where an unraised counter would hand out 3 again. With ten drawn it
    // already stands above the rows, so the next key is 11. In the case without a new start, the
    // draw itself has to make the counter and begin above the stored rows.
    const Case cases[] = {
        {"never drawn, then a new start", 0, false, true, 4},
        {"drawn before, then a new start", 2, false, true, 4},
        {"a counter ahead of the rows is not lowered", 10, false, true, 11},
        {"the counter made at the first draw", 0, true, false, 4},
        {"the counter made again at a new start", 0, true, true, 4},
    };
    // The loop begins by dropping the table, so one has to exist before the first case.
    migrate(goodsLayout());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        conn.exec(QStringLiteral("DROP TABLE T_Carga"));
        // The counter outlives its table, so it is removed too; otherwise the keys drawn in one
        // case would carry over into the next.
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
    // With the counter gone, the helper processes compete to create it as well as to draw from it.
    dropCounter();
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("truck.ini"));
    db.writeSettings(ini);
    const QString helper = QCoreApplication::applicationDirPath() + QStringLiteral("/helper_keydraw");
    std::vector<std::unique_ptr<QProcess>> procs;
    // All four are started before the first is waited for, so that their draws overlap. Each is
    // told to draw 300 keys, which gives the 1200 expected below.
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
            // The output ends in a line break, which leaves an empty last piece that is not a key.
            if (line.isEmpty())
                continue;
            keys.insert(line.toInt());
            ++lines;
        }
    }
    // The line count shows that every draw gave a key; the size of the set, which drops repeats,
    // shows that no two were equal.
    EXPECT_EQ(lines, 1200);
    EXPECT_EQ(keys.size(), 1200) << "no key handed out twice";
}

TEST_F(SchemaTest, AWiderTextColumnTakesTheLongerValueOnBothEngines)
{
    migrate(goodsLayout(20));
    conn.exec(QStringLiteral("INSERT INTO T_Carga (Ca_Codigo, Ca_Nome) VALUES (1, 'Arroz')"));

    const QStringList applied = migrate(goodsLayout(40));
    // An applied step is named by its kind, its column and the new type, and the same text is
    // recorded in truck_schema.
    EXPECT_EQ(applied, QStringList{QStringLiteral("alter:T_Carga.Ca_Nome:VARCHAR(40)")});
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM truck_schema WHERE item = 'alter:T_Carga.Ca_Nome:VARCHAR(40)'")).toInt(), 1);

    const QString longer = QStringLiteral("Arroz agulhinha tipo 1 em fardos de 30kg");
    // The text has to fill the new width exactly: 40 characters fit VARCHAR(40) but not the old
    // VARCHAR(20).
    ASSERT_EQ(longer.size(), 40);
    // The value is saved through the program's own update path, with the statements built from the
    // newest layout, and is then read back from the engine rather than from the query.
    UpdateSql up(*catalogs.back()->table(QStringLiteral("T_Carga")));
    Query qy(&conn);
    qy.cachedUpdates = true;
    qy.updateObject = &up;
    qy.SQL << QStringLiteral("SELECT * FROM T_Carga");
    qy.open();
    qy.edit();
    qy.fieldByName(QStringLiteral("Ca_Nome")).setAsString(longer);
    qy.post();
    qy.applyUpdates();
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT Ca_Nome FROM T_Carga WHERE Ca_Codigo = 1")).toString(), longer);

    EXPECT_TRUE(migrate(goodsLayout(40)).isEmpty()) << "applied once";
}

TEST_F(SchemaTest, ColumnTypesChangeOnlyWhereNoValueCanBeLost)
{
    const bool pgEngine = pg();
    struct Case {
        ColumnDef from;
        ColumnDef to;
        const char* value; // as an SQL literal
        QString item;    // what the run records; empty: nothing to change on this engine
        QString refused; // the old and new type the refusal names
    };
    // The types decide, not the stored value: 'abc' would fit VARCHAR(20), yet going there from
    // VARCHAR(40) or TEXT is refused. Wider texts, whole numbers to REAL or text, and dates to
    // date-times are accepted. SQLite keeps a date and a date-time both as TEXT, so that case has
    // no step to record there.
    const Case cases[] = {
        {{"", FieldType::Text, 20}, {"", FieldType::Text, 40}, "'abc'", QStringLiteral("VARCHAR(40)"), {}},
        {{"", FieldType::Text, 20}, {"", FieldType::Memo}, "'abc'", QStringLiteral("TEXT"), {}},
        {{"", FieldType::Integer}, {"", FieldType::Float}, "7", pgEngine ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL"), {}},
        {{"", FieldType::Integer}, {"", FieldType::Text, 12}, "7", QStringLiteral("VARCHAR(12)"), {}},
        {{"", FieldType::Integer}, {"", FieldType::Memo}, "7", QStringLiteral("TEXT"), {}},
        {{"", FieldType::Date}, {"", FieldType::DateTime}, "'2024-05-06'", pgEngine ? QStringLiteral("TIMESTAMP(0)") : QString(), {}},
        {{"", FieldType::Text, 40}, {"", FieldType::Text, 20}, "'abc'", {}, QStringLiteral("from VARCHAR(40) to VARCHAR(20)")},
        {{"", FieldType::Memo}, {"", FieldType::Text, 20}, "'abc'", {}, QStringLiteral("from TEXT to VARCHAR(20)")},
        {{"", FieldType::Memo}, {"", FieldType::Integer}, "'abc'", {}, QStringLiteral("from TEXT to INTEGER")},
        {{"", FieldType::Float}, {"", FieldType::Integer}, "7.5", {},
         pgEngine ? QStringLiteral("from DOUBLE PRECISION to INTEGER") : QStringLiteral("from REAL to INTEGER")},
        {{"", FieldType::Date}, {"", FieldType::Integer}, "'2024-05-06'", {},
         pgEngine ? QStringLiteral("from DATE to INTEGER") : QStringLiteral("from TEXT to INTEGER")},
    };
    // Gives the first pass of the loop a table to drop.
    migrate(changingLayout(cases[0].from));
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(int(c.from.type)).arg(int(c.to.type)).toStdString()
                     + " " + c.item.toStdString() + c.refused.toStdString());
        conn.exec(QStringLiteral("DROP TABLE T_Muda"));
        migrate(changingLayout(c.from));
        conn.exec(QStringLiteral("INSERT INTO T_Muda (Mu_Codigo, Mu_Valor) VALUES (1, %1)").arg(QLatin1String(c.value)));
        const QVariant stored = conn.scalar(QStringLiteral("SELECT Mu_Valor FROM T_Muda"));
        // Counted before the change so that a refused run can be shown to have recorded nothing.
        const int itemsBefore = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM truck_schema")).toInt();

        if (c.refused.isEmpty()) {
            const QStringList applied = migrate(changingLayout(c.to));
            EXPECT_EQ(applied, c.item.isEmpty() ? QStringList{} : QStringList{QStringLiteral("alter:T_Muda.Mu_Valor:") + c.item});
            const QVariant now = conn.scalar(QStringLiteral("SELECT Mu_Valor FROM T_Muda"));
            // A date read before the change and a date-time read after it differ as text but are
            // equal as date-times, with 2024-05-06 taken as midnight. The other cases compare as
            // text because 7 may come back as a number before and a string after.
            if (c.to.type == FieldType::DateTime)
                EXPECT_EQ(now.toDateTime(), stored.toDateTime());
            else
                EXPECT_EQ(now.toString(), stored.toString());
            EXPECT_TRUE(migrate(changingLayout(c.to)).isEmpty());
            continue;
        }
        try {
            // The layout also declares Mu_Extra, an addition that would be accepted by itself. Its
            // absence after the refusal shows that the run leaves no partial change behind.
            migrate(changingLayout(c.to, true));
            ADD_FAILURE() << "the change should stop the run";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("T_Muda.Mu_Valor"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(c.refused)) << e.message().toStdString();
        }
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM truck_schema")).toInt(), itemsBefore);
        // The refused run left its own catalog on the connection as the last in the list, so the
        // one before it is the layout the table was created from.
        conn.setCatalog(catalogs[catalogs.size() - 2].get()); // the layout the table still has
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT Mu_Valor FROM T_Muda")), stored) << "the table is as it was";
        EXPECT_THROW(conn.exec(QStringLiteral("SELECT Mu_Extra FROM T_Muda")), DbError) << "nothing of the run stays";
        // The old layout still finds everything in place.
        EXPECT_TRUE(migrate(changingLayout(c.from)).isEmpty());
    }
}

TEST_F(SchemaTest, TextSortsByPortugueseRulesOnBothEngines)
{
    // An order by bytes would put BANANA before abacaxi and the accented words after ZINCO, so
    // this list comes out only if the column carries the collation.
    migrate(wordsLayout());
    insertWords();
    EXPECT_EQ(sortedBy(QStringLiteral("Pa_Texto")), kSortedWords);
    EXPECT_EQ(sortedBy(QStringLiteral("Pa_Memo")), kSortedWords);
}

TEST_F(SchemaTest, AnExistingTableTakesTheCollationOnceAndKeepsItsRowsAndIndexes)
{
    migrate(goodsLayout()); // the schema table and counters of an older version
    // A table as an older version made it: no collation, and on SQLite no sizes.
    conn.exec(pg() ? QStringLiteral("CREATE TABLE T_Palavra (Pa_Codigo INTEGER NOT NULL PRIMARY KEY, "
                                    "Pa_Texto VARCHAR(20), Pa_Memo TEXT)")
                   : QStringLiteral("CREATE TABLE T_Palavra (Pa_Codigo INTEGER NOT NULL PRIMARY KEY, "
                                    "Pa_Texto TEXT, Pa_Memo TEXT)"));
    // The index already has the name the migrator uses. The run below still lists it as a step,
    // after the collation, and its uniqueness is checked again at the end.
    conn.exec(QStringLiteral("CREATE UNIQUE INDEX ix_t_palavra_pa_texto ON T_Palavra (Pa_Texto)"));
    insertWords();

    const QStringList applied = migrate(wordsLayout());
    // The order of the steps is part of the check: on SQLite the size, the collation and the
    // index; on PostgreSQL the collation, the index and the sequence. SQLite lists no sequence
    // because its counter is a row of truck_keys.
    QStringList expected{QStringLiteral("collation:T_Palavra")};
    if (!pg())
        expected.prepend(QStringLiteral("alter:T_Palavra.Pa_Texto:VARCHAR(20)")); // the size, declared at last
    expected << QStringLiteral("index:ix_t_palavra_pa_texto");
    if (pg())
        expected << QStringLiteral("sequence:key_t_palavra");
    EXPECT_EQ(applied, expected);

    EXPECT_EQ(sortedBy(QStringLiteral("Pa_Texto")), kSortedWords);
    EXPECT_EQ(sortedBy(QStringLiteral("Pa_Memo")), kSortedWords);
    // Key 99 is free and ZE is already stored, so only the index on the text can refuse this row.
    EXPECT_THROW(conn.exec(QStringLiteral("INSERT INTO T_Palavra (Pa_Codigo, Pa_Texto) VALUES (99, 'ZE')")), DbError)
        << "the unique index holds";
    EXPECT_TRUE(migrate(wordsLayout()).isEmpty()) << "applied once";
    // The nine rows came with their own keys 1 to 9, so a counter that caught up with them gives
    // 10.
    EXPECT_EQ(KeyGenerator(conn).next(QStringLiteral("T_Palavra")), 10);
}

TEST_F(SchemaTest, APostgreSqlDatabaseWithTheCCharacterTypeIsRefused)
{
    if (!pg())
        GTEST_SKIP() << "a PostgreSQL database setting";
    // The process number keeps test programs running at the same time from using one database
    // name; the DROP clears one left by an earlier run.
    const QString name = QStringLiteral("truck_ctype_c_%1").arg(QCoreApplication::applicationPid());
    conn.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + name);
    // PostgreSQL accepts a locale other than the template's only when copying template0.
    conn.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'").arg(name));
    ConnectionSettings s = db.settings();
    s.database = name;
    // A schema named in the test settings need not exist in the new database, and the refusal has
    // to come from the character type alone.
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
    // PostgreSQL does not drop a database that still has a session on it, so this connection is
    // closed first.
    c.close();
    conn.exec(QStringLiteral("DROP DATABASE ") + name);
}

} // namespace
