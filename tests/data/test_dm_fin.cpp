// The finance data module on the engine under test: its tables, key draws,
// mode texts, the stamp check of bank movements and the shared counters row.
#include "support/ModuleTest.h"

#include "data/U_DM_Fin.h"
#include "platform/db/Connection.h"
#include "platform/db/KeyGenerator.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "session/Session.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

using namespace db;
using testsupport::TestSession;

namespace {

// One module serves all the queries of a test, so a query opened in one step keeps its state until
// that test closes it.
class FinTest : public testsupport::ModuleTest {
protected:
    TDM_Fin& fin() { return ts.session().fin(); }
};

struct TableCase {
    const char* table;
    int columns;
};

// The column counts are literal numbers on purpose: comparing the engine with the catalog alone
// would not notice a column missing from both.
const TableCase kTables[] = {
    {"CtaCorBco", 25},      {"BancoRecibo", 7},     {"Numeros", 40},       {"NFParametro", 34},
    {"NFGeral", 142},       {"NFGeralDet", 12},     {"S_CostSheet", 36},   {"S_Cost_Serv", 17},
    {"S_CostSheetTaxa", 5}, {"S_Cost_ServTx", 5},   {"S_ServComissao", 69},
};

TEST_F(FinTest, TablesHaveTheirColumnsInOrder)
{
    for (const TableCase& c : kTables) {
        SCOPED_TRACE(c.table);
        Query q(&conn());
        // A condition that is always false returns the column definitions without reading any
        // rows.
        q.SQL << u"SELECT * FROM "_s + QString::fromUtf8(c.table) + u" WHERE 1 = 0"_s;
        q.open();
        // An ASSERT, because the loop below indexes the field list up to this count.
        ASSERT_EQ(q.fieldCount(), c.columns);
        const TableLayout* layout = ts.session().catalog().table(QString::fromUtf8(c.table));
        ASSERT_NE(layout, nullptr);
        // Compares position by position and ignores letter case, so two swapped columns fail even
        // though the count is right.
        for (int i = 0; i < c.columns; ++i)
            EXPECT_EQ(q.fieldDefs()[size_t(i)].name.toLower(), layout->columns[size_t(i)].name.toLower());
        EXPECT_EQ(layout->columns.front().name, layout->key) << "the key comes first";
    }
}

// Checks a few positions in the two tables with long runs of numbered columns, where a missing or
// doubled column would shift all that follow it. Positions count from 0.
TEST_F(FinTest, NotaFiscalAndCommissionLayoutsSpotChecks)
{
    const Catalog& cat = ts.session().catalog();
    const TableLayout* nf = cat.table(u"NFGeral"_s);
    ASSERT_NE(nf, nullptr);
    // Each group of ten printed lines follows the one before.
    EXPECT_EQ(nf->columnIndex(u"NF_Qte1"_s), 31);
    // The quantities take 31 to 40, so the next group starts at 41. Ending with NF_Tot10 at 80
    // leaves room for exactly five groups of ten, since 31 + 50 - 1 = 80.
    EXPECT_EQ(nf->columnIndex(u"NF_Uni1"_s), 41);
    EXPECT_EQ(nf->columnIndex(u"NF_Tot10"_s), 80);
    EXPECT_EQ(nf->columns.back().name, u"NF_Elet_RPS_RecebHora"_s);
    EXPECT_EQ(nf->column(u"NF_Estado"_s)->size, 2);
    const TableLayout* sc = cat.table(u"S_ServComissao"_s);
    ASSERT_NE(sc, nullptr);
    // Each commission block is 16 columns wide: the first runs from 2 to 17, the fourth starts at
    // 2 + 3 * 16 = 50 and ends at 65, and Sc_Usuario follows at 66.
    EXPECT_EQ(sc->columnIndex(u"Sc_CliCod1"_s), 2);
    EXPECT_EQ(sc->columnIndex(u"Sc_Conta1"_s), 17);
    EXPECT_EQ(sc->columnIndex(u"Sc_CliCod4"_s), 50);
    EXPECT_EQ(sc->columnIndex(u"Sc_Usuario"_s), 66);
}

// One row of this table drives a whole insert and edit. The query is opened with the SQL it
// already has, so table and key must be the ones that this SQL reads.
struct PostCase {
    Query TDM_Fin::*qy;
    const char* table;
    const char* key;
    bool draws;          // the key comes from the table's counter; else the caller sets it
    const char* parent;  // a further where column, set at insert (or nullptr)
    const char* editCol; // a column changed by a later edit
    const char* editVal;
};

const PostCase kPosts[] = {
    {&TDM_Fin::qyCcBco, "CtaCorBco", "Cc_Codigo", true, nullptr, "Cc_Historico", "Consolidar: 24/00001 Serv"},
    {&TDM_Fin::qyNFGer, "NFGeral", "NF_Codigo", true, nullptr, "NF_Razao", "Cliente Ltda"},
    {&TDM_Fin::qyNFGDet, "NFGeralDet", "NFD_Codigo", true, nullptr, "NFD_Descr", "Frete"},
    {&TDM_Fin::qyNFPar, "NFParametro", "NFP_Codigo", true, nullptr, "NFP_NatOper", "Prestação de Serviços"},
    {&TDM_Fin::qyNrMaritimo, "Numeros", "Codigo", true, nullptr, "RecBcoAno", "24"},
    {&TDM_Fin::qyBcoRec, "BancoRecibo", "BR_CodRecibo", false, nullptr, "BR_NumRec", "24/00012"},
    {&TDM_Fin::qyCost, "S_CostSheet", "Cs_Codigo", true, nullptr, "Cs_ResultTipo", "PREJUÍZO"},
    {&TDM_Fin::qyTxCost, "S_CostSheetTaxa", "CsTx_Codigo", true, "CsTx_CodResult", "CsTx_Moeda", "220"},
    {&TDM_Fin::qyComi, "S_ServComissao", "Sc_Codigo", true, nullptr, "Sc_CliNome3", "Agente"},
    {&TDM_Fin::qyCServ, "S_Cost_Serv", "Cs_Codigo", true, "Cs_CodReser", "Cs_ResultTipo", "LUCRO"},
    {&TDM_Fin::qyTxCServ, "S_Cost_ServTx", "CsTx_Codigo", true, "CsTx_CodCost", "CsTx_Moeda", "978"},
};

// Posting a new row draws its key from the table's own counter once (or keeps
// the caller's), the row is on the server at once, and a later edit, located
// by the key and the further where columns, reaches the server too.
TEST_F(FinTest, PostingDrawsTheKeyAndReachesTheServerAtOnce)
{
    auto other = otherConnection();
    KeyGenerator keys(conn());
    for (const PostCase& c : kPosts) {
        SCOPED_TRACE(c.table);
        Query& qy = fin().*c.qy;
        const QString counter = u"dbo."_s + QString::fromUtf8(c.table);
        // This draw marks where the counter stands. If it gives 1, a drawing query posts key 2 and
        // the final check gets 3; for BancoRecibo, which takes the caller's 4711, the final check
        // gets 2.
        const int before = keys.next(counter);
        qy.open();
        qy.insert();
        if (!c.draws)
            qy.fieldByName(QString::fromUtf8(c.key)).setAsInteger(4711);
        // Set before the post because the later update also uses this column to find the row.
        if (c.parent)
            qy.fieldByName(QString::fromUtf8(c.parent)).setAsInteger(7);
        qy.post();
        const int key = qy.fieldByName(QString::fromUtf8(c.key)).asInteger();
        EXPECT_EQ(key, c.draws ? before + 1 : 4711);
        EXPECT_FALSE(qy.updatesPending());
        const QString byKey = u" FROM "_s + QString::fromUtf8(c.table) + u" WHERE "_s + QString::fromUtf8(c.key) + u" = :k"_s;
        EXPECT_EQ(other->scalar(u"SELECT COUNT(*)"_s + byKey, {{u"k"_s, key}}).toInt(), 1);

        // The row is edited without being read again, so the update has to find it by the key that
        // the post has just put into the query.
        qy.edit();
        qy.fieldByName(QString::fromUtf8(c.editCol)).setAsString(QString::fromUtf8(c.editVal));
        qy.post();
        EXPECT_EQ(qy.fieldByName(QString::fromUtf8(c.key)).asInteger(), key) << "an edit keeps its key";
        EXPECT_EQ(other->scalar(u"SELECT "_s + QString::fromUtf8(c.editCol) + byKey, {{u"k"_s, key}}).toString(), QString::fromUtf8(c.editVal));
        EXPECT_EQ(keys.next(counter), before + (c.draws ? 2 : 1)) << "one draw per insert, none per edit";
        EXPECT_EQ(ts.messages().count(), 0);
        qy.close();
    }
}

// Follows the mode text through open, insert, cancel and close. Queries without a text are checked
// for their data source alone.
TEST_F(FinTest, DataSourcesAndModeTexts)
{
    struct ModeCase {
        Query TDM_Fin::*qy;
        DataSource TDM_Fin::*ds;
        QString TDM_Fin::*mode; // nullptr: the data source shows none
    };
    const ModeCase cases[] = {
        {&TDM_Fin::qyCcBco, &TDM_Fin::DS_CcBco, nullptr},
        {&TDM_Fin::qyNFGer, &TDM_Fin::DS_NFGer, &TDM_Fin::ModoNFGer},
        {&TDM_Fin::qyNFGDet, &TDM_Fin::DS_NFGDet, nullptr},
        {&TDM_Fin::qyNFPar, &TDM_Fin::DS_NFPar, &TDM_Fin::ModoNFPar},
        {&TDM_Fin::qyBcoRec, &TDM_Fin::DS_BcoRecibo, nullptr},
        {&TDM_Fin::qyCost, &TDM_Fin::DS_Cost, &TDM_Fin::ModoCost},
        {&TDM_Fin::qyTxCost, &TDM_Fin::DS_TxCost, &TDM_Fin::ModoTxCost},
        {&TDM_Fin::qyComi, &TDM_Fin::DS_Comi, &TDM_Fin::ModoComi},
        {&TDM_Fin::qyCServ, &TDM_Fin::DS_CServ, &TDM_Fin::ModoCServ},
        {&TDM_Fin::qyTxCServ, &TDM_Fin::DS_TxCServ, &TDM_Fin::ModoTxCServ},
        {&TDM_Fin::qyBanco, &TDM_Fin::DS_Banco, nullptr},
        {&TDM_Fin::qyMostra, &TDM_Fin::DS_Mostra, nullptr},
        {&TDM_Fin::qyMaster, &TDM_Fin::DS_Master, nullptr},
    };
    for (const ModeCase& c : cases) {
        Query& qy = fin().*c.qy;
        SCOPED_TRACE(qy.objectName().toStdString());
        EXPECT_EQ((fin().*c.ds).dataSet(), &qy);
        if (!c.mode)
            continue;
        QString& mode = fin().*c.mode;
        // The text is empty until the query is first opened, so this holds only as long as nothing
        // in the test has opened the query before.
        EXPECT_EQ(mode, QString());
        qy.open();
        EXPECT_EQ(mode, u"Visualizar"_s);
        qy.insert();
        EXPECT_EQ(mode, u"Incluir"_s);
        qy.cancel();
        qy.close();
        EXPECT_EQ(mode, u"Visualizar"_s) << "closing leaves the word";
    }
}

// These queries have no update object, so the row to be read is put in by direct SQL.
TEST_F(FinTest, GeneralQueriesWriteNothing)
{
    conn().exec(u"INSERT INTO Banco (Bc_Codigo, Bc_Saldo) VALUES (3, 1250.5)"_s);
    TDM_Fin& f = fin();
    EXPECT_EQ(f.qyBanco.sqlText(), u"select * from banco"_s);
    EXPECT_EQ(f.qyBanco.updateObject, nullptr);
    f.qyBanco.open();
    ASSERT_EQ(f.qyBanco.recordCount(), 1);
    // 1250.5 is exact in binary, so a difference here would mean that the amount was changed on
    // its way through the column.
    EXPECT_DOUBLE_EQ(f.qyBanco.fieldByName(u"Bc_Saldo"_s).asFloat(), 1250.5);
    for (Query* q : {&f.qyMostra, &f.qyBusca, &f.qyMaster})
        EXPECT_EQ(q->updateObject, nullptr) << q->objectName().toStdString();
    EXPECT_FALSE(f.qyMaster.cachedUpdates);
}

// A movement saved by another workstation after it was read carries a new
// stamp; a modify or delete of the stale copy must fail and change nothing.
TEST_F(FinTest, BankMovementSavedMeanwhileIsNeitherOverwrittenNorDeleted)
{
    enum class Change { None, UsuData, UsuHora };
    struct Case {
        bool remove;
        Change change;
    };
    const Case cases[] = {
        {false, Change::None},    {true, Change::None},     {false, Change::UsuData},
        {false, Change::UsuHora}, {true, Change::UsuData},  {true, Change::UsuHora},
    };
    // Fixed values, not the clock, so that the other workstation's stamp differs by exactly the
    // amount a case asks for.
    const QDate readDay(2024, 3, 1);
    const QDateTime readAt(readDay, QTime(10, 15, 30));
    auto other = otherConnection();
    Query& qy = fin().qyCcBco;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.remove ? "delete" : "modify") << " change " << int(c.change));
        ts.messages().clear();
        qy.open();
        qy.insert();
        qy.fieldByName(u"Cc_Historico"_s).setAsString(u"Original"_s);
        qy.fieldByName(u"Cc_Valor"_s).setAsFloat(100.0);
        qy.fieldByName(u"Cc_Usuario"_s).setAsString(u"ANA"_s);
        qy.fieldByName(u"Cc_UsuData"_s).setAsDate(readDay);
        qy.fieldByName(u"Cc_UsuHora"_s).setAsDateTime(readAt);
        // From here on the query holds this row and stamp as its old values; it is not read again
        // before the modify or delete.
        qy.post();
        const int id = qy.fieldByName(u"Cc_Codigo"_s).asInteger();
        const ParamList byId{{u"c"_s, id}};

        // The other workstation's save: its text and, where the case says, its stamp.
        QString theirs = u"Original"_s;
        if (c.change != Change::None) {
            theirs = u"Deles"_s;
            // One half of the stamp moves and the other stays: either 2 March at the same 10:15:30
            // time column, or 1 March with the time one second later at 10:15:31. A single second
            // has to be enough for the save to be refused.
            other->exec(u"UPDATE CtaCorBco SET Cc_Historico = :h, Cc_Usuario = 'BIA', Cc_UsuData = :d, Cc_UsuHora = :t "
                          u"WHERE Cc_Codigo = :c"_s,
                        {{u"h"_s, theirs},
                         {u"d"_s, c.change == Change::UsuData ? readDay.addDays(1) : readDay},
                         {u"t"_s, c.change == Change::UsuHora ? readAt.addSecs(1) : readAt},
                         {u"c"_s, id}});
        }

        // Stands for whatever a screen does after saving; it must not run when the save was
        // refused.
        bool laterStepRan = false;
        ui::runGuarded([&] {
            if (c.remove) {
                qy.remove();
            } else {
                qy.edit();
                qy.fieldByName(u"Cc_Historico"_s).setAsString(u"Meu"_s);
                qy.post();
            }
            laterStepRan = true;
        });
        const int left = other->scalar(u"SELECT COUNT(*) FROM CtaCorBco WHERE Cc_Codigo = :c"_s, byId).toInt();
        // Both outcomes leave the query browsing with nothing pending, so a refused change is not
        // sent again by a later post.
        EXPECT_FALSE(qy.updatesPending());
        EXPECT_EQ(qy.state(), DsState::Browse);
        if (c.change == Change::None) {
            EXPECT_TRUE(laterStepRan);
            EXPECT_EQ(ts.messages().count(), 0);
            if (c.remove) {
                EXPECT_EQ(left, 0);
            } else {
                EXPECT_EQ(other->scalar(u"SELECT Cc_Historico FROM CtaCorBco WHERE Cc_Codigo = :c"_s, byId).toString(), u"Meu"_s);
            }
        } else {
            EXPECT_FALSE(laterStepRan) << "the screen's handler stops";
            ASSERT_EQ(ts.messages().count(), 1);
            EXPECT_EQ(ts.messages().lastText(), u"Erro na comunicação com o Servidor.\rMsg: Update failed"_s);
            EXPECT_EQ(ts.messages().shown().back().kind, 1);
            EXPECT_EQ(left, 1);
            // Text and user are still the other workstation's, so the refused save wrote no part
            // of the row.
            EXPECT_EQ(other->scalar(u"SELECT Cc_Historico FROM CtaCorBco WHERE Cc_Codigo = :c"_s, byId).toString(), theirs);
            EXPECT_EQ(other->scalar(u"SELECT Cc_Usuario FROM CtaCorBco WHERE Cc_Codigo = :c"_s, byId).toString(), u"BIA"_s);
        }
        qy.close();
    }
}

