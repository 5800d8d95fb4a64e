// An ordered list gives its first page before the rest is read: every row
// still comes once, in the list's order, when many rows tie in that order,
// and the rows read after the first page belong to the same moment as the
// page, whatever is written in between.
#include "support/LayoutDb.h"

#include "platform/db/ListCursor.h"

#include <gtest/gtest.h>

#include <QSet>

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
    for (const QString& order : {u"Pg_Grupo"_s, u"Pg_Grupo, Pg_Nome"_s, u"Pg_Grupo desc"_s}) {
        SCOPED_TRACE(order.toStdString());
        Query q(&conn);
        q.SQL << u"SELECT * FROM T_Pagina ORDER BY "_s + order + u";"_s;
        q.open();
        const QList<int> keys = readAll(q, order.endsWith(u"desc"_s));
        EXPECT_EQ(keys.size(), kRows);
        EXPECT_EQ(QSet<int>(keys.begin(), keys.end()).size(), kRows);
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

} // namespace
