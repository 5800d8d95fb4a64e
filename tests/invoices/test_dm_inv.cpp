// The invoice data module on the engine under test: its tables as the
// migrator makes them, the keys its queries draw, posts inside and outside a
// caller's unit, zero line amounts, the stamps an invoice's save must find,
// the settlement's columns a save leaves alone, the copy of a deleted invoice
// and the update error.
#include "support/DistinctValues.h"
#include "support/Fault.h"
#include "support/ModuleTest.h"

#include "data/U_DM_Inv.h"
#include "platform/db/Connection.h"
#include "platform/db/KeyGenerator.h"
#include "platform/db/Migrator.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace db;

namespace {

using testsupport::distinctValue;
using testsupport::kServerError;

// Hour, minute and second are all non-zero, so the deletion copy's test can tell a full date and
// time in Id_DeleteUsuHora from a bare date.
const QDateTime kAgora(QDate(2026, 5, 6), QTime(9, 30, 15));

// The tests write through the session's own data module and read back with plain SQL, mostly on a
// second connection. What they check there is what the server has committed, not what the module's
// queries still hold in memory.
class DmInvTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        // The clock and the user name are put on the session before a test posts anything; the
        // copy of a deleted invoice is expected to carry both.
        ModuleTest::SetUp();
        ts.fixClock(kAgora);
        ts.session().constantes().ENome = u"MARIA"_s;
    }
    // This is the session's one module, so its queries keep their state between the steps of a
    // test: a row posted by novaInvoice() is still the current row of qyInvoice afterwards.
    TDM_Inv& inv() { return ts.session().inv(); }
    // The catalog's answer is dereferenced unchecked, so the name must be that of a table in the
    // catalog.
    const TableLayout& layout(const QString& table) { return *ts.session().catalog().table(table); }

    // A new invoice posted through qyInvoice with every stamp set; its key.
    int novaInvoice()
    {
        // The query is left open on the posted row. Tests edit or remove that row straight away,
        // and the values held here are the old ones their save is compared with.
        Query& q = inv().qyInvoice;
        // Drawn keys do not reach 0, so this opens the query with its columns and no rows, ready
        // for the insert.
        reopen(q, u"SELECT * from S_Invoice where Inv_Codigo = 0"_s);
        q.insert();
        const TableLayout& t = layout(u"S_Invoice"_s);
        // Each column is seeded with its own index in the table, so two columns that got swapped
        // would not hold each other's expected value.
        for (const QString& c : t.extraWhere + t.stampColumns())
            q.fieldByName(c).setValue(distinctValue(*t.column(c), t.columnIndex(c)));
        // Set after the loop, so 0 stands whatever the loop may have put there. The settlement
        // test later replaces it with 77 from another connection.
        q.fieldByName(u"Inv_Codpgto"_s).setAsInteger(0);
        q.fieldByName(u"Inv_Referencia"_s).setAsString(u"26/00012"_s);
        q.post();
        // The key can only be read after the post, which is when it is drawn.
        return q.fieldByName(u"Inv_Codigo"_s).asInteger();
    }

    // The statement must name its one parameter :c. The caller chooses the connection, and with it
    // whether uncommitted work of the module's own connection is visible.
    QVariant le(Connection& c, const QString& sql, int code) { return c.scalar(sql, {{u"c"_s, code}}); }
};

// Pointers to members let one constant table describe the queries before any module exists; a test
// applies them to the live one, as in inv().*e.qy. The query, data source and mode text of a row
// must belong together, since the tests expect the mode text to follow that query.
struct Editavel {
    Query TDM_Inv::*qy;
    DataSource TDM_Inv::*ds;
    QString TDM_Inv::*modo;
    const char* name;
    const char* table;
    const char* key;
};

