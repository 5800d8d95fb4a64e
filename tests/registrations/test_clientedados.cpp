// A client's financial data (one row, created at the first opening, stamped
// and filed in the client's history on save), its notes (RTF, only the five
// notes columns written) and the two choosers other areas open: the bank
// account of a commission and the follow-up period.
#include "support/CallRecorders.h"
#include "support/RegistrationTest.h"

#include "data/U_DM_Geral.h"
#include "history/History.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBRichEdit.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "calendar/U_Calendario.h"
#include "registrations/U_CliFinanceiro.h"
#include "registrations/U_CliFollowUp.h"
#include "registrations/U_Cliente_CC_Bco.h"
#include "registrations/U_ClienteAgenda.h"
#include "registrations/RegistrationScreens.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QToolButton>
#include <QSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::StringLiterals;
using ui::DBNavigator;

namespace {

// Works on any screen that exposes DBNavigator1. It calls the navigator's click handler directly,
// with no mouse event, and goes through ui::runGuarded so the handler runs inside that wrapper and
// not bare in the test body.
template <class Screen>
void clica(Screen& f, DBNavigator::Button b)
{
    ui::runGuarded([&] { f.DBNavigator1->BtnClick(b); });
}

// Every test starts from the same seed: client 7 (ACME), its two sellers and a stored RTF note,
// with no CliFinanceiro row. Tests drive a screen, then read the tables back through financeiro()
// and cliente(), so they check what reached the database and not only what the widgets show.
class ClienteDadosTest : public testsupport::CadastroTeste {
protected:
    ClienteDadosTest()
    {
        registraCadastros();
        // The recorder is reached through a global function, so calls filed by an earlier test
        // could still be in it. The tests below compare exact call counts and need it empty.
        history::recorder().clear();
        // Codes 3 and 4 are the ones the client row below holds in Cl_VendExpo and Cl_VendImpo;
        // the financial screen must turn them into these two names.
        conn().exec(u"INSERT INTO Vendedor (Ve_Codigo, Ve_Fantasia) VALUES (3, 'VENDE EXPO'), (4, 'VENDE IMPO')"_s);
        // The stamp (ANA, 2 January 2020) differs from the user PEDRO that a financial save
        // writes, so the notes test can tell that saving notes leaves it alone.
        conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Fanta, Cl_Nome, Cl_ContExpo, Cl_ContImpo, Cl_VendExpo, "
                    u"Cl_VendImpo, Cl_Usuario, Cl_UsuData, Cl_Memo) "
                    u"VALUES (7, 'ACME', 'ACME LTDA', 'JOAO', 'MARIA', 3, 4, 'ANA', :d, :m)"_s,
                    {{u"d"_s, QDate(2020, 1, 2)}, {u"m"_s, QString::fromLatin1(kNota)}});
    }

    // Takes the client as a parameter so that a code without a client, such as 99, can be checked
    // for zero rows as well.
    int linhas(int cliente)
    {
        return conn()
            .scalar(u"SELECT COUNT(*) FROM CliFinanceiro WHERE ClFi_CodCli = :c"_s, {{u"c"_s, cliente}})
            .toInt();
    }
    // A column name cannot be a bound parameter, so it is joined into the SQL text; pass literals
    // only. The result stands for the client's data only while client 7 has a single row, which
    // the tests check with linhas(7).
    QVariant financeiro(const char* coluna)
    {
        return conn().scalar(u"SELECT "_s + QString::fromLatin1(coluna) + u" FROM CliFinanceiro WHERE ClFi_CodCli = 7"_s);
    }
    QVariant cliente(const char* coluna)
    {
        return conn().scalar(u"SELECT "_s + QString::fromLatin1(coluna) + u" FROM Cliente WHERE Cl_Codigo = 7"_s);
    }

