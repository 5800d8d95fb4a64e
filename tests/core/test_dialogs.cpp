// The small dialogs: print copies, branch chooser, reason box, user card and
// the message list (its workbook export is tested with the export).
#include "support/GridCells.h"
#include "support/TestSession.h"

#include "company/U_FilialEscolhe.h"
#include "data/U_DM_Geral.h"
#include "platform/db/Connection.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/DBGrid.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_CopiasPrint.h"
#include "session/U_MensagemGeral.h"
#include "session/U_Motivo.h"
#include "users/U_SenhaMostra.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QToolButton>
#include <gtest/gtest.h>

using testsupport::TestSession;

namespace {

// Lets GoogleTest compare with plain literals and print readable text on a failure. toStdString
// gives UTF-8, so accented literals match as long as the source is compiled as UTF-8.
std::string str(const QString& s)
{
    return s.toStdString();
}

// The session is a member, so each test gets a new one and the dialogs, being locals of the test
// bodies, are destroyed before it.
class DialogTest : public ::testing::Test {
protected:
    DialogTest() { ts.loginStores(); }
    db::Connection& conn() { return ts.session().connection(); }
    TestSession ts;
};

// True as soon as one of the three buttons is asked for, so an EXPECT_FALSE on it rules out all
// three. It reads the window flags and works on a dialog that is not shown.
bool hasTitleButtons(const QWidget& w)
{
    const Qt::WindowFlags f = w.windowFlags();
    return f.testFlag(Qt::WindowCloseButtonHint) || f.testFlag(Qt::WindowMinimizeButtonHint)
        || f.testFlag(Qt::WindowMaximizeButtonHint);
}

} // namespace

// ---------------------------------------------------------------- copies

TEST_F(DialogTest, CopiesDialogLayout)
{
    // Scripts are queued first and run while showModal has the dialog open, so these checks see it
    // as shown and not as freshly built.
    ts.screens().add<TF_CopiasPrint>([](TF_CopiasPrint& f) {
        EXPECT_EQ(str(f.windowTitle()), "Impressão");
        EXPECT_FALSE(hasTitleButtons(f));
        EXPECT_EQ(f.SpinEdit1->value(), 1);
        EXPECT_EQ(f.SpinEdit1->minimum(), 1);
        EXPECT_EQ(f.SpinEdit1->maximum(), 50);
        EXPECT_EQ(str(f.BB_OK->text()), "Print");
        EXPECT_EQ(str(f.BB_OK->toolTip()), "Impressão");
        EXPECT_TRUE(f.BB_OK->isDefault());
        EXPECT_EQ(str(f.BB_Cancela->text()), "Cancela");
        EXPECT_EQ(str(f.BB_Cancela->toolTip()), "Cancelar Impressão");
        EXPECT_EQ(str(f.SB_Preview->text()), "Preview");
        EXPECT_EQ(str(f.SB_Preview->toolTip()), "Visualizar Impressão");
        // The spin edit keeps to 1..50 whatever is asked of it.
        f.SpinEdit1->setValue(0);
        EXPECT_EQ(f.SpinEdit1->value(), 1);
        f.SpinEdit1->setValue(51);
        EXPECT_EQ(f.SpinEdit1->value(), 50);
        // Stepping past a limit must stay at that limit. A spin box set to wrap would go from 50
        // to 1 here, and from 1 to 50 in the step down below.
        f.SpinEdit1->stepBy(1);
        EXPECT_EQ(f.SpinEdit1->value(), 50);
        f.SpinEdit1->setValue(1);
        f.SpinEdit1->stepBy(-1);
        EXPECT_EQ(f.SpinEdit1->value(), 1);
        return 0;
    });
    TF_CopiasPrint f;
    ui::showModal(f);
    EXPECT_EQ(ts.messages().count(), 0);
}

