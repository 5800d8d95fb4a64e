// The login-log viewer: the filter's search, the list's totals and workbook,
// and the delete dialog, on the engine under test.
#include "support/ModuleTest.h"
#include "support/Python.h"
#include "support/StreamedExport.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/excel/Workbook.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "users/U_LogSenha.h"
#include "users/U_LogSenhaDelete.h"
#include "users/U_LogSenhaPre.h"

#include <QDir>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QSettings>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace db;

namespace {


// Drives the login-log forms as a user would, against a seeded S_LogSenha table, and checks the
// rows, messages, workbook cells and deletions that result. SetUp writes four logins; a test then
// sets the filter form's fields, and pesquisa clicks its search while a scripted handler acts on
// the list. Forms and tests share one query, log(), so a handler reads the rows the search
// selected, and moving its cursor moves the list's current row. A handler has to be queued before
// the click that opens its screen, because it runs inside that click.
struct Linha {
    QDate dataIn;
    QTime horaIn;
    // An invalid date marks a login without logout; SetUp then writes neither OUT column, so
    // horaOut is ignored.
    QDate dataOut;
    QTime horaOut;
    const char* unit;
    const char* maquina;
    const char* windows;
    int codKelmora;
    const char* kelmora;
};

// Gives the tests a fixed day, a private export folder and the same four logins. Expected rows are
// written as machine@HH:mm of the login, which is unique among the seeded rows.
class LogSenhaTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        // The clock and the session's date string name the same day, 15 March 2025, so code that
        // reads either gets the same today.
        ts.fixClock(QDateTime(QDate(2025, 3, 15), QTime(9, 0)));
        ts.session().constantes().EDataServ = u"15/03/2025"_s;
        folder = ts.folder() + u"/exports"_s;
        ts.session().settings().setValue(u"paths/export"_s, folder);
        ts.session().settings().setValue(u"excel/open"_s, false);
        // Written oldest first, so a newest-first list shows them in reverse. Rows 1 and 3 share
        // user code 1 under two names, for the filter by code; row 3 logs out on the next day;
        // rows 2 and 4 have no logout; row 2 alone comes from a unit other than U_Inicio.
        const Linha linhas[] = {
            {QDate(2025, 3, 10), QTime(8, 0), QDate(2025, 3, 10), QTime(17, 30), "U_Inicio", "PC-01", "ana", 1, "ANA"},
            {QDate(2025, 3, 10), QTime(9, 15), QDate(), QTime(), "U_Relatorio", "PC-02", "beto", 2, "BETO"},
            {QDate(2025, 3, 11), QTime(23, 0), QDate(2025, 3, 12), QTime(1, 0), "U_Inicio", "PC-01", "ana", 1, "ANA ANTIGA"},
            {QDate(2025, 3, 12), QTime(7, 45), QDate(), QTime(), "U_Inicio", "NOTE-9", "carla", 3, "CARLA"},
        };
        Query& q = log();
        // The condition selects no row: the query only has to be open on the table's columns for
        // the inserts below.
        reopen(q, u"SELECT * from S_LogSenha where LS_Codigo = 0"_s);
        for (const Linha& l : linhas) {
            q.insert();
            q.fieldByName(u"LS_DataIN"_s).setAsDate(l.dataIn);
            q.fieldByName(u"LS_HoraIN"_s).setValue(l.horaIn);
            // The OUT pair is written together or not at all, so an open login keeps both columns
            // null.
            if (l.dataOut.isValid()) {
                q.fieldByName(u"LS_DataOUT"_s).setAsDate(l.dataOut);
                q.fieldByName(u"LS_HoraOUT"_s).setValue(l.horaOut);
            }
            q.fieldByName(u"LS_NomeUnit"_s).setAsString(QString::fromUtf8(l.unit));
            q.fieldByName(u"LS_Maquina"_s).setAsString(QString::fromUtf8(l.maquina));
            q.fieldByName(u"LS_LogWindows"_s).setAsString(QString::fromUtf8(l.windows));
            q.fieldByName(u"LS_CodKelmora"_s).setAsInteger(l.codKelmora);
            q.fieldByName(u"LS_LogKelmora"_s).setAsString(QString::fromUtf8(l.kelmora));
            q.fieldByName(u"LS_Versao"_s).setAsString(u"01.05.25"_s);
            q.post();
        }
        // Left closed because the search reuses this query with its own selection.
        q.close();
    }

    // A reference to the session's own query, not a second one: tests that insert through it must
    // close it before they search.
    Query& log() { return ts.session().cad1().qyLogSen; }

    // Both end days count, so the same day given twice searches that one day.
    void periodo(TF_LogSenhaPre& f, QDate de, QDate ate)
    {
        f.DateEdit1->setValue(de);
        f.DateEdit2->setValue(ate);
    }

    // Runs the search; the list (when it opens) reports the machines of its
    // rows in their order and may act on it.
    QStringList pesquisa(TF_LogSenhaPre& f, const std::function<void(TF_LogSenha&)>& acao = {})
    {
        QStringList maquinas;
        // Queued before the search is clicked. If the search opens no list, the handler stays
        // pending and the returned list stays empty.
        ts.screens().add<TF_LogSenha>([&](TF_LogSenha& l) {
            Query& q = log();
            // Walking the rows moves the shared cursor, so the first row has to be made current
            // again before acao runs; the delete test relies on that row being the newest.
            for (q.first(); !q.eof(); q.next())
                maquinas << q.fieldByName(u"LS_Maquina"_s).asString() + u"@"_s + q.fieldByName(u"LS_HoraIN"_s).asDateTime().time().toString(u"HH:mm"_s);
            q.first();
            if (acao)
                acao(l);
            // The value returned here is the list's modal result.
            return 0;
        });
        f.SB_IniciarClick();
        // A handler still pending means that no list consumed it, which tells a search that opened
        // nothing from a list without rows.
        EXPECT_EQ(ts.screens().pending(), 0) << "the list did not open";
        return maquinas;
    }

    QString folder;
};

} // namespace

