// Statements run directly on the connection bind a parameter named after a
// known column as that column is written: empty text as NULL, long text cut
// to the column's size. Old values and other names are bound as given.
#include "support/LayoutDb.h"

#include "platform/db/Connection.h"
#include "platform/db/Migrator.h"
#include "platform/db/Sql.h"

#include <gtest/gtest.h>

using namespace db;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The one table of these tests.
TableLayout directParamsTestTable()
{
    TableLayout t(S("T_Nome"), S("Nm"), S("Nm_Codigo"));
    t.integer(S("Nm_Codigo")).text(S("Nm_Nome"), 10).memo(S("Nm_Obs"));
    return t;
}

class DirectParamsTest : public ::testing::Test {
protected:
    // The row's name as stored: "<NULL>" for NULL.
    QString storedName(int codigo)
    {
        const QVariant v = conn.scalar(S("SELECT COALESCE(Nm_Nome, '<NULL>') FROM T_Nome WHERE Nm_Codigo = :c"),
                                       {{S("c"), codigo}});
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
        conn.exec(S("INSERT INTO T_Nome (Nm_Codigo, Nm_Nome) VALUES (:c, :%1)").arg(S(c.param)),
                  {{S("c"), codigo}, {S(c.param), S(c.value)}});
        EXPECT_EQ(storedName(codigo), S(c.stored)) << c.param << " = \"" << c.value << '"';
    }
}

TEST_F(DirectParamsTest, OldValuesAreBoundAsGivenAndScalarsFollowTheColumnToo)
{
    conn.exec(S("INSERT INTO T_Nome (Nm_Codigo, Nm_Nome) VALUES (1, ''), (2, 'ABCDEFGHIJ')"));
    const ParamList same{{S("OLD_Nm_Nome"), S("")}};
    EXPECT_EQ(conn.exec(S("UPDATE T_Nome SET Nm_Obs = 'x' WHERE Nm_Nome = :OLD_Nm_Nome"), same), 1)
        << "an empty old value is not turned into NULL";
    EXPECT_EQ(conn.exec(S("UPDATE T_Nome SET Nm_Obs = 'y' WHERE Nm_Nome = :OLD_Nm_Nome"),
                        {{S("OLD_Nm_Nome"), S("ABCDEFGHIJKL")}}),
              0)
        << "an old value is not cut to the column's size";
    EXPECT_EQ(conn.scalar(S("SELECT Nm_Codigo FROM T_Nome WHERE Nm_Nome = :Nm_Nome"),
                          {{S("Nm_Nome"), S("ABCDEFGHIJKL")}})
                  .toInt(),
              2);
    EXPECT_TRUE(conn.scalar(S("SELECT Nm_Codigo FROM T_Nome WHERE Nm_Nome = :Nm_Nome"), {{S("Nm_Nome"), S("")}})
                    .isNull())
        << "an empty text compares as NULL, as a saved one is stored";
}

TEST(BindParam, TypesFromTheCatalog)
{
    Catalog catalog;
    TableLayout a(S("A"), S("A"), S("A_Codigo"));
    a.integer(S("A_Codigo")).text(S("Nome"), 4).date(S("A_Data")).boolean(S("A_Ativo"));
    TableLayout b(S("B"), S("B"), S("B_Codigo"));
    b.integer(S("B_Codigo")).integer(S("Nome")); // the same name with another type
    catalog.add(a);
    catalog.add(b);
    const struct {
        const char* name;
        QVariant value;
        QVariant bound;
    } cases[] = {
        {"A_Data", S("2025-03-15"), S("2025-03-15")},
        {"a_data", S("15/03/2025"), QVariant()},
        {"A_Ativo", S("True"), 1},
        {"A_Codigo", S("42"), qlonglong(42)},
        {"Nome", S(""), S("")},               // declared with two types: untyped
        {"OLD_A_Ativo", S("True"), 1},          // an old value takes its column's type
        {"OLD_Nome", S(""), S("")},             // but no text rule: empty stays empty
        {"OLD_A_Data", QDate(2025, 3, 15), S("2025-03-15")},
        {"ppX", S(""), S("")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bindParam(&catalog, S(c.name), c.value, Engine::SQLite), c.bound) << c.name;
        EXPECT_EQ(bindParam(nullptr, S(c.name), c.value, Engine::SQLite),
                  toEngine(c.value, FieldType::Unknown, 0, Engine::SQLite))
            << c.name << ": without a catalog every parameter is untyped";
    }
}

} // namespace
