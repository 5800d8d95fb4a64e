// The process data module: its tables as created on the engine, the keys its
// queries draw, what each update object writes, and the queries that depart
// from the module pattern (agenda, yearly counters, totals, deleted copies).
#include "support/ModuleTest.h"

#include "data/U_DM_Serv.h"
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

// Fixture for checking the process module by what ends up in the tables. Each test takes the
// session's own module through dm(), drives its queries as an editor would (open, insert or edit,
// set fields, post) and then reads the table with separate statements, often on a second
// connection, so that a row held only in a query's cache cannot pass for a saved one. Errors
// inside a guarded call arrive in ts.messages(), so counting messages shows whether a save was
// refused. Key tests also compare readings of the table's counter taken before and after a post.
class DmServTest : public testsupport::ModuleTest {
protected:
    TDM_Serv& dm() { return ts.session().serv(); }

    // A new process saved through the process editor's query, left current there.
    int newProcess()
    {
        Query& q = dm().qyServ;
        // Selecting code 0 keeps processes saved earlier out of the result, so a test that calls
        // this twice does not carry the first process along in the query.
        reopen(q, QStringLiteral("SELECT * from S_Servico where Sv_Codigo = 0"));
        q.insert();
        q.fieldByName(QStringLiteral("Sv_Referencia")).setAsString(QStringLiteral("25/00001-S"));
        q.fieldByName(QStringLiteral("Sv_Descricao")).setAsString(QStringLiteral("Carga geral"));
        // The follow-up user and the status are agenda columns. They get values here that differ
        // from those in AgendaValues, so a test can tell the editor's first values from those of a
        // later agenda save.
        q.fieldByName(QStringLiteral("Sv_FollowUp1UsuNo")).setAsString(QStringLiteral("ANA"));
        q.fieldByName(QStringLiteral("Sv_StatusServico")).setAsString(QStringLiteral("Aguardando"));
        q.post();
        // The code is drawn while posting, so it can be read only now. The row stays current, and
        // the stale-copy test relies on that when it edits qyServ without reopening it.
        return q.fieldByName(QStringLiteral("Sv_Codigo")).asInteger();
    }
};

// The agenda's values of one save, in the agenda's column order.
struct AgendaValues {
    // Values are matched to TDM_Serv::agendaColumns() by position alone, so the list must be as
    // long as that one and in the same order: index 7, for instance, is the status, "Em trânsito".
    // The type held by each entry also matters, because expectAgendaValues picks the field
    // accessor from it; a number written as a string would be compared as text.
    QVariantList values{QStringLiteral("Cliente pediu prioridade"), QDate(2025, 4, 2), 12, QStringLiteral("BRUNO"),
                        QDate(2025, 4, 9), 13, QStringLiteral("CARLA"), QStringLiteral("Em trânsito"),
                        QStringLiteral("BRUNO"), QDate(2025, 4, 1), QDateTime(QDate(2025, 4, 1), QTime(16, 20, 5)),
                        QStringLiteral("4")};
};

// Needs a query already standing on the row to check. It uses EXPECT and not ASSERT, so one wrong
// column does not hide the others, and each failure names its column.
void expectAgendaValues(Query& row, const AgendaValues& a)
{
    const QStringList cols = TDM_Serv::agendaColumns();
    for (int i = 0; i < cols.size(); ++i) {
        const QVariant& v = a.values[i];
        const Field f = row.fieldByName(cols[i]);
        // Dates, times and integers are compared as such and not as text, so the check does not
        // hang on how the server or the field formats them: QDate(2025, 4, 2) is compared with
        // asDate(). Types without a branch of their own fall through to the string comparison.
        if (v.typeId() == QMetaType::QDate)
            EXPECT_EQ(f.asDate(), v.toDate()) << cols[i].toStdString();
        else if (v.typeId() == QMetaType::QDateTime)
            EXPECT_EQ(f.asDateTime(), v.toDateTime()) << cols[i].toStdString();
        else if (v.typeId() == QMetaType::Int)
            EXPECT_EQ(f.asInteger(), v.toInt()) << cols[i].toStdString();
        else
            EXPECT_EQ(f.asString(), v.toString()) << cols[i].toStdString();
    }
}

} // namespace