// One form serves the whole test, so a choice made in one step carries on into the next unless it
// is set again.
TEST_F(LogSenhaTest, PeriodKindAndFilterChooseTheRows)
{
    TF_LogSenhaPre f;
    // 10 March holds the logins of 08:00 and 09:15; the next one, on the 11th, stays out.
    periodo(f, QDate(2025, 3, 10), QDate(2025, 3, 10));
    EXPECT_EQ(pesquisa(f), (QStringList{u"PC-02@09:15"_s, u"PC-01@08:00"_s})) << "one day, newest first";

    periodo(f, QDate(2025, 3, 1), QDate(2025, 3, 31));
    // The kinds split the rows by unit: U_Inicio counts as a system login, anything else as a
    // report. Hence the rows of 0 and 1 together are those of 2.
    const struct {
        int tipo;
        QStringList esperado;
    } tipos[] = {
        {0, {u"PC-02@09:15"_s}},                                        // Relatórios: other units
        {1, {u"NOTE-9@07:45"_s, u"PC-01@23:00"_s, u"PC-01@08:00"_s}},   // Login Sistema
        {2, {u"NOTE-9@07:45"_s, u"PC-01@23:00"_s, u"PC-02@09:15"_s, u"PC-01@08:00"_s}}, // ALL
    };
    for (const auto& t : tipos) {
        f.RG_Tipo->setItemIndex(t.tipo);
        EXPECT_EQ(pesquisa(f), t.esperado) << t.tipo;
    }

    // The machine filter is a prefix; the order by machine keeps the newest first within one.
    f.RG_Ordenar->setItemIndex(3);
    // The kind is still 2 from the loop, so reports take part too. PC drops NOTE-9; within PC-01
    // the login of the 11th at 23:00 precedes that of the 10th at 08:00, and PC-02 follows.
    f.RG_Filtro->setItemIndex(3);
    f.RG_FiltroClick();
    f.EdNome->setText(u"PC"_s);
    EXPECT_EQ(pesquisa(f), (QStringList{u"PC-01@23:00"_s, u"PC-01@08:00"_s, u"PC-02@09:15"_s}));

    // The user filter compares the code: a renamed user is still found.
    f.RG_Filtro->setItemIndex(2);
    // The code in L_CNS decides, not the name: code 1 matches both ANA and ANA ANTIGA, hence two
    // rows.
    f.EdNome->setText(u"ANA"_s);
    f.L_CNS->setText(u"1"_s);
    EXPECT_EQ(pesquisa(f).size(), 2);
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
    EXPECT_FALSE(log().active()) << "the search closes the query after the list";
}