// The six editable queries, which two tests run through in turn. S_InvoiceRecDet has its key as
// its only column, so the edit step of the key test has nothing to change there and is skipped. A
// new editable query gets both tests by gaining a row here.
const Editavel kEditaveis[] = {
    {&TDM_Inv::qyInvoice, &TDM_Inv::DS_Invoice, &TDM_Inv::ModoInvoice, "qyInvoice", "S_Invoice", "Inv_Codigo"},
    {&TDM_Inv::qyInvTot, &TDM_Inv::DS_InvTot, &TDM_Inv::ModoInvTot, "qyInvTot", "S_InvoiceTotal", "It_Codigo"},
    {&TDM_Inv::qyInvPgto, &TDM_Inv::DS_InvPgto, &TDM_Inv::ModoInvPgto, "qyInvPgto", "S_InvoicePgto", "Ipg_Codigo"},
    {&TDM_Inv::qyInvMPg, &TDM_Inv::DS_InvMPg, &TDM_Inv::ModoInvMPg, "qyInvMPg", "S_InvoicePgtoMeioPg", "IpMp_Codigo"},
    {&TDM_Inv::qyInvDel, &TDM_Inv::DS_InvDel, &TDM_Inv::ModoInvDel, "qyInvDel", "S_InvoiceDelete", "Id_Codigo"},
    {&TDM_Inv::qyInvReDet, &TDM_Inv::DS_InvReDet, &TDM_Inv::ModoInvReDet, "qyInvReDet", "S_InvoiceRecDet", "FtRd_Codigo"},
};

} // namespace

TEST_F(DmInvTest, TablesHaveTheirColumnsInOrderAndTheirIndexes)
{
    // The count, the last name and the key in first place pin both ends of each table. The 64
    // columns of S_InvoiceDelete are the 56 counterparts of S_Invoice's columns, three for the
    // deletion stamp and five that have no source in the invoice.
    const struct {
        const char* table;
        int columns;
        const char* last;
    } tables[] = {
        {"S_Invoice", 56, "Inv_TxEUR"},          {"S_InvoiceTotal", 66, "It_CodClasse16"},
        {"S_InvoicePgto", 13, "Ipg_CodCtaCor"},  {"S_InvoicePgtoMeioPg", 14, "IpMp_AgentObs"},
        {"S_InvoiceDelete", 64, "Id_Serie"},     {"S_InvoiceRecDet", 1, "FtRd_Codigo"},
    };
    for (const auto& c : tables) {
        SCOPED_TRACE(c.table);
        const TableLayout& t = layout(QString::fromUtf8(c.table));
        QStringList declared;
        // The declared names are lowered because columnNames() gives them in lower case;
        // PostgreSQL folds unquoted names that way.
        for (const ColumnDef& col : t.columns)
            declared << col.name.toLower();
        EXPECT_EQ(columnNames(t.table), declared) << "the engine's columns in the declared order";
        EXPECT_EQ(declared.size(), c.columns);
        EXPECT_EQ(t.columns.back().name, QString::fromUtf8(c.last));
        // Loops elsewhere in these tests start at column 1 to pass over the key, which holds only
        // while the key comes first.
        EXPECT_EQ(t.columns.front().name, t.key);
    }
    // Where the declared column order is easy to get wrong.
    const struct {
        const char* table;
        const char* column;
        // Zero-based. In S_InvoiceTotal two leading columns are followed by four groups of
        // sixteen: texts from 2, debits from 2 + 16 = 18, credits from 34, classes from 50, and 50
        // + 16 = 66 is the column count expected above.
        int at;
    } positions[] = {
        {"S_Invoice", "Inv_AgenteFanta", 12}, {"S_Invoice", "Inv_Codpgto", 38},     {"S_Invoice", "Inv_PgtoNome", 44},
        {"S_InvoiceTotal", "It_Linha1", 2},   {"S_InvoiceTotal", "It_Debit1", 18},  {"S_InvoiceTotal", "It_Credit1", 34},
        {"S_InvoiceTotal", "It_CodClasse1", 50}, {"S_InvoicePgto", "Ipg_MeioPgto", 11},
        {"S_InvoiceDelete", "Id_Carrier", 17}, {"S_InvoiceDelete", "Id_Moeda", 27}, {"S_InvoiceDelete", "Id_DeleteObs", 54},
        {"S_InvoiceDelete", "Id_CodFilial", 58},
    };
    for (const auto& p : positions)
        EXPECT_EQ(layout(QString::fromUtf8(p.table)).columnIndex(QString::fromUtf8(p.column)), p.at) << p.column;
    const TableLayout& mpg = layout(u"S_InvoicePgtoMeioPg"_s);
    // The first entry spells out std::pair because the list's element type is deduced from it; the
    // bare braces after it convert to that type.
    for (const auto& [col, size] : {std::pair{"IpMp_NomePago", 20}, {"IpMp_Numero", 50}, {"IpMp_AgentBco", 30},
                                    {"IpMp_AgentAg", 30}, {"IpMp_AgentCC", 30}, {"IpMp_AgentObs", 100}})
        EXPECT_EQ(mpg.column(QString::fromUtf8(col))->size, size) << col;
    // The copy keeps the currency as text although the invoice's own column is set as an integer;
    // the deletion test expects 3 to arrive as "3".
    EXPECT_EQ(layout(u"S_InvoiceDelete"_s).column(u"Id_Moeda"_s)->type, FieldType::Text);

    const QStringList agente = columnNames(u"Agente"_s);
    // Only the presence of these two columns matters; their place in the table is left open.
    EXPECT_TRUE(agente.contains(u"ag_email"_s));
    EXPECT_TRUE(agente.contains(u"ag_sigla"_s));

    for (const char* ix : {"ix_s_invoice_inv_codmaster", "ix_s_invoice_inv_codhouse", "ix_s_invoice_inv_codpgto",
                           "ix_s_invoice_inv_numeroinvoice", "ix_s_invoicetotal_it_faturacodigo",
                           "ix_s_invoicepgtomeiopg_ipmp_codpgto"}) {
        // The two engines list their indexes in different system tables. On PostgreSQL the schema
        // is part of the condition, because an index of the same name in another schema would
        // raise the count above 1.
        const bool pg = conn().engine() == Engine::PostgreSQL;
        EXPECT_EQ(conn().scalar(pg ? u"SELECT COUNT(*) FROM pg_indexes WHERE indexname = :i AND schemaname = current_schema()"_s
                                   : u"SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = :i"_s,
                                {{u"i"_s, QString::fromUtf8(ix)}})
                      .toInt(),
                  1)
            << ix;
    }
    // The fixture's database is already migrated, so another run has to come back with an empty
    // list.
    EXPECT_EQ(Migrator(conn(), ts.session().catalog()).run(), QStringList());
}