TEST_F(DmServTest, TablesHaveTheirColumnCountsAndOrder)
{
    // tmp_Total exists only once it has been created from the catalog's "Total" layout, on the
    // connection that reads it. Without this step the two tmp_Total entries below would have no
    // columns to find.
    createTempTable(conn(), *ts.session().catalog().table(QStringLiteral("Total")));
    // The totals catch a column added or dropped anywhere in a table, which the spot checks below
    // could miss. S_ServicoDel has 98 columns against 92 in S_Servico; as the last loop finds all
    // 92 in the copy, six belong to the copy alone.
    const struct {
        const char* table;
        int columns;
    } cases[] = {
        {"S_Servico", 92},     {"S_ServicoDel", 98}, {"S_DocHouse", 8},    {"S_AvisosHist", 23},
        {"S_Numero", 7},       {"tmp_Total", 3},     {"S_Adicional", 132}, {"S_AdicionalNew", 21},
        {"S_Custo", 272},      {"S_CustoNew", 25},   {"S_Cobranca", 107},  {"S_Recibo", 112},
        {"S_Adianta", 16},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(columnNames(QLatin1String(c.table)).size(), c.columns) << c.table;
    }

    // Positions that the slot rule and the copies depend on.
    const struct {
        const char* table;
        // Counted from zero, so the last column of a table with n columns has index n - 1:
        // Sv_Complexo is at 91 of the 92 in S_Servico. The process table and its copy do not share
        // positions, as Sv_Observacao is at 90 in one and at 36 in the other, so rows can be
        // carried between them only by column name.
        int index;
        const char* column;
    } positions[] = {
        {"S_Servico", 0, "Sv_Codigo"},          {"S_Servico", 44, "Sv_StatusServico"},
        {"S_Servico", 58, "Sv_CodVei_1"},       {"S_Servico", 65, "Sv_PlacaVei_4"},
        {"S_Servico", 89, "Sv_Canal"},          {"S_Servico", 90, "Sv_Observacao"},
        {"S_Servico", 91, "Sv_Complexo"},       {"S_ServicoDel", 1, "Sv_CodMaster"},
        {"S_ServicoDel", 36, "Sv_Observacao"},  {"S_ServicoDel", 56, "Sv_CodDestino"},
        {"S_ServicoDel", 89, "Sv_Liberacao"},   {"S_ServicoDel", 90, "Sv_Canal"},
        {"S_ServicoDel", 91, "Sv_Complexo"},    {"S_ServicoDel", 97, "Sv_Del_Outros"},  {"S_AvisosHist", 5, "Av_Data1Ori"},
        {"S_AvisosHist", 16, "Av_Nome3"},       {"S_Numero", 2, "Ano"},
        {"S_Adicional", 75, "Adc_Tx10VlrOri"},  {"S_Adicional", 117, "Adc_AdValoremPorc"},
        {"S_Adicional", 131, "Adc_Tx14CodClasse"}, {"S_Custo", 229, "Cus_Observacao"},
        {"S_Custo", 244, "Cus_Tx1_CodSAP"},     {"S_Custo", 271, "Cus_Tx14Status"},
        {"S_Cobranca", 59, "Cob_Tx14Taxa"},     {"S_Cobranca", 88, "Cob_OTValor"},
        {"S_Cobranca", 99, "Cob_Tx8Trib"},      {"S_Cobranca", 106, "Cob_TotalMD"},
        {"S_Recibo", 75, "Rc_Tx14Real"},        {"S_Recibo", 90, "Rc_Empresa"},
        {"S_Recibo", 110, "Rc_TotalMD"},        {"S_Recibo", 111, "Rc_ValorZero"},
        {"S_CustoNew", 13, "Csn_Imp3"},
        {"S_AdicionalNew", 20, "Adn_PgHora"},   {"tmp_Total", 0, "Tp_Sigla"},
    };
    for (const auto& p : positions) {
        const QStringList cols = columnNames(QLatin1String(p.table));
        // Guards the subscript below. Being an ASSERT, it ends the whole test at the first table
        // that is too short.
        ASSERT_LT(p.index, cols.size()) << p.table;
        // columnNames() is expected to give lower-case names, so the expected name is lowered
        // before comparing.
        EXPECT_EQ(cols[p.index], QString::fromLatin1(p.column).toLower()) << p.table << " #" << p.index;
    }
    // The copy has every column of the process row, so the deleted-house view
    // reads it through the process query.
    const QStringList servico = columnNames(QStringLiteral("S_Servico"));
    const QStringList copia = columnNames(QStringLiteral("S_ServicoDel"));
    // Checks names only, in any order. A column added to S_Servico must be added to S_ServicoDel
    // as well, or this loop fails.
    for (const QString& c : servico)
        EXPECT_TRUE(copia.contains(c)) << c.toStdString();
}