TEST_F(LogSenhaTest, MissingValuesAndEmptyResultsAreSaid)
{
    TF_LogSenhaPre f;
    periodo(f, QDate(2025, 3, 1), QDate(2025, 3, 31));
    // Indexed by the filter's item; the null entries belong to items 0 and 2, which the loop does
    // not visit.
    const char* falta[] = {nullptr, "Necessário escolher Login Windows.", nullptr, "Necessário escolher Máquina."};
    for (int i : {1, 3}) {
        ts.messages().clear();
        f.RG_Filtro->setItemIndex(i);
        f.RG_FiltroClick();
        // Items 1 and 3 take typed text, so the field has to be open for input; with item 0 it is
        // read-only.
        EXPECT_FALSE(f.EdNome->isReadOnly());
        f.SB_IniciarClick();
        EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(falta[i]));
        EXPECT_EQ(ts.messages().shown().back().languageIndex, 0);
    }
    ts.messages().clear();
    f.RG_Filtro->setItemIndex(0);
    f.RG_FiltroClick();
    EXPECT_TRUE(f.EdNome->isReadOnly());
    // The seeded logins are all in March, so February 2025 is a valid period that finds nothing.
    periodo(f, QDate(2025, 2, 1), QDate(2025, 2, 28));
    f.SB_IniciarClick();
    EXPECT_EQ(ts.messages().lastText(), u"Não existe movimento para este período."_s);
    EXPECT_TRUE(ts.screens().opened().isEmpty()) << "no list opened";

    // The oldest day the login's purge keeps.
    f.FormShow();
    EXPECT_EQ(f.L_DtApaga->text(), u"01/01/2025"_s);
}

TEST_F(LogSenhaTest, TotalsAndTheWorkbook)
{
    TF_LogSenhaPre f;
    periodo(f, QDate(2025, 3, 1), QDate(2025, 3, 31));
    // Kept outside the handler because the list can be reached only while the handler runs.
    QString arquivo;
    pesquisa(f, [&](TF_LogSenha& l) {
        l.SB_TotaisClick();
        l.SB_ExcelClick();
        arquivo = l.Arquivo;
        // Once the export has returned, the button works again and the bar is back at its start.
        EXPECT_TRUE(l.SB_Excel->isEnabled());
        EXPECT_EQ(l.ProgressBar1->value(), 0);
    });
    // Fatal on purpose: front() on an empty message list would be undefined.
    ASSERT_GE(ts.messages().count(), 1);
    EXPECT_EQ(ts.messages().shown().front().text, u"Total de 4 registros."_s);
    ASSERT_FALSE(arquivo.isEmpty());
    const QJsonObject cells = testsupport::workbookDump(arquivo).value(u"cells"_s).toObject();
    // A cell absent from the dump gives an undefined value, which becomes a null variant. So vazia
    // holds both for an absent cell and for one without a value, and toString gives an empty text.
    auto v = [&](const char* a) { return cells.value(QString::fromUtf8(a)).toObject().value(u"value"_s).toVariant(); };
    auto vazia = [&](const char* a) { return v(a).isNull(); };
    EXPECT_EQ(v("A1").toString(), u"Relatório de Login"_s);
    EXPECT_EQ(v("A2").toString(), u"De: 01/03/2025 Até: 31/03/2025"_s);
    EXPECT_EQ(v("A4").toString(), u"Dt IN"_s);
    EXPECT_EQ(v("E4").toString(), u"Tempo"_s);
    EXPECT_EQ(v("O4").toString(), u"Ref.: 5"_s);
    // Row 5 is the newest: a login without logout has no OUT and no time spent.
    EXPECT_EQ(v("A5").toString().left(10), u"2025-03-12"_s);
    // C and D take the logout's date and time, E the time spent; the newest login, NOTE-9, has
    // none of them.
    EXPECT_TRUE(vazia("C5"));
    EXPECT_TRUE(vazia("E5"));
    EXPECT_EQ(v("F5").toString(), u"NOTE-9"_s);
    EXPECT_EQ(v("J5").toString(), u"U_Inicio"_s);
    // Row 6 logged out after midnight: no time spent either.
    EXPECT_FALSE(vazia("D6"));
    // The login was at 23:00 on the 11th and the logout at 01:00 on the 12th. D6 shows the logout,
    // but 01:00 less 23:00 is no time of day, so E6 stays empty.
    EXPECT_TRUE(vazia("E6"));
    // Row 8: 08:00 to 17:30 is 9 h 30 min.
    EXPECT_EQ(v("E8").toString(), u"09:30:00"_s);
    EXPECT_EQ(v("B8").toString(), u"08:00:00"_s);
    // The format shows that the cell holds a real time, not a text that looks like one.
    EXPECT_EQ(cells.value(u"E8"_s).toObject().value(u"format"_s).toString(), u"hh:mm:ss"_s);
}

