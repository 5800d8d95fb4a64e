// The trucking data module: its tables as the migrator makes them, the keys
// its queries draw, which old values modify and delete match, the update
// error, the mode texts, and whole rows of the widest tables read back; and
// the invoice module's tables as far as the trucking process reads them.
#include "support/DistinctValues.h"
#include "support/Fault.h"
#include "support/ModuleTest.h"

#include "data/U_DM_Central.h"
#include "data/U_DM_Fin.h"
#include "data/U_DM_Geral.h"
#include "data/U_DM_Serv.h"
#include "data/U_DM_Inv.h"
#include "platform/db/Connection.h"
#include "platform/db/KeyGenerator.h"
#include "platform/db/Layout.h"
#include "platform/db/Migrator.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "data/U_DM_Cad1.h"
#include "session/Schema.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Msg.h"
#include "data/U_DM_Truck.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace db;

namespace {

using testsupport::distinctValue;
using testsupport::expectValue;
using testsupport::kServerError;
using QyPtr = Query TDM_Truck::*;
using DsPtr = DataSource TDM_Truck::*;
using ModePtr = QString TDM_Truck::*;

// Every editable query of the module, with its table, key and mode text.
struct Editable {
    // Pointers to members rather than to objects, so one constant table serves every test: each
    // applies them to the module of its own session with dm().*e.qy.
    QyPtr qy;
    DsPtr ds;
    ModePtr mode; // nullptr: no mode text
    const char* name;
    // Compared character by character with the query's text, so letter case and double spaces
    // count.
    const char* design;
    const char* table;
    const char* key;
};

// The key, update error and mode tests all walk this list, so a query added here is covered by the
// three. Its 15 entries match the number of update queries checked further down.
const Editable kEditables[] = {
    {&TDM_Truck::qyMaster, &TDM_Truck::DS_Master, &TDM_Truck::ModoMaster, "qyMaster", "select * from S_TruckMaster",
     "S_TruckMaster", "Mat_Codigo"},
    {&TDM_Truck::qyDestino, &TDM_Truck::DS_Destino, &TDM_Truck::ModoDestino, "qyDestino",
     "SELECT * from S_TruckDestino", "S_TruckDestino", "Det_Codigo"},
    {&TDM_Truck::qyItens, &TDM_Truck::DS_Itens, &TDM_Truck::ModoItens, "qyItens", "select * from S_TruckItens",
     "S_TruckItens", "Itt_Codigo"},
    {&TDM_Truck::qyNCM, &TDM_Truck::DS_NCM, &TDM_Truck::ModoNCM, "qyNCM", "SELECT * from S_TruckNCM", "S_TruckNCM",
     "Nct_Codigo"},
    {&TDM_Truck::qyTrHoNac, &TDM_Truck::DS_TrHoNac, &TDM_Truck::ModoTrHoNac, "qyTrHoNac",
     "SELECT * from S_TruckConheHouNac", "S_TruckConheHouNac", "Tchn_Codigo"},
    {&TDM_Truck::qyTrHoInt, &TDM_Truck::DS_TrHoInt, &TDM_Truck::ModoTrHoInt, "qyTrHoInt",
     "SELECT * from S_TruckConheHouInt", "S_TruckConheHouInt", "Tchi_Codigo"},
    {&TDM_Truck::qyTrVei, &TDM_Truck::DS_TrVei, &TDM_Truck::ModoTrVei, "qyTrVei", "SELECT * from  S_TruckVeiculo",
     "S_TruckVeiculo", "Tve_Codigo"},
    {&TDM_Truck::qyCusMas, &TDM_Truck::DS_CusMas, &TDM_Truck::ModoCusMas, "qyCusMas", "SELECT * from S_CustoMaster",
     "S_CustoMaster", "Cum_Codigo"},
    {&TDM_Truck::qyCusMasNew, &TDM_Truck::DS_CusMasNew, &TDM_Truck::ModoCusMasNew, "qyCusMasNew",
     "Select * from S_CustoMasterNew", "S_CustoMasterNew", "Cmn_Codigo"},
    {&TDM_Truck::qyDocMas, &TDM_Truck::DS_DocMas, &TDM_Truck::ModoDocMas, "qyDocMas", "SELECT * from S_DocMaster",
     "S_DocMaster", "DM_Codigo"},
    {&TDM_Truck::qyCntr, &TDM_Truck::DS_Cntr, &TDM_Truck::ModoCntr, "qyCntr", "SELECT * from S_Container",
     "S_Container", "Ct_Codigo"},
    {&TDM_Truck::qyCotaTru, &TDM_Truck::DS_CotaTru, &TDM_Truck::ModoCotaTru, "qyCotaTru", "SELECT * from S_CotaTruck", "S_CotaTruck",
     "Cot_Codigo"},
    {&TDM_Truck::qyCTItem, &TDM_Truck::DS_CTItem, &TDM_Truck::ModoCTItem, "qyCTItem", "SELECT * from S_CotaTruckItem",
     "S_CotaTruckItem", "Cti_Codigo"},
    {&TDM_Truck::qyCTCusto, &TDM_Truck::DS_CTCusto, &TDM_Truck::ModoCTCusto, "qyCTCusto", "SELECT * from S_CotaTruckCusto",
     "S_CotaTruckCusto", "Ctc_Codigo"},
    {&TDM_Truck::qyCTTaxa, &TDM_Truck::DS_CTTaxa, &TDM_Truck::ModoCTTaxa, "qyCTTaxa", "SELECT * from S_CotaTruckTaxa",
     "S_CotaTruckTaxa", "Ctt_Codigo"},
};

// Each test gets its own session from the base class, so counters and row counts can be checked
// against an empty start.
class DmTruckTest : public testsupport::ModuleTest {
protected:
    TDM_Truck& dm() { return ts.session().truck(); }