TEST_F(DmServTest, PostingANewRowDrawsItsKeyAndIsSeenAtOnce)
{
    using QyPtr = Query TDM_Serv::*;
    const struct {
        QyPtr qy;
        const char* table;
        const char* key;
        // Only qyDelServ has false here: a deleted process is stored under a code given by the
        // caller, so the module must not replace it with a fresh one.
        bool draws;        // false: the caller sets the key
        // Needed for qyAdianta alone, whose design text has its select commented out and cannot be
        // opened as it stands.
        const char* openSql; // nullptr: the design statement
        const char* column;  // a further value the row carries
        QVariant value;
    } cases[] = {
        {&TDM_Serv::qyServ, "S_Servico", "Sv_Codigo", true, nullptr, "Sv_Descricao", QStringLiteral("Máquinas")},
        {&TDM_Serv::qyServNr, "S_Numero", "Codigo", true, nullptr, "Ano", 26},
        {&TDM_Serv::qyDocHou, "S_DocHouse", "DH_Codigo", true, nullptr, "DH_HouseCod", 7},
        {&TDM_Serv::qyAvHist, "S_AvisosHist", "Av_Codigo", true, nullptr, "Av_TipoEnvio", QStringLiteral("Email")},
        {&TDM_Serv::qyDelServ, "S_ServicoDel", "Sv_Codigo", false, nullptr, "Sv_Del_Usu", QStringLiteral("ANA")},
        {&TDM_Serv::qyAdicional, "S_Adicional", "Adc_Codigo", true, nullptr, "Adc_CodServ", 7},
        {&TDM_Serv::qyAdcNew, "S_AdicionalNew", "Adn_Codigo", true, nullptr, "Adn_CodServ", 7},
        {&TDM_Serv::qyCusto, "S_Custo", "Cus_Codigo", true, nullptr, "Cus_CodServ", 7},
        {&TDM_Serv::qyCusServNew, "S_CustoNew", "Csn_Codigo", true, nullptr, "Csn_CodServ", 7},
        {&TDM_Serv::qyCobra, "S_Cobranca", "Cob_Codigo", true, nullptr, "Cob_CodServico", 7},
        {&TDM_Serv::qyRecibo, "S_Recibo", "Rc_Codigo", true, nullptr, "Rc_NrRecibo", QStringLiteral("25/00003")},
        {&TDM_Serv::qyAdianta, "S_Adianta", "Adt_Codigo", true, "select * from s_Adianta where 1 = 0", "Adt_CodServico", 7},
    };
    KeyGenerator keys(conn());
    // A second connection reads the rows back, since the connection that wrote them could also see
    // work not yet committed.
    auto other = otherConnection();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QLatin1String(c.table);
        const QString key = QLatin1String(c.key);
        Query& q = dm().*c.qy;
        if (c.openSql)
            reopen(q, QLatin1String(c.openSql));
        else
            q.open();
        // Reading the counter uses up a key, and the expectations below allow for that. If this
        // call gives 10, a post that draws gets 11 and the next reading is 12; when the caller
        // sets the key, the next reading is 11.
        const int before = keys.next(QStringLiteral("dbo.") + table);
        q.insert();
        // Set before the post, because that is when the other queries get their key. 4711 is far
        // from what the counter would give, so a key drawn by mistake would show.
        if (!c.draws)
            q.fieldByName(key).setAsInteger(4711);
        q.fieldByName(QLatin1String(c.column)).setValue(c.value);
        q.post();
        const int code = q.fieldByName(key).asInteger();
        if (c.draws) {
            EXPECT_EQ(code, before + 1) << "one draw from the table's own counter";
            EXPECT_EQ(keys.next(QStringLiteral("dbo.") + table), before + 2);
        } else {
            EXPECT_EQ(code, 4711) << "the caller's code is kept";
            EXPECT_EQ(keys.next(QStringLiteral("dbo.") + table), before + 1) << "no key was drawn";
        }
        // Nothing may be left in the update cache: the post itself has to send the row, with no
        // further call by the editor.
        EXPECT_FALSE(q.updatesPending());
        auto row = readRow(*other, table, key, code);
        ASSERT_FALSE(row->eof()) << "seen by another workstation right after the post";
        // Compared as text so that one table of cases can hold both numbers and strings; the year
        // 26 is checked as "26".
        EXPECT_EQ(row->fieldByName(QLatin1String(c.column)).asString(), c.value.toString());
        q.close();
    }
    EXPECT_EQ(ts.messages().count(), 0);
}

// A stale copy must not win: the process editor's save used to put back the
// follow-up that the agenda had saved meanwhile.
TEST_F(DmServTest, SavingTheProcessKeepsWhatTheAgendaSavedMeanwhile)
{
    const AgendaValues agenda;
    // Both rounds end in the same table state but differ in what the process editor holds when it
    // saves: a refreshed row in the first, an outdated one in the second. Each round makes a
    // process of its own.
    for (bool throughAgenda : {true, false}) {
        SCOPED_TRACE(throughAgenda ? "agenda saved through qyAgenda" : "agenda saved by another workstation");
        const int code = newProcess();
        auto other = otherConnection();
        const QStringList cols = TDM_Serv::agendaColumns();
        if (throughAgenda) {
            Query& ag = dm().qyAgenda;
            // The statement is rebuilt and not extended, because the query is reused and may still
            // carry lines from an earlier opening. It is closed first, before its text changes.
            ag.close();
            ag.SQL.clear();
            ag.SQL << QStringLiteral("SELECT * from S_Servico") << QStringLiteral("where Sv_Codigo = :pp1");
            ag.paramByName(QStringLiteral("pp1")).setAsInteger(code);
            ag.open();
            ag.edit();
            for (int i = 0; i < cols.size(); ++i)
                ag.fieldByName(cols[i]).setValue(agenda.values[i]);
            ag.post();
            ag.close();
        } else {
            // Builds one UPDATE over all agenda columns with numbered parameters, :p0 for the
            // first column up to :p11 for the twelfth, and :c for the process code. It goes
            // straight through the other connection, so no query of this session learns of the
            // change.
            QStringList sets;
            ParamList params;
            for (int i = 0; i < cols.size(); ++i) {
                sets << QStringLiteral("%1 = :p%2").arg(cols[i]).arg(i);
                params.push_back({QStringLiteral("p%1").arg(i), agenda.values[i]});
            }
            params.push_back({QStringLiteral("c"), code});
            other->exec(QStringLiteral("UPDATE S_Servico SET %1 WHERE Sv_Codigo = :c").arg(sets.join(QStringLiteral(", "))),
                        params);
        }

        // Another workstation's agenda save leaves the process editor holding the
        // row as it read it; a save of this session refreshes its copy.
        Query& sv = dm().qyServ;
        EXPECT_EQ(sv.fieldByName(QStringLiteral("Sv_StatusServico")).asString(),
                  throughAgenda ? QStringLiteral("Em trânsito") : QStringLiteral("Aguardando"));
        // Only two process columns are edited, but in the second round the row in memory still
        // says "Aguardando" while the table says "Em trânsito". If the modify statement set the
        // agenda columns too, this post would write the old status back and expectAgendaValues
        // would fail.
        sv.edit();
        sv.fieldByName(QStringLiteral("Sv_Descricao")).setAsString(QStringLiteral("Carga perigosa"));
        sv.fieldByName(QStringLiteral("Sv_CargaIMO")).setAsBoolean(true);
        sv.post();

        auto row = readRow(*other, QStringLiteral("S_Servico"), QStringLiteral("Sv_Codigo"), code);
        ASSERT_FALSE(row->eof());
        EXPECT_EQ(row->fieldByName(QStringLiteral("Sv_Descricao")).asString(), QStringLiteral("Carga perigosa"));
        // The flag set with setAsBoolean(true) is stored as the text "True", and that spelling is
        // part of what is checked.
        EXPECT_EQ(row->fieldByName(QStringLiteral("Sv_CargaIMO")).asString(), QStringLiteral("True"));
        expectAgendaValues(*row, agenda);
    }
    EXPECT_EQ(ts.messages().count(), 0);
}