    // Opens a registered screen on client 7 as the client screens do and runs
    // `step` on it.
    template <class Screen>
    void abre(const char* nome, const std::function<void(Screen&)>& step, int codigo = 7)
    {
        // The handler has to be queued before openScreen, which hands the opened screen to it.
        // Capturing `step` by reference is fine because it is used up before abre returns.
        ts.screens().add<Screen>([&](Screen& f) -> int {
            step(f);
            return 0;
        });
        openScreen(QString::fromLatin1(nome), {{u"CodCliente"_s, QString::number(codigo)}});
        // If the screen never opened, the handler would still be pending and every check inside
        // `step` would have been skipped silently. ASSERT leaves only abre here, so the calling
        // test carries on after a failure.
        ASSERT_EQ(ts.screens().pending(), 0);
    }

    // A note as the sibling programs store it: one bold word, one red word.
    static constexpr const char* kNota =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
        "{\\colortbl ;\\red255\\green0\\blue0;}{\\*\\generator Msftedit 5.41;}"
        "\\viewkind4\\uc1\\pard\\f0\\fs20 Ligar \\b sempre\\b0  \\cf1 cedo\\cf0 .\\par}";
};

// Returns the character format at the first occurrence of a word, and fails the test if the word
// is absent.
QTextCharFormat formato(const QTextDocument& doc, const QString& palavra)
{
    QTextCursor c = doc.find(palavra);
    EXPECT_FALSE(c.isNull()) << palavra.toStdString();
    // charFormat() describes the character before the cursor, so the cursor goes one past the
    // word's start. In "Ligar sempre cedo." the word "cedo" starts at 13: position 14 reads its
    // "c", while 13 would read the space before it.
    c.setPosition(c.selectionStart() + 1);
    return c.charFormat();
}

} // namespace