// A typed key is replaced by the drawn one, a cancelled insert draws none, an
// edit draws none and finds its row by the old key; every post is on the
// server when it returns; the mode texts follow.
TEST_F(DmInvTest, KeysAreDrawnOnPostedInsertsOnly)
{
    // The generator draws from the same counters as the queries, and each next() uses up a number.
    // The calls below are therefore part of the arithmetic, not mere readings.
    KeyGenerator keys(conn());
    auto other = otherConnection();
    for (const Editavel& e : kEditaveis) {
        SCOPED_TRACE(e.table);
        const QString table = QString::fromUtf8(e.table), key = QString::fromUtf8(e.key);
        Query& q = inv().*e.qy;
        EXPECT_EQ(q.objectName(), QString::fromUtf8(e.name));
        EXPECT_EQ(q.sqlText(), u"SELECT * from "_s + table);
        EXPECT_EQ((inv().*e.ds).dataSet(), &q);
        const QString counter = u"dbo."_s + table;
        // If this draw gives 1, the cancelled insert must take nothing, the posted one takes 2 and
        // the edit takes nothing, so the closing next() gives 3, which is before + 2. Had the
        // cancelled insert drawn a key, the posted row would have 3 instead of 2.
        const int before = keys.next(counter);
        q.open();
        EXPECT_EQ(inv().*e.modo, u"Visualizar"_s);
        q.insert();
        EXPECT_EQ(inv().*e.modo, u"Incluir"_s);
        q.cancel();
        q.insert();
        // Far above the counter, so a typed key that survived the post could not be mistaken for
        // the drawn one.
        q.fieldByName(key).setAsInteger(before + 500);
        q.post();
        const int code = q.fieldByName(key).asInteger();
        EXPECT_EQ(code, before + 1) << "the drawn key, not the typed one; the cancelled insert drew none";
        // No commit is called here, yet the second connection must find the row: outside a
        // caller's unit the post commits by itself.
        EXPECT_EQ(le(*other, u"SELECT COUNT(*) FROM %1 WHERE %2 = :c"_s.arg(table, key), code).toInt(), 1);

        const TableLayout& t = layout(table);
        if (t.columns.size() > 1) {
            // The first column after the key, whatever its type; distinctValue() makes a value
            // that fits it.
            const ColumnDef& col = t.columns[1];
            const QVariant value = distinctValue(col, 7);
            q.edit();
            EXPECT_EQ(inv().*e.modo, u"Editar"_s);
            q.fieldByName(col.name).setValue(value);
            q.post();
            // The row is looked up under the key from the insert, so an edit that had drawn a new
            // key would fail here.
            testsupport::expectValue(readRow(*other, table, key, code)->fieldByName(col.name), col, value);
        }
        EXPECT_EQ(q.fieldByName(key).asInteger(), code);
        // This check draws a number itself, so calling it twice would not give the same answer.
        EXPECT_EQ(keys.next(counter), before + 2) << "one draw for the posted insert only";
        EXPECT_FALSE(q.updatesPending());
        q.close();
    }
    // Checked once after the loop: none of the six queries may have raised a message in any step.
    EXPECT_EQ(ts.messages().count(), 0);
}

