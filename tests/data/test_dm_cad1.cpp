// The registration data module: the tables as created on the engine, the keys
// its queries draw (the login log from the counter it shares), and the queries
// that depart from the pattern (second queries over notes, flag and agenda
// columns, rows located by more than their key, the silent login log).
#include "support/ModuleTest.h"

#include "platform/db/Connection.h"
#include "platform/db/KeyGenerator.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"

#include <gtest/gtest.h>

using namespace db;
using testsupport::TestSession;

namespace {

using testsupport::kServerError;

// fromLatin1 turns every byte into one character, so only plain ASCII may pass through here.
// Table, column and key names qualify; accented values such as JOSÉ are written with
// QStringLiteral instead, because an É stored as two UTF-8 bytes would come out as two wrong
// characters.
QString L(const char* s) { return QString::fromLatin1(s); }

// The queries under test belong to the session's module and not to a single case, so SQL text,
// handlers and open state carry over from one loop round to the next. That is why most loops close
// a query or reopen it with a statement of its own.
class DmCad1Test : public testsupport::ModuleTest {
protected:
    TDM_Cad1& dm() { return ts.session().cad1(); }

    // A new row saved through `q`, left current there.
    int insertRow(Query& q, const QString& table, const QString& key, const QVariantList& pairs)
    {
        // Drawn keys are positive, so the condition on a negative key opens the table with all its
        // columns but no rows. The inserted row is then the only one in the query, whatever
        // earlier cases left in the table.
        reopen(q, QStringLiteral("SELECT * FROM %1 WHERE %2 < 0").arg(table, key));
        q.insert();
        // The list alternates column name and value, so four entries set two columns at i = 0 and
        // i = 2. A name left without a value at the end is skipped, and an empty list posts a row
        // with no column set by the caller.
        for (int i = 0; i + 1 < pairs.size(); i += 2)
            q.fieldByName(pairs[i].toString()).setValue(pairs[i + 1]);
        // The key is filled in during the post, so it can only be read back afterwards. The row
        // stays current in the query, which lets a caller edit or delete it without reading it
        // again.
        q.post();
        return q.fieldByName(key).asInteger();
    }
};

using QyPtr = Query TDM_Cad1::*;

} // namespace