TEST_F(DmServTest, TheProcessStatementsLeaveTheAgendaColumnsToTheAgenda)
{
    // Joined with line breaks because the checks below look for text that spans lines.
    const QString modify = dm().upServ.ModifySQL.join(QLatin1Char('\n'));
    const QString insert = dm().upServ.InsertSQL.join(QLatin1Char('\n'));
    for (const QString& c : TDM_Serv::agendaColumns()) {
        // This is a plain substring search that ignores case, so it also fails if a longer name or
        // a parameter such as :OLD_ plus the column contains the agenda column's name.
        EXPECT_FALSE(modify.contains(c, Qt::CaseInsensitive)) << c.toStdString();
        // Ten of the twelve agenda columns belong in the insert, so a new process can start with a
        // follow-up. These two must be missing from it, and the comparison with !agendaOnly checks
        // both directions at once.
        const bool agendaOnly = c == QStringLiteral("Sv_Observacao") || c == QStringLiteral("Sv_Complexo");
        EXPECT_EQ(insert.contains(c, Qt::CaseInsensitive), !agendaOnly) << c.toStdString();
    }
    EXPECT_TRUE(modify.contains(QStringLiteral("  Sv_Codigo = :Sv_Codigo,")));
    // Pins the end of the statement: Sv_Canal is the last column set, with no comma after it, and
    // the row is found by the key it had when read. Agenda columns follow Sv_Canal in the table,
    // so adding them to the SET list would break this match.
    EXPECT_TRUE(modify.contains(QStringLiteral("  Sv_Canal = :Sv_Canal\nwhere\n  Sv_Codigo = :OLD_Sv_Codigo")));

    // A new process starts with the follow-up its editor gave it; observations
    // and the complexity grade are only ever written by the agenda.
    dm().qyServ.open();
    dm().qyServ.insert();
    dm().qyServ.fieldByName(QStringLiteral("Sv_FollowUp1UsuNo")).setAsString(QStringLiteral("ANA"));
    // Both values are put on the row in memory but have no place in the insert statement. They are
    // therefore read back as null below, while the follow-up user given in the same way is stored.
    dm().qyServ.fieldByName(QStringLiteral("Sv_Observacao")).setAsString(QStringLiteral("não vai"));
    dm().qyServ.fieldByName(QStringLiteral("Sv_Complexo")).setAsString(QStringLiteral("3"));
    dm().qyServ.post();
    const int code = dm().qyServ.fieldByName(QStringLiteral("Sv_Codigo")).asInteger();
    auto row = readRow(conn(), QStringLiteral("S_Servico"), QStringLiteral("Sv_Codigo"), code);
    EXPECT_EQ(row->fieldByName(QStringLiteral("Sv_FollowUp1UsuNo")).asString(), QStringLiteral("ANA"));
    EXPECT_TRUE(row->fieldByName(QStringLiteral("Sv_Observacao")).isNull());
    EXPECT_TRUE(row->fieldByName(QStringLiteral("Sv_Complexo")).isNull());
}