// The counters row is shared: a sibling program that raised its counters after
// this program read the row keeps them when this program saves its own two.
TEST_F(FinTest, SavingTheCountersRowWritesOnlyTheBankConsolidationCounter)
{
    TDM_Fin& f = fin();
    const QStringList& modify = f.upNrMaritimo.ModifySQL;
    // The lines are indexed directly below, so a list of another length has to end the test here.
    ASSERT_EQ(modify.size(), 6);
    EXPECT_EQ(modify[0].toLower(), u"update numeros"_s);
    EXPECT_EQ(modify[2].trimmed(), u"RecBcoAno = :RecBcoAno,"_s);
    EXPECT_EQ(modify[3].trimmed(), u"RecBcoSeq = :RecBcoSeq"_s);
    EXPECT_EQ(modify[5].trimmed(), u"Codigo = :OLD_Codigo"_s);
    // An insert must fill the complete row, so it lists every column; 39 commas separate 40 names.
    // Only the modify is narrowed down.
    EXPECT_EQ(f.upNrMaritimo.InsertSQL[1].count(QLatin1Char(',')), 39) << "a new row carries all 40 columns";

    Query& qy = f.qyNrMaritimo;
    qy.open();
    qy.insert();
    qy.fieldByName(u"ConsoExpo"_s).setAsInteger(10);
    qy.fieldByName(u"MercanteSeq"_s).setAsInteger(2);
    qy.fieldByName(u"RecCtaRecAno"_s).setAsString(u"23"_s);
    qy.fieldByName(u"RecBcoAno"_s).setAsString(u"24"_s);
    qy.fieldByName(u"RecBcoSeq"_s).setAsInteger(5);
    qy.post();
    const int id = qy.fieldByName(u"Codigo"_s).asInteger();

    auto other = otherConnection();
    const ParamList byId{{u"c"_s, id}};
    // The query is not read again after this, so it still holds 10, 2 and 23 for these columns. A
    // modify that wrote the full row would set the sibling's counters back to those numbers.
    other->exec(u"UPDATE Numeros SET ConsoExpo = 11, MercanteSeq = 3, RecCtaRecAno = '24' WHERE Codigo = :c"_s, byId);

    qy.edit();
    // The new number is worked out from the copy read earlier, 5 + 1 = 6, and not by the server.
    qy.fieldByName(u"RecBcoSeq"_s).setAsInteger(qy.fieldByName(u"RecBcoSeq"_s).asInteger() + 1);
    qy.post();
    EXPECT_EQ(ts.messages().count(), 0);
    auto read = [&](const char* col) {
        return other->scalar(u"SELECT "_s + QString::fromUtf8(col) + u" FROM Numeros WHERE Codigo = :c"_s, byId).toString();
    };
    EXPECT_EQ(read("RecBcoSeq"), u"6"_s);
    // This column is written by the modify too, but with the value it already had.
    EXPECT_EQ(read("RecBcoAno"), u"24"_s);
    // 11 and not 10 shows that the sibling's increase outlived the save; the next two columns
    // prove the same with 3 and 24.
    EXPECT_EQ(read("ConsoExpo"), u"11"_s);
    EXPECT_EQ(read("MercanteSeq"), u"3"_s);
    EXPECT_EQ(read("RecCtaRecAno"), u"24"_s);
}

} // namespace
