// The general and report data modules: the tables as created on the engine,
// the keys the general module's queries draw, the rows they locate, the names
// the database keeps unique, and the queries that depart from the pattern
// (bank data, payment-rate scratch table, ports of a user).
#include "support/ModuleTest.h"

#include "data/U_DM_Geral.h"
#include "data/U_DM_Relat.h"
#include "platform/db/Connection.h"
#include "platform/db/KeyGenerator.h"
#include "platform/db/Migrator.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "session/Session.h"

#include <gtest/gtest.h>

using namespace db;
using testsupport::TestSession;

namespace {

using testsupport::kServerError;

// Each byte becomes one character here, so this fits plain ASCII names. Text with accents must
// come in through QStringLiteral or fromUtf8, because a UTF-8 "Ú" would turn into two characters.
QString L(const char* s) { return QString::fromLatin1(s); }

// The tables, the connection and the message list come from the base fixture. dm() asks the test
// session for its general module, so what a test does to a query there is done to the session's
// own object and not to a copy.
class DmGeralTest : public testsupport::ModuleTest {
protected:
    TDM_Geral& dm() { return ts.session().geral(); }
};

using QyPtr = Query TDM_Geral::*;

} // namespace

TEST_F(DmGeralTest, TablesHaveTheirColumnCounts)
{
    // The scratch table is not there until it is created, and the list below counts its columns
    // too. The catalog knows it as NewTxPgto, while the engine knows it as tmp_NewTxPgto.
    createTempTable(conn(), *ts.session().catalog().table(QStringLiteral("NewTxPgto")));
    const struct {
        const char* table;
        int columns;
    } cases[] = {
        {"CadSenha", 77},      {"SenhaPorto", 3},   {"S_CadSenhaNivel", 102}, {"S_CadSenhaPerfil", 105},
        {"CliFinanceiro", 32}, {"A_Taxas", 6},      {"A_TaxasDet", 7},        {"tmp_NewTxPgto", 3},
    };
    // A column added to or dropped from one of these tables must be matched by a new count here,
    // and by new positions below if it sits before a checked column.
    for (const auto& c : cases) {
        EXPECT_EQ(columnNames(L(c.table)).size(), c.columns) << c.table;
    }

    // Positions the flag loops and the account groups depend on.
    const struct {
        // Positions count from zero, so the last column of CadSenha, which has 77, is number 76.
        // The level flags there do not run in one piece: Nivel25 is at 29 (n + 4), but Nivel26 is
        // at 38 and Nivel40 at 52 (n + 12), with eight other columns between the two runs. A loop
        // with a single offset would read the wrong columns.
        const char* table;
        int index;
        const char* column;
    } positions[] = {
        {"CadSenha", 1, "SEN_NOME"},          {"CadSenha", 29, "Nivel25"},
        {"CadSenha", 30, "Sen_Email"},        {"CadSenha", 38, "Nivel26"},
        {"CadSenha", 52, "Nivel40"},          {"CadSenha", 76, "Sen_JV_Vendedor"},
        {"S_CadSenhaNivel", 101, "Nivel100"}, {"S_CadSenhaPerfil", 5, "Pe_Nivel1"},
        {"CliFinanceiro", 7, "ClFi_Agencia1"}, {"CliFinanceiro", 18, "ClFi_Bene4"},
        {"CliFinanceiro", 31, "ClFi_CNPJ4"},
    };
    for (const auto& p : positions) {
        const QStringList cols = columnNames(L(p.table));
        // This must stop the test before the next line, which would index past the end of a list
        // that is too short.
        ASSERT_LT(p.index, cols.size()) << p.table;
        // The expected name is lowered because columnNames gives the names in lower case, whatever
        // case the screens use.
        EXPECT_EQ(cols[p.index], L(p.column).toLower()) << p.table << " #" << p.index;
    }
}