TEST_F(DmServTest, TheAgendaWritesOnlyItsTwelveColumnsAndNeverInsertsOrDeletes)
{
    const int code = newProcess();
    auto other = otherConnection();
    KeyGenerator keys(conn());
    // This call takes a key itself, so the later readings must be exactly one and two higher.
    // Anything more would mean that an agenda post had drawn a key.
    const int before = keys.next(QStringLiteral("dbo.S_Servico"));

    Query& ag = dm().qyAgenda;
    // The design text ends in a "--" comment line. The condition is added as a line of its own, so
    // it stays outside that comment and takes effect.
    ag.SQL << QStringLiteral("where Sv_Codigo = :pp1");
    ag.paramByName(QStringLiteral("pp1")).setAsInteger(code);
    ag.open();
    EXPECT_EQ(dm().ModoAgenda, QStringLiteral("Visualizar"));
    // Another user changes the process itself in between.
    other->exec(QStringLiteral("UPDATE S_Servico SET Sv_Descricao = 'Outra', Sv_Canal = 'Red' WHERE Sv_Codigo = :c"),
                {{QStringLiteral("c"), code}});
    // The agenda read its row before the other user's update, so its copy still has "Carga geral"
    // as description. Only a statement limited to the agenda's columns leaves "Outra" and "Red" in
    // the table.
    ag.edit();
    EXPECT_EQ(dm().ModoAgenda, QStringLiteral("Editar"));
    ag.fieldByName(QStringLiteral("Sv_Observacao")).setAsString(QStringLiteral("Ligar amanhã"));
    ag.fieldByName(QStringLiteral("Sv_Complexo")).setAsString(QStringLiteral("2"));
    // Changing a process column through the agenda query raises no error; the value just never
    // reaches the table, where "Outra" is found below.
    ag.fieldByName(QStringLiteral("Sv_Descricao")).setAsString(QStringLiteral("ignorada"));
    ag.post();
    EXPECT_EQ(keys.next(QStringLiteral("dbo.S_Servico")), before + 1) << "the agenda draws no key";
    auto row = readRow(*other, QStringLiteral("S_Servico"), QStringLiteral("Sv_Codigo"), code);
    EXPECT_EQ(row->fieldByName(QStringLiteral("Sv_Observacao")).asString(), QStringLiteral("Ligar amanhã"));
    EXPECT_EQ(row->fieldByName(QStringLiteral("Sv_Complexo")).asString(), QStringLiteral("2"));
    EXPECT_EQ(row->fieldByName(QStringLiteral("Sv_Descricao")).asString(), QStringLiteral("Outra"));
    EXPECT_EQ(row->fieldByName(QStringLiteral("Sv_Canal")).asString(), QStringLiteral("Red"));
    EXPECT_EQ(row->fieldByName(QStringLiteral("Sv_FollowUp1UsuNo")).asString(), QStringLiteral("ANA"));

    // An insert through the agenda reaches nothing.
    const int rows = conn().scalar(QStringLiteral("SELECT COUNT(*) FROM S_Servico")).toInt();
    bool later = false;
    // The failing post throws out of the lambda, and runGuarded turns that into a message. The
    // flag would become true only if the post returned normally, so it tells a refused insert from
    // one that was silently dropped.
    ui::runGuarded([&] {
        ag.insert();
        ag.fieldByName(QStringLiteral("Sv_Observacao")).setAsString(QStringLiteral("nova"));
        ag.post();
        later = true;
    });
    EXPECT_FALSE(later);
    ASSERT_EQ(ts.messages().count(), 1);
    EXPECT_TRUE(ts.messages().lastText().startsWith(kServerError));
    // The refused row must also leave the cache; otherwise a later apply would try to send it
    // again.
    EXPECT_FALSE(ag.updatesPending());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM S_Servico")).toInt(), rows);
    // Two above the first reading: one for the earlier check and one for this call, hence none for
    // the failed insert.
    EXPECT_EQ(keys.next(QStringLiteral("dbo.S_Servico")), before + 2);

    // Nor does a delete: the agenda has no delete statement and applies none.
    EXPECT_TRUE(dm().upAgenda.DeleteSQL.isEmpty());
    EXPECT_TRUE(dm().upAgenda.InsertSQL.isEmpty());
    // Goes back to the saved process after the failed insert, so that the removal below is tried
    // on a real row.
    ag.first();
    ag.remove();
    // The removal changes the query's own rows only; the process is still in the table.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM S_Servico WHERE Sv_Codigo = :c"), {{QStringLiteral("c"), code}})
                  .toInt(), 1);
}

TEST_F(DmServTest, TotalsGoToTheCallersScratchTableOnPost)
{
    const TableLayout& total = *ts.session().catalog().table(QStringLiteral("Total"));
    createTempTable(conn(), total);
    Query& q = dm().qyTotal;
    EXPECT_TRUE(q.SQL.isEmpty()) << "the caller writes the statement";
    EXPECT_TRUE(dm().upTotal.DeleteSQL.isEmpty());
    // Entry 1 is the second line of the statement, its column list. Tp_Codi is in it, so the code
    // stored is the one given by the caller.
    EXPECT_EQ(dm().upTotal.InsertSQL.value(1), QStringLiteral("  (Tp_Sigla, Tp_Codi, Tp_Total)"));

    q.SQL << QStringLiteral("SELECT * FROM tmp_Total");
    q.open();
    const struct {
        const char* sigla;
        int codi;
        double total;
    } rows[] = {{"USD", 220, 1500.25}, {"EUR", 978, 80.0}};
    for (const auto& r : rows) {
        q.append();
        q.fieldByName(QStringLiteral("Tp_Sigla")).setAsString(QLatin1String(r.sigla));
        q.fieldByName(QStringLiteral("Tp_Codi")).setAsInteger(r.codi);
        q.fieldByName(QStringLiteral("Tp_Total")).setAsFloat(r.total);
        q.post();
        // Read after the post, when a drawn key would already have replaced the value: 220 and 978
        // must both survive.
        EXPECT_EQ(q.fieldByName(QStringLiteral("Tp_Codi")).asInteger(), r.codi) << "no key is drawn";
    }
    EXPECT_FALSE(q.updatesPending());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM tmp_Total")).toInt(), 2);

    // The query stands on the row appended last, 978, so it has to be moved to 220 before editing.
    // The check of both totals afterwards shows that the update touched that one row and left 80.0
    // alone.
    ASSERT_TRUE(q.locate(QStringLiteral("Tp_Codi"), {220}));
    q.edit();
    q.fieldByName(QStringLiteral("Tp_Total")).setAsFloat(1600.5);
    q.post();
    EXPECT_DOUBLE_EQ(conn().scalar(QStringLiteral("SELECT Tp_Total FROM tmp_Total WHERE Tp_Codi = 220")).toDouble(), 1600.5);
    EXPECT_DOUBLE_EQ(conn().scalar(QStringLiteral("SELECT Tp_Total FROM tmp_Total WHERE Tp_Codi = 978")).toDouble(), 80.0);
    EXPECT_EQ(ts.messages().count(), 0);
    // Closed before the table under it is dropped.
    q.close();
    dropTempTable(conn(), total);
}

