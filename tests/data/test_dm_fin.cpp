// The finance data module on the engine under test: its tables, key draws,
// mode texts, the stamp check of bank movements and the shared counters row.
#include "support/ModuleTest.h"

#include "core/Session.h"
#include "data/U_DM_Fin.h"
#include "platform/db/Connection.h"
#include "platform/db/KeyGenerator.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"

#include <gtest/gtest.h>
#include <memory>

using namespace db;
using testsupport::TestSession;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

class FinTest : public testsupport::ModuleTest {
protected:
    TDM_Fin& fin() { return ts.session().fin(); }
};

struct TableCase {
    const char* table;
    int columns;
};

const TableCase kTables[] = {
    {"CtaCorBco", 25},      {"BancoRecibo", 7},     {"Numeros", 40},       {"NFParametro", 33},
    {"NFGeral", 142},       {"NFGeralDet", 12},     {"S_CostSheet", 36},   {"S_Cost_Serv", 17},
    {"S_CostSheetTaxa", 5}, {"S_Cost_ServTx", 5},   {"S_ServComissao", 69},
};

TEST_F(FinTest, TablesHaveTheirColumnsInOrder)
{
    for (const TableCase& c : kTables) {
        SCOPED_TRACE(c.table);
        Query q(&conn());
        q.SQL << S("SELECT * FROM ") + S(c.table) + S(" WHERE 1 = 0");
        q.open();
        ASSERT_EQ(q.fieldCount(), c.columns);
        const TableLayout* layout = ts.session().catalog().table(S(c.table));
        ASSERT_NE(layout, nullptr);
        for (int i = 0; i < c.columns; ++i)
            EXPECT_EQ(q.fieldDefs()[size_t(i)].name.toLower(), layout->columns[size_t(i)].name.toLower());
        EXPECT_EQ(layout->columns.front().name, layout->key) << "the key comes first";
    }
}

TEST_F(FinTest, NotaFiscalAndCommissionLayoutsSpotChecks)
{
    const Catalog& cat = ts.session().catalog();
    const TableLayout* nf = cat.table(S("NFGeral"));
    ASSERT_NE(nf, nullptr);
    // Each group of ten printed lines follows the one before.
    EXPECT_EQ(nf->columnIndex(S("NF_Qte1")), 31);
    EXPECT_EQ(nf->columnIndex(S("NF_Uni1")), 41);
    EXPECT_EQ(nf->columnIndex(S("NF_Tot10")), 80);
    EXPECT_EQ(nf->columns.back().name, S("NF_Elet_RPS_RecebHora"));
    EXPECT_EQ(nf->column(S("NF_Estado"))->size, 2);
    const TableLayout* sc = cat.table(S("S_ServComissao"));
    ASSERT_NE(sc, nullptr);
    EXPECT_EQ(sc->columnIndex(S("Sc_CliCod1")), 2);
    EXPECT_EQ(sc->columnIndex(S("Sc_Conta1")), 17);
    EXPECT_EQ(sc->columnIndex(S("Sc_CliCod4")), 50);
    EXPECT_EQ(sc->columnIndex(S("Sc_Usuario")), 66);
}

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
        const QString counter = S("dbo.") + S(c.table);
        const int before = keys.next(counter);
        qy.open();
        qy.insert();
        if (!c.draws)
            qy.fieldByName(S(c.key)).setAsInteger(4711);
        if (c.parent)
            qy.fieldByName(S(c.parent)).setAsInteger(7);
        qy.post();
        const int key = qy.fieldByName(S(c.key)).asInteger();
        EXPECT_EQ(key, c.draws ? before + 1 : 4711);
        EXPECT_FALSE(qy.updatesPending());
        const QString byKey = S(" FROM ") + S(c.table) + S(" WHERE ") + S(c.key) + S(" = :k");
        EXPECT_EQ(other->scalar(S("SELECT COUNT(*)") + byKey, {{S("k"), key}}).toInt(), 1);

        qy.edit();
        qy.fieldByName(S(c.editCol)).setAsString(S(c.editVal));
        qy.post();
        EXPECT_EQ(qy.fieldByName(S(c.key)).asInteger(), key) << "an edit keeps its key";
        EXPECT_EQ(other->scalar(S("SELECT ") + S(c.editCol) + byKey, {{S("k"), key}}).toString(), S(c.editVal));
        EXPECT_EQ(keys.next(counter), before + (c.draws ? 2 : 1)) << "one draw per insert, none per edit";
        EXPECT_EQ(ts.messages().count(), 0);
        qy.close();
    }
}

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
        EXPECT_EQ(mode, QString());
        qy.open();
        EXPECT_EQ(mode, S("Visualizar"));
        qy.insert();
        EXPECT_EQ(mode, S("Incluir"));
        qy.cancel();
        qy.close();
        EXPECT_EQ(mode, S("Visualizar")) << "closing leaves the word";
    }
}