// Two logins of one second, the later one written last: in each order the
// list, its count and its workbook hold them alike, the later login first,
// on either engine.
TEST_F(LogSenhaTest, LoginsOfOneSecondComeInOneOrderInTheListItsCountAndItsWorkbook)
{
    Query& q = log();
    reopen(q, u"SELECT * from S_LogSenha where LS_Codigo = 0"_s);
    // The two rows differ in the machine alone, so neither date nor time can order them; what is
    // left is the order of writing, PC-A before PC-B.
    for (const char* maquina : {"PC-A", "PC-B"}) {
        q.insert();
        q.fieldByName(u"LS_DataIN"_s).setAsDate(QDate(2025, 3, 13));
        q.fieldByName(u"LS_HoraIN"_s).setValue(QTime(10, 0));
        q.fieldByName(u"LS_NomeUnit"_s).setAsString(u"U_Inicio"_s);
        q.fieldByName(u"LS_Maquina"_s).setAsString(QString::fromUtf8(maquina));
        q.fieldByName(u"LS_LogWindows"_s).setAsString(u"dora"_s);
        q.fieldByName(u"LS_CodKelmora"_s).setAsInteger(4);
        q.fieldByName(u"LS_LogKelmora"_s).setAsString(u"DORA"_s);
        q.fieldByName(u"LS_Versao"_s).setAsString(u"01.05.25"_s);
        q.post();
    }
    q.close();
    // Order 1 follows ana, beto, carla, dora, with the newest first within one user. The two
    // logins of code 1 show that LS_LogKelmora is not the key: there ANA would precede ANA ANTIGA
    // and put 08:00 ahead of 23:00.
    const struct {
        int ordem;
        QStringList esperado;
    } casos[] = {
        {0, {u"PC-B@10:00"_s, u"PC-A@10:00"_s, u"NOTE-9@07:45"_s, u"PC-01@23:00"_s, u"PC-02@09:15"_s,
             u"PC-01@08:00"_s}},
        {1, {u"PC-01@23:00"_s, u"PC-01@08:00"_s, u"PC-02@09:15"_s, u"NOTE-9@07:45"_s, u"PC-B@10:00"_s,
             u"PC-A@10:00"_s}},
    };
    TF_LogSenhaPre f;
    periodo(f, QDate(2025, 3, 1), QDate(2025, 3, 31));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ordem);
        f.RG_Ordenar->setItemIndex(c.ordem);
        QString arquivo;
        // Cleared so that the total read below belongs to this order and not to the one before.
        ts.messages().clear();
        EXPECT_EQ(pesquisa(f,
                           [&](TF_LogSenha& l) {
                               l.SB_TotaisClick();
                               l.SB_ExcelClick();
                               arquivo = l.Arquivo;
                           }),
                  c.esperado);
        EXPECT_EQ(ts.messages().lastText(), u"Total de 6 registros."_s);
        ASSERT_FALSE(arquivo.isEmpty());
        const QJsonObject cells = testsupport::workbookDump(arquivo).value(u"cells"_s).toObject();
        const auto v = [&](const QString& a) { return cells.value(a).toObject().value(u"value"_s).toString(); };
        // From row 5: the machine in F, the login's time in B.
        QStringList naPlanilha;
        // Seeded rows all have a machine, so the first empty F marks the end of the data. The time
        // 10:00:00 is cut to its first five characters, giving PC-B@10:00, the form that pesquisa
        // returns.
        for (int linha = 5; !v(u"F%1"_s.arg(linha)).isEmpty(); ++linha)
            naPlanilha << v(u"F%1"_s.arg(linha)) + u'@' + v(u"B%1"_s.arg(linha)).left(5);
        EXPECT_EQ(naPlanilha, c.esperado);
    }
}