// The first opening creates the client's one row, unstamped; the next finds
// it. A save stamps it and files one history call under the client's code.
TEST_F(ClienteDadosTest, FinancialRowCreatedOnceStampedOnSave)
{
    ts.fixClock(QDateTime(QDate(2025, 6, 7), QTime(8, 9, 10)));
    abre<TF_CliFinanceiro>("TF_CliFinanceiro", [&](TF_CliFinanceiro& f) {
        // Checked while the screen is still open and before any edit, so the row comes from the
        // opening itself and not from a save.
        EXPECT_EQ(linhas(7), 1);
        EXPECT_EQ(financeiro("ClFi_CliFanta").toString(), u"ACME"_s);
        // Creating the row must not count as a change by a user: the stamp stays empty until the
        // first post.
        EXPECT_TRUE(financeiro("ClFi_Usu").toString().isEmpty());
        EXPECT_GT(financeiro("ClFi_Codigo").toInt(), 0);
        EXPECT_EQ(f.windowTitle(), u"Financeiro Cliente"_s);
        EXPECT_EQ(f.GB_Conta[2]->title(), u"Conta Nr 3"_s);
        EXPECT_EQ(f.L_CNPJ[3]->text(), u"C.N.P.J."_s);
        EXPECT_EQ(f.E_Fanta->text(), u"ACME"_s);
        EXPECT_EQ(f.E_Nome->text(), u"ACME LTDA"_s);
        EXPECT_EQ(f.E_VendExpo->text(), u"VENDE EXPO"_s);
        EXPECT_EQ(f.E_VendImpo->text(), u"VENDE IMPO"_s);
        EXPECT_EQ(f.E_ContExpo->text(), u"JOAO"_s);
        EXPECT_FALSE(f.GB_Cliente->isEnabled());
        EXPECT_EQ(f.StatusPanel[1]->text(), u"Visualizar"_s);

        clica(f, DBNavigator::nbPost); // browsing: nothing
        EXPECT_EQ(ts.messages().count(), 0);
        clica(f, DBNavigator::nbEdit);
        EXPECT_EQ(f.StatusPanel[1]->text(), u"Editar"_s);
        // Typed in lower case on purpose: bank and beneficiary are expected back in capitals,
        // while the free text in DBE_Obs2 keeps its case.
        f.DBE_Banco[0]->setText(u"itau"_s);
        f.DBE_Bene[0]->setText(u"acme ltda"_s);
        f.DBE_Obs2->setText(u"pagar dia 5"_s);
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(f.StatusPanel[1]->text(), u"Visualizar"_s);
    });
    EXPECT_EQ(financeiro("ClFi_Banco1").toString(), u"ITAU"_s);
    EXPECT_EQ(financeiro("ClFi_Bene1").toString(), u"ACME LTDA"_s);
    EXPECT_EQ(financeiro("ClFi_Obs2").toString(), u"pagar dia 5"_s);
    EXPECT_EQ(financeiro("ClFi_Usu").toString(), u"PEDRO"_s);
    // The date comes from the clock fixed at the top of the test, so the result does not depend on
    // the day it runs.
    EXPECT_EQ(financeiro("ClFi_UsuData").toDate(), QDate(2025, 6, 7));
    const auto& calls = history::recorder().calls();
    // ASSERT and not EXPECT, because calls[0] is read next and would be out of range on an empty
    // list.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].routine, u"GravaAlteracaoCliente"_s);
    EXPECT_EQ(calls[0].codigo, u"7"_s) << "the client's code, not the financial row's";
    EXPECT_EQ(calls[0].unit, u"U_CliFinanceiro"_s);
    EXPECT_FALSE(ts.session().geral().qyCliBco.active()) << "closed with the screen";

    // The second opening must find the saved row: the bank name is shown again and linhas(7) stays
    // at 1.
    abre<TF_CliFinanceiro>("TF_CliFinanceiro", [&](TF_CliFinanceiro& f) {
        EXPECT_EQ(f.DBE_Banco[0]->text(), u"ITAU"_s);
    });
    EXPECT_EQ(linhas(7), 1);
    // A code no client has gets no row.
    abre<TF_CliFinanceiro>("TF_CliFinanceiro", [&](TF_CliFinanceiro& f) {
        f.SB_ChangeClick();
        EXPECT_EQ(ts.messages().lastText(), u"Não tem Registro selecionado"_s);
    }, 99);
    EXPECT_EQ(linhas(99), 0);
    EXPECT_EQ(history::recorder().calls().size(), 1u) << "no change list without a client";
    abre<TF_ClienteAgenda>("TF_ClienteAgenda", [&](TF_ClienteAgenda& f) {
        // The financial screen above left this very same text as its last message. Without
        // clearing, the next check would pass even if the edit click said nothing.
        ts.messages().clear();
        clica(f, DBNavigator::nbEdit);
        EXPECT_EQ(ts.messages().lastText(), u"Não tem Registro selecionado"_s);
        // With no record the edit is refused, and the query must stay in Browse instead of
        // entering Edit on nothing.
        EXPECT_EQ(ts.session().cad1().qyCliMe.state(), db::DsState::Browse);
    }, 99);
}