// Inside a caller's unit the post's commit joins the unit: another
// workstation sees the row only once the caller commits.
TEST_F(DmInvTest, APostInsideACallersUnitIsSeenAfterItsCommit)
{
    auto other = otherConnection();
    int code = 0;
    {
        // The block ends the unit before the last check. Leaving it without commit() would undo
        // the post, as the failed delete's test relies on.
        Transaction unit(conn());
        code = novaInvoice();
        // The post has returned, yet the other connection counts 0. The same post without a
        // surrounding unit is visible at once.
        EXPECT_EQ(le(*other, u"SELECT COUNT(*) FROM S_Invoice WHERE Inv_Codigo = :c"_s, code).toInt(), 0);
        unit.commit();
    }
    EXPECT_EQ(le(*other, u"SELECT COUNT(*) FROM S_Invoice WHERE Inv_Codigo = :c"_s, code).toInt(), 1);
}

TEST_F(DmInvTest, ZeroLineAmountsAreStoredAsNullAndSumAsZero)
{
    Query& q = inv().qyInvTot;
    reopen(q, u"SELECT * from S_InvoiceTotal where It_FaturaCodigo = 0"_s);
    q.insert();
    // No invoice 41 is created: a line row can be stored without its invoice, so the number only
    // has to match the sum's condition below.
    q.fieldByName(u"It_FaturaCodigo"_s).setAsInteger(41);
    q.fieldByName(u"It_Linha1"_s).setAsString(u"FREIGHT"_s);
    // These zeros take the insert path. It_Credit16 goes in as 30 and is set to 0 by the edit
    // further down, so the update path has to turn zero into null as well.
    q.fieldByName(u"It_Debit1"_s).setAsFloat(0.0);
    q.fieldByName(u"It_Credit1"_s).setAsFloat(0.0);
    q.fieldByName(u"It_Debit2"_s).setAsFloat(100.0);
    q.fieldByName(u"It_Credit16"_s).setAsFloat(30.0);
    q.post();
    const int code = q.fieldByName(u"It_Codigo"_s).asInteger();
    q.edit();
    q.fieldByName(u"It_Credit16"_s).setAsFloat(0.0);
    q.post();
    EXPECT_EQ(ts.messages().count(), 0);

    auto other = otherConnection();
    const QString nulls = u"SELECT COUNT(*) FROM S_InvoiceTotal WHERE It_Codigo = :c AND It_Debit1 IS NULL "
                          u"AND It_Credit1 IS NULL AND It_Credit16 IS NULL"_s;
    // The row is counted only if all three columns are null; a single stored 0 would make the
    // result 0.
    EXPECT_EQ(le(*other, nulls, code).toInt(), 1);
    Query soma(other.get());
    soma.SQL << u"SELECT SUM(It_Debit1) vDeb, SUM(It_Debit2) vDeb2 FROM S_InvoiceTotal WHERE It_FaturaCodigo = 41"_s;
    soma.open();
    // SQL's SUM over nothing but nulls is itself null, and the field then reads as 0.0. A caller
    // that adds up totals needs no special case for it.
    EXPECT_TRUE(soma.fieldByName(u"vDeb"_s).isNull());
    EXPECT_DOUBLE_EQ(soma.fieldByName(u"vDeb"_s).asFloat(), 0.0);
    EXPECT_DOUBLE_EQ(soma.fieldByName(u"vDeb2"_s).asFloat(), 100.0);
    // The module's own row must also read 0.0, whether the query still holds the zero or a null.
    EXPECT_DOUBLE_EQ(q.fieldByName(u"It_Debit1"_s).asFloat(), 0.0);
}

