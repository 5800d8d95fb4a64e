// Statements run directly on the connection bind a parameter named after a
// known column as that column is written: empty text as NULL, long text cut
// to the column's size. Old values and other names are bound as given.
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
TableLayout directParamsTestTable()
{
    TableLayout t(u"T_Nome"_s, u"Nm"_s, u"Nm_Codigo"_s);
    t.integer(u"Nm_Codigo"_s).text(u"Nm_Nome"_s, 10).memo(u"Nm_Obs"_s);
    return t;
}

class DirectParamsTest : public ::testing::Test {
protected:
    // The row's name as stored: "<NULL>" for NULL.
    QString storedName(int codigo)
    {
        const QVariant v = conn.scalar(u"SELECT COALESCE(Nm_Nome, '<NULL>') FROM T_Nome WHERE Nm_Codigo = :c"_s,
                                       {{u"c"_s, codigo}});
        return v.toString();
    }

    testsupport::LayoutDatabase db{directParamsTestTable()};
    Connection& conn = db.conn;
};

TEST_F(DirectParamsTest, ParametersNamedAfterAColumnFollowItsRules)
{
    const struct {
        const char* param;
        const char* value;
        const char* stored;
    } cases[] = {
        {"Nm_Nome", "", "<NULL>"},
        {"nm_nome", "ABCDEFGHIJKLMN", "ABCDEFGHIJ"},
        {"NM_NOME", "São Paulo", "São Paulo"},
        {"ppNome", "", ""}, // a name the catalog does not know is bound as it is
    };
    int codigo = 0;
    for (const auto& c : cases) {
        ++codigo;
        conn.exec(u"INSERT INTO T_Nome (Nm_Codigo, Nm_Nome) VALUES (:c, :%1)"_s.arg(QString::fromUtf8(c.param)),
                  {{u"c"_s, codigo}, {QString::fromUtf8(c.param), QString::fromUtf8(c.value)}});
        EXPECT_EQ(storedName(codigo), QString::fromUtf8(c.stored)) << c.param << " = \"" << c.value << '"';
    }
}

TEST_F(DirectParamsTest, OldValuesAreBoundAsGivenAndScalarsFollowTheColumnToo)
{
    conn.exec(u"INSERT INTO T_Nome (Nm_Codigo, Nm_Nome) VALUES (1, ''), (2, 'ABCDEFGHIJ')"_s);
    const ParamList same{{u"OLD_Nm_Nome"_s, u""_s}};
    EXPECT_EQ(conn.exec(u"UPDATE T_Nome SET Nm_Obs = 'x' WHERE Nm_Nome = :OLD_Nm_Nome"_s, same), 1)
        << "an empty old value is not turned into NULL";
    EXPECT_EQ(conn.exec(u"UPDATE T_Nome SET Nm_Obs = 'y' WHERE Nm_Nome = :OLD_Nm_Nome"_s,
                        {{u"OLD_Nm_Nome"_s, u"ABCDEFGHIJKL"_s}}),
              0)
        << "an old value is not cut to the column's size";
    EXPECT_EQ(conn.scalar(u"SELECT Nm_Codigo FROM T_Nome WHERE Nm_Nome = :Nm_Nome"_s,
                          {{u"Nm_Nome"_s, u"ABCDEFGHIJKL"_s}})
                  .toInt(),
              2);
    EXPECT_TRUE(conn.scalar(u"SELECT Nm_Codigo FROM T_Nome WHERE Nm_Nome = :Nm_Nome"_s, {{u"Nm_Nome"_s, u""_s}})
                    .isNull())
        << "an empty text compares as NULL, as a saved one is stored";
}

// A NUL pasted into a typed text is dropped wherever a value is bound: in a
// column's value, in an untyped search parameter and in a list's parameter.
// PostgreSQL's driver would otherwise end the statement at it.
TEST_F(DirectParamsTest, ANulInATextIsDropped)
{
    const QString nul(QChar(0));
    conn.exec(u"INSERT INTO T_Nome (Nm_Codigo, Nm_Nome) VALUES (1, :Nm_Nome)"_s, {{u"Nm_Nome"_s, u"AB"_s + nul + u"C"_s}});
    EXPECT_EQ(storedName(1), u"ABC"_s);
    EXPECT_EQ(conn.scalar(u"SELECT Nm_Codigo FROM T_Nome WHERE Nm_Nome LIKE :ppBusca"_s,
                          {{u"ppBusca"_s, u"A"_s + nul + u"B%"_s}})
                  .toInt(),
              1);
    Query q(&conn);
    q.SQL = {u"SELECT Nm_Codigo FROM T_Nome WHERE Nm_Nome >= :ppInicio"_s};
    q.paramByName(u"ppInicio"_s).setAsString(nul + u"AB"_s);
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.fieldByName(u"Nm_Codigo"_s).asInteger(), 1);
}

TEST(BindParam, TypesFromTheCatalog)
{
    Catalog catalog;
    TableLayout a(u"A"_s, u"A"_s, u"A_Codigo"_s);
    a.integer(u"A_Codigo"_s).text(u"Nome"_s, 4).date(u"A_Data"_s).boolean(u"A_Ativo"_s);
    TableLayout b(u"B"_s, u"B"_s, u"B_Codigo"_s);
    b.integer(u"B_Codigo"_s).integer(u"Nome"_s); // the same name with another type
    catalog.add(a);
    catalog.add(b);
    const struct {
        const char* name;
        QVariant value;
        QVariant bound;
    } cases[] = {
        {"A_Data", u"2025-03-15"_s, u"2025-03-15"_s},
        {"a_data", u"15/03/2025"_s, QVariant()},
        {"A_Ativo", u"True"_s, 1},
        {"A_Codigo", u"42"_s, qlonglong(42)},
        {"Nome", u""_s, u""_s},               // declared with two types: untyped
        {"OLD_A_Ativo", u"True"_s, 1},          // an old value takes its column's type
        {"OLD_Nome", u""_s, u""_s},             // but no text rule: empty stays empty
        {"OLD_A_Data", QDate(2025, 3, 15), u"2025-03-15"_s},
        {"ppX", u""_s, u""_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bindParam(&catalog, QString::fromUtf8(c.name), c.value, Engine::SQLite), c.bound) << c.name;
        EXPECT_EQ(bindParam(nullptr, QString::fromUtf8(c.name), c.value, Engine::SQLite),
                  toEngine(c.value, FieldType::Unknown, 0, Engine::SQLite))
            << c.name << ": without a catalog every parameter is untyped";
    }
}

} // namespace