// The sheet the button streams is the sheet saved whole, cell for cell, and
// the list stays on its first row.
TEST_F(LogSenhaTest, StreamedWorkbookIsTheWholeOne)
{
    TF_LogSenhaPre f;
    periodo(f, QDate(2025, 3, 1), QDate(2025, 3, 31));
    pesquisa(f, [&](TF_LogSenha& l) {
        testsupport::expectStreamedIsWhole([&](excel::Sheet& s) {
            l.MontaPlanilha(s);
            // Headings stand in row 4 and the four logins in rows 5 to 8.
            EXPECT_EQ(s.lastRow(), 8);
            EXPECT_EQ(log().recNo(), 0);
        });
    });
}

TEST_F(LogSenhaTest, DeletingARowOrAPeriod)
{
    TF_LogSenhaPre f;
    periodo(f, QDate(2025, 3, 1), QDate(2025, 3, 31));
    pesquisa(f, [&](TF_LogSenha& l) {
        // The current row is the newest; No keeps it and the dialog open.
        ts.messages().answer(ui::mrNo);
        // Queued from within the list's handler, as the dialog opens while the list is still
        // showing.
        ts.screens().add<TF_LogSenhaDelete>([&](TF_LogSenhaDelete& d) {
            d.SB_ConfirmaClick();
            // The question names the record about to go, here the row that pesquisa left current.
            EXPECT_TRUE(ts.messages().lastText().startsWith(u"Confirma deletar o Registro: \r\rData IN = 12/03/2025\rMaquina = NOTE-9"_s));
            // Counted in the table itself, so the check does not depend on what the list's query
            // has loaded.
            EXPECT_EQ(count(conn(), u"S_LogSenha"_s), 4);
            ts.messages().answer(ui::mrYes);
            d.SB_ConfirmaClick();
            return 0;
        });
        l.SB_DeleteClick();
        EXPECT_EQ(ts.messages().lastText(), u"Processo Concluído."_s);
        EXPECT_EQ(count(conn(), u"S_LogSenha"_s), 3);
        EXPECT_EQ(log().recordCount(), 3) << "the list shows what is left";

        // A period removes both end days, whatever the list's filter.
        ts.messages().answer(ui::mrYes);
        ts.screens().add<TF_LogSenhaDelete>([&](TF_LogSenhaDelete& d) {
            // Item 1 switches from the current row to a period; its click handler is what opens
            // the date fields.
            d.RG_Deletar->setItemIndex(1);
            d.RG_DeletarClick();
            EXPECT_TRUE(d.DateEdit1->isEnabled());
            d.DateEdit1->setValue(QDate(2025, 3, 10));
            d.DateEdit2->setValue(QDate(2025, 3, 11));
            d.SB_ConfirmaClick();
            return 0;
        });
        l.SB_DeleteClick();
        // The three rows left were two of the 10th and one of the 11th, so a period that dropped
        // either end day would leave something behind.
        EXPECT_EQ(count(conn(), u"S_LogSenha"_s), 0);
        EXPECT_EQ(log().recordCount(), 0);
    });
}