// "Cliente" opens the record on the client, browsing only; "Alteração" lists
// the client's financial changes; closing with a pending change asks first.
TEST_F(ClienteDadosTest, FinancialClientButtonChangesAndClosing)
{
    // Registers a plain TF_Indisponivel under the name TF_Cliente for this scope, so the button
    // can open something without the real client screen. The code passed to it is read back from
    // its CodCliente property.
    ScopedScreen registro(u"TF_Cliente"_s, [](QWidget* owner) -> std::unique_ptr<QWidget> {
        return std::make_unique<TF_Indisponivel>(u"TF_Cliente"_s, ScreenParams{}, owner);
    });
    abre<TF_CliFinanceiro>("TF_CliFinanceiro", [&](TF_CliFinanceiro& f) {
        QVariant codigo;
        QString sql;
        // Queued from inside the financial screen's own handler, because the client screen opens
        // on top of it. The code and the SQL text are copied out here and compared after the click
        // returns.
        ts.screens().add<TF_Indisponivel>([&](TF_Indisponivel& r) -> int {
            codigo = r.property("CodCliente");
            db::Query& q = ts.session().cad1().qyCliente;
            sql = q.sqlText();
            EXPECT_EQ(q.fieldByName(u"Cl_Codigo"_s).asInteger(), 7);
            return 0;
        });
        f.SB_ClienteClick();
        EXPECT_EQ(codigo.toString(), u"7"_s);
        EXPECT_TRUE(sql.contains(u"where Cl_Codigo = :pp1"_s)) << sql.toStdString();

        f.SB_ChangeClick();
        ASSERT_EQ(history::recorder().calls().size(), 1u);
        const history::Call& lista = history::recorder().calls()[0];
        EXPECT_EQ(lista.routine, u"MostraAlteracoesCliente"_s);
        EXPECT_EQ(lista.codigo, u"7"_s);
        EXPECT_EQ(lista.unit, u"U_CliFinanceiro"_s);
        EXPECT_EQ(lista.referencia, u"ACME"_s);

        ts.screens().add<TF_Calendario>([](TF_Calendario&) -> int { return 0; });
        f.SB_Calendario->click();
        EXPECT_EQ(ts.screens().pending(), 0) << "the calendar opens";
        // A click on the last changer's name asks for the user's card; the new
        // row has no changer yet.
        QMouseEvent clique(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                           Qt::NoModifier);
        // sendEvent delivers the press synchronously, so the message can be checked on the next
        // line. ClFi_Usu is still empty on the fresh row, hence the "blank search" text.
        QCoreApplication::sendEvent(f.DBE_Usuario, &clique);
        EXPECT_EQ(ts.messages().lastText(), u"Pesquisa em Branco."_s);

        clica(f, DBNavigator::nbEdit);
        // While the row is being edited the same button must refuse with a message; no screen
        // handler is queued for it this time.
        f.SB_ClienteClick();
        EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s);
        f.DBE_Agencia[1]->setText(u"0001"_s);
        // Answering No keeps the screen open and the edit pending. Answering Yes lets it close and
        // drops the edit, which the check on ClFi_Agencia2 after the screen confirms.
        // DBE_Agencia[1] is that column, as the array counts from 0.
        ts.messages().answer(ui::mrNo);
        EXPECT_FALSE(f.FormCloseQuery());
        EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir.\rDeseja sair ?"_s);
        EXPECT_EQ(ts.session().geral().qyCliBco.state(), db::DsState::Edit);
        ts.messages().answer(ui::mrYes);
        EXPECT_TRUE(f.FormCloseQuery());
        EXPECT_EQ(ts.session().geral().qyCliBco.state(), db::DsState::Browse);
    });
    EXPECT_TRUE(financeiro("ClFi_Agencia2").toString().isEmpty());
}

