// A prefix search on a column the filters search by its start uses the
// column's index on both engines and finds exactly what the LIKE alone finds.
#include "support/LayoutDb.h"

#include "platform/db/Connection.h"
#include "platform/db/Layout.h"
#include "platform/db/Migrator.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace db;

namespace {

// The one table of these tests.
TableLayout prefixIndexTestTable()
{
    TableLayout t(u"T_Nome"_s, u"Nm"_s, u"Nm_Codigo"_s);
    // This declaration gives the table the index ix_t_nome_nm_nome_up, which ThePlanUsesTheIndex
    // looks for in the plan.
    t.integer(u"Nm_Codigo"_s).text(u"Nm_Nome"_s, 40).searchedByPrefix({u"Nm_Nome"_s});
    return t;
}

class PrefixIndexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QStringList names = {u"São Tomé"_s, u"SANTOS"_s, u"santa rosa"_s, u"Suécia"_s, u"sérvia"_s,
                                   u"Brasil"_s, u"S_X"_s, u"S%Y"_s, u"SÃO PAULO"_s, u"Straße"_s, u"ÁGUA"_s, u"água"_s};
        int codigo = 0;
        for (const QString& nome : names)
            conn.exec(u"INSERT INTO T_Nome (Nm_Codigo, Nm_Nome) VALUES (:c, :n)"_s, {{u"c"_s, ++codigo}, {u"n"_s, nome}});
    }

    // Runs the LIKE alone, or with the index range added when withRange is set and prefixBounds
    // finds bounds for the pattern; without bounds both calls run the same statement. The two
    // range parameters are set only when the range put them in the text.
    QStringList hits(const QString& pattern, bool withRange)
    {
        Query q(&conn);
        q.SQL << u"SELECT Nm_Nome FROM T_Nome"_s << u"where Nm_Nome like :pp"_s;
        QString lo, hi;
        const bool ranged = withRange && prefixBounds(pattern, &lo, &hi);
        if (ranged)
            q.SQL << prefixRange(u"Nm_Nome"_s, u"ppIni"_s, u"ppFim"_s);
        q.SQL << u"ORDER BY Nm_Codigo"_s;
        q.paramByName(u"pp"_s).setAsString(pattern);
        if (ranged) {
            q.paramByName(u"ppIni"_s).setAsString(lo);
            q.paramByName(u"ppFim"_s).setAsString(hi);
        }
        return testsupport::columnValues(q, u"Nm_Nome"_s);
    }

    testsupport::LayoutDatabase db{prefixIndexTestTable()};
    Connection& conn = db.conn;
};

TEST_F(PrefixIndexTest, TheRangeFindsWhatTheLikeFinds)
{
    // S% finds 9 of the 12 names, missing only Brasil, ÁGUA and água; S_% finds the same 9, as
    // each has a second character. S\_% finds none because the backslash is an ordinary character,
    // and STRAS% misses Straße because ß does not match ss.
    const struct {
        const char* pattern;
        int expected;
    } cases[] = {
        {"S%", 9}, {"sã%", 2}, {"SÃO %", 2}, {"san%", 2}, {"sé%", 1}, {"S_%", 9},
        {"S\\_%", 0}, {"S_X%", 1}, {"S%Y%", 1}, {"%ia", 2}, {"águ%", 2}, {"STRAS%", 0}, {"straß%", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        const QStringList plain = hits(QString::fromUtf8(c.pattern), false);
        // The fixed count keeps two equally wrong lists, such as two empty ones, from passing the
        // comparison below.
        EXPECT_EQ(plain.size(), c.expected) << plain.join(u", "_s).toStdString();
        EXPECT_EQ(hits(QString::fromUtf8(c.pattern), true), plain);
    }
}

TEST_F(PrefixIndexTest, ThePlanUsesTheIndex)
{
    // The EXPLAIN runs without bound parameters, so literals stand in their place: P follows O,
    // which makes SÃP the upper bound for the prefix SÃO.
    const QString where = u"Nm_Nome like 'SÃO%' "_s + prefixRange(u"Nm_Nome"_s, u"a"_s, u"b"_s)
                              .replace(u":a"_s, u"'SÃO'"_s)
                              .replace(u":b"_s, u"'SÃP'"_s);
    QString plan;
    if (conn.engine() == Engine::PostgreSQL) {
        // On twelve rows a sequential scan would look cheaper than the index. The setting belongs
        // to the session, so the EXPLAIN must run on this same connection.
        conn.exec(u"SET enable_seqscan = off"_s);
        QSqlQuery q(conn.database());
        ASSERT_TRUE(q.exec(u"EXPLAIN SELECT Nm_Nome FROM T_Nome WHERE "_s + where));
        while (q.next())
            plan += q.value(0).toString() + u"\n"_s;
    } else {
        QSqlQuery q(conn.database());
        ASSERT_TRUE(q.exec(u"EXPLAIN QUERY PLAN SELECT Nm_Nome FROM T_Nome WHERE "_s + where));
        // The fourth column of SQLite's query plan holds the readable step, where the index name
        // appears.
        while (q.next())
            plan += q.value(3).toString() + u"\n"_s;
    }
    EXPECT_TRUE(plan.contains(u"ix_t_nome_nm_nome_up"_s, Qt::CaseInsensitive)) << plan.toStdString();
}

} // namespace