    // A new row posted through `q` with `column` set to `value`; its key.
    int newRow(Query& q, const QString& table, const QString& key, const QString& column, const QVariant& value)
    {
        // No row has key 0, so the query opens empty but with all its columns, ready for an
        // insert. The key is read after the post, since posting is what draws it. The query stays
        // open on the new row, and callers go on to edit or delete it.
        reopen(q, u"SELECT * FROM %1 WHERE %2 = 0"_s.arg(table, key));
        q.insert();
        q.fieldByName(column).setValue(value);
        q.post();
        return q.fieldByName(key).asInteger();
    }

    bool indexThere(const QString& name)
    {
        // Both catalogs hold index names exactly as created and compare them with case, so the
        // name must come in lower case. PostgreSQL is asked about the current schema only, because
        // another schema may hold an index of the same name.
        return conn().scalar(conn().engine() == Engine::PostgreSQL
                                 ? u"SELECT COUNT(*) FROM pg_indexes WHERE indexname = :i AND schemaname = current_schema()"_s
                                 : u"SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = :i"_s,
                             {{u"i"_s, name}})
                   .toInt()
               == 1;
    }
};

} // namespace

TEST_F(DmTruckTest, TablesHaveTheirColumnCountsAndOrder)
{
    const struct {
        const char* table;
        int columns;
    } counts[] = {
        {"S_TruckMaster", 40},   {"S_TruckDestino", 19},      {"S_TruckItens", 27},
        {"S_TruckNCM", 6},       {"S_TruckConheHouNac", 97},  {"S_TruckConheHouInt", 29},
        {"S_TruckVeiculo", 12},  {"S_CustoMaster", 300},      {"S_CustoMasterNew", 25},
        {"S_DocMaster", 8},      {"S_Container", 17},         {"S_Invoice", 56},
        {"Banco", 12},           {"S_InvoicePgto", 13},
    };
    for (const auto& c : counts) {
        const QString table = QLatin1String(c.table);
        // The count is checked twice, against the real table and against the declared layout, so a
        // column missing from either side shows up.
        EXPECT_EQ(columnNames(table).size(), c.columns) << c.table;
        EXPECT_EQ(int(ts.session().catalog().table(table)->columns.size()), c.columns) << c.table;
    }

    // Positions the slot loops and the declared column order depend on.
    const struct {
        const char* table;
        int index;
        const char* column;
    } positions[] = {
        {"S_TruckMaster", 0, "Mat_Codigo"},           {"S_TruckMaster", 3, "Mat_RefMaster"},
        {"S_TruckMaster", 24, "Mat_CarregDt"},        {"S_TruckMaster", 33, "Mat_DLDocHr"},
        {"S_TruckMaster", 39, "Mat_Carga"},           {"S_TruckDestino", 15, "Det_SaidaHr"},
        {"S_TruckItens", 26, "Itt_Altura"},           {"S_TruckConheHouNac", 2, "Tchn_Rem_Cod"},
        {"S_TruckConheHouNac", 29, "Tchn_Emp_Inscr"}, {"S_TruckConheHouNac", 30, "Tchn_C_Prestacao"},
        {"S_TruckConheHouNac", 65, "Tchn_C_Veiculo2"}, {"S_TruckConheHouNac", 66, "Tchn_CTRC_Tx1"},
        {"S_TruckConheHouNac", 79, "Tchn_CTRC_Tx14"}, {"S_TruckConheHouNac", 96, "Tchn_CTRC_Nr"},
        {"S_TruckConheHouInt", 25, "Tchi_Not_5"},     {"S_CustoMaster", 2, "Cum_Tx1Nome"},
        {"S_CustoMaster", 20, "Cum_Tx1CancDt"},       {"S_CustoMaster", 21, "Cum_Tx2Nome"},
        {"S_CustoMaster", 267, "Cum_Tx14CancDt"},     {"S_CustoMaster", 268, "Cum_Usuario"},
        {"S_CustoMaster", 271, "Cum_Observacao"},     {"S_CustoMaster", 272, "Cum_Tx1CodClasse"},
        {"S_CustoMaster", 286, "Cum_Tx1_CodSAP"},     {"S_CustoMaster", 299, "Cum_Tx14_CodSAP"},
        {"S_CustoMasterNew", 24, "Cmn_Obs"},          {"S_Container", 8, "Ct_Lacre4"},
    };
    // Indexes start at 0. In S_CustoMaster a slot takes 19 columns from index 2, so slot 2 starts
    // at 21 and slot 14 ends at 2 + 14 * 19 - 1 = 267. The stamp fills 268 to 270, the note is
    // 271, and two later runs of 14 columns start at 272 and 286, ending at 299 of 300. A column
    // put in the middle would shift everything after it.
    for (const auto& p : positions) {
        const QStringList cols = columnNames(QLatin1String(p.table));
        // Stops the test before a short table is indexed past its end.
        ASSERT_LT(p.index, cols.size()) << p.table;
        // The names read from the database come in lower case, so the expected name is lowered
        // too.
        EXPECT_EQ(cols[p.index], QString::fromLatin1(p.column).toLower()) << p.table << " #" << p.index;
    }

    // The widths the master's editor relies on.
    const TableLayout& master = *ts.session().catalog().table(u"S_TruckMaster"_s);
    EXPECT_EQ(master.column(u"Mat_NrMaster"_s)->size, 50);
    EXPECT_EQ(master.column(u"Mat_Placa1"_s)->size, 15);
    EXPECT_EQ(master.column(u"Mat_Usuario"_s)->size, 8);
}