// The yearly counters and the totals apply what is still cached before a
// delete, not after it; the delete itself is never sent.
TEST_F(DmServTest, CountersAndTotalsApplyBeforeADelete)
{
    const TableLayout& total = *ts.session().catalog().table(QStringLiteral("Total"));
    createTempTable(conn(), total);
    using QyPtr = Query TDM_Serv::*;
    const struct {
        QyPtr qy;
        const char* openSql;
        const char* table;
        const char* key;
        const char* column;
        int firstValue, changedValue;
    } cases[] = {
        {&TDM_Serv::qyServNr, "SELECT * from S_Numero", "S_Numero", "Ano", "Numero", 1, 42},
        {&TDM_Serv::qyTotal, "SELECT * FROM tmp_Total", "tmp_Total", "Tp_Codi", "Tp_Total", 10, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        Query& q = dm().*c.qy;
        // The two hooks are checked directly as well, because the effect tested below depends on
        // which of them is set.
        EXPECT_TRUE(q.beforeDelete);
        EXPECT_FALSE(q.afterDelete);
        reopen(q, QLatin1String(c.openSql));
        q.insert();
        q.fieldByName(QLatin1String(c.key)).setAsInteger(25);
        q.fieldByName(QLatin1String(c.column)).setAsInteger(c.firstValue);
        q.post();
        const QString read = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 25").arg(QLatin1String(c.column),
                                                                                   QLatin1String(c.table), QLatin1String(c.key));
        EXPECT_EQ(conn().scalar(read).toInt(), c.firstValue) << "applied on post";

        // A change still cached (a caller that posted with the handler off).
        auto afterPost = q.afterPost;
        q.afterPost = nullptr;
        q.edit();
        q.fieldByName(QLatin1String(c.column)).setAsInteger(c.changedValue);
        q.post();
        q.afterPost = afterPost;
        // The table still has the first value while the query holds the changed one (1 against 42
        // for the counters). Without this state the check after the removal would prove nothing.
        EXPECT_EQ(conn().scalar(read).toInt(), c.firstValue);
        ASSERT_TRUE(q.updatesPending());

        // Before the row goes, the before-delete handler applies the cache, so 42 reaches the
        // table. The removal comes into the cache only after that and is not applied, which is why
        // the count below is still 1.
        q.remove();
        EXPECT_EQ(conn().scalar(read).toInt(), c.changedValue) << "the cached change went out before the delete";
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(c.table))).toInt(), 1)
            << "the row stays";
        q.close();
    }
    EXPECT_EQ(ts.messages().count(), 0);
    dropTempTable(conn(), total);
}

TEST_F(DmServTest, OneCounterRowPerYear)
{
    Query& q = dm().qyServNr;
    q.open();
    for (int i = 0; i < 2; ++i) {
        // Each insert has its own guard, so the error of the second ends only that pass and the
        // checks after the loop still run. The first pass stores year 26 with number 0; the second
        // repeats the year and is refused.
        ui::runGuarded([&] {
            q.insert();
            q.fieldByName(QStringLiteral("Ano")).setAsInteger(26);
            q.fieldByName(QStringLiteral("Numero")).setAsInteger(i);
            q.post();
        });
    }
    ASSERT_EQ(ts.messages().count(), 1) << "the second row of the year is refused";
    EXPECT_TRUE(ts.messages().lastText().startsWith(kServerError));
    // The refused row is not left waiting in the cache, where it would fail again at the next
    // apply.
    EXPECT_FALSE(q.updatesPending());
    auto other = otherConnection();
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT COUNT(*) FROM S_Numero WHERE Ano = 26")).toInt(), 1);
    // A plain INSERT with an unused Codigo is refused as well, so the rule of one row per year is
    // kept by the table and not by the module.
    EXPECT_THROW(other->exec(QStringLiteral("INSERT INTO S_Numero (Codigo, Ano) VALUES (900, 26)")), DbError);
    // The same statement with another year goes through, which shows that the year was the reason
    // for the refusal. Years 26 and 27 make the two rows counted below.
    other->exec(QStringLiteral("INSERT INTO S_Numero (Codigo, Ano) VALUES (901, 27)"));
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT COUNT(*) FROM S_Numero")).toInt(), 2);
}

