// Text searches with LIKE give the same rows on both engines: only "%" and "_"
// are wildcards (a backslash is an ordinary character), case is ignored for
// accented letters too, and a statement's own ESCAPE is kept.
#include "support/LayoutDb.h"

#include "platform/db/Connection.h"
#include "platform/db/Migrator.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"

#include <gtest/gtest.h>

using namespace db;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The one table of these tests.
TableLayout textSearchTestTable()
{
    TableLayout t(S("T_Texto"), S("Tx"), S("Tx_Codigo"));
    t.integer(S("Tx_Codigo")).text(S("Tx_Nome"), 40);
    return t;
}

class TextSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        int codigo = 0;
        for (const QString& nome : names)
            conn.exec(S("INSERT INTO T_Texto (Tx_Codigo, Tx_Nome) VALUES (:c, :n)"),
                      {{S("c"), ++codigo}, {S("n"), nome}});
    }

    // The names the statement's condition finds, in key order.
    QStringList hits(const QString& condition, const QString& pattern)
    {
        Query q(&conn);
        q.SQL << S("SELECT Tx_Nome FROM T_Texto") << S("WHERE ") + condition << S("ORDER BY Tx_Codigo");
        q.paramByName(S("pp")).setAsString(pattern);
        return testsupport::columnValues(q, S("Tx_Nome"));
    }

    testsupport::LayoutDatabase db{textSearchTestTable()};
    Connection& conn = db.conn;
    const QStringList names{S("C:\\TEMP"), S("C:TEMP"), S("SÃO PAULO"), S("ÁGUA"), S("água"),
                            S("100%"), S("100 PCT"), S("A_B"), S("AXB")};
};

TEST_F(TextSearchTest, OnlyPercentAndUnderscoreAreWildcardsOnBothEngines)
{
    const QString like = S("Tx_Nome LIKE :pp");
    const struct {
        QString condition;
        const char* pattern;
        QStringList hits;
    } cases[] = {
        {like, "C:\\T%", {S("C:\\TEMP")}},
        {like, "100\\%", {}}, // the backslash does not make "%" literal
        {like, "%TEMP", {S("C:\\TEMP"), S("C:TEMP")}},
        {like, "100%", {S("100%"), S("100 PCT")}},
        {like, "A_B", {S("A_B"), S("AXB")}},
        {like, "são%", {S("SÃO PAULO")}},
        {like, "ÁGUA", {S("ÁGUA"), S("água")}},
        {like, "água", {S("ÁGUA"), S("água")}},
        {S("Tx_Nome NOT LIKE :pp AND Tx_Codigo < 4"), "C:\\T%", {S("C:TEMP"), S("SÃO PAULO")}},
        {S("Tx_Nome LIKE '%' || :pp || '%'"), "\\T", {S("C:\\TEMP")}},
        {S("UPPER(Tx_Nome) LIKE UPPER(:pp)"), "c:\\t%", {S("C:\\TEMP")}},
        {S("Tx_Nome LIKE UPPER(:pp) || '%'"), "c:\\t", {S("C:\\TEMP")}},
        {S("(Tx_Nome LIKE :pp) OR Tx_Codigo = 2"), "c:\\t%", {S("C:\\TEMP"), S("C:TEMP")}},
        {S("CASE WHEN Tx_Nome LIKE :pp THEN 1 ELSE 0 END = 1"), "c:\\t%", {S("C:\\TEMP")}},
        // The statement's own escape character is kept on both engines.
        {S("Tx_Nome LIKE :pp ESCAPE '!'"), "100!%", {S("100%")}},
        {S("Tx_Nome LIKE :pp ESCAPE '!'"), "A!_B", {S("A_B")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hits(c.condition, S(c.pattern)), c.hits) << c.condition.toStdString() << " with " << c.pattern;
}

TEST(StatementText, LikeOnPostgresCarriesAnEmptyEscapeAfterItsPattern)
{
    const struct {
        const char* sql;
        const char* postgres;
    } cases[] = {
        {"a like :p", "a ILIKE ? ESCAPE ''"},
        {"a NOT LIKE :p AND b = 1", "a NOT ILIKE ? ESCAPE '' AND b = 1"},
        {"a LIKE '%' || :p || '%' ORDER BY a", "a ILIKE '%' || ? || '%' ESCAPE '' ORDER BY a"},
        {"(a LIKE UPPER(:p)) OR b LIKE :q", "(a ILIKE UPPER(?) ESCAPE '') OR b ILIKE ? ESCAPE ''"},
        {"select a LIKE UPPER(:p) || '%', b from t", "select a ILIKE UPPER(?) || '%' ESCAPE '', b from t"},
        {"a LIKE :p ESCAPE '!' and b like :q", "a ILIKE ? ESCAPE '!' and b ILIKE ? ESCAPE ''"},
        {"CASE WHEN a LIKE :p THEN 1 ELSE 0 END", "CASE WHEN a ILIKE ? ESCAPE '' THEN 1 ELSE 0 END"},
        {"a LIKE CASE WHEN :p = '' THEN '%' ELSE :p END\nGROUP BY a",
         "a ILIKE CASE WHEN ? = '' THEN '%' ELSE ? END ESCAPE ''\nGROUP BY a"},
        {"a like :p -- or b like 'x'\nand c = 1", "a ILIKE ? ESCAPE '' -- or b like 'x'\nand c = 1"},
        {"a LIKE 'it''s %' /* like */ WHERE", "a ILIKE 'it''s %' ESCAPE '' /* like */ WHERE"},
        {"join t on a LIKE LEFT(:p, 2) || '%' LEFT JOIN u on 1 = 1",
         "join t on a ILIKE LEFT(?, 2) || '%' ESCAPE '' LEFT JOIN u on 1 = 1"},
        {"a LIKE :p;", "a ILIKE ? ESCAPE '';"},
        {"a LIKE :p::text = b", "a ILIKE ?::text ESCAPE '' = b"},
    };
    for (const auto& c : cases) {
        const CompiledSql pg = compileSql(S(c.sql), Engine::PostgreSQL);
        EXPECT_EQ(pg.text, S(c.postgres)) << c.sql;
        // SQLite's LIKE has no escape unless the statement gives one: only the
        // parameters change there.
        const CompiledSql lite = compileSql(S(c.sql), Engine::SQLite);
        EXPECT_EQ(lite.params, pg.params) << c.sql;
        EXPECT_FALSE(lite.text.contains(S("ILIKE")) || lite.text.contains(S("ESCAPE ''"))) << c.sql;
    }
}

} // namespace