// The four quotation tables in full, the slot columns in their loop order,
// each with its stamp.
TEST_F(DmTruckTest, QuotationTablesHaveTheirColumnsInOrder)
{
    // The slots follow the same arithmetic. In S_CotaTruckCusto each takes 7 columns from index 2,
    // so slot 14 ends at 2 + 14 * 7 - 1 = 99 and the stamp follows at 100. In S_CotaTruckTaxa each
    // takes 5, slot 14 ends at 71, and the stamp starts at 72.
    const struct {
        const char* table;
        int total;
        std::vector<std::pair<int, const char*>> at;
    } cases[] = {
        {"S_CotaTruck", 51,
         {{0, "Cot_Codigo"}, {2, "Cot_IncluHora"}, {10, "Cot_OriCod"}, {30, "Cot_FUPCod1"}, {35, "Cot_Usuario"},
          {38, "Cot_Obs_INT"}, {39, "Cot_Obs_EXT"}, {42, "Cot_AdValoremPorc"}, {49, "Cot_Transf_RefHou"},
          {50, "Cot_Incoterm"}}},
        {"S_CotaTruckItem", 24, {{2, "Cti_Item"}, {11, "Cti_MoedaFOB"}, {20, "Cti_Descricao"}, {23, "Cti_UsuHora"}}},
        {"S_CotaTruckCusto", 103,
         {{2, "Ctc_Tx1Nome"}, {3, "Ctc_Tx1Classe"}, {7, "Ctc_Tx1ForCod"}, {8, "Ctc_Tx1ForNome"}, {9, "Ctc_Tx2Nome"},
          {99, "Ctc_Tx14ForNome"}, {100, "Ctc_Usuario"}, {102, "Ctc_UsuHora"}}},
        {"S_CotaTruckTaxa", 75,
         {{2, "Ctt_Tx1Nome"}, {3, "Ctt_Tx1Classe"}, {6, "Ctt_Tx1Pgto"}, {7, "Ctt_Tx2Nome"}, {71, "Ctt_Tx14Pgto"},
          {72, "Ctt_Usuario"}, {74, "Ctt_UsuHora"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const TableLayout& layout = *ts.session().catalog().table(QLatin1String(c.table));
        // Must hold before the loop below, which indexes the columns without a bound check.
        ASSERT_EQ(int(layout.columns.size()), c.total);
        EXPECT_EQ(columnNames(QLatin1String(c.table)).size(), c.total);
        for (const auto& [i, name] : c.at)
            EXPECT_EQ(layout.columns[size_t(i)].name, QLatin1String(name)) << "#" << i;
        EXPECT_EQ(layout.stampColumns().size(), 3) << "a stale save is refused";
    }
    const Catalog& catalog = ts.session().catalog();
    EXPECT_EQ(catalog.columnType(u"Cot_AdValoremPorc"_s), FieldType::Float);
    EXPECT_EQ(catalog.columnType(u"Cot_Obs_EXT"_s), FieldType::Memo);
    EXPECT_EQ(catalog.columnType(u"Ctc_Tx14Valor"_s), FieldType::Float);
    EXPECT_EQ(catalog.columnType(u"Ctc_Tx9ForCod"_s), FieldType::Integer);
    EXPECT_EQ(catalog.columnType(u"Ctt_Tx3Classe"_s), FieldType::Integer);
    EXPECT_EQ(catalog.columnType(u"Cti_Item"_s), FieldType::Text) << "kept as the first schema made it";
}

// The goods lines come in the order of their number, kept as text.
TEST_F(DmTruckTest, QuotationGoodsLinesComeInTheOrderOfTheirNumber)
{
    // Sorted as plain text, "10" and "100" would come before "2". The rows also go in under keys 1
    // to 5 in an order different from the expected one, so sorting by key cannot pass either.
    int k = 1;
    for (const char* item : {"10", "2", "01", " 3", "100"})
        conn().exec(u"INSERT INTO S_CotaTruckItem (Cti_Codigo, Cti_CodCotacao, Cti_Item) VALUES (:k, 7, :i)"_s,
                    {{u"k"_s, k++}, {u"i"_s, QString::fromLatin1(item)}});
    Query& q = dm().qyCTItem;
    reopen(q, u"SELECT * from S_CotaTruckItem where Cti_CodCotacao = 7 Order by "_s
                  + QLatin1String(kOrdemItensCotacao));
    QStringList order;
    // Trimmed because " 3" is stored with its space; "01" keeps its zero, which shows that the
    // order does not rewrite the text.
    for (; !q.eof(); q.next())
        order << q.fieldByName(u"Cti_Item"_s).asString().trimmed();
    EXPECT_EQ(order, (QStringList{u"01"_s, u"2"_s, u"3"_s, u"10"_s, u"100"_s}));
    q.close();
}

TEST_F(DmTruckTest, LinkColumnsAreIndexedAndASecondMigrationChangesNothing)
{
    // These are the columns the queries follow from master, house or item to their rows. The names
    // are in lower case, as indexThere compares them.
    const char* const indexes[] = {
        "ix_s_truckdestino_det_codmaster", "ix_s_truckitens_itt_codhouse",     "ix_s_truckncm_nct_coditem",
        "ix_s_truckconhehounac_tchn_codhouse", "ix_s_truckconhehouint_tchi_codhouse",
        "ix_s_truckveiculo_tve_codmaster",  "ix_s_customaster_cum_codmaster",  "ix_s_customasternew_cmn_codmaster",
        "ix_s_docmaster_dm_mastercod",      "ix_s_container_ct_codmaster",     "ix_s_servico_sv_codmaster_sv_codigo",
        "ix_s_servico_sv_coddestino",       "ix_s_invoice_inv_codmaster",      "ix_s_invoice_inv_codhouse",
        "ix_s_truckmaster_mat_refmaster",   "ix_s_truckmaster_mat_nrmaster",
    };
    for (const char* ix : indexes)
        EXPECT_TRUE(indexThere(QLatin1String(ix))) << ix;
    // The session has already applied the schema, so this is a second run. An empty list means the
    // migrator found nothing to change; a difference between the layouts and what the engine
    // reports back would show here as a repeated change.
    EXPECT_EQ(Migrator(conn(), ts.session().catalog()).run(), QStringList());
}

// Each insert draws one key from its own table's counter; an edit draws none;
// both reach the server before post returns.
TEST_F(DmTruckTest, PostingDrawsTheKeyOnInsertOnlyAndReachesTheServerAtOnce)
{
    // Asking for the next key uses one up, and the arithmetic below relies on it: if this draw
    // gives 1, the insert takes 2 and the last draw gives 3. An edit that drew a key would push
    // that last draw to 4.
    KeyGenerator keys(conn());
    // A second connection sees only committed rows, so a count of 1 there shows that the post has
    // left nothing waiting.
    auto other = otherConnection();
    for (const Editable& e : kEditables) {
        SCOPED_TRACE(e.table);
        const QString table = QLatin1String(e.table), key = QLatin1String(e.key);
        Query& q = dm().*e.qy;
        EXPECT_EQ(q.objectName(), QLatin1String(e.name));
        EXPECT_EQ(q.sqlText(), QLatin1String(e.design));
        EXPECT_EQ((dm().*e.ds).dataSet(), &q);
        // Counters are named after the table with "dbo." in front; without it the test would be
        // reading another counter than the one the insert uses.
        const QString counter = u"dbo."_s + table;
        const int before = keys.next(counter);
        q.open();
        q.insert();
        q.post();
        const int code = q.fieldByName(key).asInteger();
        EXPECT_EQ(code, before + 1);
        EXPECT_EQ(count(*other, table), 1) << "seen by another workstation right after the post";

        // An edit: the second column (not the key) takes a new value.
        const ColumnDef& col = ts.session().catalog().table(table)->columns[1];
        // The value is made for the column's own type, so the same step works for a number, a text
        // or a date in second place.
        const QVariant value = distinctValue(col, 3);
        q.edit();
        q.fieldByName(col.name).setValue(value);
        q.post();
        EXPECT_EQ(q.fieldByName(key).asInteger(), code) << "an edited row keeps its key";
        // Read by the other connection, so it is the stored value and not the query's own copy
        // that is compared.
        expectValue(readRow(*other, table, key, code)->fieldByName(col.name), col, value);
        EXPECT_EQ(keys.next(counter), before + 2) << "one draw per insert, none per edit";
        EXPECT_FALSE(q.updatesPending());
        q.close();
    }
    EXPECT_EQ(ts.messages().count(), 0);
}

// Modify and delete match the key, the link columns of the table and, where
// the table carries it, the stamp as it was read.
TEST_F(DmTruckTest, ADeleteMatchesTheKeyTheLinksAndTheStampAsRead)
{
    // Each case changes one column behind the query's back. If the delete compares that column
    // with its old value, it finds no row and is refused; if not, the row goes. The tables differ
    // here: the master's key is compared in S_TruckVeiculo but not in S_Container or
    // S_TruckDestino.
    const struct {
        QyPtr qy;
        const char* table;
        const char* key;
        const char* changed; // the column another workstation changes meanwhile
        bool refused;
    } cases[] = {
        {&TDM_Truck::qyTrVei, "S_TruckVeiculo", "Tve_Codigo", "Tve_CodVeiculo", true},
        {&TDM_Truck::qyTrVei, "S_TruckVeiculo", "Tve_Codigo", "Tve_CodMaster", true},
        {&TDM_Truck::qyTrVei, "S_TruckVeiculo", "Tve_Codigo", "Tve_Placa", false},
        {&TDM_Truck::qyCntr, "S_Container", "Ct_Codigo", "Ct_CodMaster", false},
        {&TDM_Truck::qyCntr, "S_Container", "Ct_Codigo", "Ct_Usuario", true},
        {&TDM_Truck::qyItens, "S_TruckItens", "Itt_Codigo", "Itt_CodHouse", true},
        {&TDM_Truck::qyItens, "S_TruckItens", "Itt_Codigo", "Itt_Usuario", true},
        {&TDM_Truck::qyItens, "S_TruckItens", "Itt_Codigo", "Itt_Item", false},
        {&TDM_Truck::qyTrHoInt, "S_TruckConheHouInt", "Tchi_Codigo", "Tchi_CodHouse", true},
        {&TDM_Truck::qyCusMas, "S_CustoMaster", "Cum_Codigo", "Cum_CodMaster", true},
        {&TDM_Truck::qyCusMasNew, "S_CustoMasterNew", "Cmn_Codigo", "Cmn_CodMaster", true},
        {&TDM_Truck::qyDocMas, "S_DocMaster", "DM_Codigo", "DM_MasterCod", true},
        {&TDM_Truck::qyDestino, "S_TruckDestino", "Det_Codigo", "Det_CodMaster", false},
        {&TDM_Truck::qyMaster, "S_TruckMaster", "Mat_Codigo", "Mat_Usuario", true},
        {&TDM_Truck::qyCotaTru, "S_CotaTruck", "Cot_Codigo", "Cot_Status", false},
        {&TDM_Truck::qyCotaTru, "S_CotaTruck", "Cot_Codigo", "Cot_UsuHora", true},
        {&TDM_Truck::qyCTItem, "S_CotaTruckItem", "Cti_Codigo", "Cti_Usuario", true},
        {&TDM_Truck::qyCTCusto, "S_CotaTruckCusto", "Ctc_Codigo", "Ctc_UsuData", true},
        {&TDM_Truck::qyCTTaxa, "S_CotaTruckTaxa", "Ctt_Codigo", "Ctt_Usuario", true},
    };
    auto other = otherConnection();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.changed);
        // Messages pile up over the session, so the count of exactly one below needs a clean start
        // for each case.
        ts.messages().clear();
        const QString table = QLatin1String(c.table), key = QLatin1String(c.key), changed = QLatin1String(c.changed);
        Query& q = dm().*c.qy;
        // Every compared column holds a value, so the other workstation's change is a change.
        reopen(q, u"SELECT * FROM %1 WHERE %2 = 0"_s.arg(table, key));
        q.insert();
        // The layout itself names the compared columns: extraWhere gives the links and
        // stampColumns the stamp. The changed column is added in case it is in neither, such as
        // Tve_Placa.
        const TableLayout& layout = *ts.session().catalog().table(table);
        for (const QString& col : layout.extraWhere + layout.stampColumns() + QStringList{changed})
            q.fieldByName(col).setValue(distinctValue(*layout.column(col), 5));
        q.post();
        const int code = q.fieldByName(key).asInteger();
        const ColumnDef& col = *layout.column(changed);
        // Written after the query has posted its row, so the query still holds value 5 while the
        // table holds 6. The second argument of distinctValue is what makes the two values differ.
        other->exec(u"UPDATE %1 SET %2 = :v WHERE %3 = :c"_s.arg(table, changed, key),
                    {{u"v"_s, distinctValue(col, 6)}, {u"c"_s, code}});

        // The guard turns the exception of a refused delete into a message box, which the recorder
        // keeps; without it the exception would end the test.
        ui::runGuarded([&] { q.remove(); });
        const QString there = u"SELECT COUNT(*) FROM %1 WHERE %2 = :c"_s.arg(table, key);
        if (c.refused) {
            ASSERT_EQ(ts.messages().count(), 1);
            // The fixed text in place of a database error shows that the statement ran but matched
            // no row.
            EXPECT_EQ(ts.messages().lastText(), kServerError + u"Update failed"_s);
            EXPECT_EQ(other->scalar(there, {{u"c"_s, code}}).toInt(), 1) << "nothing removed";
        } else {
            EXPECT_EQ(ts.messages().count(), 0);
            EXPECT_EQ(other->scalar(there, {{u"c"_s, code}}).toInt(), 0);
        }
        // Holds in both outcomes: a refused delete must not stay queued and be sent again with the
        // next post.
        EXPECT_FALSE(q.updatesPending());
        q.close();
    }
}

// The server's refusal: the box with "Msg: " and the server's text, no
// pending change, and the handler that posted goes no further.
TEST_F(DmTruckTest, AnUpdateErrorShowsTheServerTextAndStopsThePoster)
{
    for (const Editable& e : kEditables) {
        SCOPED_TRACE(e.table);
        ts.messages().clear();
        const QString table = QLatin1String(e.table);
        Query& q = dm().*e.qy;
        reopen(q, u"SELECT * FROM %1 WHERE 1 = 0"_s.arg(table));
        // A key already taken makes the server refuse the insert.
        const int taken = dm().PegaCodigo(u"dbo."_s + table) + 1;
        conn().exec(u"INSERT INTO %1 (%2) VALUES (:k)"_s.arg(table, QLatin1String(e.key)), {{u"k"_s, taken}});
        // Stays false only if post throws. A post that showed the message and then returned would
        // let the calling code carry on as if the row had been saved.
        bool after = false;
        ui::runGuarded([&] {
            q.insert();
            q.post();
            after = true;
        });
        EXPECT_FALSE(after) << "the poster stops";
        // The refused insert is dropped, not kept for a later try.
        EXPECT_FALSE(q.updatesPending());
        ASSERT_EQ(ts.messages().count(), 1);
        EXPECT_TRUE(ts.messages().lastText().startsWith(kServerError));
        // The prefix alone would satisfy the check above, so the length shows that the server's
        // own words were added.
        EXPECT_GT(ts.messages().lastText().size(), kServerError.size()) << "the server's text follows";
        EXPECT_EQ(count(conn(), table), 1) << "only the row that was there";
        q.close();
    }
}

TEST_F(DmTruckTest, ModeTextsFollowTheStateInTheUsersLanguage)
{
    const i18n::Dictionary& dic = ts.session().central().IvBDic;
    for (const char* language : {"1", "2", "3"}) {
        // The language is set first and then applied; the words compared below are taken from the
        // dictionary for the same language.
        ts.session().constantes().EdTraducao = QLatin1String(language);
        AplicaIdioma();
        // The setting counts languages from 1 and the dictionary from 0, so "1" looks up index 0.
        const int index = QString::fromLatin1(language).toInt() - 1;
        // The expected word is cut to ten characters as the mode text is, otherwise a longer
        // translation would differ.
        auto word = [&](const char* pt) { return dic.translate(QString::fromUtf8(pt), index).left(10); };
        for (const Editable& e : kEditables) {
            if (!e.mode)
                continue;
            SCOPED_TRACE(std::string(e.table) + " " + language);
            Query& q = dm().*e.qy;
            // A reference, not a copy: the module rewrites this string as the query changes state,
            // and each check must see the current text.
            const QString& mode = dm().*e.mode;
            // Opening without rows is enough to reach the browsing state, whatever earlier
            // languages have left in the table.
            reopen(q, u"SELECT * FROM %1 WHERE 1 = 0"_s.arg(QLatin1String(e.table)));
            EXPECT_EQ(mode, word("Visualizar"));
            q.insert();
            EXPECT_EQ(mode, word("Incluir"));
            q.post();
            EXPECT_EQ(mode, word("Visualizar"));
            q.edit();
            EXPECT_EQ(mode, word("Editar"));
            EXPECT_LE(mode.size(), 10);
            q.cancel();
            q.close();
            EXPECT_EQ(mode, word("Visualizar")) << "closing leaves the word";
        }
    }
    // Guards the test itself: if the dictionary returned the Portuguese word for each language,
    // the comparisons above would pass without any translation.
    EXPECT_NE(dic.translate(u"Incluir"_s, 1), u"Incluir"_s) << "another language gives another word";
}

// "Visualizar" fills the ten characters exactly; a longer word is cut.
TEST_F(DmTruckTest, AQuotationModeWordLongerThanTenIsCut)
{
    Query& q = dm().qyCotaTru;
    reopen(q, u"SELECT * from S_CotaTruck where Cot_Codigo < 0"_s);
    EXPECT_EQ(dm().ModoCotaTru, u"Visualizar"_s);
    q.close();
    // The label is changed while the query is closed, and opening it again makes the module take
    // the word anew. "Visualização" has 12 characters, and the first ten are "Visualizaç", so the
    // cut counts characters and not UTF-8 bytes.
    ts.session().msg().Ms_Visualizar->setText(u"Visualização"_s);
    reopen(q, u"SELECT * from S_CotaTruck where Cot_Codigo < 0"_s);
    EXPECT_EQ(dm().ModoCotaTru, u"Visualizaç"_s);
    q.close();
}

// The two widest tables keep every column's value on both engines.
TEST_F(DmTruckTest, EveryColumnOfTheWidestRowsReadsBackIntact)
{
    const struct {
        QyPtr qy;
        const char* table;
    } cases[] = {
        {&TDM_Truck::qyCusMas, "S_CustoMaster"},
        {&TDM_Truck::qyTrHoNac, "S_TruckConheHouNac"},
    };
    auto other = otherConnection();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QLatin1String(c.table);
        const TableLayout& layout = *ts.session().catalog().table(table);
        Query& q = dm().*c.qy;
        // Opens with no rows, so the insert below is the only row the query holds.
        reopen(q, u"SELECT * FROM %1 WHERE 1 = 0"_s.arg(table));
        // Written by the insert and again by a modify (which leaves out the
        // columns another writer owns, such as the waybill's number).
        auto preenche = [&] {
            // Starts at 1 because index 0 is the key, which the post draws. The value depends on
            // the column's index, so two neighbouring columns swapped in a statement would read
            // back wrong.
            for (int i = 1; i < int(layout.columns.size()); ++i)
                q.fieldByName(layout.columns[size_t(i)].name).setValue(distinctValue(layout.columns[size_t(i)], i));
        };
        q.insert();
        preenche();
        q.post();
        const int code = q.fieldByName(layout.key).asInteger();
        // The modify sends the same values as the insert. A column it leaves out therefore still
        // holds the insert's value, and one loop can check the whole row.
        q.edit();
        preenche();
        q.post();
        // Read on the other connection, so the values have gone through the server and are not
        // taken from the query's buffer.
        auto row = readRow(*other, table, layout.key, code);
        ASSERT_FALSE(row->eof());
        EXPECT_EQ(row->fieldByName(layout.key).asInteger(), code);
        for (int i = 1; i < int(layout.columns.size()); ++i)
            expectValue(row->fieldByName(layout.columns[size_t(i)].name), layout.columns[size_t(i)],
                        distinctValue(layout.columns[size_t(i)], i));
        q.close();
    }
    EXPECT_EQ(ts.messages().count(), 0);
}

