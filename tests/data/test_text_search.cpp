// Text searches with LIKE give the same rows on both engines: only "%" and "_"
// are wildcards (a backslash is an ordinary character), case is ignored for
// accented letters too, and a statement's own ESCAPE is kept.
#include "support/LayoutDb.h"

#include "platform/db/Connection.h"
#include "platform/db/Migrator.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace db;

namespace {

// The one table of these tests.
TableLayout textSearchTestTable()
{
    TableLayout t(u"T_Texto"_s, u"Tx"_s, u"Tx_Codigo"_s);
    t.integer(u"Tx_Codigo"_s).text(u"Tx_Nome"_s, 40);
    return t;
}

class TextSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Keys follow the order of names from 1, and some conditions below rely on it: key 2 is
        // C:TEMP, and keys below 4 are the first three names.
        int codigo = 0;
        for (const QString& nome : names)
            conn.exec(u"INSERT INTO T_Texto (Tx_Codigo, Tx_Nome) VALUES (:c, :n)"_s,
                      {{u"c"_s, ++codigo}, {u"n"_s, nome}});
    }

    // The names the statement's condition finds, in key order.
    QStringList hits(const QString& condition, const QString& pattern)
    {
        // The condition goes into the statement as it stands and must contain :pp, the one
        // parameter set here.
        Query q(&conn);
        q.SQL << u"SELECT Tx_Nome FROM T_Texto"_s << u"WHERE "_s + condition << u"ORDER BY Tx_Codigo"_s;
        q.paramByName(u"pp"_s).setAsString(pattern);
        return testsupport::columnValues(q, u"Tx_Nome"_s);
    }

    testsupport::LayoutDatabase db{textSearchTestTable()};
    Connection& conn = db.conn;
    // The names come in near pairs, so a wrong reading of the pattern shows as a row too many or
    // too few: with and without the backslash, "%" against other text, "_" against another letter,
    // and one word in both cases.
    const QStringList names{u"C:\\TEMP"_s, u"C:TEMP"_s, u"SÃO PAULO"_s, u"ÁGUA"_s, u"água"_s,
                            u"100%"_s, u"100 PCT"_s, u"A_B"_s, u"AXB"_s};
};

TEST_F(TextSearchTest, OnlyPercentAndUnderscoreAreWildcardsOnBothEngines)
{
    const QString like = u"Tx_Nome LIKE :pp"_s;
    // The C++ text "C:\\T%" is the pattern C:\T%, with one backslash. If that backslash escaped
    // the T, the pattern would find C:TEMP instead of C:\TEMP. The longer conditions place the
    // LIKE before AND, OR, a closing bracket and THEN, where the end of its pattern has to be
    // recognised for the statement to stay valid.
    const struct {
        QString condition;
        const char* pattern;
        QStringList hits;
    } cases[] = {
        {like, "C:\\T%", {u"C:\\TEMP"_s}},
        {like, "100\\%", {}}, // the backslash does not make "%" literal
        {like, "%TEMP", {u"C:\\TEMP"_s, u"C:TEMP"_s}},
        {like, "100%", {u"100%"_s, u"100 PCT"_s}},
        {like, "A_B", {u"A_B"_s, u"AXB"_s}},
        {like, "são%", {u"SÃO PAULO"_s}},
        {like, "ÁGUA", {u"ÁGUA"_s, u"água"_s}},
        {like, "água", {u"ÁGUA"_s, u"água"_s}},
        {u"Tx_Nome NOT LIKE :pp AND Tx_Codigo < 4"_s, "C:\\T%", {u"C:TEMP"_s, u"SÃO PAULO"_s}},
        {u"Tx_Nome LIKE '%' || :pp || '%'"_s, "\\T", {u"C:\\TEMP"_s}},
        {u"UPPER(Tx_Nome) LIKE UPPER(:pp)"_s, "c:\\t%", {u"C:\\TEMP"_s}},
        {u"Tx_Nome LIKE UPPER(:pp) || '%'"_s, "c:\\t", {u"C:\\TEMP"_s}},
        {u"(Tx_Nome LIKE :pp) OR Tx_Codigo = 2"_s, "c:\\t%", {u"C:\\TEMP"_s, u"C:TEMP"_s}},
        {u"CASE WHEN Tx_Nome LIKE :pp THEN 1 ELSE 0 END = 1"_s, "c:\\t%", {u"C:\\TEMP"_s}},
        // The statement's own escape character is kept on both engines.
        {u"Tx_Nome LIKE :pp ESCAPE '!'"_s, "100!%", {u"100%"_s}},
        {u"Tx_Nome LIKE :pp ESCAPE '!'"_s, "A!_B", {u"A_B"_s}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hits(c.condition, QString::fromUtf8(c.pattern)), c.hits) << c.condition.toStdString() << " with " << c.pattern;
}

TEST(StatementText, LikeOnPostgresCarriesAnEmptyEscapeAfterItsPattern)
{
    // PostgreSQL takes a backslash in a LIKE pattern as an escape by default, and ESCAPE '' turns
    // that off. It has to follow the whole pattern: after the || parts, a cast or a full CASE ...
    // END, but before AND, a comma, a comment or a semicolon. LEFT( belongs to the pattern as a
    // function, while LEFT JOIN ends it. NULLS FIRST gives PostgreSQL the place SQLite gives NULLs
    // in an ascending sort.
    const struct {
        const char* sql;
        const char* postgres;
    } cases[] = {
        {"a like :p", "a ILIKE ? ESCAPE ''"},
        {"a NOT LIKE :p AND b = 1", "a NOT ILIKE ? ESCAPE '' AND b = 1"},
        {"a LIKE '%' || :p || '%' ORDER BY a", "a ILIKE '%' || ? || '%' ESCAPE '' ORDER BY a NULLS FIRST"},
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
        // Each use of a named parameter becomes its own "?", so the CASE that names :p twice has
        // two places to fill.
        const CompiledSql pg = compileSql(QString::fromUtf8(c.sql), Engine::PostgreSQL);
        EXPECT_EQ(pg.text, QString::fromUtf8(c.postgres)) << c.sql;
        // SQLite's LIKE has no escape unless the statement gives one: only the
        // parameters change there.
        const CompiledSql lite = compileSql(QString::fromUtf8(c.sql), Engine::SQLite);
        // Both engines must get the same parameters in the same order, as values are bound by
        // place.
        EXPECT_EQ(lite.params, pg.params) << c.sql;
        // An ESCAPE '!' written in the statement itself may remain; only the empty one and ILIKE
        // belong to PostgreSQL alone.
        EXPECT_FALSE(lite.text.contains(u"ILIKE"_s) || lite.text.contains(u"ESCAPE ''"_s)) << c.sql;
    }
}

} // namespace