TEST_F(DmGeralTest, PostingANewRowDrawsItsKeyAndIsSeenAtOnce)
{
    // The queries are named by pointers to members, so one loop can put each of them through the
    // same steps with dm().*c.qy. The value has the type that its column takes, which decides how
    // it is compared further down.
    const struct {
        QyPtr qy;
        const char* table;
        const char* key;
        const char* column;
        QVariant value;
    } cases[] = {
        {&TDM_Geral::qySenha, "CadSenha", "SEN_Codigo", "SEN_NOME", QStringLiteral("ANA")},
        {&TDM_Geral::qySenPor, "SenhaPorto", "SP_Codigo", "SP_CodPorto", 12},
        {&TDM_Geral::qySenNivel, "S_CadSenhaNivel", "Codigo", "CodSenha", 3},
        {&TDM_Geral::qyPerfil, "S_CadSenhaPerfil", "Pe_Codigo", "Pe_Nome", QStringLiteral("OPERACIONAL")},
        {&TDM_Geral::qyEmail, "Email", "Em_Codigo", "Em_EMail", QStringLiteral("ana@exemplo.com.br")},
        {&TDM_Geral::qyCliBco, "CliFinanceiro", "ClFi_Codigo", "ClFi_Banco3", QStringLiteral("ITAÚ")},
        {&TDM_Geral::qyTaxas, "A_Taxas", "Tx_Codigo", "Tx_Usuario", QStringLiteral("ANA")},
        {&TDM_Geral::qyTxDet, "A_TaxasDet", "TxDt_Codigo", "TxDt_Taxa", 5.4321},
    };
    // The test draws from the same counters as the module, so its own draws count as well. If the
    // first draw gives 5, the post must take 6, the next draw here gives 7, and the draw after the
    // edit gives 8. An extra or missing draw in the module shifts these numbers.
    KeyGenerator keys(conn());
    // A second connection sees what has been committed and nothing of what the first one still
    // holds, so reading through it proves that the row has really left the module.
    auto other = otherConnection();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = L(c.table);
        const QString key = L(c.key);
        Query& q = dm().*c.qy;
        // Drawn keys are positive, so this condition opens an empty result that still has the
        // table's columns, ready for an insert.
        reopen(q, QStringLiteral("SELECT * from %1 where %2 < 0").arg(table, key));
        const int before = keys.next(QStringLiteral("dbo.") + table);
        q.insert();
        // The key is drawn during the post, so an insert that is cancelled uses up no number.
        // Until then the field has no value and reads as zero.
        EXPECT_EQ(q.fieldByName(key).asInteger(), 0) << "no key before the post";
        q.fieldByName(L(c.column)).setValue(c.value);
        q.post();
        // The key is read back from the query's own current row, so the drawn number must be put
        // into the record and not just into the statement that is sent.
        const int code = q.fieldByName(key).asInteger();
        EXPECT_EQ(code, before + 1) << "one draw from the table's own counter";
        EXPECT_EQ(keys.next(QStringLiteral("dbo.") + table), before + 2);
        // These queries cache their updates, so a post alone could leave the row waiting in
        // memory. Nothing pending means that the post also sent it.
        EXPECT_FALSE(q.updatesPending());

        auto row = readRow(*other, table, key, code);
        ASSERT_FALSE(row->eof()) << "seen by another workstation right after the post";
        // A floating value is compared as a number, since its text form may differ in digits after
        // the trip through the database. The other values are compared as text, so the integer 12
        // matches a column that reads "12".
        if (c.value.typeId() == QMetaType::Double) {
            EXPECT_DOUBLE_EQ(row->fieldByName(L(c.column)).asFloat(), c.value.toDouble());
        } else {
            EXPECT_EQ(row->fieldByName(L(c.column)).asString(), c.value.toString());
        }

        // An edit keeps the key and draws nothing.
        q.edit();
        // Nothing was changed between edit and post, so this also covers a save without changes,
        // which must neither fail nor take a new key.
        q.post();
        EXPECT_EQ(q.fieldByName(key).asInteger(), code);
        EXPECT_EQ(keys.next(QStringLiteral("dbo.") + table), before + 3);
        q.close();
    }
    EXPECT_EQ(ts.messages().count(), 0);
}