// Fixes the width of the tables as the engine created them, then checks that the generated
// statements name the intended columns. A column added to a table or to a statement must be added
// to the numbers here as well.
TEST_F(DmCad1Test, TablesHaveTheirColumnCounts)
{
    const struct {
        const char* table;
        int columns;
    } cases[] = {
        {"Bandeira", 18},   {"Agenda", 17},        {"S_LogSenha", 17},    {"A_Moeda", 13},   {"Fornecedor", 26},
        {"Cliente", 171},   {"Cidade", 8},         {"Vendedor", 13},      {"Email", 12},     {"S_Motorista", 28},
        {"S_Veiculo", 42},  {"S_TipoVeiculo", 13}, {"Mercadoria", 6},     {"Embalagem", 6},  {"Terminal", 19},
        {"Portos", 21},     {"TxOutClasse", 22},   {"TxOutPorto", 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(columnNames(L(c.table)).size(), c.columns) << c.table;
    }

    // The client's 170 statement columns leave the notes memo to the notes query;
    // the charge class's 18 leave out the four columns its screen keeps itself.
    const struct {
        // A pointer to member lets one loop walk over several UpdateSql objects of the module; the
        // const keeps the test from changing the statements it inspects.
        const UpdateSql TDM_Cad1::*up;
        const char* name;
        int columns;
        const char* last;
    } statements[] = {
        {&TDM_Cad1::upCliente, "upCliente", 170, "Cl_TruckPrazoImp"},
        {&TDM_Cad1::upOutClas, "upOutClas", 18, "To_Imp5"},
        {&TDM_Cad1::upCliMe, "upCliMe", 6, "Cl_UltVisita"},
    };
    for (const auto& s : statements) {
        const UpdateSql& up = dm().*s.up;
        // The second line of the insert statement holds the whole parenthesised column list.
        // value(1) yields an empty string when that line does not exist, so a malformed statement
        // fails the checks below instead of reading past the list.
        const QString cols = up.InsertSQL.value(1).trimmed();
        // Columns are counted by their separators: the six columns of upCliMe have five commas
        // between them, and 5 + 1 = 6.
        EXPECT_EQ(cols.count(QLatin1Char(',')) + 1, s.columns) << s.name;
        // The closing bracket is part of the comparison, so the named column must be the last one
        // and the list must end on this line.
        EXPECT_TRUE(cols.endsWith(L(s.last) + QLatin1Char(')'))) << s.name;
    }
    // Insert and modify text are joined because the memo has to be absent from both; a statement
    // naming it in either place would write the record screen's copy over the notes.
    const QString cliente = dm().upCliente.InsertSQL.join(QLatin1Char('\n')) + dm().upCliente.ModifySQL.join(QLatin1Char('\n'));
    EXPECT_FALSE(cliente.contains(QStringLiteral("Cl_Memo")));
    const QString classe = dm().upOutClas.InsertSQL.join(QLatin1Char('\n')) + dm().upOutClas.ModifySQL.join(QLatin1Char('\n'));
    // This is a case-sensitive search for a substring, so a longer column name beginning with one
    // of these four would fail the check too.
    for (const char* c : {"To_Truck", "To_Agente", "To_OriDes", "To_BaseRateio"})
        EXPECT_FALSE(classe.contains(L(c))) << c;
}

// Takes each query that draws keys through one insert and post, then reads the row back over a
// second connection. Reading it there matters because the queries cache their updates: the posting
// query would show the row even if it had not yet been sent.
TEST_F(DmCad1Test, PostingANewRowDrawsItsKeyAndIsSeenAtOnce)
{
    const struct {
        QyPtr qy;
        const char* table;
        const char* key;
        const char* counter;
        const char* column;
        // The type held here decides how the value read back is compared further down, so a date
        // column needs a QDate and a date with time needs a QDateTime, not their text.
        QVariant value;
    } cases[] = {
        {&TDM_Cad1::qyAgenda, "Agenda", "Codigo", "dbo.Agenda", "Fantasia", QStringLiteral("JOSÉ")},
        {&TDM_Cad1::qyLogSen, "S_LogSenha", "LS_Codigo", "dbo.LogSenha", "LS_NomeUnit", QStringLiteral("U_Inicio")},
        {&TDM_Cad1::qyMoeda, "A_Moeda", "Mo_Codigo", "dbo.A_Moeda", "Mo_Sigla", QStringLiteral("USD")},
        {&TDM_Cad1::qyForn, "Fornecedor", "Fo_Codigo", "dbo.Fornecedor", "Fo_Razao", QStringLiteral("ACME LTDA")},
        {&TDM_Cad1::qyCliente, "Cliente", "Cl_Codigo", "dbo.Cliente", "Cl_TruckPrazoImp", 28},
        {&TDM_Cad1::qyBandeira, "Bandeira", "Codigo", "dbo.Bandeira", "Pais", QStringLiteral("BRASIL")},
        {&TDM_Cad1::qyCidade, "Cidade", "Ci_Codigo", "dbo.Cidade", "Ci_Nome", QStringLiteral("SANTOS")},
        {&TDM_Cad1::qyVendedor, "Vendedor", "Ve_Codigo", "dbo.Vendedor", "UsuHora",
         QDateTime(QDate(2025, 3, 14), QTime(9, 30, 5))},
        {&TDM_Cad1::qyEmail, "Email", "Em_Codigo", "dbo.Email", "Em_EMail", QStringLiteral("ana@exemplo.com.br")},
        {&TDM_Cad1::qyMotorista, "S_Motorista", "Mot_Codigo", "dbo.S_Motorista", "Mot_Nascimento", QDate(1980, 5, 2)},
        {&TDM_Cad1::qyVeiculo, "S_Veiculo", "Vei_Codigo", "dbo.S_Veiculo", "Vei_Lts_Km", 0.35},
        {&TDM_Cad1::qyTpVei, "S_TipoVeiculo", "TpVei_Codigo", "dbo.S_TipoVeiculo", "TpVei_Eixos", 3},
        {&TDM_Cad1::qyMerca, "Mercadoria", "Mc_Codigo", "dbo.Mercadoria", "Mc_CodItem", QStringLiteral("8471")},
        {&TDM_Cad1::qyEmbala, "Embalagem", "Em_Codigo", "dbo.Embalagem", "Em_CodItem", QStringLiteral("CX")},
        {&TDM_Cad1::qyTerminal, "Terminal", "Te_Codigo", "dbo.Terminal", "Te_Nome", QStringLiteral("LIBRA")},
        {&TDM_Cad1::qyPorto, "Portos", "Po_Codigo", "dbo.Portos", "Po_Sigla", QStringLiteral("SSZ")},
        {&TDM_Cad1::qyOutClas, "TxOutClasse", "To_Codigo", "dbo.TxOutClasse", "To_Imp5", 1.65},
        {&TDM_Cad1::qyOutPor, "TxOutPorto", "Top_Codigo", "dbo.TxOutPorto", "Top_PortoNome", QStringLiteral("SANTOS")},
    };
    KeyGenerator keys(conn());
    auto other = otherConnection();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = L(c.table);
        const QString key = L(c.key);
        const QString counter = L(c.counter);
        Query& q = dm().*c.qy;
        // The test draws a number itself to learn where the counter stands. If that draw gives 1,
        // the post must take 2 and the draw after it must give 3; a gap or a repeat shows that the
        // post drew twice, not at all, or from another counter.
        const int before = keys.next(counter);
        q.close();
        q.SQL.clear();
        // The statement is replaced before opening because the module's own text is not always
        // usable: qyCidade carries just the word dinamica and qyPorto a comment line, and neither
        // can be run as it stands.
        q.SQL << QStringLiteral("SELECT * FROM %1 WHERE %2 < 0").arg(table, key);
        q.open();
        q.insert();
        // An empty key reads as 0. The number is assigned by the post, not by the insert, so code
        // that needs the key of a new row must wait until the post has returned.
        EXPECT_EQ(q.fieldByName(key).asInteger(), 0) << "no key before the post";
        q.fieldByName(L(c.column)).setValue(c.value);
        q.post();
        const int code = q.fieldByName(key).asInteger();
        EXPECT_EQ(code, before + 1);
        EXPECT_EQ(keys.next(counter), before + 2) << "the next draw follows the posted key";
        // Updates are cached, so an applied post has to leave nothing waiting; otherwise the row
        // would be sent again with the next apply.
        EXPECT_FALSE(q.updatesPending());

        auto row = readRow(*other, table, key, code);
        // The field reads below need a current row. An ASSERT leaves the whole test at once, so a
        // missing row also ends the remaining cases.
        ASSERT_FALSE(row->eof()) << "seen by another workstation right after the post";
        const Field f = row->fieldByName(L(c.column));
        // Dates, times and floating-point values are compared in their own type because their text
        // form depends on formatting. Strings and integers share the last branch, where the 28 of
        // the client row is compared as the text 28.
        if (c.value.typeId() == QMetaType::QDate) {
            EXPECT_EQ(f.asDate(), c.value.toDate());
        } else if (c.value.typeId() == QMetaType::QDateTime) {
            EXPECT_EQ(f.asDateTime(), c.value.toDateTime());
        } else if (c.value.typeId() == QMetaType::Double) {
            // 0.35 and 1.65 have no exact binary form, so the comparison allows the few units of
            // rounding that EXPECT_DOUBLE_EQ accepts.
            EXPECT_DOUBLE_EQ(f.asFloat(), c.value.toDouble());
        } else {
            EXPECT_EQ(f.asString(), c.value.toString());
        }
        q.close();
    }
    // The login log shares the counter "LogSenha"; it never draws one named after its table.
    EXPECT_EQ(keys.next(QStringLiteral("dbo.S_LogSenha")), 1);
    EXPECT_EQ(ts.messages().count(), 0);
}