TEST_F(FinTest, GeneralQueriesWriteNothing)
{
    conn().exec(S("INSERT INTO Banco (Bc_Codigo, Bc_Saldo) VALUES (3, 1250.5)"));
    TDM_Fin& f = fin();
    EXPECT_EQ(f.qyBanco.sqlText(), S("select * from banco"));
    EXPECT_EQ(f.qyBanco.updateObject, nullptr);
    f.qyBanco.open();
    ASSERT_EQ(f.qyBanco.recordCount(), 1);
    EXPECT_DOUBLE_EQ(f.qyBanco.fieldByName(S("Bc_Saldo")).asFloat(), 1250.5);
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
    const QDate readDay(2024, 3, 1);
    const QDateTime readAt(readDay, QTime(10, 15, 30));
    auto other = otherConnection();
    Query& qy = fin().qyCcBco;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.remove ? "delete" : "modify") << " change " << int(c.change));
        ts.messages().clear();
        qy.open();
        qy.insert();
        qy.fieldByName(S("Cc_Historico")).setAsString(S("Original"));
        qy.fieldByName(S("Cc_Valor")).setAsFloat(100.0);
        qy.fieldByName(S("Cc_Usuario")).setAsString(S("ANA"));
        qy.fieldByName(S("Cc_UsuData")).setAsDate(readDay);
        qy.fieldByName(S("Cc_UsuHora")).setAsDateTime(readAt);
        qy.post();
        const int id = qy.fieldByName(S("Cc_Codigo")).asInteger();
        const ParamList byId{{S("c"), id}};

        // The other workstation's save: its text and, where the case says, its stamp.
        QString theirs = S("Original");
        if (c.change != Change::None) {
            theirs = S("Deles");
            other->exec(S("UPDATE CtaCorBco SET Cc_Historico = :h, Cc_Usuario = 'BIA', Cc_UsuData = :d, Cc_UsuHora = :t "
                          "WHERE Cc_Codigo = :c"),
                        {{S("h"), theirs},
                         {S("d"), c.change == Change::UsuData ? readDay.addDays(1) : readDay},
                         {S("t"), c.change == Change::UsuHora ? readAt.addSecs(1) : readAt},
                         {S("c"), id}});
        }

        bool laterStepRan = false;
        ui::runGuarded([&] {
            if (c.remove) {
                qy.remove();
            } else {
                qy.edit();
                qy.fieldByName(S("Cc_Historico")).setAsString(S("Meu"));
                qy.post();
            }
            laterStepRan = true;
        });
        const int left = other->scalar(S("SELECT COUNT(*) FROM CtaCorBco WHERE Cc_Codigo = :c"), byId).toInt();
        EXPECT_FALSE(qy.updatesPending());
        EXPECT_EQ(qy.state(), DsState::Browse);
        if (c.change == Change::None) {
            EXPECT_TRUE(laterStepRan);
            EXPECT_EQ(ts.messages().count(), 0);
            if (c.remove) {
                EXPECT_EQ(left, 0);
            } else {
                EXPECT_EQ(other->scalar(S("SELECT Cc_Historico FROM CtaCorBco WHERE Cc_Codigo = :c"), byId).toString(), S("Meu"));
            }
        } else {
            EXPECT_FALSE(laterStepRan) << "the screen's handler stops";
            ASSERT_EQ(ts.messages().count(), 1);
            EXPECT_EQ(ts.messages().lastText(), S("Erro na comunicação com o Servidor.\rMsg: Update failed"));
            EXPECT_EQ(ts.messages().shown().back().kind, 1);
            EXPECT_EQ(left, 1);
            EXPECT_EQ(other->scalar(S("SELECT Cc_Historico FROM CtaCorBco WHERE Cc_Codigo = :c"), byId).toString(), theirs);
            EXPECT_EQ(other->scalar(S("SELECT Cc_Usuario FROM CtaCorBco WHERE Cc_Codigo = :c"), byId).toString(), S("BIA"));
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
    ASSERT_EQ(modify.size(), 6);
    EXPECT_EQ(modify[0].toLower(), S("update numeros"));
    EXPECT_EQ(modify[2].trimmed(), S("RecBcoAno = :RecBcoAno,"));
    EXPECT_EQ(modify[3].trimmed(), S("RecBcoSeq = :RecBcoSeq"));
    EXPECT_EQ(modify[5].trimmed(), S("Codigo = :OLD_Codigo"));
    EXPECT_EQ(f.upNrMaritimo.InsertSQL[1].count(QLatin1Char(',')), 39) << "a new row carries all 40 columns";

    Query& qy = f.qyNrMaritimo;
    qy.open();
    qy.insert();
    qy.fieldByName(S("ConsoExpo")).setAsInteger(10);
    qy.fieldByName(S("MercanteSeq")).setAsInteger(2);
    qy.fieldByName(S("RecCtaRecAno")).setAsString(S("23"));
    qy.fieldByName(S("RecBcoAno")).setAsString(S("24"));
    qy.fieldByName(S("RecBcoSeq")).setAsInteger(5);
    qy.post();
    const int id = qy.fieldByName(S("Codigo")).asInteger();

    auto other = otherConnection();
    const ParamList byId{{S("c"), id}};
    other->exec(S("UPDATE Numeros SET ConsoExpo = 11, MercanteSeq = 3, RecCtaRecAno = '24' WHERE Codigo = :c"), byId);

    qy.edit();
    qy.fieldByName(S("RecBcoSeq")).setAsInteger(qy.fieldByName(S("RecBcoSeq")).asInteger() + 1);
    qy.post();
    EXPECT_EQ(ts.messages().count(), 0);
    auto read = [&](const char* col) {
        return other->scalar(S("SELECT ") + S(col) + S(" FROM Numeros WHERE Codigo = :c"), byId).toString();
    };
    EXPECT_EQ(read("RecBcoSeq"), S("6"));
    EXPECT_EQ(read("RecBcoAno"), S("24"));
    EXPECT_EQ(read("ConsoExpo"), S("11"));
    EXPECT_EQ(read("MercanteSeq"), S("3"));
    EXPECT_EQ(read("RecCtaRecAno"), S("24"));
}

} // namespace
