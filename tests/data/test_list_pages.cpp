// An ordered list gives its first page before the rest is read: every row
// still comes once, in the list's order, when many rows tie in that order,
// and the rows read after the first page belong to the same moment as the
// page, whatever is written in between.
#include "support/LayoutDb.h"

#include "platform/db/ListCursor.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

using namespace db;
using namespace Qt::StringLiterals;

namespace {

TableLayout pagedListTable()
{
    TableLayout t(u"T_Pagina"_s, u"Pg"_s, u"Pg_Codigo"_s);
    t.integer(u"Pg_Codigo"_s).integer(u"Pg_Grupo"_s).text(u"Pg_Nome"_s, 20);
    return t;
}

class ListPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Transaction tx(conn);
        for (int i = 1; i <= kRows; ++i)
            conn.exec(u"INSERT INTO T_Pagina (Pg_Codigo, Pg_Grupo, Pg_Nome) VALUES (:c, :g, :n)"_s,
                      {{u"c"_s, i}, {u"g"_s, i % 3}, {u"n"_s, u"N%1"_s.arg(i % 7)}});
        tx.commit();
    }

    // The keys in the order read, checking the group never goes back.
    QList<int> readAll(Query& q, bool descending = false)
    {
        QList<int> keys;
        int last = descending ? 3 : -1;
        for (q.first(); !q.eof(); q.next()) {
            const int g = q.fieldByName(u"Pg_Grupo"_s).asInteger();
            EXPECT_TRUE(descending ? g <= last : g >= last) << "row " << keys.size();
            last = g;
            keys << q.fieldByName(u"Pg_Codigo"_s).asInteger();
        }
        return keys;
    }

    static constexpr int kRows = 1000;
    testsupport::LayoutDatabase db{pagedListTable()};
    Connection& conn = db.conn;
};

TEST_F(ListPagesTest, TiedRowsPastTheFirstPageComeOnceEach)
{
    // Three order values over a thousand rows: the first page ends inside a
    // run of ties, where the page and the whole list may order them apart.
    // A reader of every row it holds (an export's lookups) has no first
    // page, and on PostgreSQL no cursor: its rows come all the same.
    for (const bool everyRow : {false, true}) {
        for (const QString& order : {u"Pg_Grupo"_s, u"Pg_Grupo, Pg_Nome"_s, u"Pg_Grupo desc"_s}) {
            SCOPED_TRACE(order.toStdString() + (everyRow ? " every row" : ""));
            Query q(&conn);
            q.SQL << u"SELECT * FROM T_Pagina ORDER BY "_s + order + u";"_s;
            if (everyRow)
                q.readEveryRow();
            q.open();
            const QList<int> keys = readAll(q, order.endsWith(u"desc"_s));
            EXPECT_EQ(keys.size(), kRows);
            EXPECT_EQ(QSet<int>(keys.begin(), keys.end()).size(), kRows);
        }
    }
}

TEST_F(ListPagesTest, RowsWrittenAfterTheFirstPageDoNotShiftTheRest)
{
    Query q(&conn);
    q.SQL << u"SELECT * FROM T_Pagina ORDER BY Pg_Grupo"_s;
    q.open(); // the first page is read here
    // A row that sorts first and a row of the first page gone: read on, the
    // list is the one it was when it opened, with no row twice or missing.
    conn.exec(u"INSERT INTO T_Pagina (Pg_Codigo, Pg_Grupo, Pg_Nome) VALUES (:c, :g, :n)"_s,
              {{u"c"_s, kRows + 1}, {u"g"_s, -1}, {u"n"_s, u"novo"_s}});
    conn.exec(u"DELETE FROM T_Pagina WHERE Pg_Codigo = 3"_s);
    const QList<int> keys = readAll(q);
    EXPECT_EQ(keys.size(), kRows);
    EXPECT_EQ(QSet<int>(keys.begin(), keys.end()).size(), kRows);
    EXPECT_FALSE(keys.contains(kRows + 1));
    EXPECT_TRUE(keys.contains(3));
}