// Forces a duplicate key on the login log and checks three things: the code after the post does
// not run, the user sees no message, and the query can be used again straight away.
TEST_F(DmCad1Test, TheLoginLogDropsAFailedWriteWithoutAWord)
{
    KeyGenerator keys(conn());
    // After this draw the module's next key will be drawn + 1, which is the number the row
    // inserted below occupies without moving the counter. With drawn = 1, the foreign row has key
    // 2, the post also draws 2 and collides, and the write after it gets 3.
    const int drawn = keys.next(QStringLiteral("dbo.LogSenha"));
    // Another program sharing the counter took the next key meanwhile.
    conn().exec(QStringLiteral("INSERT INTO S_LogSenha (LS_Codigo, LS_NomeUnit) VALUES (:c, 'U_Outro')"),
                {{QStringLiteral("c"), drawn + 1}});

    Query& q = dm().qyLogSen;
    reopen(q, QStringLiteral("SELECT * from S_LogSenha where LS_Codigo < 0"));
    // Set only when post returns normally. It stays false if the post throws, and runGuarded then
    // ends the handler while the test carries on.
    bool later = false;
    ui::runGuarded([&] {
        q.insert();
        q.fieldByName(QStringLiteral("LS_NomeUnit")).setAsString(QStringLiteral("U_Inicio"));
        q.post();
        later = true;
    });
    EXPECT_FALSE(later) << "the writer stops";
    EXPECT_EQ(ts.messages().count(), 0) << "no message";
    // The failed row must be dropped from the cache and the query must be back in Browse. Were it
    // still pending, the next post would try the same duplicate key again and fail as well.
    EXPECT_FALSE(q.updatesPending());
    EXPECT_EQ(q.state(), DsState::Browse);
    // Only the row of the other program is there.
    EXPECT_EQ(count(conn(), QStringLiteral("S_LogSenha")), 1);

    // The next write goes in.
    q.insert();
    q.fieldByName(QStringLiteral("LS_NomeUnit")).setAsString(QStringLiteral("U_Inicio"));
    q.post();
    // The failed attempt used up drawn + 1 even though no row of this query was stored: numbers
    // are not handed back, so gaps in the keys are normal.
    EXPECT_EQ(q.fieldByName(QStringLiteral("LS_Codigo")).asInteger(), drawn + 2);
    EXPECT_EQ(count(conn(), QStringLiteral("S_LogSenha")), 2);
}