TEST_F(DialogTest, CopiesDialogReturnsItsThreeAnswers)
{
    enum Action { Print, Preview, Cancela, Escape };
    // Print and Preview both end in Accepted, so the result alone does not tell them apart: a
    // caller has to look at RetornoPreview. Preview reports 1 copy although the spin edit says 7,
    // and both ways of cancelling report 0.
    const struct { Action action; int spin; int copias; const char* preview; int result; } cases[] = {
        {Print, 3, 3, "", QDialog::Accepted},
        {Print, 1, 1, "", QDialog::Accepted},
        {Print, 50, 50, "", QDialog::Accepted},
        {Preview, 7, 1, "Mostra o Formulario", QDialog::Accepted},
        {Cancela, 7, 0, "", QDialog::Rejected},
        {Escape, 7, 0, "", QDialog::Rejected},
    };
    for (const auto& c : cases) {
        ts.screens().add<TF_CopiasPrint>([&](TF_CopiasPrint& f) {
            f.SpinEdit1->setValue(c.spin);
            switch (c.action) {
            case Print: f.BB_OK->click(); break;
            case Preview: f.SB_Preview->click(); break;
            case Cancela: f.BB_Cancela->click(); break;
            // QDialog calls reject() when Escape is pressed, so calling it here takes the same
            // path.
            case Escape: f.reject(); break;
            }
            EXPECT_FALSE(f.isVisible()) << "every button closes the dialog";
            return f.result();
        });
        TF_CopiasPrint f;
        // What an earlier dialog left must not leak into this one.
        f.RetornoPreview = QStringLiteral("Mostra o Formulario");
        // A value none of the cases expects. Printing 3 must replace it with 3, and cancelling
        // must bring it to 0, so no outcome may leave the field untouched.
        f.RetornoCopias = 9;
        EXPECT_EQ(ui::showModal(f), c.result) << c.action;
        EXPECT_EQ(f.RetornoCopias, c.copias) << c.action;
        EXPECT_EQ(str(f.RetornoPreview), c.preview) << c.action;
    }
    EXPECT_EQ(ts.messages().count(), 0);
}

TEST_F(DialogTest, CopiesDialogTakesTheNumberStillBeingTyped)
{
    ts.screens().add<TF_CopiasPrint>([](TF_CopiasPrint& f) {
        // QSpinBox keeps its text in a child QLineEdit. Writing there stands for typing: the 1 is
        // selected and replaced by 12, with no Enter and no change of focus before the button is
        // clicked.
        auto* typing = f.SpinEdit1->findChild<QLineEdit*>();
        EXPECT_NE(typing, nullptr);
        // The expectation above does not stop the script, so a null pointer has to be skipped
        // here. ASSERT_NE cannot be used because it returns without a value and this lambda
        // returns an int.
        if (typing) {
            typing->selectAll();
            typing->insert(QStringLiteral("12"));
        }
        f.BB_OK->click();
        return f.result();
    });
    TF_CopiasPrint f;
    ui::showModal(f);
    EXPECT_EQ(f.RetornoCopias, 12);
}

TEST_F(DialogTest, ACopiesDialogClosedWithoutAButtonPrintsNothing)
{
    // The script presses nothing, so the fields must already stand at "print nothing" without the
    // help of any button.
    ts.screens().add<TF_CopiasPrint>([](TF_CopiasPrint&) { return 0; });
    TF_CopiasPrint f;
    ui::showModal(f);
    EXPECT_EQ(f.RetornoCopias, 0);
    EXPECT_TRUE(f.RetornoPreview.isEmpty());
}

// ---------------------------------------------------------------- branches

namespace {

// All eight values are bound as parameters, and the texts are read as UTF-8. The order of the list
// does not matter because each value is tied to its placeholder by name.
void insertBranch(db::Connection& conn, int codigo, const char* nome, int porto, const char* tipo, int numero,
                  const char* serie, double aliquota, double minimo)
{
    conn.exec(QStringLiteral("INSERT INTO NFParametro (NFP_Codigo, NFP_PortoNome, NFP_PortoCod, NFP_FactCobr, "
                             "NFP_NumNF, NFP_Serie, NFP_IRAliquota, NFP_IRMinimo) "
                             "VALUES (:c, :n, :p, :t, :nf, :s, :a, :m)"),
              {{QStringLiteral("c"), codigo},
               {QStringLiteral("n"), QString::fromUtf8(nome)},
               {QStringLiteral("p"), porto},
               {QStringLiteral("t"), QString::fromUtf8(tipo)},
               {QStringLiteral("nf"), numero},
               {QStringLiteral("s"), QString::fromUtf8(serie)},
               {QStringLiteral("a"), aliquota},
               {QStringLiteral("m"), minimo}});
}

// As the screens that call the chooser fill its query.
db::Query& fillChama(const QStringList& sql)
{
    // A free function cannot reach the fixture's `ts`, so it goes through the global session().
    // The chooser works on this query, so it must be filled before the dialog is shown, and the
    // returned reference is where the chosen row is read afterwards.
    db::Query& q = session().geral().qyChama;
    // The query is closed before its text is replaced and opened after, so a second call starts
    // with a new result and not with the row left by the first.
    q.close();
    q.SQL = sql;
    q.open();
    return q;
}

QString cell(ui::DBGrid& grid, int row, int column)
{
    // Reads the display text of the model, so a test sees what the grid shows and not the raw
    // field value.
    return grid.model()->index(row, column).data().toString();
}

} // namespace