TEST_F(DmTruckTest, GeneralQueriesHaveNoStatementAndNoUpdateObject)
{
    // These three carry whatever statement a caller gives them, so they start without text and
    // without an update object.
    const struct {
        QyPtr qy;
        DsPtr ds;
        const char* name;
    } cases[] = {
        {&TDM_Truck::qyPesq, &TDM_Truck::DS_Pesq, "qyPesq"},
        {&TDM_Truck::qyMostra, &TDM_Truck::DS_Mostra, "qyMostra"},
        {&TDM_Truck::qyCTRel, &TDM_Truck::DS_CTRel, "qyCTRel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Query& q = dm().*c.qy;
        EXPECT_EQ(q.objectName(), QLatin1String(c.name));
        EXPECT_EQ(q.sqlText(), QString());
        EXPECT_EQ(q.updateObject, nullptr);
        EXPECT_EQ((dm().*c.ds).dataSet(), &q);
        reopen(q, u"SELECT Mat_Codigo from S_TruckMaster"_s);
        // No master has been added in this test, so the statement runs and finds nothing.
        EXPECT_TRUE(q.eof());
        q.close();
    }
    // The same number as the entries of kEditables; the three general queries are not among them.
    EXPECT_EQ(dm().updateQueries().size(), 15);
}

// The change history compares, for each field of a row in edit, the value it
// held before the edit (null when it was null) with the value it holds now:
// on every shared module's queries, and again after a save.
TEST_F(DmTruckTest, SharedQueriesInEditGiveTheValueBeforeTheEditAndNow)
{
    Session& s = ts.session();
    // Plain pointers here, because the queries belong to several modules of the same session.
    const struct {
        Query* qy;
        const char* table;
        const char* key;
        const char* column;
    } cases[] = {
        {&s.cad1().qyCidade, "Cidade", "Ci_Codigo", "Ci_Nome"},
        {&s.fin().qyComi, "S_ServComissao", "Sc_Codigo", "Sc_CliNome1"},
        {&s.geral().qyCliBco, "CliFinanceiro", "ClFi_Codigo", "ClFi_Banco1"},
        {&s.serv().qyServ, "S_Servico", "Sv_Codigo", "Sv_Descricao"},
        {&s.serv().qyDocHou, "S_DocHouse", "DH_Codigo", "DH_Nome"},
        {&dm().qyMaster, "S_TruckMaster", "Mat_Codigo", "Mat_NrMaster"},
        {&dm().qyCotaTru, "S_CotaTruck", "Cot_Codigo", "Cot_Status"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        Query& q = *c.qy;
        const QString column = QLatin1String(c.column);
        // The null value leaves the column empty in the saved row, which sets up the first
        // comparison. newRow leaves the query open on that row, so the edit can follow at once.
        newRow(q, QLatin1String(c.table), QLatin1String(c.key), column, QVariant());
        q.edit();
        q.fieldByName(column).setAsString(u"PRIMEIRO"_s);
        EXPECT_TRUE(q.fieldByName(column).oldValue().isNull()) << "null before the edit";
        EXPECT_EQ(q.fieldByName(column).asString(), u"PRIMEIRO"_s);
        q.post();
        q.edit();
        q.fieldByName(column).setAsString(u"SEGUNDO"_s);
        // The post has to move the old value forward: after it, the second edit starts from
        // PRIMEIRO and no longer from null. An old value kept from the first edit would put a
        // wrong "before" in the history.
        EXPECT_EQ(q.fieldByName(column).oldValue().toString(), u"PRIMEIRO"_s) << "the saved value";
        EXPECT_EQ(q.fieldByName(column).asString(), u"SEGUNDO"_s);
        q.cancel();
        // Cancelling goes back to the last saved value, not to the null the row began with.
        EXPECT_EQ(q.fieldByName(column).asString(), u"PRIMEIRO"_s);
        q.close();
    }
    EXPECT_EQ(ts.messages().count(), 0);
}

// A master goes with its costs in one unit: the cost row's delete applies at
// once, yet when the master's delete fails the unit leaves both rows.
TEST_F(DmTruckTest, DeletesInOneUnitLeaveNoHalfWhenTheLastFails)
{
    const int master = newRow(dm().qyMaster, u"S_TruckMaster"_s, u"Mat_Codigo"_s, u"Mat_NrMaster"_s, u"DOC 1"_s);
    // Linked to the master through Cum_CodMaster, as a real cost row is.
    const int cost = newRow(dm().qyCusMas, u"S_CustoMaster"_s, u"Cum_Codigo"_s, u"Cum_CodMaster"_s, master);
    // Makes the server refuse a delete on S_TruckMaster only, so the cost row's delete succeeds
    // first and there is something to undo.
    testsupport::injectFault(conn(), u"S_TruckMaster"_s, u"DELETE"_s);
    ui::runGuarded([&] {
        // The failing delete throws past commit, and the unit is undone when it goes out of scope.
        // It has to be created inside the guarded call, so that this happens before the checks
        // below look at the tables.
        Transaction unit(conn());
        dm().qyCusMas.remove();
        dm().qyMaster.remove();
        unit.commit();
    });
    // Taken away before the checks, so that the table is back to normal whatever they find.
    testsupport::removeFault(conn(), u"S_TruckMaster"_s, u"DELETE"_s);
    auto other = otherConnection();
    // The other connection is used because only rows that are really in the database, and not
    // those a query still holds, prove the undo.
    EXPECT_FALSE(readRow(*other, u"S_TruckMaster"_s, u"Mat_Codigo"_s, master)->eof());
    EXPECT_FALSE(readRow(*other, u"S_CustoMaster"_s, u"Cum_Codigo"_s, cost)->eof()) << "the cost row is back";
    ASSERT_EQ(ts.messages().count(), 1);
    EXPECT_TRUE(ts.messages().lastText().startsWith(kServerError));
    EXPECT_FALSE(dm().qyCusMas.updatesPending());
    EXPECT_FALSE(dm().qyMaster.updatesPending());
}

// A database made by the first schema (a master with its reference only, the
// cost tables with key and stamp) takes the full layouts and keeps its rows.
TEST(TruckSchemaUpgrade, TheFirstSchemasTablesTakeTheFullLayoutsAndKeepTheirRows)
{
    // Uses its own database and connection instead of the fixture, whose session would already
    // have applied the full schema.
    testsupport::TestDatabase database;
    Connection c;
    c.open(database.settings());
    Catalog first;
    TableLayout master(u"S_TruckMaster"_s, u"Mat"_s, u"Mat_Codigo"_s);
    // Declares just two columns; the full layout puts Mat_RefMaster at index 3, so the upgrade has
    // to cope with a column that already exists at another place.
    master.integer(u"Mat_Codigo"_s).text(u"Mat_RefMaster"_s);
    first.add(master);
    for (const char* p : {"Cum", "Cmn"}) {
        const QString prefix = QLatin1String(p);
        TableLayout cost(prefix == u"Cum"_s ? u"S_CustoMaster"_s : u"S_CustoMasterNew"_s, prefix, prefix + u"_Codigo"_s);
        cost.integer(prefix + u"_Codigo"_s)
            .text(prefix + u"_Usuario"_s)
            .date(prefix + u"_UsuData"_s)
            .time(prefix + u"_UsuHora"_s);
        first.add(cost);
    }
    // The connection holds a pointer to the catalog, so it is moved to the full one before the
    // second migration.
    c.setCatalog(&first);
    Migrator(c, first).run();
    // One row in the master and one in a cost table, written before the upgrade, to show that
    // columns are added to the tables and the tables are not made anew.
    c.exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_RefMaster) VALUES (7, '24/00001')"_s);
    c.exec(u"INSERT INTO S_CustoMaster (Cum_Codigo, Cum_Usuario) VALUES (8, 'ANA')"_s);

    Catalog full;
    declareSchema(full);
    c.setCatalog(&full);
    // A list with entries means that this run had changes to make; an empty one would make the
    // following checks say nothing about an upgrade.
    EXPECT_FALSE(Migrator(c, full).run().isEmpty());
    EXPECT_EQ(Migrator(c, full).run(), QStringList()) << "a second run changes nothing";
    EXPECT_EQ(c.scalar(u"SELECT Mat_RefMaster FROM S_TruckMaster WHERE Mat_Codigo = 7"_s).toString(), u"24/00001"_s);
    EXPECT_EQ(c.scalar(u"SELECT Cum_Usuario FROM S_CustoMaster WHERE Cum_Codigo = 8"_s).toString(), u"ANA"_s);
    Query q(&c);
    // The condition returns no row, but the result still describes its columns, and that is all
    // the count needs.
    q.SQL << u"SELECT * FROM S_CustoMaster WHERE 1 = 0"_s;
    q.open();
    EXPECT_EQ(q.fieldCount(), 300);
}

// The statements other modules write over the trucking tables, as they write
// them, run on both engines and find the rows they look for.
TEST_F(DmTruckTest, TheStatementsOtherModulesWriteFindTheirRows)
{
    const int master = newRow(dm().qyMaster, u"S_TruckMaster"_s, u"Mat_Codigo"_s, u"Mat_NrMaster"_s, u"DOC 9"_s);
    newRow(dm().qyTrVei, u"S_TruckVeiculo"_s, u"Tve_Codigo"_s, u"Tve_CodMaster"_s, master);
    const int house = 41;
    newRow(dm().qyTrHoNac, u"S_TruckConheHouNac"_s, u"Tchn_Codigo"_s, u"Tchn_CodHouse"_s, house);
    // Two invoices for the same master, so the COUNT statement below must give 2; a result of 1
    // could come from any single row.
    conn().exec(u"INSERT INTO S_Invoice (Inv_Codigo, Inv_CodMaster) VALUES (1, :m), (2, :m)"_s, {{u"m"_s, master}});
    Session& s = ts.session();
    const struct {
        Query* qy;
        QStringList sql;
        const char* param;
        int value;
        const char* column;
        // Its type decides how the field is compared: an int is read as a number, anything else as
        // text.
        QVariant expected;
    } cases[] = {
        {&s.fin().qyMaster,
         {u"SELECT"_s, u"Mat_Codigo,    Mat_SaidaRealDt, Mat_OriTranspNome,"_s,
          u"Mat_NrMaster,  Mat_AgenteNome,  Mat_OriPortoNome,"_s, u"Mat_RefMaster, Mat_OriTermNome"_s,
          u"from S_TruckMaster"_s, u"where Mat_Codigo = :pp1"_s},
         "pp1", master, "Mat_NrMaster", u"DOC 9"_s},
        {&s.geral().qyMostra, {u"SELECT * from S_TruckVeiculo"_s, u"where Tve_CodMaster = :pp1"_s}, "pp1", master,
         "Tve_CodMaster", master},
        {&s.geral().qyBusca, {u"SELECT COUNT(0)cont from S_Invoice"_s, u"where Inv_CodMaster = :ppCod"_s}, "ppCod",
         master, "cont", 2},
        {&s.geral().qyBusca, {u"SELECT Tchn_CTRC_Nr from S_TruckConheHouNac"_s, u"where Tchn_CodHouse = :pp1"_s},
         "pp1", house, "Tchn_CTRC_Nr", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql.join(u' ').toStdString());
        Query& q = *c.qy;
        // These queries are shared by the modules, so each case closes the query before giving it
        // another statement, and again when it is done.
        q.close();
        q.SQL = c.sql;
        // The parameter is known only once the statement is set, so the name must match the one
        // written in the SQL: :pp1 in three cases, :ppCod in the count.
        q.paramByName(QLatin1String(c.param)).setAsInteger(c.value);
        q.open();
        // Reading a field needs a row, so the case stops here when the statement finds none.
        ASSERT_FALSE(q.eof());
        const Field f = q.fieldByName(QLatin1String(c.column));
        // The waybill row was made with its house only, so Tchn_CTRC_Nr is null in the table and
        // asInteger gives 0.
        if (c.expected.typeId() == QMetaType::Int)
            EXPECT_EQ(f.asInteger(), c.expected.toInt()) << "a number not yet given reads 0";
        else
            EXPECT_EQ(f.asString(), c.expected.toString());
        q.close();
    }
}