// Checks that every data source is wired to its own query and that the mode text follows the
// query's state from insert back to browsing. Where two queries read the same table, such as
// qyCliente and qyCliMe, each has its own text.
TEST_F(DmCad1Test, ModeTextsFollowTheirDataSources)
{
    struct Case {
        QyPtr qy;
        QString TDM_Cad1::*modo; // nullptr: the data source keeps none
        DataSource TDM_Cad1::*ds;
        // Used to build the statement for opening, since some of these queries have no usable SQL
        // of their own.
        const char* table;
    };
    const Case cases[] = {
        {&TDM_Cad1::qyAgenda, &TDM_Cad1::ModoAgenda, &TDM_Cad1::DS_Agenda, "Agenda"},
        {&TDM_Cad1::qyLogSen, nullptr, &TDM_Cad1::DS_LogSen, "S_LogSenha"},
        {&TDM_Cad1::qyMoeda, &TDM_Cad1::ModoMoeda, &TDM_Cad1::DS_Moeda, "A_Moeda"},
        {&TDM_Cad1::qyForn, &TDM_Cad1::ModoForn, &TDM_Cad1::DS_Forn, "Fornecedor"},
        {&TDM_Cad1::qyCliente, &TDM_Cad1::ModoCliente, &TDM_Cad1::DS_Cliente, "Cliente"},
        {&TDM_Cad1::qyCliMe, &TDM_Cad1::ModoCliMe, &TDM_Cad1::DS_CliMe, "Cliente"},
        {&TDM_Cad1::qyBandeira, &TDM_Cad1::ModoBandeira, &TDM_Cad1::DS_Bandeira, "Bandeira"},
        {&TDM_Cad1::qyBandMe, nullptr, &TDM_Cad1::DS_BandMe, "Bandeira"},
        {&TDM_Cad1::qyCidade, &TDM_Cad1::ModoCidade, &TDM_Cad1::DS_Cidade, "Cidade"},
        {&TDM_Cad1::qyVendedor, &TDM_Cad1::ModoVendedor, &TDM_Cad1::DS_Vendedor, "Vendedor"},
        {&TDM_Cad1::qyEmail, &TDM_Cad1::ModoEmail, &TDM_Cad1::DS_Email, "Email"},
        {&TDM_Cad1::qyMotorista, &TDM_Cad1::ModoMotorista, &TDM_Cad1::DS_Motorista, "S_Motorista"},
        {&TDM_Cad1::qyMotAg, &TDM_Cad1::ModoMotAg, &TDM_Cad1::DS_MotAg, "S_Motorista"},
        {&TDM_Cad1::qyVeiculo, &TDM_Cad1::ModoVeiculo, &TDM_Cad1::DS_Veiculo, "S_Veiculo"},
        {&TDM_Cad1::qyVeiAg, &TDM_Cad1::ModoVeiAg, &TDM_Cad1::DS_VeiAg, "S_Veiculo"},
        {&TDM_Cad1::qyTpVei, &TDM_Cad1::ModoTpVei, &TDM_Cad1::DS_TpVei, "S_TipoVeiculo"},
        {&TDM_Cad1::qyMerca, &TDM_Cad1::ModoMerca, &TDM_Cad1::DS_Merca, "Mercadoria"},
        {&TDM_Cad1::qyEmbala, &TDM_Cad1::ModoEmbala, &TDM_Cad1::DS_Embala, "Embalagem"},
        {&TDM_Cad1::qyTerminal, &TDM_Cad1::ModoTerminal, &TDM_Cad1::DS_Terminal, "Terminal"},
        {&TDM_Cad1::qyPorto, &TDM_Cad1::ModoPorto, &TDM_Cad1::DS_Porto, "Portos"},
        {&TDM_Cad1::qyOutClas, &TDM_Cad1::ModoOutClas, &TDM_Cad1::DS_OutClas, "TxOutClasse"},
        {&TDM_Cad1::qyOutPor, nullptr, &TDM_Cad1::DS_OutPor, "TxOutPorto"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        Query& q = dm().*c.qy;
        DataSource& ds = dm().*c.ds;
        EXPECT_EQ(ds.dataSet(), &q);
        reopen(q, QStringLiteral("SELECT * from ") + L(c.table));
        q.insert();
        EXPECT_EQ(ds.state(), DsState::Insert);
        // A null pointer to member converts to false, so for data sources without a text the
        // member is not touched and the data source's own mode text is checked instead.
        if (c.modo) {
            EXPECT_EQ(dm().*c.modo, QStringLiteral("Incluir"));
        } else {
            EXPECT_EQ(ds.modeText(), QString());
        }
        // The insert is cancelled and not posted, so no row is left in the table for the next case
        // that opens it.
        q.cancel();
        q.close();
        if (c.modo) {
            // The word is read after the close: cancelling brought back the browsing text, and
            // closing does not blank it.
            EXPECT_EQ(dm().*c.modo, QStringLiteral("Visualizar"));
        }
    }
    // The change-history query is read only.
    EXPECT_EQ(dm().DS_Change.dataSet(), &dm().qyChange);
    // Without an update object a query has no statements with which to send a change.
    EXPECT_EQ(dm().qyChange.updateObject, nullptr);
    EXPECT_EQ(dm().qyBusca.updateObject, nullptr);
}

// Compares the SQL each query starts out with, so it has to look before anything replaces the
// text, as insertRow and reopen do. Screens may extend or replace these lines by position, so
// splitting them differently would matter too.
TEST_F(DmCad1Test, DesignStatements)
{
    const struct {
        QyPtr qy;
        const char* name;
        QStringList sql;
    } cases[] = {
        {&TDM_Cad1::qyAgenda, "qyAgenda", {L("SELECT * FROM Agenda"), L("ORDER BY Fantasia")}},
        {&TDM_Cad1::qyLogSen, "qyLogSen", {L("SELECT * from S_LogSenha")}},
        {&TDM_Cad1::qyMoeda, "qyMoeda", {L("SELECT * from A_Moeda")}},
        {&TDM_Cad1::qyForn, "qyForn", {L("select * from Fornecedor")}},
        {&TDM_Cad1::qyCliente, "qyCliente", {L("select * from cliente")}},
        {&TDM_Cad1::qyCliMe, "qyCliMe", {L("Select * from Cliente")}},
        {&TDM_Cad1::qyBandeira, "qyBandeira", {L("select * from Bandeira")}},
        {&TDM_Cad1::qyBandMe, "qyBandMe", {L("select * from Bandeira")}},
        {&TDM_Cad1::qyCidade, "qyCidade", {L("dinamica")}},
        {&TDM_Cad1::qyVendedor, "qyVendedor", {L("Select * from Vendedor")}},
        {&TDM_Cad1::qyEmail, "qyEmail", {L("SELECT * from Email")}},
        {&TDM_Cad1::qyMotorista, "qyMotorista", {L("SELECT * from S_Motorista")}},
        {&TDM_Cad1::qyMotAg, "qyMotAg", {}},
        {&TDM_Cad1::qyVeiculo, "qyVeiculo", {L("SELECT * from S_Veiculo")}},
        {&TDM_Cad1::qyVeiAg, "qyVeiAg", {}},
        {&TDM_Cad1::qyTpVei, "qyTpVei", {L("SELECT * from S_TipoVeiculo")}},
        {&TDM_Cad1::qyMerca, "qyMerca", {L("SELECT * from Mercadoria")}},
        {&TDM_Cad1::qyEmbala, "qyEmbala", {L("SELECT * from Embalagem")}},
        {&TDM_Cad1::qyTerminal, "qyTerminal", {L("SELECT * from Terminal")}},
        {&TDM_Cad1::qyPorto, "qyPorto", {L("-- dinamica")}},
        {&TDM_Cad1::qyOutClas, "qyOutClas", {L("SELECT * from TxOutClasse")}},
        {&TDM_Cad1::qyOutPor, "qyOutPor", {L("SELECT * from TxOutPorto")}},
        {&TDM_Cad1::qyChange, "qyChange", {}},
        {&TDM_Cad1::qyBusca, "qyBusca", {}},
    };
    for (const auto& c : cases) {
        Query& q = dm().*c.qy;
        EXPECT_EQ(q.objectName(), L(c.name));
        // List comparison is exact in line breaks, spacing and letter case: select and SELECT, or
        // cliente and Cliente, count as different.
        EXPECT_EQ(q.SQL, c.sql) << c.name;
        // Holds for qyChange and qyBusca as well, although they have no update object.
        EXPECT_TRUE(q.cachedUpdates) << c.name;
        EXPECT_EQ(q.connection(), &conn()) << c.name;
    }
}

// Saving the notes changes only the notes columns, and saving the record never
// undoes a note.
TEST_F(DmCad1Test, NotesAndRecordOfAClientWriteTheirOwnColumns)
{
    KeyGenerator keys(conn());
    // qyCliente is left holding the row with the trade name ACME. It is not read again until late
    // in the test, and that old copy is what makes its first save fail.
    const int code = insertRow(dm().qyCliente, L("Cliente"), L("Cl_Codigo"),
                               {L("Cl_Fanta"), L("ACME"), L("Cl_Obs1"), L("primeira")});
    auto other = otherConnection();
    other->exec(QStringLiteral("UPDATE Cliente SET Cl_Fanta = 'ACME SA' WHERE Cl_Codigo = :c"), {{QStringLiteral("c"), code}});

    Query& me = dm().qyCliMe;
    // The notes query opens after the trade name was changed, so it holds ACME SA; the change made
    // below to Cl_Nome and Cl_Inativo is the one it does not know about.
    reopen(me, QStringLiteral("Select * from Cliente where Cl_Codigo = %1").arg(code));
    const int before = keys.next(QStringLiteral("dbo.Cliente"));
    other->exec(QStringLiteral("UPDATE Cliente SET Cl_Nome = 'ACME COMERCIO', Cl_Inativo = 1 WHERE Cl_Codigo = :c"),
                {{QStringLiteral("c"), code}});
    me.edit();
    me.fieldByName(QStringLiteral("Cl_Obs1")).setAsString(QStringLiteral("ligou"));
    me.fieldByName(QStringLiteral("Cl_Memo")).setAsString(QStringLiteral("{\\rtf1 retorno na segunda}"));
    me.fieldByName(QStringLiteral("Cl_Retorno")).setAsDate(QDate(2025, 3, 17));
    me.fieldByName(QStringLiteral("Cl_UltVisita")).setAsDate(QDate(2025, 3, 14));
    // This column is not among the six of the notes statement, so the value is accepted into the
    // query's row but is not part of what the post sends.
    me.fieldByName(QStringLiteral("Cl_Fanta")).setAsString(QStringLiteral("NÃO VAI"));
    me.post();
    EXPECT_FALSE(me.updatesPending());
    // The one number used since the first reading is the one drawn by this very check.
    EXPECT_EQ(keys.next(QStringLiteral("dbo.Cliente")), before + 1) << "the notes query draws no key";
    EXPECT_EQ(dm().ModoCliMe, QStringLiteral("Visualizar"));

    auto row = readRow(*other, L("Cliente"), L("Cl_Codigo"), code);
    EXPECT_EQ(row->fieldByName(QStringLiteral("Cl_Obs1")).asString(), QStringLiteral("ligou"));
    EXPECT_EQ(row->fieldByName(QStringLiteral("Cl_Memo")).asString(), QStringLiteral("{\\rtf1 retorno na segunda}"));
    EXPECT_EQ(row->fieldByName(QStringLiteral("Cl_Retorno")).asDate(), QDate(2025, 3, 17));
    EXPECT_EQ(row->fieldByName(QStringLiteral("Cl_UltVisita")).asDate(), QDate(2025, 3, 14));
    // The server keeps what the other workstation wrote. Neither the assigned NÃO VAI nor the ACME
    // still held by qyCliente has reached it.
    EXPECT_EQ(row->fieldByName(QStringLiteral("Cl_Fanta")).asString(), QStringLiteral("ACME SA"));
    EXPECT_EQ(row->fieldByName(QStringLiteral("Cl_Nome")).asString(), QStringLiteral("ACME COMERCIO"));
    // A bit column reads as the word True or False, not as 1 or 0.
    EXPECT_EQ(row->fieldByName(QStringLiteral("Cl_Inativo")).asString(), QStringLiteral("True"));

    // The record screen, still holding the row as it was first read, is
    // refused: another workstation changed the names since. Read again, it
    // saves.
    Query& cli = dm().qyCliente;
    // The same save is run twice, so the outcome can differ only through the copy of the row that
    // qyCliente holds: stale the first time, freshly read the second.
    const auto salvaCidade = [&] {
        ui::runGuarded([&] {
            cli.edit();
            cli.fieldByName(QStringLiteral("Cl_Cid")).setAsString(QStringLiteral("SANTOS"));
            cli.post();
        });
    };
    salvaCidade();
    EXPECT_EQ(ts.messages().lastText(), kServerError + QStringLiteral("Update failed"));
    // Cleared so that the count at the end of the test covers the second save and would reveal an
    // unexpected message from it.
    ts.messages().clear();
    reopen(cli, QStringLiteral("Select * from Cliente where Cl_Codigo = %1").arg(code));
    salvaCidade();
    row = readRow(*other, L("Cliente"), L("Cl_Codigo"), code);
    EXPECT_EQ(row->fieldByName(QStringLiteral("Cl_Cid")).asString(), QStringLiteral("SANTOS"));
    EXPECT_EQ(row->fieldByName(QStringLiteral("Cl_Memo")).asString(), QStringLiteral("{\\rtf1 retorno na segunda}"))
        << "the record save leaves the notes memo alone";

    // The notes query never deletes.
    EXPECT_TRUE(dm().upCliMe.DeleteSQL.isEmpty());
    EXPECT_FALSE(bool(me.afterDelete));
    EXPECT_EQ(ts.messages().count(), 0);
}

// A country is deleted only as it was read, picture and empty columns included.
TEST_F(DmCad1Test, ACountryIsDeletedOnlyAsItWasRead)
{
    const QStringList deleteSql = dm().upBandeira.DeleteSQL;
    EXPECT_EQ(deleteSql.value(2), QStringLiteral("  Codigo = :OLD_Codigo and"));
    // Three lines lead up to and include the key condition, and 17 more follow for the other
    // columns, which together with the key make the 18 columns of the table.
    EXPECT_EQ(deleteSql.size(), 3 + 17) << "every column of the list";
    // Two empty values count as equal under IS NOT DISTINCT FROM, whereas a plain = against null
    // is not true. With = a country having one empty column could not be deleted at all.
    EXPECT_TRUE(deleteSql.contains(QStringLiteral("  Bandeira IS NOT DISTINCT FROM :OLD_Bandeira and")));
    // Unlike the delete, a modify carries no check of old values, so it goes through even when
    // another user changed the row after it was read.
    EXPECT_EQ(dm().upBandeira.ModifySQL.mid(dm().upBandeira.ModifySQL.size() - 2),
              (QStringList{QStringLiteral("where"), QStringLiteral("  Codigo = :OLD_Codigo")}))
        << "a modify is located by the key alone";

    // The picture is 2 + 64 + 8 = 74 bytes long and contains both 0xFF and zero bytes, which would
    // be damaged or cut short if it were handled as text on the way to the old-value comparison.
    const QByteArray flag = QByteArray("BM") + QByteArray(64, '\xff') + QByteArray(8, '\0');
    auto other = otherConnection();
    for (bool changedMeanwhile : {false, true}) {
        SCOPED_TRACE(changedMeanwhile ? "changed by another user" : "unchanged");
        ts.messages().clear();
        Query& q = dm().qyBandeira;
        const int code = insertRow(q, L("Bandeira"), L("Codigo"),
                                   {L("Pais"), L("ARGENTINA"), L("Pa_Data"), QDate(2025, 3, 14), L("Pa_Hora"),
                                    QDateTime(QDate(2025, 3, 14), QTime(10, 11, 12))});
        // The picture is stored before the row is read again, so the query holds it as an old
        // value. With the reopen left out, even the unchanged round would find a difference and
        // refuse the delete.
        other->exec(QStringLiteral("UPDATE Bandeira SET Bandeira = :b WHERE Codigo = :c"),
                    {{QStringLiteral("b"), flag}, {QStringLiteral("c"), code}});
        reopen(q, QStringLiteral("select * from Bandeira where Codigo = %1").arg(code));
        // Capital was empty when read. Its condition now compares an empty old value with a filled
        // one, no row matches, and the delete of zero rows is reported as a failure.
        if (changedMeanwhile)
            other->exec(QStringLiteral("UPDATE Bandeira SET Capital = 'BUENOS AIRES' WHERE Codigo = :c"),
                        {{QStringLiteral("c"), code}});
        bool later = false;
        ui::runGuarded([&] {
            q.remove();
            later = true;
        });
        EXPECT_EQ(later, !changedMeanwhile);
        // True for both rounds: a refused delete is taken back out of the cache and does not wait
        // for another try.
        EXPECT_FALSE(q.updatesPending());
        auto row = readRow(*other, L("Bandeira"), L("Codigo"), code);
        if (changedMeanwhile) {
            ASSERT_EQ(ts.messages().count(), 1);
            EXPECT_EQ(ts.messages().lastText(), kServerError + QStringLiteral("Update failed"));
            EXPECT_FALSE(row->eof()) << "the row stays";
        } else {
            EXPECT_EQ(ts.messages().count(), 0);
            EXPECT_TRUE(row->eof()) << "deleted";
        }
        q.close();
    }
}

// The second queries over drivers, vehicles and countries write only their own
// column, located by the key, and never insert or delete.
TEST_F(DmCad1Test, SecondQueriesWriteOnlyTheirColumn)
{
    const struct {
        QyPtr main;
        QyPtr second;
        const UpdateSql TDM_Cad1::*up;
        const char* table;
        const char* key;
        const char* column;
        QVariant value;
        const char* other; // a column another user changes in between
    } cases[] = {
        {&TDM_Cad1::qyMotorista, &TDM_Cad1::qyMotAg, &TDM_Cad1::upMotAg, "S_Motorista", "Mot_Codigo", "Mot_Agenda",
         QStringLiteral("Folga na sexta"), "Mot_Nome"},
        {&TDM_Cad1::qyVeiculo, &TDM_Cad1::qyVeiAg, &TDM_Cad1::upVeiAg, "S_Veiculo", "Vei_Codigo", "Vei_Agenda",
         QStringLiteral("Revisão dia 20"), "Vei_Descricao"},
        {&TDM_Cad1::qyBandeira, &TDM_Cad1::qyBandMe, &TDM_Cad1::upBandMe, "Bandeira", "Codigo", "Bandeira",
         QByteArray("BM\x01\x02\x03"), "Pais"},
    };
    KeyGenerator keys(conn());
    auto other = otherConnection();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = L(c.table);
        const QString key = L(c.key);
        const UpdateSql& up = dm().*c.up;
        // For drivers this gives the lines update S_Motorista, set, Mot_Agenda = :Mot_Agenda,
        // where, Mot_Codigo = :OLD_Mot_Codigo. Both places of %1 are filled by one arg call, which
        // keeps column and parameter names the same.
        EXPECT_EQ(up.ModifySQL, (QStringList{QStringLiteral("update ") + table, QStringLiteral("set"),
                                             QStringLiteral("  %1 = :%1").arg(L(c.column)), QStringLiteral("where"),
                                             QStringLiteral("  %1 = :OLD_%1").arg(key)}));
        EXPECT_TRUE(up.InsertSQL.isEmpty());
        EXPECT_TRUE(up.DeleteSQL.isEmpty());

        const int code = insertRow(dm().*c.main, table, key, {L(c.other), QStringLiteral("LIDO")});
        Query& q = dm().*c.second;
        EXPECT_FALSE(bool(q.beforePost));
        EXPECT_FALSE(bool(q.afterDelete));
        reopen(q, QStringLiteral("SELECT * FROM %1 WHERE %2 = %3").arg(table, key).arg(code));
        const int before = keys.next(QStringLiteral("dbo.") + table);
        // Made after the second query read the row. As the update is located by the key alone,
        // this must not stop the save.
        other->exec(QStringLiteral("UPDATE %1 SET %2 = 'OUTRO' WHERE %3 = :c").arg(table, L(c.other), key),
                    {{QStringLiteral("c"), code}});
        q.edit();
        q.fieldByName(L(c.column)).setValue(c.value);
        q.fieldByName(L(c.other)).setAsString(QStringLiteral("IGNORADO"));
        q.post();
        EXPECT_FALSE(q.updatesPending());
        EXPECT_EQ(keys.next(QStringLiteral("dbo.") + table), before + 1) << "no key drawn";
        auto row = readRow(*other, table, key, code);
        // The flag holds control bytes, so it is compared as raw bytes; the agenda texts are
        // compared as strings.
        if (c.value.typeId() == QMetaType::QByteArray) {
            EXPECT_EQ(row->fieldByName(L(c.column)).value().toByteArray(), c.value.toByteArray());
        } else {
            EXPECT_EQ(row->fieldByName(L(c.column)).asString(), c.value.toString());
        }
        EXPECT_EQ(row->fieldByName(L(c.other)).asString(), QStringLiteral("OUTRO"));
        q.close();
    }
    EXPECT_EQ(ts.messages().count(), 0);
}