class BranchChooser : public DialogTest {
protected:
    // The base constructor has already logged in when this runs, so the connection can be used.
    // The names sort differently from the codes: by name the order is ITAJAI (2), PARANAGUA (3),
    // SANTOS (1).
    BranchChooser()
    {
        insertBranch(conn(), 1, "SANTOS", 10, "NF", 1501, "A", 1.5, 10);
        insertBranch(conn(), 2, "ITAJAI", 20, "FAT", 88, "B", 1.5, 10);
        insertBranch(conn(), 3, "PARANAGUA", 30, "NF", 7, "U", 0, 0);
    }
};

TEST_F(BranchChooser, ConfirmLeavesTheChosenRowCurrent)
{
    db::Query& q = fillChama({QStringLiteral("SELECT * from NFParametro"), QStringLiteral("Order By NFP_PortoNome")});
    ts.screens().add<TF_FilialEscolhe>([](TF_FilialEscolhe& f) {
        EXPECT_EQ(str(f.windowTitle()), "Filial com Parametro");
        EXPECT_FALSE(hasTitleButtons(f));
        EXPECT_EQ(str(f.Label1->text()), "Escolher uma Filial para emissão:");
        EXPECT_EQ(str(f.SB_OK->text()), "Confirmar");
        EXPECT_EQ(str(f.SB_Fechar->toolTip()), "Cancelar Pesquisa");
        EXPECT_EQ(f.DBGrid1->selectionBehavior(), QAbstractItemView::SelectRows);
        const char* titles[] = {"FILIAL", "Tipo", "Número", "Serie", "Aliquota", "Minimo"};
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(str(f.DBGrid1->model()->headerData(c, Qt::Horizontal).toString()), titles[c]);
        EXPECT_EQ(f.DBGrid1->model()->rowCount(), 3);
        // Row 0 is the branch with code 2, so the grid follows the order of the query and not that
        // of the inserts.
        EXPECT_EQ(str(cell(*f.DBGrid1, 0, 0)), "ITAJAI");
        EXPECT_EQ(str(cell(*f.DBGrid1, 0, 1)), "FAT");
        EXPECT_EQ(str(cell(*f.DBGrid1, 0, 3)), "B");
        EXPECT_EQ(str(cell(*f.DBGrid1, 2, 0)), "SANTOS");
        // Selecting row 2 has to move the query as well, from ITAJAI to SANTOS. The port code 10
        // and branch code 1 read after the dialog closes depend on it.
        f.DBGrid1->selectRow(2);
        f.SB_OK->click();
        EXPECT_FALSE(f.isVisible());
        return f.result();
    });
    TF_FilialEscolhe f;
    ui::showModal(f);
    EXPECT_EQ(ts.screens().opened().last(), QStringLiteral("F_FilialEscolhe"));
    // An empty RetornoFilial means confirmed. It carries no branch: the answer is the current row
    // of the query, and "Abort" is the word for none.
    EXPECT_EQ(f.RetornoFilial, QString());
    EXPECT_EQ(q.fieldByName(QStringLiteral("NFP_PortoCod")).asInteger(), 10);
    EXPECT_EQ(q.fieldByName(QStringLiteral("NFP_PortoNome")).asString(), QStringLiteral("SANTOS"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("NFP_Codigo")).asInteger(), 1);
    EXPECT_EQ(ts.messages().count(), 0);
}