// The notes: a stored RTF note shows its words, bold and colour; the font
// button refuses while browsing and without a selection; a word made bold and
// red is stored as RTF, with the other notes columns, and the record's own
// columns and stamp stay as they were.
TEST_F(ClienteDadosTest, NotesSaveOnlyTheNotesAsRtf)
{
    abre<TF_ClienteAgenda>("TF_ClienteAgenda", [&](TF_ClienteAgenda& f) {
        EXPECT_EQ(f.windowTitle(), u"Cliente - Agenda  GERAL"_s);
        EXPECT_EQ(f.GB_UltVisita->title(), u"Último Contato"_s);
        EXPECT_EQ(f.L_Nome->text(), u"ACME LTDA"_s);
        const QTextDocument& doc = *f.DBRichEdit1->document();
        EXPECT_EQ(doc.toPlainText(), u"Ligar sempre cedo."_s);
        EXPECT_EQ(formato(doc, u"sempre"_s).fontWeight(), QFont::Bold);
        EXPECT_EQ(formato(doc, u"cedo"_s).foreground().color(), QColor(255, 0, 0));
        EXPECT_TRUE(f.DBRichEdit1->isReadOnly());

        // The font button has two conditions, tried one by one: first the record must be in edit
        // mode, then some text must be selected.
        f.SB_FonteClick();
        EXPECT_EQ(ts.messages().lastText(), u"Tabela no modo Visualizar."_s);
        clica(f, DBNavigator::nbEdit);
        EXPECT_FALSE(f.DBRichEdit1->isReadOnly());
        // setPlainText replaces the whole note and leaves the cursor without a selection, which
        // sets up the second refusal.
        f.DBRichEdit1->setPlainText(u"Visitar fabrica amanha"_s);
        f.SB_FonteClick();
        EXPECT_EQ(ts.messages().lastText(), u"Primeiro Selecione o Texto"_s);

        // Only "fabrica" is selected, so the new format must stop at its edges; after reopening,
        // "amanha" is checked as not bold.
        QTextCursor c = f.DBRichEdit1->document()->find(u"fabrica"_s);
        f.DBRichEdit1->setTextCursor(c);
        // Plays the user in the font dialog: bold, 14 points, blue. Accepted is what makes the
        // button apply the choice to the selection.
        ts.screens().add<ui::FontDialog>([](ui::FontDialog& d) -> int {
            d.CB_Negrito->setChecked(true);
            d.SE_Tamanho->setValue(14);
            d.setColor(QColor(0, 0, 255));
            return QDialog::Accepted;
        });
        f.SB_FonteClick();
        f.DBE_Obs1->setText(u"prefere e-mail"_s);
        f.DBE_Retorno->setText(u"15/08/2025"_s);
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.session().cad1().qyCliMe.state(), db::DsState::Browse);
    });
    const QString memo = cliente("Cl_Memo").toString();
    // Only the RTF header is checked here. The words and their formats are verified by opening the
    // note again below, which covers both writing and reading.
    EXPECT_TRUE(memo.startsWith(u"{\\rtf1"_s)) << memo.toStdString();
    EXPECT_EQ(cliente("Cl_Obs1").toString(), u"prefere e-mail"_s);
    EXPECT_EQ(cliente("Cl_Retorno").toDate(), QDate(2025, 8, 15));
    EXPECT_EQ(cliente("Cl_Usuario").toString(), u"ANA"_s);
    EXPECT_EQ(cliente("Cl_UsuData").toDate(), QDate(2020, 1, 2));
    EXPECT_EQ(cliente("Cl_Fanta").toString(), u"ACME"_s);
    EXPECT_TRUE(history::recorder().calls().empty()) << "the notes write no history";
    EXPECT_FALSE(ts.session().cad1().qyCliMe.active());

    abre<TF_ClienteAgenda>("TF_ClienteAgenda", [&](TF_ClienteAgenda& f) {
        const QTextDocument& doc = *f.DBRichEdit1->document();
        EXPECT_EQ(doc.toPlainText(), u"Visitar fabrica amanha"_s);
        EXPECT_EQ(formato(doc, u"fabrica"_s).fontWeight(), QFont::Bold);
        EXPECT_EQ(formato(doc, u"fabrica"_s).foreground().color(), QColor(0, 0, 255));
        EXPECT_EQ(formato(doc, u"fabrica"_s).fontPointSize(), 14.0);
        EXPECT_NE(formato(doc, u"amanha"_s).fontWeight(), QFont::Bold);
        EXPECT_EQ(f.DBE_Obs1->text(), u"prefere e-mail"_s);

        clica(f, DBNavigator::nbEdit);
        f.DBE_Obs2->setText(u"x"_s);
        // Only one answer is queued. It serves the first close request, which is refused; the
        // second finds none queued and goes through as Yes, discarding the change to DBE_Obs2.
        ts.messages().answer(ui::mrNo);
        EXPECT_FALSE(f.FormCloseQuery());
        EXPECT_EQ(ts.messages().lastText(), u"Edição não foi Gravada ou Cancelada.\rDeseja sair ?"_s);
        EXPECT_TRUE(f.FormCloseQuery()); // Yes
        EXPECT_EQ(ts.session().cad1().qyCliMe.state(), db::DsState::Browse);
    });
    EXPECT_TRUE(cliente("Cl_Obs2").toString().isEmpty());
}