// The agenda queries report a failed save with the server-error box; the flag
// query has no handler, so the platform's own box shows the error and the
// change stays pending there.
TEST_F(DmCad1Test, UpdateErrorsOfTheSecondQueries)
{
    const struct {
        QyPtr main;
        QyPtr second;
        const char* table;
        const char* key;
        const char* column;
        QVariant value;
        bool serverBox;
    } cases[] = {
        {&TDM_Cad1::qyMotorista, &TDM_Cad1::qyMotAg, "S_Motorista", "Mot_Codigo", "Mot_Agenda", QStringLiteral("x"), true},
        {&TDM_Cad1::qyVeiculo, &TDM_Cad1::qyVeiAg, "S_Veiculo", "Vei_Codigo", "Vei_Agenda", QStringLiteral("x"), true},
        {&TDM_Cad1::qyBandeira, &TDM_Cad1::qyBandMe, "Bandeira", "Codigo", "Bandeira", QByteArray("BM"), false},
    };
    auto other = otherConnection();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        ts.messages().clear();
        const QString table = L(c.table);
        const QString key = L(c.key);
        const int code = insertRow(dm().*c.main, table, key, {});
        Query& q = dm().*c.second;
        reopen(q, QStringLiteral("SELECT * FROM %1 WHERE %2 = %3").arg(table, key).arg(code));
        // The query still shows the row, but the update now matches nothing on the server, which
        // raises Update failed.
        other->exec(QStringLiteral("DELETE FROM %1 WHERE %2 = :c").arg(table, key), {{QStringLiteral("c"), code}});
        bool later = false;
        ui::runGuarded([&] {
            q.edit();
            q.fieldByName(L(c.column)).setValue(c.value);
            q.post();
            later = true;
        });
        EXPECT_FALSE(later);
        ASSERT_EQ(ts.messages().count(), 1);
        if (c.serverBox) {
            EXPECT_EQ(ts.messages().lastText(), kServerError + QStringLiteral("Update failed"));
            // The handler that shows the box also discards the change, so the user has to enter it
            // again after a failure.
            EXPECT_FALSE(q.updatesPending());
        } else {
            EXPECT_EQ(ts.messages().lastText(), QStringLiteral("Update failed"));
            EXPECT_TRUE(q.updatesPending()) << "left for the next apply or the close";
        }
        q.close();
        // Closing throws away a change that is still pending; for the flag query this is what ends
        // the failed save.
        EXPECT_FALSE(q.updatesPending());
    }
}