// A line row moved to another invoice by another workstation after it was
// read is neither saved over nor deleted.
TEST_F(DmInvTest, ALineRowMovedMeanwhileIsNotSavedOver)
{
    auto other = otherConnection();
    Query& q = inv().qyInvTot;
    for (const bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "delete" : "modify");
        // The later check wants exactly one message, so those of the previous pass have to go
        // first.
        ts.messages().clear();
        reopen(q, u"SELECT * from S_InvoiceTotal where It_FaturaCodigo = 0"_s);
        q.insert();
        q.fieldByName(u"It_FaturaCodigo"_s).setAsInteger(41);
        q.fieldByName(u"It_Linha1"_s).setAsString(u"FREIGHT"_s);
        q.post();
        const int code = q.fieldByName(u"It_Codigo"_s).asInteger();
        // The query still holds 41 as the old invoice number while the server now has 42. The key
        // alone would still find the row, so the refusal has to come from comparing the invoice
        // number too.
        other->exec(u"UPDATE S_InvoiceTotal SET It_FaturaCodigo = 42 WHERE It_Codigo = :c"_s, {{u"c"_s, code}});
        // Stays false only if the refusal leaves the block as an exception, which is how a
        // caller's following steps are held back. runGuarded() ends it and the test goes on.
        bool later = false;
        ui::runGuarded([&] {
            if (remove) {
                q.remove();
            } else {
                q.edit();
                q.fieldByName(u"It_Linha1"_s).setAsString(u"HANDLING"_s);
                q.post();
            }
            later = true;
        });
        EXPECT_FALSE(later);
        ASSERT_EQ(ts.messages().count(), 1);
        EXPECT_EQ(ts.messages().lastText(), kServerError + u"Update failed"_s);
        EXPECT_FALSE(q.updatesPending());
        // The condition names the new invoice, so one read covers both passes: a deleted row would
        // give an empty text and a saved one "HANDLING".
        EXPECT_EQ(le(*other, u"SELECT It_Linha1 FROM S_InvoiceTotal WHERE It_Codigo = :c AND It_FaturaCodigo = 42"_s, code)
                      .toString(),
                  u"FREIGHT"_s);
        q.close();
    }
}