// Each branch's type and name shown whole, however long the type.
TEST_F(BranchChooser, EachCellShowsItsWholeText)
{
    // Adds a name and a type longer than those of the fixture, so columns that are wide enough for
    // the three short branches can still fail here.
    insertBranch(conn(), 4, "SAO FRANCISCO DO SUL", 40, "NOTAFISCAL", 12, "C", 0, 0);
    fillChama({QStringLiteral("SELECT * from NFParametro"), QStringLiteral("Order By NFP_PortoNome")});
    ts.screens().add<TF_FilialEscolhe>([](TF_FilialEscolhe& f) {
        EXPECT_EQ(f.DBGrid1->model()->rowCount(), 4);
        // Compared with an empty list instead of by its size, so a failure prints the entries that
        // were returned.
        EXPECT_EQ(testsupport::celulasCortadas(*f.DBGrid1), QStringList());
        f.SB_Fechar->click();
        return f.result();
    });
    TF_FilialEscolhe f;
    ui::showModal(f);
}

TEST_F(BranchChooser, CloseButtonEscapeAndNoButtonAllMeanNone)
{
    enum Action { Fechar, Escape, Nothing };
    for (Action a : {Fechar, Escape, Nothing}) {
        // Runs again for each way of closing, so every pass starts on a newly opened query and not
        // on what the previous dialog left.
        fillChama({QStringLiteral("SELECT * from NFParametro"), QStringLiteral("Order By NFP_PortoNome")});
        // The loop variable is captured by value, so the script holds its own copy of the action.
        ts.screens().add<TF_FilialEscolhe>([a](TF_FilialEscolhe& f) {
            if (a == Fechar)
                f.SB_Fechar->click();
            else if (a == Escape)
                f.reject();
            return f.result();
        });
        TF_FilialEscolhe f;
        // The buttons set the answer whatever it held; a fresh dialog closed
        // without one holds "Abort".
        if (a != Nothing)
            f.RetornoFilial.clear();
        ui::showModal(f);
        EXPECT_EQ(str(f.RetornoFilial), "Abort") << a;
    }
}

TEST_F(BranchChooser, FewerColumnsSelectedShowBlankAndOneRowStillOpens)
{
    // NFP_PortoCod is selected although the grid has no column for it, because the caller reads it
    // from the chosen row. NFP_PortoNome is the one grid column this statement fills.
    db::Query& q = fillChama({QStringLiteral("SELECT NFP_PortoCod, NFP_PortoNome from NFParametro"),
                              QStringLiteral("where NFP_PortoCod = 20"), QStringLiteral("Order By NFP_PortoNome")});
    ASSERT_EQ(q.recordCount(), 1);
    ts.screens().add<TF_FilialEscolhe>([](TF_FilialEscolhe& f) {
        EXPECT_EQ(f.DBGrid1->model()->rowCount(), 1);
        EXPECT_EQ(str(cell(*f.DBGrid1, 0, 0)), "ITAJAI");
        // Columns 1 to 5 have no field behind them in this query. They must come out empty and
        // must not stop the dialog from opening.
        for (int c = 1; c < 6; ++c)
            EXPECT_EQ(str(cell(*f.DBGrid1, 0, c)), "") << c;
        // A single row still waits for a confirmation. The chooser does not answer by itself as
        // the generic lookup does with one hit.
        f.SB_OK->click();
        return f.result();
    });
    TF_FilialEscolhe f;
    ui::showModal(f);
    EXPECT_EQ(f.RetornoFilial, QString());
    EXPECT_EQ(q.fieldByName(QStringLiteral("NFP_PortoCod")).asInteger(), 20);
}

// ---------------------------------------------------------------- reason box

TEST_F(DialogTest, ReasonBoxAsTheComplexityLegend)
{
    ts.screens().add<TF_Motivo>([](TF_Motivo& f) {
        EXPECT_EQ(str(f.windowTitle()), "Complexidade");
        EXPECT_EQ(str(f.GB_Tipo->title()), "Complexidade");
        EXPECT_EQ(str(f.Memo1->toPlainText()),
                  "1- Excelente\n2- Bom\n3- Médio\n4- Insatisfatório\n5- Inaceitável");
        // The focus rests on the panel and not in the memo, so no text cursor stands in the
        // legend.
        EXPECT_EQ(f.focusWidget(), f.Panel1);
        EXPECT_FALSE(f.Ed_Pai->isVisible());
        EXPECT_EQ(str(f.SB_Fechar->toolTip()), "Fechar");
        f.SB_Fechar->click();
        EXPECT_FALSE(f.isVisible());
        return 0;
    });
    TF_Motivo f;
    // The word has to be in Ed_Pai before the dialog is shown, since showing it is what picks the
    // legend. The memo is filled as well, to prove that its old text is replaced.
    f.Ed_Pai->setText(QStringLiteral("house"));
    f.Memo1->setPlainText(QStringLiteral("old text"));
    ui::showModal(f);
    EXPECT_EQ(ts.messages().count(), 0);
}