// A contact is deleted only while its trade name and name still hold the
// values read, other columns changed meanwhile do not matter; a contact has
// no stamp, so a modify also needs every other column as read.
TEST_F(DmCad1Test, AContactIsLocatedByItsKeyTradeNameAndName)
{
    const struct {
        const char* changed; // column another user changed after the read; nullptr: none
        bool deleting;
        bool succeeds;
    } cases[] = {
        {nullptr, false, true},     {"Endereco", false, false}, {"Fantasia", false, false},
        {"Nome", false, false},     {"Endereco", true, true},  {"Fantasia", true, false},
        {"Nome", true, false},
    };
    auto other = otherConnection();
    Query& q = dm().qyAgenda;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.changed ? c.changed : "nothing") + (c.deleting ? ", delete" : ", modify"));
        ts.messages().clear();
        // The query keeps the row just posted and is not reopened, so its old values are the ones
        // given here.
        const int code = insertRow(q, L("Agenda"), L("Codigo"),
                                   {L("Fantasia"), L("ACME"), L("Nome"), L("ACME LTDA"), L("Endereco"), L("RUA A")});
        if (c.changed)
            other->exec(QStringLiteral("UPDATE Agenda SET %1 = 'OUTRO' WHERE Codigo = :c").arg(L(c.changed)),
                        {{QStringLiteral("c"), code}});
        ui::runGuarded([&] {
            if (c.deleting) {
                q.remove();
            } else {
                q.edit();
                // Obs1 is a column the other user does not touch, so a refusal comes from the
                // comparison of old values and not from both users writing the same column.
                q.fieldByName(QStringLiteral("Obs1")).setAsString(QStringLiteral("ligar"));
                q.post();
            }
        });
        EXPECT_FALSE(q.updatesPending());
        auto row = readRow(*other, L("Agenda"), L("Codigo"), code);
        if (c.succeeds) {
            EXPECT_EQ(ts.messages().count(), 0);
            if (c.deleting) {
                EXPECT_TRUE(row->eof());
            } else {
                EXPECT_EQ(row->fieldByName(QStringLiteral("Obs1")).asString(), QStringLiteral("ligar"));
            }
        } else {
            ASSERT_EQ(ts.messages().count(), 1);
            EXPECT_EQ(ts.messages().lastText(), kServerError + QStringLiteral("Update failed"));
            ASSERT_FALSE(row->eof()) << "the row stays";
            // An empty Obs1 shows that the refused save stored nothing, not even the column that
            // had no conflict.
            EXPECT_EQ(row->fieldByName(QStringLiteral("Obs1")).asString(), QString());
        }
    }
}

