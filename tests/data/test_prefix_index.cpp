// A prefix search on a column the filters search by its start uses the
// column's index on both engines and finds exactly what the LIKE alone finds.
#include "support/LayoutDb.h"

#include "platform/db/Connection.h"
#include "platform/db/Layout.h"
#include "platform/db/Migrator.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

using namespace db;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The one table of these tests.
TableLayout prefixIndexTestTable()
{
    TableLayout t(S("T_Nome"), S("Nm"), S("Nm_Codigo"));
    t.integer(S("Nm_Codigo")).text(S("Nm_Nome"), 40).searchedByPrefix({S("Nm_Nome")});
    return t;
}

class PrefixIndexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QStringList names = {S("São Tomé"), S("SANTOS"), S("santa rosa"), S("Suécia"), S("sérvia"),
                                   S("Brasil"), S("S_X"), S("S%Y"), S("SÃO PAULO"), S("Straße"), S("ÁGUA"), S("água")};
        int codigo = 0;
        for (const QString& nome : names)
            conn.exec(S("INSERT INTO T_Nome (Nm_Codigo, Nm_Nome) VALUES (:c, :n)"), {{S("c"), ++codigo}, {S("n"), nome}});
    }

    QStringList hits(const QString& pattern, bool withRange)
    {
        Query q(&conn);
        q.SQL << S("SELECT Nm_Nome FROM T_Nome") << S("where Nm_Nome like :pp");
        QString lo, hi;
        const bool ranged = withRange && prefixBounds(pattern, &lo, &hi);
        if (ranged)
            q.SQL << prefixRange(S("Nm_Nome"), S("ppIni"), S("ppFim"));
        q.SQL << S("ORDER BY Nm_Codigo");
        q.paramByName(S("pp")).setAsString(pattern);
        if (ranged) {
            q.paramByName(S("ppIni")).setAsString(lo);
            q.paramByName(S("ppFim")).setAsString(hi);
        }
        return testsupport::columnValues(q, S("Nm_Nome"));
    }

    testsupport::LayoutDatabase db{prefixIndexTestTable()};
    Connection& conn = db.conn;
};

TEST_F(PrefixIndexTest, TheRangeFindsWhatTheLikeFinds)
{
    const struct {
        const char* pattern;
        int expected;
    } cases[] = {
        {"S%", 9}, {"sã%", 2}, {"SÃO %", 2}, {"san%", 2}, {"sé%", 1}, {"S_%", 9},
        {"S\\_%", 0}, {"S_X%", 1}, {"S%Y%", 1}, {"%ia", 2}, {"águ%", 2}, {"STRAS%", 0}, {"straß%", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        const QStringList plain = hits(S(c.pattern), false);
        EXPECT_EQ(plain.size(), c.expected) << plain.join(S(", ")).toStdString();
        EXPECT_EQ(hits(S(c.pattern), true), plain);
    }
}

TEST_F(PrefixIndexTest, ThePlanUsesTheIndex)
{
    const QString where = S("Nm_Nome like 'SÃO%' ") + prefixRange(S("Nm_Nome"), S("a"), S("b"))
                              .replace(S(":a"), S("'SÃO'"))
                              .replace(S(":b"), S("'SÃP'"));
    QString plan;
    if (conn.engine() == Engine::PostgreSQL) {
        conn.exec(S("SET enable_seqscan = off"));
        QSqlQuery q(conn.database());
        ASSERT_TRUE(q.exec(S("EXPLAIN SELECT Nm_Nome FROM T_Nome WHERE ") + where));
        while (q.next())
            plan += q.value(0).toString() + S("\n");
    } else {
        QSqlQuery q(conn.database());
        ASSERT_TRUE(q.exec(S("EXPLAIN QUERY PLAN SELECT Nm_Nome FROM T_Nome WHERE ") + where));
        while (q.next())
            plan += q.value(3).toString() + S("\n");
    }
    EXPECT_TRUE(plan.contains(S("ix_t_nome_nm_nome_up"), Qt::CaseInsensitive)) << plan.toStdString();
}

} // namespace