// The account chooser: empty accounts (only the person type counts as empty)
// cannot be ticked, one tick at a time, Confirmar needs a tick.
TEST_F(ClienteDadosTest, AccountChooser)
{
    // Account 1 has bank, number and beneficiary, account 2 only a person type, account 3 no bank
    // but a branch and a beneficiary, and account 4 nothing. That gives the enabled pattern true,
    // false, true, false expected below.
    conn().exec(u"INSERT INTO CliFinanceiro (ClFi_Codigo, ClFi_CodCli, ClFi_CliFanta, ClFi_Banco1, ClFi_CC1, "
                u"ClFi_Bene1, ClFi_PFPJ2, ClFi_Agencia3, ClFi_Bene3, ClFi_PFPJ3, ClFi_Usu, ClFi_UsuData, ClFi_UsuHora) "
                u"VALUES (1, 7, 'ACME', 'ITAU', '123', 'ACME', 'PF', '0001', 'JOSE', 'PF', 'ANA', :d, :h)"_s,
                {{u"d"_s, QDate(2025, 1, 2)}, {u"h"_s, QDateTime(QDate(2025, 1, 2), QTime(13, 14, 15))}});
    {
        TF_Cliente_CC_Bco f;
        EXPECT_EQ(f.CodClienteCCBco, 0);
        f.L_Cliente->setText(u"ACME"_s);
        // The client code must be set before FormShow, which loads the accounts for it.
        f.CodClienteCCBco = 7;
        f.FormShow();
        EXPECT_EQ(f.windowTitle(), u"Comissão Cliente - Conta Corrente"_s);
        EXPECT_EQ(f.CB_Conta[1]->text(), u"Conta Nr 2"_s);
        const bool habilitada[] = {true, false, true, false};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(f.CB_Conta[i]->isEnabled(), habilitada[i]) << i;
        EXPECT_EQ(f.EdBanco[0]->text(), u"ITAU"_s);
        EXPECT_EQ(f.EdBenef[2]->text(), u"JOSE"_s);
        // Account 2 cannot be ticked, yet its person type is still shown.
        EXPECT_EQ(f.EdPFPJ[1]->text(), u"PF"_s);
        EXPECT_EQ(f.EdUsuData->text(), u"02/01/2025"_s);
        EXPECT_EQ(f.EdUsuHora->text(), u"13:14:15"_s);
        EXPECT_FALSE(f.qyBusca.active());

        f.BB_ConfirmarClick();
        EXPECT_EQ(ts.messages().lastText(), u"Necessário Conta Nr."_s);
        EXPECT_TRUE(f.RetornoCCBco.isEmpty());
        // click() acts as a user would and emits clicked, which setChecked() does not. Ticking
        // account 3 must untick account 1.
        f.CB_Conta[0]->click();
        f.CB_Conta[2]->click();
        EXPECT_FALSE(f.CB_Conta[0]->isChecked());
        EXPECT_TRUE(f.CB_Conta[2]->isChecked());
        f.BB_ConfirmarClick();
        EXPECT_EQ(f.RetornoCCBco, u"OK"_s);
        // Closing empties the result even after a confirmation, so a caller cannot take an old OK
        // for a new choice.
        f.BB_FecharClick();
        EXPECT_TRUE(f.RetornoCCBco.isEmpty());
    }
    TF_Cliente_CC_Bco semConta;
    // Client 8 has no financial row at all: the screen must still show, with all the boxes
    // disabled.
    semConta.CodClienteCCBco = 8;
    semConta.FormShow();
    for (QCheckBox* cb : semConta.CB_Conta)
        EXPECT_FALSE(cb->isEnabled());
}