// The charge-class screen keeps four columns itself: a save through the
// class query leaves them as they are.
TEST_F(DmCad1Test, AChargeClassSaveLeavesTheScreensOwnColumns)
{
    Query& q = dm().qyOutClas;
    const int code = insertRow(q, L("TxOutClasse"), L("To_Codigo"), {L("To_Nome"), L("FRETE")});
    // Written outside the query because its insert statement leaves these columns out as well.
    conn().exec(QStringLiteral("UPDATE TxOutClasse SET To_Truck = 1, To_OriDes = 'ORI', To_BaseRateio = 'KG' "
                               "WHERE To_Codigo = :c"),
                {{QStringLiteral("c"), code}});
    reopen(q, QStringLiteral("SELECT * from TxOutClasse where To_Codigo = %1").arg(code));
    // The columns can be read through the query, as its select takes them all; they are missing
    // only from the statements that write.
    EXPECT_EQ(q.fieldByName(QStringLiteral("To_Truck")).asString(), QStringLiteral("True"));
    q.edit();
    // The row in the query shows false from here on, but the update does not name the column. The
    // True read back below proves that the assignment stayed local.
    q.fieldByName(QStringLiteral("To_Truck")).setAsBoolean(false);
    q.fieldByName(QStringLiteral("To_Nome")).setAsString(QStringLiteral("FRETE RODOVIÁRIO"));
    q.post();
    auto row = readRow(conn(), L("TxOutClasse"), L("To_Codigo"), code);
    EXPECT_EQ(row->fieldByName(QStringLiteral("To_Nome")).asString(), QStringLiteral("FRETE RODOVIÁRIO"));
    EXPECT_EQ(row->fieldByName(QStringLiteral("To_Truck")).asString(), QStringLiteral("True"));
    EXPECT_EQ(row->fieldByName(QStringLiteral("To_OriDes")).asString(), QStringLiteral("ORI"));
    EXPECT_EQ(row->fieldByName(QStringLiteral("To_BaseRateio")).asString(), QStringLiteral("KG"));
}