TEST_F(ListPagesTest, AListOpenedAgainReadsWhatWasWrittenSince)
{
    // The reader keeps a list's statements prepared between opens: each open
    // still reads the table as it stands then, and a statement that cannot
    // run still fails with the engine's message.
    const QString sql = u"SELECT * FROM T_Pagina WHERE Pg_Grupo = :g ORDER BY Pg_Nome, Pg_Codigo"_s;
    auto keysOf = [&](int group) {
        Query q(&conn);
        q.SQL << sql;
        q.paramByName(u"g"_s).value = group;
        q.open();
        QList<int> keys;
        for (q.first(); !q.eof(); q.next())
            keys << q.fieldByName(u"Pg_Codigo"_s).asInteger();
        return keys;
    };
    const QList<int> before = keysOf(1);
    ASSERT_EQ(before.size(), kRows / 3 + 1);
    conn.exec(u"INSERT INTO T_Pagina (Pg_Codigo, Pg_Grupo, Pg_Nome) VALUES (:c, 1, :n)"_s,
              {{u"c"_s, kRows + 1}, {u"n"_s, u"A"_s}});
    conn.exec(u"DELETE FROM T_Pagina WHERE Pg_Codigo = :c"_s, {{u"c"_s, before.last()}});
    const QList<int> after = keysOf(1);
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(after.first(), kRows + 1);
    EXPECT_FALSE(after.contains(before.last()));
    EXPECT_EQ(keysOf(2).size(), kRows / 3);

    Query bad(&conn);
    bad.SQL << u"SELECT Pg_Inexistente FROM T_Pagina ORDER BY Pg_Nome"_s;
    EXPECT_THROW(bad.open(), DbError);
    EXPECT_THROW(bad.open(), DbError);
}

// A list may read its first page from a statement of its own whose rows
// begin the list's (here group 0 from its highest key, which the whole
// statement, tied within the group, need not give first): the page's rows
// come first, a page shorter than a page's size does not end the list, and
// the rest comes once each, as the table stood when the list opened.
TEST_F(ListPagesTest, AFirstPageOfItsOwnStatementBeginsTheList)
{
    const struct {
        const char* pagina;
        int primeira, naPagina;
    } casos[] = {
        {"WHERE Pg_Grupo = 0 ORDER BY Pg_Grupo, Pg_Codigo DESC", 999, 200}, // a page is 200 rows
        {"WHERE Pg_Grupo = 0 AND Pg_Codigo <= 30 ORDER BY Pg_Grupo, Pg_Codigo DESC", 30, 10},
        {"WHERE Pg_Grupo = 7 ORDER BY Pg_Grupo", -1, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pagina);
        Query q(&conn);
        q.SQL << u"SELECT * FROM T_Pagina ORDER BY Pg_Grupo"_s;
        q.setFirstRows({u"SELECT * FROM T_Pagina"_s, QString::fromLatin1(c.pagina)});
        q.open();
        Transaction tx(conn);
        conn.exec(u"INSERT INTO T_Pagina (Pg_Codigo, Pg_Grupo, Pg_Nome) VALUES (:c, -1, 'novo')"_s,
                  {{u"c"_s, kRows + 1}});
        conn.exec(u"DELETE FROM T_Pagina WHERE Pg_Codigo = 2"_s);
        tx.commit();
        const QList<int> keys = readAll(q);
        EXPECT_EQ(keys.size(), kRows);
        EXPECT_EQ(QSet<int>(keys.begin(), keys.end()).size(), kRows);
        EXPECT_TRUE(keys.contains(2));
        if (c.primeira > 0)
            EXPECT_EQ(keys.first(), c.primeira);
        for (int i = 1; i < c.naPagina; ++i)
            EXPECT_GT(keys[i - 1], keys[i]) << "row " << i;
        q.close();
        conn.exec(u"DELETE FROM T_Pagina WHERE Pg_Codigo = :c"_s, {{u"c"_s, kRows + 1}});
        conn.exec(u"INSERT INTO T_Pagina (Pg_Codigo, Pg_Grupo, Pg_Nome) VALUES (2, 2, 'N2')"_s);
    }
}

// A page of its own that holds every row it has room for (the keys of the
// first rows sorted alone, their rows read by key): a short page is the
// whole list; past a full one the list goes on, each row once.
TEST_F(ListPagesTest, AWholeFirstPageEndsTheListOnlyWhenShort)
{
    for (const int ate : {kRows, 120}) {
        SCOPED_TRACE(ate);
        const QString onde = u"WHERE Pg_Codigo <= %1"_s.arg(ate);
        Query q(&conn);
        q.SQL << u"SELECT * FROM T_Pagina"_s << onde << u"ORDER BY Pg_Grupo"_s;
        q.setFirstRows({u"SELECT * FROM T_Pagina"_s, onde, u"and Pg_Codigo IN (SELECT Pg_Codigo FROM T_Pagina"_s, onde,
                        u"ORDER BY Pg_Grupo, Pg_Codigo LIMIT %1)"_s.arg(ListCursor::firstPageRows),
                        u"ORDER BY Pg_Grupo, Pg_Codigo"_s},
                       true);
        q.open();
        const QList<int> keys = readAll(q);
        EXPECT_EQ(keys.size(), ate);
        EXPECT_EQ(QSet<int>(keys.begin(), keys.end()).size(), ate);
        // The page's rows in its own order, the first of group 0 first.
        EXPECT_EQ(keys.first(), 3);
        for (int i = 1; i < qMin(ate / 3, int(ListCursor::firstPageRows)); ++i)
            EXPECT_LT(keys[i - 1], keys[i]) << "row " << i;
        q.close();
    }
}