TEST_F(DialogTest, ReasonBoxKeepsItsTextsForOtherParameters)
{
    // Each of these differs from "house" in one way: empty, capitals, another word, a trailing
    // space. All keep the caller's text, so the comparison is exact, without trimming or case
    // folding.
    for (const char* pai : {"", "HOUSE", "master", "house "}) {
        ts.screens().add<TF_Motivo>([pai](TF_Motivo& f) {
            EXPECT_EQ(str(f.windowTitle()), "Cancelamento") << pai;
            EXPECT_EQ(str(f.GB_Tipo->title()), "Motivo") << pai;
            EXPECT_EQ(str(f.Memo1->toPlainText()), "linha 1\nlinha 2") << pai;
            return 0;
        });
        TF_Motivo f;
        f.Ed_Pai->setText(QString::fromUtf8(pai));
        f.Memo1->setPlainText(QStringLiteral("linha 1\nlinha 2"));
        ui::showModal(f);
    }
}

TEST_F(DialogTest, ReasonBoxLegendInTheSessionLanguage)
{
    // Language 1 applies to the title and to the five lines alike. The memo is left unfilled
    // because the "house" legend supplies its text.
    ts.session().translator().setLanguage(1);
    ts.screens().add<TF_Motivo>([](TF_Motivo& f) {
        EXPECT_EQ(str(f.windowTitle()), "Complexity");
        EXPECT_EQ(str(f.Memo1->toPlainText()),
                  "1- Excellent\n2- Good\n3- Average\n4- Unsatisfactory\n5- Unacceptable");
        return 0;
    });
    TF_Motivo f;
    f.Ed_Pai->setText(QStringLiteral("house"));
    ui::showModal(f);
}

// ---------------------------------------------------------------- user card

TEST_F(DialogTest, UserCardShowsTheInstallationCityWordAndOpensTheCalendar)
{
    // Set before the card is built, because the city label takes its word from this constant and
    // not from a fixed caption.
    ts.session().constantes().EdLocCidade = QStringLiteral("Município");
    ts.session().constantes().EDataServ = QStringLiteral("15/03/2025");
    ts.screens().add<TF_SenhaMostra>([this](TF_SenhaMostra& f) {
        EXPECT_EQ(str(f.windowTitle()), "Senha");
        EXPECT_FALSE(hasTitleButtons(f));
        EXPECT_EQ(str(f.L_Cid->text()), "Município");
        EXPECT_TRUE(f.L_Cid->alignment().testFlag(Qt::AlignRight));
        EXPECT_EQ(f.focusWidget(), f.Panel1);
        // Goes through all seven edits so that a failure names the one that can be changed, by its
        // object name.
        for (QLineEdit* e : {f.E_Usu, f.E_Nom, f.E_Mai, f.E_Fon, f.E_Fax, f.E_Dep, f.E_Cid})
            EXPECT_TRUE(e->isReadOnly()) << str(e->objectName());
        EXPECT_EQ(str(f.SB_Calendario->toolTip()), "Calendário");
        EXPECT_EQ(str(f.BB_Fechar->toolTip()), "Fechar");
        // No script is queued for the calendar. The test looks at the recorded screen name and
        // then checks that the card is still open, so the calendar does not end it.
        f.SB_Calendario->click();
        EXPECT_EQ(ts.screens().opened().last(), QStringLiteral("F_Calendario"));
        EXPECT_TRUE(f.isVisible());
        f.BB_Fechar->click();
        EXPECT_FALSE(f.isVisible());
        return 0;
    });
    TF_SenhaMostra f;
    ui::showModal(f);
    EXPECT_EQ(ts.messages().count(), 0);
}

// ---------------------------------------------------------------- message list