// Modify and delete are located by the old key and, for the tables hung on a
// process, by the old process code too.
TEST_F(DmServTest, ASaveFailsWhenTheRowWasMovedToAnotherProcessMeanwhile)
{
    using QyPtr = Query TDM_Serv::*;
    const struct {
        QyPtr qy;
        const char* table;
        const char* key;
        const char* process;
        // True where the modify statement also looks for the old process code. Receipts and
        // advances have false: they are found by key alone, so the last save wins there.
        bool located;
    } cases[] = {
        {&TDM_Serv::qyDocHou, "S_DocHouse", "DH_Codigo", "DH_HouseCod", true},
        {&TDM_Serv::qyAdicional, "S_Adicional", "Adc_Codigo", "Adc_CodServ", true},
        {&TDM_Serv::qyAdcNew, "S_AdicionalNew", "Adn_Codigo", "Adn_CodServ", true},
        {&TDM_Serv::qyCusto, "S_Custo", "Cus_Codigo", "Cus_CodServ", true},
        {&TDM_Serv::qyCusServNew, "S_CustoNew", "Csn_Codigo", "Csn_CodServ", true},
        {&TDM_Serv::qyCobra, "S_Cobranca", "Cob_Codigo", "Cob_CodServico", true},
        {&TDM_Serv::qyRecibo, "S_Recibo", "Rc_Codigo", "Rc_CodServico", false},
        {&TDM_Serv::qyAdianta, "S_Adianta", "Adt_Codigo", "Adt_CodServico", false},
    };
    auto other = otherConnection();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        // Messages are counted per table below, so those of the previous case must go first.
        ts.messages().clear();
        const QString table = QLatin1String(c.table), key = QLatin1String(c.key), process = QLatin1String(c.process);
        Query& q = dm().*c.qy;
        reopen(q, QStringLiteral("SELECT * FROM %1 WHERE %2 = 0").arg(table, key));
        q.insert();
        q.fieldByName(process).setAsInteger(7);
        q.post();
        const int code = q.fieldByName(key).asInteger();
        // The query still holds process 7 while the table now has 8, and it is not told of the
        // change.
        other->exec(QStringLiteral("UPDATE %1 SET %2 = 8 WHERE %3 = :c").arg(table, process, key), {{QStringLiteral("c"), code}});

        ui::runGuarded([&] {
            // Nothing is changed between edit and post, yet the post still sends its update with
            // the values held in memory.
            q.edit();
            q.post();
        });
        const QString now = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :c").arg(process, table, key);
        // With the process code in the condition, the update looks for the key together with 7,
        // finds no row and reports a failure, so the 8 stays. Without it, the key alone matches
        // and the stale 7 is written over the 8.
        if (c.located) {
            EXPECT_EQ(ts.messages().lastText(), kServerError + QStringLiteral("Update failed"));
            EXPECT_EQ(other->scalar(now, {{QStringLiteral("c"), code}}).toInt(), 8);
            ui::runGuarded([&] { q.remove(); });
            // One message from the refused post and one from the refused removal.
            EXPECT_EQ(ts.messages().count(), 2);
            EXPECT_EQ(other->scalar(now, {{QStringLiteral("c"), code}}).toInt(), 8) << "not deleted either";
        } else {
            EXPECT_EQ(ts.messages().count(), 0);
            EXPECT_EQ(other->scalar(now, {{QStringLiteral("c"), code}}).toInt(), 7) << "the last save sets every column";
        }
        q.close();
    }
}