// The status and observation stamps count as much as the record stamp: any
// of them changed on another workstation after the row was read refuses the
// save and the delete; another column changed alone does not.
TEST_F(DmInvTest, AnInvoiceSavedMeanwhileIsNotSavedOver)
{
    // Inv_Referencia is the one case that must go through. Without it, a module that refused every
    // save would pass the whole table.
    const struct {
        const char* changed;
        bool remove;
        bool refused;
    } cases[] = {
        {"Inv_StatusNome", false, true}, {"Inv_StatusData", false, true}, {"Inv_StatusHora", false, true},
        {"Inv_ObsUsu", false, true},     {"Inv_ObsData", false, true},    {"Inv_ObsHora", false, true},
        {"Inv_Usuario", false, true},    {"Inv_UsuHora", false, true},    {"Inv_ObsHora", true, true},
        {"Inv_StatusNome", true, true},  {"Inv_Referencia", false, false},
        // A settlement, or its cancellation, leaves the stamps alone.
        {"Inv_Codpgto", false, true},    {"Inv_PgtoNome", false, true},   {"Inv_Codpgto", true, true},
    };
    auto other = otherConnection();
    const TableLayout& t = layout(u"S_Invoice"_s);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.changed) + (c.remove ? " delete" : " modify"));
        ts.messages().clear();
        // Each case gets an invoice of its own, and qyInvoice keeps the values as posted while the
        // other connection changes the row.
        const int code = novaInvoice();
        const QString changed = QString::fromUtf8(c.changed);
        // Seed 90 lies beyond the table's column indexes, 0 to 55, which novaInvoice() uses as
        // seeds, so the written value differs from the posted one. The column name goes in as text
        // because a name cannot be a bound parameter.
        other->exec(u"UPDATE S_Invoice SET %1 = :v WHERE Inv_Codigo = :c"_s.arg(changed),
                    {{u"v"_s, distinctValue(*t.column(changed), 90)}, {u"c"_s, code}});
        Query& q = inv().qyInvoice;
        ui::runGuarded([&] {
            if (c.remove) {
                q.remove();
            } else {
                q.edit();
                // This column shows whether the save got through: it reads REPROVADO afterwards
                // only if the server took the change.
                q.fieldByName(u"Inv_StatusTipo"_s).setAsString(u"REPROVADO"_s);
                q.post();
            }
        });
        EXPECT_FALSE(q.updatesPending());
        const QVariant status = le(*other, u"SELECT Inv_StatusTipo FROM S_Invoice WHERE Inv_Codigo = :c"_s, code);
        if (c.refused) {
            ASSERT_EQ(ts.messages().count(), 1);
            EXPECT_EQ(ts.messages().lastText(), kServerError + u"Update failed"_s);
            // A missing row would also give an empty status, so in the delete cases it is this
            // count that proves the row survived.
            EXPECT_EQ(le(*other, u"SELECT COUNT(*) FROM S_Invoice WHERE Inv_Codigo = :c"_s, code).toInt(), 1);
            EXPECT_TRUE(status.isNull() || status.toString().isEmpty()) << "nothing changed";
        } else {
            EXPECT_EQ(ts.messages().count(), 0);
            EXPECT_EQ(status.toString(), u"REPROVADO"_s);
        }
        q.close();
    }
}

// The settlement writes Inv_Codpgto and Inv_PgtoNome with its own statement
// and leaves the stamps alone; a save never writes them, and a save of a copy
// read before the settlement is refused and keeps it.
TEST_F(DmInvTest, ASaveKeepsTheSettlementWrittenMeanwhile)
{
    const QString insert = inv().upInvoice.InsertSQL.join(u' ');
    const QString modify = inv().upInvoice.ModifySQL.join(u' ');
    // Only the assignments are searched, because the condition may name the same columns in order
    // to compare them. If " where " were not found, indexOf() gives -1 and left() returns the
    // whole statement.
    const QString sets = modify.left(modify.indexOf(u" where "_s));
    // A new invoice does write both columns; it is only the later save that leaves them out.
    EXPECT_TRUE(insert.contains(u"Inv_Codpgto"_s) && insert.contains(u"Inv_PgtoNome"_s));
    EXPECT_FALSE(sets.contains(u"Inv_Codpgto"_s)) << modify.toStdString();
    EXPECT_FALSE(sets.contains(u"Inv_PgtoNome"_s));

    const int code = novaInvoice();
    auto other = otherConnection();
    other->exec(u"UPDATE S_Invoice SET Inv_Codpgto = 77, Inv_PgtoNome = 'Liquidada Total' WHERE Inv_Codigo = :c"_s,
                {{u"c"_s, code}});
    Query& q = inv().qyInvoice;
    // The query still holds Inv_Codpgto as 0 from the insert while the server has 77, so the old
    // values no longer match.
    ui::runGuarded([&] {
        q.edit();
        q.fieldByName(u"Inv_Obs"_s).setAsString(u"conferida"_s);
        q.post();
    });
    EXPECT_EQ(ts.messages().lastText(), kServerError + u"Update failed"_s);
    EXPECT_EQ(le(*other, u"SELECT Inv_Codpgto FROM S_Invoice WHERE Inv_Codigo = :c"_s, code).toInt(), 77);
    EXPECT_EQ(le(*other, u"SELECT Inv_PgtoNome FROM S_Invoice WHERE Inv_Codigo = :c"_s, code).toString(),
              u"Liquidada Total"_s);
    // The edited text must not have arrived either: the save is refused as a whole, not just for
    // the settlement's columns.
    EXPECT_NE(le(*other, u"SELECT Inv_Obs FROM S_Invoice WHERE Inv_Codigo = :c"_s, code).toString(), u"conferida"_s);
}