// The text built here has 31 characters of prefix, 22 of salt, one separator and 86 of digest, 140
// in total. That is the case of a longer digest, so a column sized for exactly 97 characters would
// fail this test.
TEST_F(DmGeralTest, APasswordHashFitsTheUserRow)
{
    // An Argon2id encoded hash with a 16-byte salt and a 32-byte digest is 97
    // characters; stronger parameters make it longer.
    const QString hash = QStringLiteral("$argon2id$v=19$m=65536,t=3,p=4$") + QString(22, QLatin1Char('s'))
        + QLatin1Char('$') + QString(86, QLatin1Char('h'));
    Query& q = dm().qySenha;
    reopen(q, QStringLiteral("SELECT * from CadSenha where SEN_Codigo < 0"));
    q.insert();
    q.fieldByName(QStringLiteral("SEN_NOME")).setAsString(QStringLiteral("ANA"));
    // The field is written as Sen_Senha and read back below as SEN_SENHA, so the test also relies
    // on field names being found whatever their case.
    q.fieldByName(QStringLiteral("Sen_Senha")).setAsString(hash);
    q.post();
    auto other = otherConnection();
    auto row = readRow(*other, QStringLiteral("CadSenha"), QStringLiteral("SEN_Codigo"),
                       q.fieldByName(QStringLiteral("SEN_Codigo")).asInteger());
    // The whole text is compared, as a hash cut short by even one character could no longer be
    // verified. The value comes from the second connection, so it is what the table holds and not
    // what the query remembers.
    EXPECT_EQ(row->fieldByName(QStringLiteral("SEN_SENHA")).asString(), hash);
}