// The database file's bytes, to tell whether a checkpoint copied into it.
QByteArray fileDigest(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

// A row's text as the database file alone holds it (a copy without its WAL).
QString textInFileAlone(const QString& path, int key)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(u"copia.db"_s);
    EXPECT_TRUE(QFile::copy(path, copy));
    QString text;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"arquivo_so"_s);
        d.setDatabaseName(copy);
        EXPECT_TRUE(d.open());
        QSqlQuery q(d);
        EXPECT_TRUE(q.exec(u"SELECT Fo_Texto FROM T_Folha WHERE Fo_Codigo = %1"_s.arg(key)));
        if (q.next())
            text = q.value(0).toString();
    }
    QSqlDatabase::removeDatabase(u"arquivo_so"_s);
    return text;
}

// A save beside an open list does not copy the WAL into the database file
// (the list's snapshot would stop the copy short, at every save); the file
// catches up once the lists close. The list still reads, past its first
// page, the rows as they were when it opened.
TEST(ListSnapshotCheckpointTest, SavesBesideAnOpenListReachTheFileOnceTheListsClose)
{
    TableLayout t(u"T_Folha"_s, u"Fo"_s, u"Fo_Codigo"_s);
    t.integer(u"Fo_Codigo"_s).text(u"Fo_Texto"_s, 2000);
    testsupport::LayoutDatabase db{t};
    Connection& conn = db.conn;
    if (conn.engine() != Engine::SQLite)
        GTEST_SKIP() << "the WAL and its checkpoints are SQLite's";
    const QString file = conn.settings().file;
    // Rows of half a page each: every unit that writes them all puts some
    // 600 pages in the WAL, so two pass the engine's checkpoint threshold.
    constexpr int kWide = 1200;
    auto writeAll = [&](QChar c) {
        Transaction tx(conn);
        if (c == u'A') {
            for (int i = 1; i <= kWide; ++i)
                conn.exec(u"INSERT INTO T_Folha (Fo_Codigo, Fo_Texto) VALUES (:c, :t)"_s,
                          {{u"c"_s, i}, {u"t"_s, QString(1900, c)}});
        } else {
            conn.exec(u"UPDATE T_Folha SET Fo_Texto = :t"_s, {{u"t"_s, QString(1900, c)}});
        }
        tx.commit();
    };
    auto list = [&](Query& q) {
        q.SQL << u"SELECT * FROM T_Folha ORDER BY Fo_Codigo"_s;
        q.open(); // its first page: the list holds its snapshot
    };
    writeAll(u'A');
    auto first = std::make_unique<Query>(&conn);
    list(*first);
    writeAll(u'B'); // past the threshold: the checkpoint stops at the first list's snapshot
    Query second(&conn);
    list(second);
    first.reset();

    const QByteArray before = fileDigest(file);
    {
        Transaction tx(conn);
        conn.exec(u"UPDATE T_Folha SET Fo_Texto = :t WHERE Fo_Codigo = :c"_s,
                  {{u"t"_s, u"salvo"_s}, {u"c"_s, kWide - 1}});
        tx.commit();
    }
    EXPECT_EQ(fileDigest(file), before) << "the save beside an open list checkpointed";

    // Read to its end, the list shows the rows of its moment, and lets go.
    int rows = 0;
    for (second.first(); !second.eof(); second.next(), ++rows)
        EXPECT_EQ(second.fieldByName(u"Fo_Texto"_s).asString(), QString(1900, u'B'))
            << "row " << second.fieldByName(u"Fo_Codigo"_s).asInteger();
    EXPECT_EQ(rows, kWide);
    EXPECT_EQ(textInFileAlone(file, kWide - 1), u"salvo"_s);
}

} // namespace
