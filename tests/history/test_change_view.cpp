// The change viewer over a record's history entries, its workbook, and the
// search of deleted client registrations, on both engines.
#include "support/Python.h"
#include "support/StreamedExport.h"
#include "support/TestSession.h"

#include "app/U_MenuGeral.h"
#include "history/HistoryScreens.h"
#include "history/HistoryService.h"
#include "history/HistoryView.h"
#include "history/U_ChangeView.h"
#include "history/U_ChangeView_Pre.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/excel/Workbook.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "data/U_DM_Cad1.h"
#include "session/U_Constantes.h"
#include "users/U_SenhaMostra.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Drives the change viewer, its workbook export and the deleted-record search against a logged-in
// test session. History rows are inserted straight into the tables, then read back through one
// query, qyChange, which the session owns. The viewer's controls, the export and the helpers share
// that query's cursor, so a click in a viewer moves what q() reports and the reverse. Screens
// opened by the code under test run a handler registered beforehand with ts.screens(). Direct
// tests build a TF_ChangeView first and then fill it with abre().
class ChangeViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ts.loginStores();
        // Workbooks are written below the session's own folder; the failure test later redirects
        // this same setting.
        ts.session().settings().setValue(u"paths/export"_s, ts.folder() + u"/exports"_s);
        ts.session().settings().setValue(u"excel/open"_s, false);
        history::install(&servico);
    }
    // The installed pointer refers to a member of this fixture, so it is withdrawn here, before
    // the members are destroyed.
    void TearDown() override { history::install(nullptr); }

    db::Connection& conn() { return ts.session().connection(); }
    // The same query the viewer is bound to; tests move it and read recNo() to see where an action
    // left the cursor.
    db::Query& q() { return ts.session().cad1().qyChange; }

    // One history entry, saved by `usuario` at `quando`.
    void entrada(const QString& tabela, int codPai, const QString& unit, const QString& memo, const QString& usuario,
                 const QDateTime& quando)
    {
        // The table name is spliced in because SQL cannot bind an identifier; the values are
        // bound. The one moment fills two columns: Cha_UsuData takes its date part, Cha_UsuHora
        // the whole date and time.
        conn().exec(u"INSERT INTO %1 (Cha_CodPai, Cha_Unit, Cha_Memo, Cha_Usuario, Cha_UsuData, Cha_UsuHora) "
                    "VALUES (:p, :u, :m, :us, :d, :h)"_s.arg(tabela),
                    {{u"p"_s, codPai},
                     {u"u"_s, unit},
                     {u"m"_s, memo},
                     {u"us"_s, usuario},
                     {u"d"_s, quando.date()},
                     {u"h"_s, quando}});
    }

    // The n-th moment of a history: one a day at a later time, so newer is later.
    static QDateTime momento(int n) { return QDateTime(QDate(2026, 1, 1).addDays(n), QTime(8, 0, 0).addSecs(n)); }

    // A viewer over the client entries of `unit` as the view routine fills it.
    void abre(TF_ChangeView& f, const QString& tabela, int codPai, const QString& unit)
    {
        // abreLinhas opens the rows on the shared query and returns the count, which becomes the
        // text of L_Qte. One test can therefore have a single history open at a time.
        f.L_Qte->setText(QString::number(history::abreLinhas({tabela, codPai, unit, true, false})));
        f.L_Ref->setText(u"ACME"_s);
    }

    // The memo texts of the rows the change query holds, in its order.
    QStringList memos()
    {
        QStringList out;
        // All rows must be fetched before fetchedCount() is used as the loop limit, otherwise it
        // would cover just those read so far. Values are taken by row index, so no moveTo() is
        // needed.
        q().fetchAll();
        for (int r = 0; r < q().fetchedCount(); ++r)
            out << q().valueAt(r, q().fieldIndex(u"Cha_Memo"_s)).toString();
        return out;
    }

    // Declared before servico, so it is destroyed after it: the service never outlives the
    // session.
    testsupport::TestSession ts;
    history::Servico servico;
};