// The names the screens check with a select alone are kept unique by the
// database, so two workstations saving the same name at once cannot both win.
TEST_F(DmGeralTest, RepeatedUserProfileAndRightsRowsAreRefused)
{
    // The third case is a number and not a name: CodSenha may appear once in S_CadSenhaNivel, so a
    // user cannot get two rows of rights.
    const struct {
        QyPtr qy;
        const char* table;
        const char* key;
        const char* column;
        QVariant value;
    } cases[] = {
        {&TDM_Geral::qySenha, "CadSenha", "SEN_Codigo", "SEN_NOME", QStringLiteral("ANA")},
        {&TDM_Geral::qyPerfil, "S_CadSenhaPerfil", "Pe_Codigo", "Pe_Nome", QStringLiteral("COMERCIAL")},
        {&TDM_Geral::qySenNivel, "S_CadSenhaNivel", "Codigo", "CodSenha", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        // The cases share one session, and the previous case left its refusal in the list. Without
        // this the counts below would be off by one.
        ts.messages().clear();
        Query& q = dm().*c.qy;
        reopen(q, QStringLiteral("SELECT * from %1 where %2 < 0").arg(L(c.table), L(c.key)));
        // Two rounds are needed, because a single blank row has nothing to collide with. They also
        // show that a missing value is stored as null, which a unique index lets repeat, and not
        // as an empty text or zero.
        for (int round = 0; round < 2; ++round) {
            // Rows without a value do not collide with each other.
            q.insert();
            q.post();
        }
        q.insert();
        q.fieldByName(L(c.column)).setValue(c.value);
        q.post();
        // The first use of the value must go in quietly. Otherwise the refusal below could come
        // from something other than the repetition.
        ASSERT_EQ(ts.messages().count(), 0);

        bool later = false;
        // The guard stands for the screen's event handler: it catches what the post throws and
        // turns it into a message. The flag is set after the post, so it stays false just when the
        // post did not return normally.
        ui::runGuarded([&] {
            q.insert();
            q.fieldByName(L(c.column)).setValue(c.value);
            q.post();
            later = true;
        });
        EXPECT_FALSE(later) << "the screen's handler stops";
        ASSERT_EQ(ts.messages().count(), 1);
        // Only the start is compared, because the rest is the engine's own wording for the broken
        // uniqueness rule.
        EXPECT_TRUE(ts.messages().lastText().startsWith(kServerError));
        // A refused row that stayed in the cache would be sent again with the next post and make
        // that one fail too.
        EXPECT_FALSE(q.updatesPending());
        // Two blank rows and one with the value make three. The refused fourth row must not be in
        // the table.
        EXPECT_EQ(count(conn(), L(c.table)), 3);
        q.close();
    }
}

// Rows of a user, a rate date or a client are found only while they still
// belong to the owner that was read.
TEST_F(DmGeralTest, ModifyAndDeleteAlsoRequireTheOwnerRead)
{
    // In these tables the owner is a plain column beside the key, so the key alone would still
    // find a row that has meanwhile passed to another owner.
    const struct {
        QyPtr qy;
        const char* table;
        const char* key;
        const char* owner;
        const char* column;
    } cases[] = {
        {&TDM_Geral::qySenPor, "SenhaPorto", "SP_Codigo", "SP_CodSenha", "SP_CodPorto"},
        {&TDM_Geral::qySenNivel, "S_CadSenhaNivel", "Codigo", "CodSenha", "Nivel5"},
        {&TDM_Geral::qyCliBco, "CliFinanceiro", "ClFi_Codigo", "ClFi_CodCli", "ClFi_Obs1"},
        {&TDM_Geral::qyTxDet, "A_TaxasDet", "TxDt_Codigo", "TxDt_CodTaxa", "TxDt_Moeda"},
    };
    auto other = otherConnection();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = L(c.table);
        Query& q = dm().*c.qy;
        const UpdateSql& up = *q.updateObject;
        // A plain "=" is never true between two nulls, so a row without an owner could not be
        // changed or deleted. IS NOT DISTINCT FROM treats two nulls as equal. The line breaks and
        // indentation are part of the comparison, because the statements are kept as lists of
        // lines and joined with newlines here.
        const QString where = QStringLiteral("where\n  %1 = :OLD_%1 and\n  %2 IS NOT DISTINCT FROM :OLD_%2")
                                  .arg(L(c.key), L(c.owner));
        // Tables with the stamp of the last change also match the stamp after these.
        EXPECT_TRUE(up.ModifySQL.join(QLatin1Char('\n')).contains(where));
        EXPECT_TRUE(up.DeleteSQL.join(QLatin1Char('\n')).contains(where));

        reopen(q, QStringLiteral("SELECT * from %1 where %2 < 0").arg(table, L(c.key)));
        q.insert();
        // The owner read by the query is 40. The statement below moves the row to owner 41 behind
        // its back, so the condition with the old value 40 no longer matches a row although the
        // key still does.
        q.fieldByName(L(c.owner)).setAsInteger(40);
        q.post();
        const int code = q.fieldByName(L(c.key)).asInteger();
        other->exec(QStringLiteral("UPDATE %1 SET %2 = 41 WHERE %3 = :c").arg(table, L(c.owner), L(c.key)),
                    {{QStringLiteral("c"), code}});

        // The change is tried before the deletion, on the same record. The second round works only
        // because the failed change was dropped and the record is still current with its old
        // values.
        for (bool deleting : {false, true}) {
            ts.messages().clear();
            ui::runGuarded([&] {
                if (deleting) {
                    q.remove();
                } else {
                    q.edit();
                    q.fieldByName(L(c.column)).setValue(1);
                    q.post();
                }
            });
            ASSERT_EQ(ts.messages().count(), 1) << (deleting ? "delete" : "modify");
            // A condition that matches no row is no error to the engine, so the failure has to be
            // raised from the number of rows touched. The text is therefore fixed and can be
            // compared in full.
            EXPECT_EQ(ts.messages().lastText(), kServerError + QStringLiteral("Update failed"));
            EXPECT_FALSE(q.updatesPending());
        }
        auto row = readRow(*other, table, L(c.key), code);
        ASSERT_FALSE(row->eof()) << "the row stays";
        // The owner is still 41, so neither attempt wrote its old value of 40 over the other
        // workstation's change.
        EXPECT_EQ(row->fieldByName(L(c.owner)).asInteger(), 41);
        q.close();
    }
}