// The copy of a deleted invoice: every twin column as stored, empty and zero
// dates left empty, the currency as text, the deletion stamp from the server
// clock, the columns without a source empty; copy and delete in one unit.
TEST_F(DmInvTest, ADeletedInvoiceLeavesItsCopy)
{
    const TableLayout& t = layout(u"S_Invoice"_s);
    // Dates left empty, but for the invoice date and the record stamp; the
    // payment date holds the old layer's zero date.
    const QStringList semData = {u"Inv_PgtoUsuData"_s, u"Inv_PgtoUsuHora"_s, u"Inv_StatusData"_s,
                                 u"Inv_StatusHora"_s, u"Inv_ObsData"_s, u"Inv_ObsHora"_s};
    Query& q = inv().qyInvoice;
    reopen(q, u"SELECT * from S_Invoice where Inv_Codigo = 0"_s);
    q.insert();
    // Starts after the key, which the post draws. The seed is the column's index, so a value
    // copied into the wrong twin shows up in the comparison below.
    for (int i = 1; i < int(t.columns.size()); ++i)
        if (!semData.contains(t.columns[size_t(i)].name))
            q.fieldByName(t.columns[size_t(i)].name).setValue(distinctValue(t.columns[size_t(i)], i));
    // Both values replace what the loop wrote, so these lines must stay after it. The currency is
    // a number here to show its change into text.
    q.fieldByName(u"Inv_Moeda"_s).setAsInteger(3);
    q.fieldByName(u"Inv_PgtoData"_s).setAsDate(QDate(1899, 12, 30));
    q.post();
    const int code = q.fieldByName(u"Inv_Codigo"_s).asInteger();

    {
        Transaction unit(conn());
        // The copy is taken from the query's current row, so it has to come before the remove.
        inv().CopiaInvoiceApagada(q);
        q.remove();
        unit.commit();
    }
    EXPECT_EQ(ts.messages().count(), 0);
    EXPECT_EQ(count(conn(), u"S_Invoice"_s), 0);
    ASSERT_EQ(count(conn(), u"S_InvoiceDelete"_s), 1);
    auto other = otherConnection();
    Query copia(other.get());
    copia.SQL << u"SELECT * FROM S_InvoiceDelete"_s;
    copia.open();
    // Only checked to be non-zero: the copy's key is not compared with the invoice's, and the loop
    // below skips it too.
    EXPECT_NE(copia.fieldByName(u"Id_Codigo"_s).asInteger(), 0);
    EXPECT_EQ(copia.fieldByName(u"Id_Moeda"_s).asString(), u"3"_s);
    EXPECT_EQ(copia.fieldByName(u"Id_DeleteUsu"_s).asString(), u"MARIA"_s);
    EXPECT_EQ(copia.fieldByName(u"Id_DeleteUsuData"_s).asDate(), kAgora.date());
    EXPECT_EQ(copia.fieldByName(u"Id_DeleteUsuHora"_s).asDateTime(), kAgora);
    for (const char* c : {"Id_Carrier", "Id_Origem", "Id_Destino", "Id_MAWB", "Id_DeleteObs"})
        EXPECT_TRUE(copia.fieldByName(QString::fromUtf8(c)).isNull()) << c;
    for (int i = 1; i < int(t.columns.size()); ++i) {
        const ColumnDef& col = t.columns[size_t(i)];
        // Dropping the four characters "Inv_" gives the twin's name: Inv_Referencia becomes
        // Id_Referencia. A new invoice column therefore needs a twin named this way, or this loop
        // fails.
        const QString twin = u"Id_"_s + col.name.mid(4);
        // Left out because its twin has another type and its value was replaced after the loop; it
        // is compared as "3" above.
        if (col.name == u"Inv_Moeda"_s)
            continue;
        SCOPED_TRACE(twin.toStdString());
        if (semData.contains(col.name) || col.name == u"Inv_PgtoData"_s)
            EXPECT_TRUE(copia.fieldByName(twin).isNull()) << "an empty date stays empty";
        else
            testsupport::expectValue(copia.fieldByName(twin), col, distinctValue(col, i));
    }
}