TEST_F(DmServTest, ModeTextsFollowTheirQueries)
{
    using QyPtr = Query TDM_Serv::*;
    using DsPtr = DataSource TDM_Serv::*;
    using ModePtr = QString TDM_Serv::*;
    const struct {
        QyPtr qy;
        DsPtr ds;
        // Queries without a mode text are still listed, so that the link to their data source and
        // their opening are tested too.
        ModePtr mode; // nullptr: no mode text
        const char* table;
    } cases[] = {
        {&TDM_Serv::qyServ, &TDM_Serv::DS_Serv, &TDM_Serv::ModoServ, "S_Servico"},
        {&TDM_Serv::qyAgenda, &TDM_Serv::DS_Agenda, &TDM_Serv::ModoAgenda, "S_Servico"},
        {&TDM_Serv::qyDocHou, &TDM_Serv::DS_DocHou, &TDM_Serv::ModoDocHou, "S_DocHouse"},
        {&TDM_Serv::qyAvHist, &TDM_Serv::DS_AvHist, nullptr, "S_AvisosHist"},
        {&TDM_Serv::qyDelServ, &TDM_Serv::DS_DelServ, nullptr, "S_ServicoDel"},
        {&TDM_Serv::qyAdicional, &TDM_Serv::DS_Adicional, &TDM_Serv::ModoAdicional, "S_Adicional"},
        {&TDM_Serv::qyAdcNew, &TDM_Serv::DS_AdcNew, &TDM_Serv::ModoAdcNew, "S_AdicionalNew"},
        {&TDM_Serv::qyCusto, &TDM_Serv::DS_Custo, &TDM_Serv::ModoCusto, "S_Custo"},
        {&TDM_Serv::qyCusServNew, &TDM_Serv::DS_CusServNew, &TDM_Serv::ModoCusServNew, "S_CustoNew"},
        {&TDM_Serv::qyCobra, &TDM_Serv::DS_Cobra, nullptr, "S_Cobranca"},
        {&TDM_Serv::qyRecibo, &TDM_Serv::DS_Recibo, nullptr, "S_Recibo"},
        {&TDM_Serv::qyAdianta, &TDM_Serv::DS_Adianta, &TDM_Serv::ModoAdianta, "S_Adianta"},
        {&TDM_Serv::qyRan, &TDM_Serv::DS_Ran, nullptr, "S_Servico"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        Query& q = dm().*c.qy;
        DataSource& ds = dm().*c.ds;
        EXPECT_EQ(ds.dataSet(), &q);
        if (c.mode) {
            // The text is filled by the query's state changes, so it must be empty until the first
            // opening.
            EXPECT_EQ(dm().*c.mode, QString()) << "empty at start";
        }
        // An empty result is enough: the mode follows the state of the query, not the presence of
        // a row. It also gives qyRan a statement, as it has none by design.
        reopen(q, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(QLatin1String(c.table)));
        if (!c.mode)
            continue;
        EXPECT_EQ(dm().*c.mode, QStringLiteral("Visualizar"));
        q.insert();
        EXPECT_EQ(dm().*c.mode, QStringLiteral("Incluir"));
        // The insert is given up, so nothing is posted to the table, and closing starts from the
        // browsing state.
        q.cancel();
        q.close();
        EXPECT_EQ(dm().*c.mode, QStringLiteral("Visualizar")) << "closing leaves the word";
    }
}

TEST_F(DmServTest, DesignStatementsAndNames)
{
    using QyPtr = Query TDM_Serv::*;
    const struct {
        QyPtr qy;
        const char* name;
        // Compared line by line, blank lines and "--dinamica" included, because callers add their
        // conditions to these lines and a shifted line would change the statement they end up
        // with.
        QStringList sql;
    } cases[] = {
        {&TDM_Serv::qyServ, "qyServ", {QStringLiteral("SELECT * from S_Servico")}},
        {&TDM_Serv::qyAgenda, "qyAgenda", {QStringLiteral("SELECT * from S_Servico"), QString(), QStringLiteral("--dinamica")}},
        {&TDM_Serv::qyServNr, "qyServNr", {QStringLiteral("SELECT * from S_Numero")}},
        {&TDM_Serv::qyDocHou, "qyDocHou", {QStringLiteral("SELECT * from S_DocHouse")}},
        {&TDM_Serv::qyAvHist, "qyAvHist", {QStringLiteral("SELECT * from S_AvisosHist")}},
        {&TDM_Serv::qyDelServ, "qyDelServ", {QStringLiteral("SELECT * From S_ServicoDel")}},
        {&TDM_Serv::qyTotal, "qyTotal", {}},
        {&TDM_Serv::qyAdicional, "qyAdicional", {QString(), QStringLiteral("SELECT * from S_Adicional")}},
        {&TDM_Serv::qyAdcNew, "qyAdcNew", {QStringLiteral("SELECT * from S_AdicionalNew")}},
        {&TDM_Serv::qyCusto, "qyCusto", {QStringLiteral("select * from S_Custo")}},
        {&TDM_Serv::qyCusServNew, "qyCusServNew", {QStringLiteral("SELECT * from S_CustoNew")}},
        {&TDM_Serv::qyCobra, "qyCobra", {QStringLiteral("select * from S_Cobranca"), QStringLiteral("--dinamica")}},
        {&TDM_Serv::qyRecibo, "qyRecibo", {QStringLiteral("select * from S_recibo"), QStringLiteral("--dinamica")}},
        {&TDM_Serv::qyAdianta, "qyAdianta", {QStringLiteral("--select * from S_Adianta"), QStringLiteral("dinamica")}},
        {&TDM_Serv::qyBusca, "qyBusca", {}},
        {&TDM_Serv::qyRan, "qyRan", {}},
    };
    for (const auto& c : cases) {
        Query& q = dm().*c.qy;
        EXPECT_EQ(q.objectName(), QLatin1String(c.name));
        EXPECT_EQ(q.SQL, c.sql) << c.name;
        EXPECT_EQ(q.connection(), &conn()) << c.name;
    }
    // The runnable design statements open as they are.
    for (QyPtr qy : {&TDM_Serv::qyServ, &TDM_Serv::qyAgenda, &TDM_Serv::qyAdicional, &TDM_Serv::qyCusto,
                     &TDM_Serv::qyCobra, &TDM_Serv::qyRecibo, &TDM_Serv::qyDelServ}) {
        // The "--dinamica" line is a comment to the server, so qyAgenda, qyCobra and qyRecibo open
        // with it in place. qyAdianta is not in the list: its select is commented out and only a
        // bare word remains.
        Query& q = dm().*qy;
        EXPECT_NO_THROW(q.open()) << q.objectName().toStdString();
        q.close();
    }
}

TEST_F(DmServTest, ColumnNamesIgnoreCaseAndSlotNamesHaveNoLeadingZero)
{
    Query& q = dm().qyCobra;
    reopen(q, QStringLiteral("select * from s_cobranca where 1 = 0"));
    q.insert();
    q.fieldByName(QStringLiteral("Cob_CodServico")).setAsInteger(7);
    // Written in one spelling and read back in the other, in both directions: slot 8 starts in
    // lower case here and slot 11 does so on reading.
    q.fieldByName(QStringLiteral("cob_Tx8Trib")).setAsString(QStringLiteral("True"));
    q.fieldByName(QStringLiteral("Cob_Tx11Trib")).setAsString(QStringLiteral("False"));
    q.post();
    const int code = q.fieldByName(QStringLiteral("Cob_Codigo")).asInteger();
    auto other = otherConnection();
    auto row = readRow(*other, QStringLiteral("S_Cobranca"), QStringLiteral("Cob_Codigo"), code);
    EXPECT_EQ(row->fieldByName(QStringLiteral("Cob_Tx8Trib")).asString(), QStringLiteral("True"));
    EXPECT_EQ(row->fieldByName(QStringLiteral("cob_Tx11Trib")).asString(), QStringLiteral("False"));

    Query& a = dm().qyAdicional;
    a.open();
    a.insert();
    a.fieldByName(QStringLiteral("Adc_CodServ")).setAsInteger(7);
    // Slot n gets n * 1.5, a different value for each of the 14 slots, so a mix-up would show:
    // slot 9 holds 13.5, slot 10 holds 15.0 and slot 11 holds 16.5.
    for (int n = 1; n <= 14; ++n)
        a.fieldByName(QStringLiteral("Adc_Tx%1VlrOri").arg(n)).setAsFloat(n * 1.5);
    a.post();
    auto slotRow = readRow(*other, QStringLiteral("S_Adicional"), QStringLiteral("Adc_Codigo"),
                         a.fieldByName(QStringLiteral("Adc_Codigo")).asInteger());
    EXPECT_DOUBLE_EQ(slotRow->fieldByName(QStringLiteral("Adc_Tx10VlrOri")).asFloat(), 15.0);
    // The number goes into the name without padding, so code that builds slot names must not write
    // 010 for 10.
    EXPECT_FALSE(slotRow->hasField(QStringLiteral("Adc_Tx010VlrOri")));
}