TEST_F(ChangeViewTest, ScreenShowsItsFixedTextsAndReadOnlyControls)
{
    TF_ChangeView f;
    EXPECT_EQ(f.windowTitle(), u"Alteração"_s);
    EXPECT_EQ(f.Label4->text(), u"Máx. 50"_s);
    EXPECT_EQ(f.Label1->text(), u"Alterações guardadas"_s);
    EXPECT_EQ(f.Label2->text(), u"por até 6 meses"_s);
    EXPECT_EQ(f.GB_Total->title(), u"Total"_s);
    // The count label sits inside the "Total" box, which is what gives the bare number its meaning
    // on screen.
    EXPECT_EQ(f.L_Qte->parentWidget(), f.GB_Total);
    EXPECT_EQ(f.Label3->text(), u"Referência:"_s);
    EXPECT_EQ(f.SB_Excel->toolTip(), u"Excel"_s);

    // An assertion rather than an expectation, because the header checks below index these two
    // columns.
    ASSERT_EQ(f.DBGrid1->columns().size(), 2u);
    EXPECT_EQ(f.DBGrid1->gridModel()->headerData(0, Qt::Horizontal).toString(), u"Data"_s);
    EXPECT_EQ(f.DBGrid1->gridModel()->headerData(1, Qt::Horizontal).toString(), u"Hora"_s);
    EXPECT_EQ(f.DBGrid1->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(f.DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The key event is handed directly to the filter. The cast is needed to call eventFilter
    // through QObject, where it is public whatever access the override has; a true result tells Qt
    // to stop the event there.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(static_cast<QObject&>(f).eventFilter(f.DBGrid1, &del)) << "Ctrl+Delete is swallowed";

    // Compared with the system's own fixed-width font, so the check holds on machines with
    // different fonts installed.
    EXPECT_EQ(f.DBMemo1->font().family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    EXPECT_EQ(f.DBMemo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(f.DBMemo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(f.DBMemo1->isReadOnly());
    EXPECT_EQ(f.DBE_Usu->toolTip(), u"Detalhe usuário"_s);
    for (ui::DBEdit* e : {f.DBE_Usu, f.DBEdit2, f.DBEdit3})
        EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();

    // In the user's language.
    ts.session().translator().setLanguage(1);
    // A second viewer is built after the switch, so these checks cover texts set up under the new
    // language. "Total" reads the same in both.
    TF_ChangeView en;
    EXPECT_EQ(en.windowTitle(), u"Change"_s);
    EXPECT_EQ(en.GB_Total->title(), u"Total"_s);
    EXPECT_EQ(en.Label3->text(), u"Reference:"_s);
    EXPECT_EQ(en.DBGrid1->gridModel()->headerData(1, Qt::Horizontal).toString(), u"Time"_s);
    ts.session().translator().setLanguage(0);
}

// The client routine lists the newest 50 of 75 entries with the count of all;
// the workbook then holds those 50 while its bar runs to 75.
TEST_F(ChangeViewTest, ClientHistoryShowsTheNewest50WithTheCountOfAll)
{
    for (int n = 1; n <= 75; ++n)
        entrada(u"ChangeCliente"_s, 7, u"U_Cli_Edi"_s, u"linha %1"_s.arg(n), u"ANA"_s, momento(n));
    // This entry and the next are newer than all 75. If the filter on record code or on unit were
    // lost, they would head the list and raise the count.
    entrada(u"ChangeCliente"_s, 8, u"U_Cli_Edi"_s, u"outro cliente"_s, u"ANA"_s, momento(90));
    entrada(u"ChangeCliente"_s, 7, u"U_CliFinanceiro"_s, u"outra chave"_s, u"ANA"_s, momento(91));

    // Expectations inside a screen handler prove nothing if the handler is not run, so it counts
    // its calls and the test checks for exactly one at the end.
    int vistos = 0;
    ts.screens().add<TF_ChangeView>([&](TF_ChangeView& f) {
        ++vistos;
        EXPECT_EQ(f.L_Qte->text(), u"75"_s);
        EXPECT_EQ(f.L_Ref->text(), u"ACME"_s);
        EXPECT_EQ(f.parentWidget(), nullptr) << "the application owns the viewer";
        EXPECT_EQ(f.DBMemo1->toPlainText(), u"linha 75"_s) << "newest first";
        EXPECT_EQ(f.DBE_Usu->text(), u"ANA"_s);
        // momento(75) is 1 January plus 75 days, 17 March, at 08:00:00 plus 75 seconds, 08:01:15.
        EXPECT_EQ(f.DBEdit2->text(), u"17/03/2026"_s);
        EXPECT_EQ(f.DBEdit3->text(), u"08:01:15"_s);
        // Row 0, column 1: the "Hora" cell of the newest entry, which must agree with the edit
        // box.
        const QModelIndex hora = f.DBGrid1->gridModel()->index(0, 1);
        EXPECT_EQ(f.DBGrid1->gridModel()->data(hora).toString(), u"08:01:15"_s);

        std::vector<bool> botaoDuranteExport;
        // Samples the button at each step of the bar, the one point during the export where the
        // test gets control.
        QObject::connect(f.ProgressBar1, &QProgressBar::valueChanged,
                         [&](int) { botaoDuranteExport.push_back(f.SB_Excel->isEnabled()); });
        // Moves off the first entry so that the later recNo() of 0 shows a real return and not a
        // cursor that stayed put.
        q().moveTo(3);
        f.SB_Excel->click();
        EXPECT_EQ(f.ProgressBar1->maximum(), 75);
        EXPECT_EQ(f.ProgressBar1->value(), 0);
        // At least one step for each of the 50 exported rows. The bar's return to 0 is a change of
        // value too, so the button must still be off at that moment and come back on afterwards.
        EXPECT_GE(botaoDuranteExport.size(), 50u);
        EXPECT_EQ(std::count(botaoDuranteExport.begin(), botaoDuranteExport.end(), true), 0) << "off while it runs";
        EXPECT_TRUE(f.SB_Excel->isEnabled());
        EXPECT_EQ(q().recNo(), 0) << "back on the first entry";
        EXPECT_EQ(ts.messages().count(), 0);

        const QJsonObject cells = testsupport::workbookDump(f.ArquivoExcel).value(u"cells"_s).toObject();
        int entradas = 0;
        // Fifty one-line entries take two rows each, rows 4 to 103. The scan goes on to row 123,
        // room for ten more, so surplus entries would be counted. Column A is filled just on an
        // entry's first row.
        for (int r = 4; r < 4 + 2 * 60; ++r)
            if (!cells.value(u"A%1"_s.arg(r)).toObject().value(u"value"_s).toString().isEmpty())
                ++entradas;
        EXPECT_EQ(entradas, 50);
        EXPECT_EQ(cells.value(u"D4"_s).toObject().value(u"value"_s).toString(), u"linha 75"_s);
        // The 50th entry starts at row 4 + 2 * 49 = 102 and holds number 75 - 49 = 26, the oldest
        // one still listed.
        EXPECT_EQ(cells.value(u"D102"_s).toObject().value(u"value"_s).toString(), u"linha 26"_s);
        return 0;
    });
    QWidget owner;
    // The record code travels as text here, while the rows were stored with the number 7. The call
    // returns after the handler has run, so both checks below see the finished state.
    servico.MostraAlteracoesCliente(owner, u"7"_s, u"U_Cli_Edi"_s, u"ACME"_s);
    EXPECT_EQ(vistos, 1);
    EXPECT_FALSE(q().active()) << "closed after the viewer";
}

// The sheet the button streams is the sheet saved whole, cell for cell:
// entries of several lines, of one and of none, the merged caption.
TEST_F(ChangeViewTest, StreamedSheetIsTheWholeOne)
{
    // Three shapes of memo, newest first in the sheet: two lines on rows 4 and 5 with row 6 empty,
    // none on row 7, one on row 8. Hence the last row of 8 below.
    entrada(u"ChangeArquivo"_s, 3, u"U_Cidade"_s, u"primeira\r\nsegunda"_s, u"ANA"_s, momento(3));
    entrada(u"ChangeArquivo"_s, 3, u"U_Cidade"_s, QString(), u"BETO"_s, momento(2));
    entrada(u"ChangeArquivo"_s, 3, u"U_Cidade"_s, u"uma"_s, u"CARLA"_s, momento(1));
    TF_ChangeView f;
    abre(f, u"ChangeArquivo"_s, 3, u"U_Cidade"_s);
    testsupport::expectStreamedIsWhole([&](excel::Sheet& s) {
        // The sheet is filled through the viewer's own builder, without the button, from the rows
        // abre() left open.
        f.MontaPlanilha(s);
        EXPECT_EQ(s.lastRow(), 8);
    });
}

TEST_F(ChangeViewTest, MovementButtonsWalkTheEntries)
{
    for (int n = 1; n <= 4; ++n)
        entrada(u"ChangeArquivo"_s, 3, u"U_Cidade"_s, u"e%1"_s.arg(n), u"ANA"_s, momento(n));
    TF_ChangeView f;
    abre(f, u"ChangeArquivo"_s, 3, u"U_Cidade"_s);
    struct Passo {
        QToolButton* botao;
        QString memo;
    };
    // The steps form one walk, each starting where the last ended, so their order matters. The
    // viewer opens on e4, the newest. "Anterior" on the first entry and "Proximo" on the last must
    // stay where they are.
    const Passo passos[] = {
        {f.SB_Ultimo, u"e1"_s},   {f.SB_Anterior, u"e2"_s}, {f.SB_Anterior, u"e3"_s}, {f.SB_Primeiro, u"e4"_s},
        {f.SB_Anterior, u"e4"_s}, {f.SB_Proximo, u"e3"_s},  {f.SB_Ultimo, u"e1"_s},   {f.SB_Proximo, u"e1"_s},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.botao->objectName().toStdString());
        p.botao->click();
        EXPECT_EQ(f.DBMemo1->toPlainText(), p.memo);
        // The memo box and the shared query are checked separately, so a display that lags behind
        // the cursor is noticed.
        EXPECT_EQ(q().fieldByName(u"Cha_Memo"_s).asString(), p.memo);
    }
    // Pressing against either end of the list must be silent.
    EXPECT_EQ(ts.messages().count(), 0);
}

TEST_F(ChangeViewTest, ClickOnTheUserShowsTheCardOrSaysTheUserIsGone)
{
    // ANA alone gets a user row. PEDRO exists just as a name in the history, which is the case of
    // a deleted user.
    conn().exec(u"INSERT INTO CadSenha (SEN_Codigo, Sen_Nome, Sen_Cidade) VALUES (1, 'ANA', 'SANTOS')"_s);
    entrada(u"ChangeArquivo"_s, 3, u"U_Cidade"_s, u"novo"_s, u"ANA"_s, momento(2));
    entrada(u"ChangeArquivo"_s, 3, u"U_Cidade"_s, u"velho"_s, u"PEDRO"_s, momento(1));
    TF_ChangeView f;
    abre(f, u"ChangeArquivo"_s, 3, u"U_Cidade"_s);
    auto clica = [&] {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // sendEvent delivers the press before it returns, so the card or message can be checked on
        // the next line; the window need not be shown.
        QCoreApplication::sendEvent(f.DBE_Usu, &press);
    };

    QString cartao;
    ts.screens().add<TF_SenhaMostra>([&](TF_SenhaMostra& c) {
        cartao = c.E_Usu->text();
        return 0;
    });
    clica();
    EXPECT_EQ(cartao, u"ANA"_s);
    EXPECT_EQ(ts.messages().count(), 0);

    // Steps from ANA's entry to PEDRO's older one.
    f.SB_Proximo->click();
    // Drops the card handler and the record of the first card, so the empty list expected below
    // speaks of the second click.
    ts.screens().clear();
    clica();
    EXPECT_EQ(ts.messages().lastText(), u"Usuário Deletado"_s);
    EXPECT_TRUE(ts.screens().opened().isEmpty()) << "no card";
}

// Each entry: name, date as text, time of day, then one row per stored line
// and an empty row; an entry without lines takes one row.
TEST_F(ChangeViewTest, WorkbookListsEachStoredLineAndLeavesARowBetweenEntries)
{
    const QString longa = QString(300, u'x'); // wrapped by the box, one line all the same
    // Three memos: three lines with a long last one, none at all, and one line ending in a line
    // break. That final break must not count as a second line.
    entrada(u"ChangeArquivo"_s, 3, u"U_Cidade"_s, u"[Nome] OLD: A   NEW: B\n0012\n"_s + longa, u"ANA"_s,
            QDateTime(QDate(2026, 5, 6), QTime(14, 30, 15)));
    entrada(u"ChangeArquivo"_s, 3, u"U_Cidade"_s, QString(), u"PEDRO"_s, QDateTime(QDate(2026, 5, 5), QTime(9, 0, 0)));
    entrada(u"ChangeArquivo"_s, 3, u"U_Cidade"_s, u"única\n"_s, u"JOSE"_s, QDateTime(QDate(2026, 5, 4), QTime(23, 59, 59)));
    TF_ChangeView f;
    abre(f, u"ChangeArquivo"_s, 3, u"U_Cidade"_s);
    f.SB_Excel->click();
    ASSERT_FALSE(f.ArquivoExcel.isEmpty());
    EXPECT_EQ(ts.messages().count(), 0);

    const QJsonObject book = testsupport::workbookDump(f.ArquivoExcel);
    const QJsonObject cells = book.value(u"cells"_s).toObject();
    // A cell missing from the dump yields an empty object and then an empty string, so the {}
    // values in the table below match unwritten cells.
    auto valor = [&](const QString& a) { return cells.value(a).toObject().value(u"value"_s).toVariant(); };
    auto celula = [&](const QString& a) { return cells.value(a).toObject(); };

    EXPECT_EQ(valor(u"A1"_s).toString(), u"Referência:  ACME"_s);
    EXPECT_EQ(testsupport::mergedRanges(f.ArquivoExcel),
              QJsonArray{u"A1:D1"_s});
    const QStringList titulos{u"Nome"_s, u"Data"_s, u"Hora"_s, u"Alteração"_s};
    // Builds the addresses A3 to D3 from the column number.
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(valor(QChar(u'A' + c) + u"3"_s).toString(), titulos[c]);
    EXPECT_EQ(celula(u"A1"_s).value(u"colour"_s).toString(), u"FF0000"_s);
    EXPECT_TRUE(celula(u"A1"_s).value(u"bold"_s).toBool());
    // The heading format runs on to column AB, well past the four columns that hold text.
    EXPECT_EQ(celula(u"AB1"_s).value(u"colour"_s).toString(), u"FF0000"_s);
    EXPECT_EQ(celula(u"D3"_s).value(u"colour"_s).toString(), u"0000FF"_s);
    EXPECT_TRUE(celula(u"AB3"_s).value(u"bold"_s).toBool());

    struct Linha {
        int row;
        QString a, b, c, d;
    };
    // ANA's three lines fill rows 4 to 6 and row 7 separates. PEDRO's empty memo takes row 8 with
    // no separator, so JOSE follows on row 9. "0012" must keep its zeros, as text.
    const Linha linhas[] = {
        {4, u"ANA"_s, u"06/05/2026"_s, u"14:30:15"_s, u"[Nome] OLD: A   NEW: B"_s},
        {5, {}, {}, {}, u"0012"_s},
        {6, {}, {}, {}, longa},
        {7, {}, {}, {}, {}},
        {8, u"PEDRO"_s, u"05/05/2026"_s, u"09:00:00"_s, {}},
        {9, u"JOSE"_s, u"04/05/2026"_s, u"23:59:59"_s, u"única"_s},
        {10, {}, {}, {}, {}},
    };
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.row);
        const QString r = QString::number(l.row);
        EXPECT_EQ(valor(u"A"_s + r).toString(), l.a);
        EXPECT_EQ(valor(u"B"_s + r).toString(), l.b);
        EXPECT_EQ(valor(u"C"_s + r).toString(), l.c);
        EXPECT_EQ(valor(u"D"_s + r).toString(), l.d);
        // A date marks the first row of an entry. It is stored as a string in text format, while
        // the hour is a true time value with its own format.
        if (!l.b.isEmpty()) {
            EXPECT_EQ(celula(u"B"_s + r).value(u"type"_s).toString(), u"str"_s);
            EXPECT_EQ(celula(u"B"_s + r).value(u"format"_s).toString(), u"@"_s);
            EXPECT_EQ(celula(u"C"_s + r).value(u"type"_s).toString(), u"time"_s);
            EXPECT_EQ(celula(u"C"_s + r).value(u"format"_s).toString(), u"hh:mm:ss"_s);
        }
    }
    // The separator after the last entry writes no cell, so row 10 does not count.
    EXPECT_EQ(book.value(u"maxrow"_s).toInt(), 9);
    EXPECT_GT(book.value(u"widths"_s).toObject().value(u"A"_s).toDouble(), 0);

    // In the user's language.
    ts.session().translator().setLanguage(1);
    // The same viewer, built in Portuguese, exports again: headings and caption follow the
    // language at the time of the click. ArquivoExcel is read anew because it names the latest
    // workbook.
    f.SB_Excel->click();
    const QJsonObject en = testsupport::workbookDump(f.ArquivoExcel).value(u"cells"_s).toObject();
    const QStringList headings{u"Name"_s, u"Date"_s, u"Time"_s, u"Change"_s};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(en.value(QChar(u'A' + c) + u"3"_s).toObject().value(u"value"_s).toString(), headings[c]);
    EXPECT_EQ(en.value(u"A1"_s).toObject().value(u"value"_s).toString(), u"Reference:  ACME"_s);
    ts.session().translator().setLanguage(0);
}

TEST_F(ChangeViewTest, AFailedWorkbookSaysSoAndGivesTheButtonBack)
{
    for (int n = 1; n <= 3; ++n)
        entrada(u"ChangeArquivo"_s, 3, u"U_Cidade"_s, u"e%1"_s.arg(n), u"ANA"_s, momento(n));
    TF_ChangeView f;
    abre(f, u"ChangeArquivo"_s, 3, u"U_Cidade"_s);
    const QString bloqueado = ts.folder() + u"/bloqueado"_s;
    // Opening and closing leaves an empty file at a path the export will need as a folder, which
    // makes creating "sub" beneath it fail.
    QFile arquivo(bloqueado);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    ts.session().settings().setValue(u"paths/export"_s, bloqueado + u"/sub"_s);
    q().moveTo(2);
    f.SB_Excel->click();
    EXPECT_EQ(ts.messages().count(), 1);
    // The parts are parted by carriage returns: the general failure, the reason, and the folder
    // that could not be made.
    EXPECT_EQ(ts.messages().lastText(), u"Erro ao gerar EXCEL\rUm arquivo ocupa o nome da pasta.\r"_s + bloqueado + u"/sub"_s);
    // A failure must undo what a successful export undoes: button on, bar at 0, cursor on the
    // first entry.
    EXPECT_TRUE(f.SB_Excel->isEnabled());
    EXPECT_EQ(f.ProgressBar1->value(), 0);
    EXPECT_EQ(q().recNo(), 0);
    EXPECT_EQ(f.DBGrid1->dataSource(), &ts.session().cad1().DS_Change) << "the grid follows the entries again";
}

// "Cliente" lists the usual deletion key with the count of all its entries;
// "TODOS" every key of the deletion pattern, its "_" matching any character.
TEST_F(ChangeViewTest, DeletedRecordSearchListsItsKeysNewestFirst)
{
    // One counter runs through all the inserts, so each entry is newer than the one before and the
    // last inserted match heads the list.
    int n = 0;
    for (int i = 0; i < 52; ++i)
        entrada(u"ChangeInvoice"_s, 999, u"U_T_Del_Cliente"_s, u"cliente"_s, u"ANA"_s, momento(++n));
    entrada(u"ChangeInvoice"_s, 999, u"U_T_Del_Fornecedor"_s, u"fornecedor"_s, u"ANA"_s, momento(++n));
    // Dashes where the usual key has underscores: it is found by the pattern, where "_" matches
    // any character, but not by the exact key.
    entrada(u"ChangeInvoice"_s, 999, u"U-T-Del-Cliente"_s, u"traços"_s, u"ANA"_s, momento(++n));
    // From here on, near misses: another letter, a part left out, another record code, another
    // table. They are the newest rows, so a search that let one in would show it first.
    entrada(u"ChangeInvoice"_s, 999, u"U_A_Del_Cliente"_s, u"outra"_s, u"ANA"_s, momento(++n));
    entrada(u"ChangeInvoice"_s, 999, u"U_Del_Cliente"_s, u"outra"_s, u"ANA"_s, momento(++n));
    entrada(u"ChangeInvoice"_s, 998, u"U_T_Del_Cliente"_s, u"outro código"_s, u"ANA"_s, momento(++n));
    entrada(u"ChangeArquivo"_s, 999, u"U_T_Del_Cliente"_s, u"outra tabela"_s, u"ANA"_s, momento(++n));

    struct Caso {
        int opcao;
        QString qte;
        QString ref;
        QSet<QString> memos;
        QString primeiro;
    };
    const Caso casos[] = {
        {0, u"52"_s, u"Registro Deletado Cliente"_s, {u"cliente"_s}, u"cliente"_s},
        {1, u"54"_s, u"Registro Deletado Todos"_s, {u"cliente"_s, u"fornecedor"_s, u"traços"_s}, u"traços"_s},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.opcao);
        TF_ChangeView_Pre pre;
        EXPECT_EQ(pre.RG_Opcao->itemIndex(), 0) << "Cliente is preselected";
        pre.RG_Opcao->setItemIndex(c.opcao);
        int vistos = 0;
        ts.screens().add<TF_ChangeView>([&](TF_ChangeView& f) {
            ++vistos;
            EXPECT_EQ(f.L_Qte->text(), c.qte);
            EXPECT_EQ(f.L_Ref->text(), c.ref);
            const QStringList m = memos();
            // Both searches list at most 50. Of the 54, the four left out are the oldest, all
            // "cliente", so each of the three texts still appears.
            EXPECT_EQ(m.size(), 50);
            EXPECT_EQ(QSet<QString>(m.begin(), m.end()), c.memos);
            EXPECT_EQ(m.value(0), c.primeiro);
            return 0;
        });
        pre.SB_Confirma->click();
        EXPECT_EQ(vistos, 1);
        EXPECT_FALSE(q().active());
        EXPECT_EQ(ts.messages().count(), 0);
    }
}

TEST_F(ChangeViewTest, AFailedSearchShowsTheErrorAndNoViewer)
{
    // Without the table both searches fail in the database, whichever option is chosen.
    conn().exec(u"DROP TABLE ChangeInvoice"_s);
    for (int opcao : {0, 1}) {
        SCOPED_TRACE(opcao);
        // Messages and opened screens are cleared for each option, so the counts below belong to
        // one pass.
        ts.messages().clear();
        ts.screens().clear();
        TF_ChangeView_Pre pre;
        pre.RG_Opcao->setItemIndex(opcao);
        pre.SB_Confirma->click();
        // Must stop here on failure, since front() on an empty list is undefined.
        ASSERT_EQ(ts.messages().count(), 1);
        EXPECT_EQ(ts.messages().shown().front().kind, ui::mkError);
        EXPECT_TRUE(ts.screens().opened().isEmpty());
        // A failed search must not leave the shared query open either.
        EXPECT_FALSE(q().active());
    }
}

TEST_F(ChangeViewTest, TheMenuCommandOpensTheSearch)
{
    // The history screens are registered before the menu command asks for one.
    registraTelasHistorico();
    TF_MenuGeral menu;
    ts.screens().add<TF_ChangeView_Pre>([&](TF_ChangeView_Pre& pre) {
        // The search belongs to the menu that opened it, unlike the viewer, which has no parent
        // widget.
        EXPECT_EQ(pre.parentWidget(), &menu);
        EXPECT_EQ(pre.RG_Opcao->title(), u"Escolher a opção:"_s);
        EXPECT_EQ(pre.RG_Opcao->itemText(0), u"Cliente"_s);
        EXPECT_EQ(pre.RG_Opcao->itemText(1), u"TODOS"_s);
        EXPECT_EQ(pre.SB_Confirma->text(), u"Confirma"_s);
        EXPECT_EQ(pre.SB_Fechar->text(), u"Fechar"_s);
        return 0;
    });
    menu.AbreChangeViewPre();
    // Screens are recorded under the form's name, with the prefix F_ and not the TF_ of its class.
    EXPECT_EQ(ts.screens().opened(), QStringList{u"F_ChangeView_Pre"_s});
}

} // namespace