// The follow-up chooser: today from the server, the date edits each option
// opens, a bad day or a reversed period keeps the screen.
TEST_F(ClienteDadosTest, FollowUpChooser)
{
    ts.fixClock(QDateTime(QDate(2031, 3, 4), QTime(10, 0)));
    TF_CliFollowUp f;
    f.FormShow();
    EXPECT_EQ(f.RG_Opcao->itemIndex(), TF_CliFollowUp::Hoje);
    // The clock is fixed at 4 March 2031, and the option's text has to show that day rather than
    // the machine's date.
    EXPECT_EQ(f.RG_Opcao->itemText(1), u"04/03/2031"_s);
    EXPECT_FALSE(f.DateEditDe->isEnabled());
    EXPECT_FALSE(f.DateEditAte->isEnabled());

    // Expected state after choosing an option: which of the two dates can be edited, which labels
    // are bold, and the text of the final label.
    struct Caso {
        int opcao;
        bool de, ate, inicialNegrito, finalNegrito;
        QString finalTexto;
    };
    // The opening state above covers Hoje, so it is not repeated. Periodo follows AteDia on
    // purpose of order: it shows that the label goes back from "Até Dia" to "Final:".
    const Caso casos[] = {
        {TF_CliFollowUp::AteDia, false, true, false, true, u"Até Dia"_s},
        {TF_CliFollowUp::Periodo, true, true, true, true, u"Final:"_s},
        {TF_CliFollowUp::Vencidas, false, false, false, false, u"Final:"_s},
        {TF_CliFollowUp::Todos, false, false, false, false, u"Final:"_s},
    };
    for (const Caso& c : casos) {
        // A date is put in before each option, even where the field is disabled, so that finding
        // it empty afterwards proves RG_OpcaoClick cleared it.
        f.DateEditDe->setDateText(u"01/01/2030"_s);
        f.RG_Opcao->setItemIndex(c.opcao);
        f.RG_OpcaoClick();
        EXPECT_TRUE(f.DateEditDe->isEmpty()) << c.opcao;
        EXPECT_EQ(f.DateEditDe->isEnabled(), c.de) << c.opcao;
        EXPECT_EQ(f.DateEditAte->isEnabled(), c.ate) << c.opcao;
        EXPECT_EQ(f.LabInicial->font().bold(), c.inicialNegrito) << c.opcao;
        EXPECT_EQ(f.LabFinal->font().bold(), c.finalNegrito) << c.opcao;
        EXPECT_EQ(f.LabFinal->text(), c.finalTexto) << c.opcao;
    }

    f.RG_Opcao->setItemIndex(TF_CliFollowUp::AteDia);
    f.RG_OpcaoClick();
    // 31 February has the right shape but is no real day, so it tests the calendar check and not
    // just the format.
    f.DateEditAte->setDateText(u"31/02/2031"_s);
    f.BB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), u"Data inválida."_s);
    EXPECT_EQ(ts.messages().shown().back().kind, ui::mkError);
    EXPECT_TRUE(f.RetornoFollowUp.isEmpty());

    f.RG_Opcao->setItemIndex(TF_CliFollowUp::Periodo);
    f.RG_OpcaoClick();
    f.DateEditDe->setDateText(u"10/03/2031"_s);
    f.DateEditAte->setDateText(u"01/03/2031"_s);
    // Drops the earlier "Data inválida." so that the next check can only match a message from this
    // click.
    ts.messages().clear();
    f.BB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), u"Data Inicial maior que Data Final."_s);
    EXPECT_TRUE(f.RetornoFollowUp.isEmpty());

    // Only the end date is corrected. The start stays at 10 March because RG_OpcaoClick, which
    // clears it, is not called again; 10 to 31 March is then accepted.
    f.DateEditAte->setDateText(u"31/03/2031"_s);
    f.BB_OKClick();
    EXPECT_EQ(f.RetornoFollowUp, u"Tem Parametro"_s);
    f.BB_FecharClick();
    EXPECT_TRUE(f.RetornoFollowUp.isEmpty());
}