// The bank data screen now fails like every other save: the change is
// dropped, the user sees the server-error box, the handler stops.
TEST_F(DmGeralTest, ARejectedBankDataSaveIsReportedAndNotLeftPending)
{
    Query& q = dm().qyCliBco;
    reopen(q, QStringLiteral("SELECT * from CliFinanceiro where ClFi_Codigo < 0"));
    q.insert();
    q.fieldByName(QStringLiteral("ClFi_CodCli")).setAsInteger(9);
    q.fieldByName(QStringLiteral("ClFi_Banco1")).setAsString(QStringLiteral("BRADESCO"));
    q.post();
    const int code = q.fieldByName(QStringLiteral("ClFi_Codigo")).asInteger();
    auto other = otherConnection();
    // The row is deleted from the second connection while the query still shows it, so the update
    // that follows finds nothing to change.
    other->exec(QStringLiteral("DELETE FROM CliFinanceiro WHERE ClFi_Codigo = :c"), {{QStringLiteral("c"), code}});

    bool later = false;
    ui::runGuarded([&] {
        q.edit();
        q.fieldByName(QStringLiteral("ClFi_Banco1")).setAsString(QStringLiteral("SANTANDER"));
        q.post();
        later = true;
    });
    EXPECT_FALSE(later);
    ASSERT_EQ(ts.messages().count(), 1);
    EXPECT_EQ(ts.messages().lastText(), kServerError + QStringLiteral("Update failed"));
    EXPECT_FALSE(q.updatesPending()) << "nothing goes in again with the next save";
    // After the failure the query is neither left in edit mode nor left showing the new text. The
    // user is back on the record as it was read, with BRADESCO in place of SANTANDER.
    EXPECT_EQ(q.state(), DsState::Browse);
    EXPECT_EQ(q.fieldByName(QStringLiteral("ClFi_Banco1")).asString(), QStringLiteral("BRADESCO"));

    // The next save of another client writes only that client.
    q.insert();
    // If the failed change were still in the cache, this post would send it along and fail a
    // second time. The message count staying at one shows that it was not sent.
    q.fieldByName(QStringLiteral("ClFi_CodCli")).setAsInteger(10);
    q.post();
    EXPECT_EQ(ts.messages().count(), 1);
    // The first client's row was deleted above, so the one row left is that of client 10.
    EXPECT_EQ(count(*other, QStringLiteral("CliFinanceiro")), 1);
}

TEST_F(DmGeralTest, ThePaymentRateTableKeepsOneRowPerCurrencyAndDrawsNoKey)
{
    const TableLayout& layout = *ts.session().catalog().table(QStringLiteral("NewTxPgto"));
    // The layout's own flag and engine name are checked first, because the statements below must
    // be written with the tmp_ name and not with the catalog name.
    EXPECT_TRUE(layout.temporary);
    EXPECT_EQ(layout.engineName(), QStringLiteral("tmp_NewTxPgto"));
    const UpdateSql& up = dm().UpTxNew;
    // Deleting through this query therefore empties the whole table, whichever row is current.
    EXPECT_EQ(up.DeleteSQL, QStringList{QStringLiteral("delete from tmp_NewTxPgto")}) << "no where clause";
    // value() gives an empty text for a missing line, so a statement that is too short fails the
    // comparison instead of indexing out of range.
    EXPECT_EQ(up.InsertSQL.value(0), QStringLiteral("insert into tmp_NewTxPgto"));
    EXPECT_EQ(up.InsertSQL.value(1), QStringLiteral("  (Ntp_Data, Ntp_Moeda, Ntp_Taxa)"));
    // The currency alone identifies a row here. No owner or stamp of the last change follows it,
    // as these are the last two lines of the statement.
    EXPECT_EQ(up.ModifySQL.mid(up.ModifySQL.size() - 2),
              (QStringList{QStringLiteral("where"), QStringLiteral("  Ntp_Moeda = :OLD_Ntp_Moeda")}));

    // The table has to exist before the query can open on it, and the counts and rates below are
    // read on the same connection that created it.
    createTempTable(conn(), layout);
    Query& q = dm().qyTxNew;
    reopen(q, QStringLiteral("SELECT * from tmp_NewTxPgto"));
    const struct {
        int moeda;
        double taxa;
    } rates[] = {{2, 5.12}, {3, 5.61}};
    for (const auto& r : rates) {
        q.insert();
        q.fieldByName(QStringLiteral("Ntp_Data")).setAsDate(QDate(2025, 3, 14));
        q.fieldByName(QStringLiteral("Ntp_Moeda")).setAsInteger(r.moeda);
        q.fieldByName(QStringLiteral("Ntp_Taxa")).setAsFloat(r.taxa);
        q.post();
        // In the other updatable tables the post fills the key column from a counter. If that
        // happened here, a drawn number would overwrite currency 2 or 3 and the rate would belong
        // to the wrong currency.
        EXPECT_EQ(q.fieldByName(QStringLiteral("Ntp_Moeda")).asInteger(), r.moeda) << "no key replaces the currency";
    }
    KeyGenerator keys(conn());
    // A first draw gives 1, so getting 1 after two posts shows that neither of them touched this
    // counter.
    EXPECT_EQ(keys.next(QStringLiteral("#NewTxPgto")), 1) << "no counter was ever drawn for it";

    // A second rate for a currency replaces that currency's row.
    ASSERT_TRUE(q.locate(QStringLiteral("Ntp_Moeda"), {2}));
    q.edit();
    q.fieldByName(QStringLiteral("Ntp_Taxa")).setAsFloat(5.2);
    q.post();
    EXPECT_FALSE(q.updatesPending());
    // Still two rows: the edit changed the row of currency 2 and added none. The two rates below
    // show that 5.12 became 5.2 and that 5.61 was left alone.
    EXPECT_EQ(count(conn(), QStringLiteral("tmp_NewTxPgto")), 2);
    EXPECT_DOUBLE_EQ(conn().scalar(QStringLiteral("SELECT Ntp_Taxa FROM tmp_NewTxPgto WHERE Ntp_Moeda = 2")).toDouble(), 5.2);
    EXPECT_DOUBLE_EQ(conn().scalar(QStringLiteral("SELECT Ntp_Taxa FROM tmp_NewTxPgto WHERE Ntp_Moeda = 3")).toDouble(), 5.61);
    q.close();
    // The query is closed first, so that nothing is still open on the table when it is dropped.
    dropTempTable(conn(), layout);
    EXPECT_EQ(ts.messages().count(), 0);
}