TEST_F(DmInvTest, AFailedDeleteTakesTheCopyBack)
{
    const int code = novaInvoice();
    // The fault concerns deletes from S_Invoice only, so the copy is written first and the failure
    // comes after it, which is the state that has to be undone.
    testsupport::injectFault(conn(), u"S_Invoice"_s, u"DELETE"_s);
    bool later = false;
    ui::runGuarded([&] {
        // The unit lives inside the guarded block, so the exception from remove() destroys it
        // before commit() is reached, and that takes the copy back.
        Transaction unit(conn());
        inv().CopiaInvoiceApagada(inv().qyInvoice);
        inv().qyInvoice.remove();
        later = true;
        unit.commit();
    });
    // Removed before the checks, so a failing check cannot leave the fault in place.
    testsupport::removeFault(conn(), u"S_Invoice"_s, u"DELETE"_s);
    EXPECT_FALSE(later);
    EXPECT_EQ(ts.messages().count(), 1);
    // Read on the module's own connection, which would still see the copy if the unit had been
    // left open; a second connection would count 0 either way.
    EXPECT_EQ(count(conn(), u"S_InvoiceDelete"_s), 0);
    EXPECT_EQ(le(conn(), u"SELECT COUNT(*) FROM S_Invoice WHERE Inv_Codigo = :c"_s, code).toInt(), 1);
}

// The server's refusal on any of the six queries: the box with "Msg: " and
// the server's text, no pending change, and the poster goes no further.
TEST_F(DmInvTest, AnUpdateErrorShowsTheServerTextAndStopsThePoster)
{
    for (const Editavel& e : kEditaveis) {
        SCOPED_TRACE(e.table);
        ts.messages().clear();
        const QString table = QString::fromUtf8(e.table);
        Query& q = inv().*e.qy;
        reopen(q, u"SELECT * FROM %1 WHERE 1 = 0"_s.arg(table));
        // A key already taken makes the server refuse the insert.
        const int taken = inv().PegaCodigo(u"dbo."_s + table) + 1;
        // The helper has just drawn a number and this row takes the one after it without moving
        // the counter. If 1 was drawn, key 2 is occupied, and the post below draws 2 and meets it.
        conn().exec(u"INSERT INTO %1 (%2) VALUES (:k)"_s.arg(table, QString::fromUtf8(e.key)), {{u"k"_s, taken}});
        bool after = false;
        ui::runGuarded([&] {
            q.insert();
            q.post();
            after = true;
        });
        EXPECT_FALSE(after);
        EXPECT_FALSE(q.updatesPending());
        ASSERT_EQ(ts.messages().count(), 1);
        // The server's own wording differs between engines, so the test asks for the prefix and
        // for some text after it.
        EXPECT_TRUE(ts.messages().lastText().startsWith(kServerError));
        EXPECT_GT(ts.messages().lastText().size(), kServerError.size());
        EXPECT_EQ(ts.messages().shown().back().kind, 1);
        // The one row is the key occupied above; the refused insert left nothing behind.
        EXPECT_EQ(count(conn(), table), 1);
        q.close();
    }
}

TEST_F(DmInvTest, GeneralQueries)
{
    TDM_Inv& m = inv();
    // This text is not a statement, so a caller has to replace it before opening the query.
    EXPECT_EQ(m.qyMostra.sqlText(), u"Dinamica"_s);
    EXPECT_EQ(m.DS_Mostra.dataSet(), &m.qyMostra);
    EXPECT_EQ(m.DS_InvRelat.dataSet(), &m.qyInvRelat);
    // Unlike qyInvoice, whose statements come from upInvoice, these three have no object to write
    // their changes.
    for (Query* q : {&m.qyMostra, &m.qyInvRelat, &m.qyBusca})
        EXPECT_EQ(q->updateObject, nullptr) << q->objectName().toStdString();
    EXPECT_TRUE(m.qyBusca.cachedUpdates);
    EXPECT_TRUE(m.qyBusca.sqlText().isEmpty());
}