TEST_F(DialogTest, MessageListAsTheCostScreensFillIt)
{
    ts.screens().add<TF_MensagemGeral>([](TF_MensagemGeral& f) {
        EXPECT_FALSE(hasTitleButtons(f));
        EXPECT_EQ(str(f.windowTitle()), "Custos");
        EXPECT_EQ(str(f.L_Mensagem->text()), "Atenção - Diferença");
        EXPECT_TRUE(f.L_Mensagem->alignment().testFlag(Qt::AlignHCenter));
        EXPECT_EQ(str(f.GB_Master->title()), "MASTER");
        EXPECT_EQ(str(f.pRef->text()), "TRK-0042/25");
        EXPECT_EQ(str(f.pRef->toolTip()), "TRK-0042/25") << "the reference is also the panel's hint";
        // Three appended lines give three blocks, not four: clear() leaves one empty block, and
        // the first append fills it instead of adding another.
        EXPECT_EQ(f.M_Msg->document()->blockCount(), 3);
        // Blocks are numbered from 0, so 1 is the middle line, between the two rows of dashes.
        EXPECT_EQ(str(f.M_Msg->document()->findBlockByNumber(1).text()), "Frete: 100,00 x 90,00");
        EXPECT_TRUE(f.M_Msg->isReadOnly());
        EXPECT_EQ(f.M_Msg->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(f.M_Msg->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(f.ProgressBar1->value(), 0);
        const struct { QToolButton* b; const char* hint; } hints[] = {
            {f.SB_Sair, "Fechar"}, {f.SB_Excel, "Excel"},
            {f.SB_Calendario, "Calendário"}, {f.SB_Calculadora, "Calculadora"}};
        for (const auto& h : hints)
            EXPECT_EQ(str(h.b->toolTip()), h.hint) << str(h.b->objectName());
        f.SB_Sair->click();
        EXPECT_FALSE(f.isVisible());
        return 0;
    });
    TF_MensagemGeral f;
    f.setWindowTitle(QStringLiteral("Custos"));
    f.GB_Master->setTitle(QStringLiteral("MASTER"));
    f.pRef->setText(QStringLiteral("TRK-0042/25"));
    // The memo is emptied before the lines are added, so the block count depends on these three
    // alone.
    f.M_Msg->clear();
    f.M_Msg->appendPlainText(QStringLiteral("----------------------------"));
    f.M_Msg->appendPlainText(QStringLiteral("Frete: 100,00 x 90,00"));
    f.M_Msg->appendPlainText(QStringLiteral("----------------------------"));
    ui::showModal(f);
    EXPECT_EQ(ts.messages().count(), 0);
}

TEST_F(DialogTest, MessageListWithoutReferenceHasNoHintAndTakesTheCallersHeading)
{
    // The heading is translated when the dialog is built. This first object is not shown at all,
    // and its text is already in language 1.
    ts.session().translator().setLanguage(1);
    {
        TF_MensagemGeral f;
        EXPECT_EQ(str(f.L_Mensagem->text()), "Warning - Difference");
    }
    // Back to language 0 for the second half, so the heading seen there is the caller's word and
    // not a translation.
    ts.session().translator().setLanguage(0);
    ts.screens().add<TF_MensagemGeral>([](TF_MensagemGeral& f) {
        EXPECT_EQ(str(f.L_Mensagem->text()), "Mensagem");
        // The hint is copied from the reference text. With no reference set it has to stay empty,
        // and the box title likewise.
        EXPECT_EQ(str(f.pRef->toolTip()), "");
        EXPECT_EQ(str(f.GB_Master->title()), "");
        return 0;
    });
    TF_MensagemGeral f;
    // Set between building and showing, so the test also proves that showing the dialog does not
    // put the default heading back.
    f.L_Mensagem->setText(QStringLiteral("Mensagem"));
    ui::showModal(f);
}

TEST_F(DialogTest, MessageListCalendarAndCalculator)
{
    ts.session().constantes().EDataServ = QStringLiteral("15/03/2025");
    ts.screens().add<TF_MensagemGeral>([this](TF_MensagemGeral& f) {
        f.SB_Calendario->click();
        EXPECT_EQ(ts.screens().opened().last(), QStringLiteral("F_Calendario"));
        f.SB_Calculadora->click(); // the test settings name a harmless command
        // Neither the calendar nor the calculator may close the list. The script then returns
        // without a button, and the message count after it shows that both opened without an error
        // box.
        EXPECT_TRUE(f.isVisible());
        return 0;
    });
    TF_MensagemGeral f;
    ui::showModal(f);
    EXPECT_EQ(ts.messages().count(), 0);
}