TEST_F(DmGeralTest, ModeTextsFollowTheirDataSourcesButThePortsOfAUserHaveNone)
{
    struct Case {
        QyPtr qy;
        // The text is a plain member of the module, not of the query, so each case names both and
        // the loop can check that the right pair is connected.
        QString TDM_Geral::*modo;
        const char* table;
    };
    const Case cases[] = {
        {&TDM_Geral::qySenha, &TDM_Geral::ModoSenha, "CadSenha"},
        {&TDM_Geral::qySenNivel, &TDM_Geral::ModoSenNivel, "S_CadSenhaNivel"},
        {&TDM_Geral::qyPerfil, &TDM_Geral::ModoPerfil, "S_CadSenhaPerfil"},
        {&TDM_Geral::qyCliBco, &TDM_Geral::ModoCliBco, "CliFinanceiro"},
        {&TDM_Geral::qyTaxas, &TDM_Geral::ModoTaxas, "A_Taxas"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        Query& q = dm().*c.qy;
        QString& modo = dm().*c.modo;
        // This must be read before the query is first opened, because opening is itself a state
        // change and fills in the text.
        EXPECT_EQ(modo, QString()) << "empty until the first state change";
        reopen(q, QStringLiteral("SELECT * from ") + L(c.table));
        EXPECT_EQ(modo, QStringLiteral("Visualizar"));
        q.insert();
        EXPECT_EQ(modo, QStringLiteral("Incluir"));
        // Cancelling returns to browsing and sets the text back from "Incluir". The check after
        // the close thus covers both steps.
        q.cancel();
        q.close();
        EXPECT_EQ(modo, QStringLiteral("Visualizar")) << "closing leaves the text";
    }

    Query& q = dm().qySenPor;
    // The data source is connected and follows the insert below, so the empty text comes from the
    // missing mode text and not from a missing link.
    EXPECT_EQ(dm().DS_SenPor.dataSet(), &q);
    reopen(q, QStringLiteral("select * from SenhaPorto"));
    q.insert();
    EXPECT_EQ(dm().DS_SenPor.state(), DsState::Insert);
    EXPECT_EQ(dm().DS_SenPor.modeText(), QString());
    q.cancel();
    q.close();
}

TEST_F(DmGeralTest, DesignStatementsOfTheUpdatableQueries)
{
    // qyTxNew has no statement of its own, so whoever opens it must supply one first. The user
    // list has two lines, the shared select and its order.
    const struct {
        QyPtr qy;
        const char* name;
        QStringList sql;
    } cases[] = {
        {&TDM_Geral::qySenha, "qySenha", {TDM_Geral::selectSenha(), L("Order by Sen_Nome")}},
        {&TDM_Geral::qySenPor, "qySenPor", {L("select * from SenhaPorto")}},
        {&TDM_Geral::qySenNivel, "qySenNivel", {L("select * from S_CadSenhaNivel")}},
        {&TDM_Geral::qyPerfil, "qyPerfil", {L("Select * from S_CadSenhaPerfil")}},
        {&TDM_Geral::qyEmail, "qyEmail", {L("select * from Email")}},
        {&TDM_Geral::qyCliBco, "qyCliBco", {L("SELECT * from CliFinanceiro")}},
        {&TDM_Geral::qyTaxas, "qyTaxas", {L("SELECT * from A_Taxas")}},
        {&TDM_Geral::qyTxDet, "qyTxDet", {L("SELECT * from A_TaxasDet")}},
        {&TDM_Geral::qyTxNew, "qyTxNew", {}},
    };
    for (const auto& c : cases) {
        Query& q = dm().*c.qy;
        EXPECT_EQ(q.objectName(), L(c.name));
        EXPECT_EQ(q.SQL, c.sql) << c.name;
        EXPECT_TRUE(q.cachedUpdates) << c.name;
        // The cache and the update object belong together: the first holds a change back, and the
        // second has the statements that write it.
        EXPECT_NE(q.updateObject, nullptr) << c.name;
        EXPECT_TRUE(bool(q.onUpdateError)) << c.name << ": every save failure is reported";
    }
    // The sorted user list opens as designed.
    dm().qySenha.open();
    // The query was opened without replacing its statement, so this runs the designed text itself
    // and would fail on a wrong column or table name.
    EXPECT_TRUE(dm().qySenha.active());
    dm().qySenha.close();
}

TEST_F(DmGeralTest, GeneralPurposeQueriesRunTheScreensStatements)
{
    // The designed texts here are single words and not statements, so these queries cannot be
    // opened until a screen has set its own SQL. Where the data source is null, none is checked
    // for that query.
    const struct {
        QyPtr qy;
        const char* name;
        bool cached;
        const char* design; // nullptr: none
        DataSource TDM_Geral::*ds;
    } cases[] = {
        {&TDM_Geral::qyChama, "qyChama", true, nullptr, &TDM_Geral::DS_Chama},
        {&TDM_Geral::qyBusca, "qyBusca", false, "Montada", nullptr},
        {&TDM_Geral::qyMostra, "qyMostra", false, "dinamica", &TDM_Geral::DS_Mostra},
        {&TDM_Geral::qyPesq, "qyPesq", false, "dinamica", &TDM_Geral::DS_Pesq},
        {&TDM_Geral::qyRec1, "qyRec1", true, nullptr, &TDM_Geral::DS_Rec1},
        {&TDM_Geral::qyRec2, "qyRec2", true, nullptr, &TDM_Geral::DS_Rec2},
        {&TDM_Geral::qyHou, "qyHou", false, nullptr, nullptr},
    };
    // The row is written with plain SQL, which bypasses the queries and their key drawing, so the
    // key has to be given here.
    conn().exec(QStringLiteral("INSERT INTO CadSenha (SEN_Codigo, SEN_NOME) VALUES (1, 'ANA')"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Query& q = dm().*c.qy;
        EXPECT_EQ(q.objectName(), L(c.name));
        EXPECT_EQ(q.cachedUpdates, c.cached);
        EXPECT_EQ(q.SQL, c.design ? QStringList{L(c.design)} : QStringList{});
        // This holds for the cached ones as well: they may keep changes in memory, but they have
        // no statements with which to write them to a table.
        EXPECT_EQ(q.updateObject, nullptr);
        // A null pointer to a member must not be applied to the module, so queries without a data
        // source skip this check.
        if (c.ds) {
            EXPECT_EQ((dm().*c.ds).dataSet(), &q);
        }
        reopen(q, QStringLiteral("SELECT SEN_NOME FROM CadSenha"));
        EXPECT_EQ(q.fieldByName(QStringLiteral("SEN_NOME")).asString(), QStringLiteral("ANA"));
        q.close();
    }
}

TEST_F(DmGeralTest, ReportQueriesAreReadOnlyAndRunTheFilterScreensStatements)
{
    using RqPtr = Query TDM_Relat::*;
    using RdPtr = DataSource TDM_Relat::*;
    const struct {
        RqPtr qy;
        const char* name;
        bool cached;
        const char* design;
        RdPtr ds;
    } cases[] = {
        {&TDM_Relat::qyRecAberto, "qyRecAberto", false, "QY usada para fazer o Relatório de REC em ABERTO",
         &TDM_Relat::DS_RecAbeto},
        {&TDM_Relat::qyRecEmi, "qyRecEmi", false, "dinamica", &TDM_Relat::DS_RecEmi},
        {&TDM_Relat::qyNDEmitida, "qyNDEmitida", true, nullptr, &TDM_Relat::DS_NDEmitida},
        {&TDM_Relat::qyNDAbe, "qyNDAbe", true, nullptr, &TDM_Relat::DS_NDAbe},
        {&TDM_Relat::qyCobra, "qyCobra", true, nullptr, &TDM_Relat::DS_Cobra},
        {&TDM_Relat::qyServ, "qyServ", false, nullptr, &TDM_Relat::DS_Serv},
        {&TDM_Relat::qyBusca, "qyBusca", true, nullptr, nullptr},
        {&TDM_Relat::qyComiCli, "qyComiCli", false, nullptr, &TDM_Relat::DS_ComiCli},
        {&TDM_Relat::qyRank, "qyRank", false, nullptr, &TDM_Relat::DS_Rank},
        {&TDM_Relat::qySea, "qySea", false, nullptr, &TDM_Relat::DS_Sea},
        {&TDM_Relat::qyAir, "qyAir", false, nullptr, &TDM_Relat::DS_Air},
        {&TDM_Relat::qyCota, "qyCota", false, nullptr, &TDM_Relat::DS_Cota},
        {&TDM_Relat::qyResult, "qyResult", false, nullptr, &TDM_Relat::DS_Result},
    };
    TDM_Relat& rel = ts.session().relat();
    EXPECT_EQ(rel.objectName(), QStringLiteral("DM_Relat"));
    conn().exec(QStringLiteral("INSERT INTO A_Taxas (Tx_Codigo, Tx_Data) VALUES (1, '2025-03-14')"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Query& q = rel.*c.qy;
        EXPECT_EQ(q.objectName(), L(c.name));
        EXPECT_EQ(q.cachedUpdates, c.cached);
        // The designed text of qyRecAberto contains accented letters, so it is decoded as UTF-8.
        // With L() the "ó" would become two characters and the comparison would fail.
        EXPECT_EQ(q.SQL, c.design ? QStringList{QString::fromUtf8(c.design)} : QStringList{});
        EXPECT_EQ(q.updateObject, nullptr);
        // One handler set on a query is enough to make this true, so all four must be empty.
        // Unlike the updatable queries of the general module, these draw no key and report no
        // failed save.
        EXPECT_FALSE(bool(q.beforePost) || bool(q.afterPost) || bool(q.afterDelete) || bool(q.onUpdateError));
        if (c.ds) {
            EXPECT_EQ((rel.*c.ds).dataSet(), &q);
        }
        // The same small statement serves all the report queries, because the point is that each
        // one accepts a statement set from outside, whatever it was designed with. The date column
        // also shows that dates arrive as dates.
        reopen(q, QStringLiteral("SELECT Tx_Data FROM A_Taxas"));
        EXPECT_EQ(q.fieldByName(QStringLiteral("Tx_Data")).asDate(), QDate(2025, 3, 14));
        q.close();
    }
}
