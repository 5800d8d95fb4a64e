// The trucking process editor on its master page: a new master and its first
// save, the change history of an edit in the save's unit, the refusals of a
// save in their order, the document-number question, the page rule of the
// destinations, the close question, the movement notices, the lookups and the
// trip type, the opening by class name; and the house page as shown: the
// current house with its destination, agenda, CIF total and notices, and the
// master's cargo and CIF totals and counts.
#include "support/CallRecorders.h"
#include "support/Fault.h"
#include "support/ModuleTest.h"

#include "attachments/Attachments.h"
#include "company/U_FilialEscolhe.h"
#include "data/U_DM_Geral.h"
#include "data/U_DM_Serv.h"
#include "history/History.h"
#include "history/HistoryService.h"
#include "lookups/U_ChamaClientePre.h"
#include "lookups/U_ChamaFornPre.h"
#include "lookups/U_ChamaPre.h"
#include "platform/i18n/Translator.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "support/ScreenStandIn.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "trucking/TruckingScreens.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_Truck.h"
#include "data/U_DM_Fin.h"
#include "data/U_DM_Cad1.h"
#include "trucking/U_TruckChamaDestPre.h"
#include "trucking/U_TruckDetalhe.h"
#include "trucking/U_TruckViagem.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QDateTime kAgora(QDate(2026, 3, 9), QTime(8, 15, 30));

// Root of the fixtures in this file. A test stores its rows with plain SQL, opens the session's
// shared `qyMaster` through `abre` or `editor`, works the real buttons of `TF_Truck`, and then
// compares three things: the messages shown, the state of the query, and the columns read back
// from the database.
class TruckEditorTest : public testsupport::ModuleTest {
protected:
    // The clock is set once the base has prepared the session. The history recorder outlives a
    // single test, so it is emptied here; otherwise calls left by an earlier test would be counted
    // in this one.
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(kAgora);
        history::recorder().clear();
    }
    // Some tests install a history service that is a local variable of the test. Taking the
    // pointer out here keeps later tests from calling an object that no longer exists.
    void TearDown() override { history::install(nullptr); }

    // The same query object the editor uses, so a test can read or change the row being edited
    // without going through a box on the screen.
    db::Query& qy() { return ts.session().truck().qyMaster; }

    // A stored master with its origin, trip type and document number.
    void master(int codigo, const QString& ref, const QString& numero, const QString& viagem = u"nac"_s)
    {
        // The origin port and terminal are filled in so that an edited master passes those checks
        // on save. An empty number is stored as null. The audit stamp, ANA on 5 January at
        // 09:40:12, lets a test tell an untouched row from one the save has stamped.
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_TipoParam, Mat_TipoExpImp, Mat_RefMaster, "
                      u"Mat_NrMaster, Mat_OriPortoCod, Mat_OriPortoNome, Mat_OriTermCod, Mat_OriTermNome, "
                      u"Mat_InclusaoDt, Mat_Usuario, Mat_UsuData, Mat_UsuHora) VALUES (:c, 'truck', :v, :r, :n, 1, "
                      u"'SANTOS', 2, 'LIBRA', :d, 'ANA', :d, :h)"_s,
                    {{u"c"_s, codigo},
                     {u"v"_s, viagem},
                     {u"r"_s, ref},
                     {u"n"_s, numero.isEmpty() ? QVariant() : QVariant(numero)},
                     {u"d"_s, QDate(2026, 1, 5)},
                     {u"h"_s, QDateTime(QDate(2026, 1, 5), QTime(9, 40, 12))}});
    }

    void destino(int codigo, int master, const QString& terminal)
    {
        // An empty terminal is stored as null, which gives the destination that is counted but
        // does not open the house page.
        conn().exec(u"INSERT INTO S_TruckDestino (Det_Codigo, Det_CodMaster, Det_PortoDesNome, Det_TermDesNome) "
                      u"VALUES (:c, :m, 'CURITIBA', :t)"_s,
                    {{u"c"_s, codigo},
                     {u"m"_s, master},
                     {u"t"_s, terminal.isEmpty() ? QVariant() : QVariant(terminal)}});
    }

    // What a caller does first: qyMaster open on `where` (ordered by code).
    void abre(const QString& where)
    {
        // The order by code is what the movement tests rely on: with masters 7, 8 and 9 stored,
        // the first is 7 and the last is 9.
        reopen(qy(), u"SELECT * from S_TruckMaster\n"_s + where + u"\nOrder by Mat_Codigo"_s);
    }

    // An editor shown over the masters of `where`.
    std::unique_ptr<TF_Truck> editor(const QString& where)
    {
        // The query has to be open before the editor is constructed, since the editor shows
        // whatever rows its caller opened.
        abre(where);
        auto f = std::make_unique<TF_Truck>();
        f->show();
        return f;
    }

    // The texts shown since the last clear, in order.
    QString mensagens()
    {
        // Messages are joined with a bar in the order shown, so a single comparison checks text,
        // number and order. An empty result means that nothing was shown.
        QStringList t;
        for (const auto& m : ts.messages().shown())
            t << m.text;
        return t.join(u" | "_s);
    }

    // Counts the history rows of all masters, which is enough to see that a refused save added
    // none.
    int historicos() { return conn().scalar(u"SELECT COUNT(*) FROM S_ChangeMaster"_s).toInt(); }
    // Reads the stored value, not the editor's copy, so a match proves the save reached the table.
    // The column name is pasted into the text because a bound parameter can stand for a value but
    // not for a name.
    QVariant coluna(const char* col, int codigo)
    {
        return conn().scalar(u"SELECT %1 FROM S_TruckMaster WHERE Mat_Codigo = :c"_s.arg(QLatin1String(col)),
                             {{u"c"_s, codigo}});
    }

    // Fills the origin as the lookups would.
    void origem(bool porto, bool terminal)
    {
        // Sets the names and leaves the codes empty. That is enough for a save to pass, so the
        // refusals of port and terminal look at the names.
        if (porto)
            qy().fieldByName(u"Mat_OriPortoNome"_s).setAsString(u"SANTOS"_s);
        if (terminal)
            qy().fieldByName(u"Mat_OriTermNome"_s).setAsString(u"LIBRA"_s);
    }
};

// Follows one master through insert, first save and second save. The reference must be empty
// during the insert, drawn by the first save and kept by the second, and the first save must call
// no history.
TEST_F(TruckEditorTest, NewMasterStartsNationalAndItsFirstSaveDrawsTheYearlyReferenceWithoutHistory)
{
    // No code is below zero, so the editor opens on an empty list and its title ends after the
    // dash, with no reference.
    auto f = editor(u"where Mat_Codigo < 0"_s);
    EXPECT_EQ(f->windowTitle(), u"Truck - "_s);
    f->SB_Incluir->click();
    db::Query& q = qy();
    ASSERT_EQ(q.state(), db::DsState::Insert);
    EXPECT_EQ(q.fieldByName(u"Mat_TipoParam"_s).asString(), u"truck"_s);
    EXPECT_EQ(q.fieldByName(u"Mat_TipoExpImp"_s).asString(), u"nac"_s);
    EXPECT_EQ(f->L_Viagem->text(), u"Interno / Nacional"_s);
    EXPECT_EQ(q.fieldByName(u"Mat_InclusaoDt"_s).asDate(), kAgora.date());
    // The field keeps the full moment with its seconds, while the box bound to it shows hours and
    // minutes.
    EXPECT_EQ(q.fieldByName(u"Mat_InclusaoHr"_s).asDateTime(), kAgora);
    EXPECT_EQ(f->DBE_InclusaoHr->text(), u"08:15"_s);
    EXPECT_TRUE(q.fieldByName(u"Mat_RefMaster"_s).asString().isEmpty());
    // While a row is being inserted the panel names the mode, and the buttons swap: save and
    // cancel are open, insert and edit are closed. The save further down has to turn them back.
    EXPECT_EQ(f->StatusPanel[1]->text(), u"Incluir"_s);
    EXPECT_EQ(f->L_QteDes->text(), u"0"_s);
    EXPECT_FALSE(f->SB_Incluir->isEnabled());
    EXPECT_FALSE(f->SB_Editar->isEnabled());
    EXPECT_TRUE(f->SB_Gravar->isEnabled());
    EXPECT_TRUE(f->SB_Cancel->isEnabled());

    origem(true, true);
    f->SB_Gravar->click();
    EXPECT_EQ(mensagens(), QString());
    ASSERT_EQ(q.state(), db::DsState::Browse);
    const QString ref = q.fieldByName(u"Mat_RefMaster"_s).asString();
    // Two digits of the year, a slash and five digits. The number itself is left open because it
    // is drawn at the save.
    EXPECT_TRUE(QRegularExpression(u"^26/\\d{5}$"_s).match(ref).hasMatch()) << ref.toStdString();
    const int codigo = q.fieldByName(u"Mat_Codigo"_s).asInteger();
    EXPECT_GT(codigo, 0);
    // From here the values are read from the table: the reference shown is the one stored, and the
    // user was stamped by the save, as the test did not set it.
    EXPECT_EQ(coluna("Mat_RefMaster", codigo).toString(), ref);
    EXPECT_EQ(coluna("Mat_Usuario", codigo).toString(), ts.session().constantes().ENome);
    EXPECT_EQ(coluna("Mat_TipoExpImp", codigo).toString(), u"nac"_s);
    EXPECT_EQ(f->windowTitle(), u"Truck - "_s + ref);
    EXPECT_TRUE(f->StatusPanel[0]->text().startsWith(u"Alteração:  "_s + ts.session().constantes().ENome
                                                     + u" - 09/03/2026 - 08:15"_s))
        << f->StatusPanel[0]->text().toStdString();
    EXPECT_TRUE(history::recorder().calls().empty()) << "a new master writes no history";
    EXPECT_TRUE(f->SB_Incluir->isEnabled());
    EXPECT_FALSE(f->SB_Gravar->isEnabled());

    // A second save keeps the reference drawn at the first.
    f->SB_Editar->click();
    f->SB_Gravar->click();
    EXPECT_EQ(coluna("Mat_RefMaster", codigo).toString(), ref);
}

// Needs stored history rows, not just recorded calls, because the second half checks that a
// rollback takes one away again.
TEST_F(TruckEditorTest, AnEditSaveWritesOneGeneralHistoryRowAndARefusedPostLeavesNone)
{
    // The service is local to the test and is removed in `TearDown`. With it installed the save
    // writes to the history table, which `historicos` counts.
    history::Servico servico;
    history::install(&servico);
    master(7, u"26/00010"_s, u"DOC-1"_s);
    auto f = editor(u"where Mat_Codigo = 7"_s);
    f->SB_Editar->click();
    f->DBE_Contato->setText(u"JOAO"_s);
    // Dates and hours are typed as text and must arrive in the fields as a date and a time, which
    // the checks after the save confirm.
    f->DBE_Data[0]->setText(u"10/03/2026"_s);
    f->DBE_Hora[0]->setText(u"14:30"_s);
    f->SB_Gravar->click();
    ASSERT_EQ(qy().state(), db::DsState::Browse) << mensagens().toStdString();
    EXPECT_EQ(coluna("Mat_Contato", 7).toString(), u"JOAO"_s);
    EXPECT_EQ(qy().fieldByName(u"Mat_CarregDt"_s).asDate(), QDate(2026, 3, 10));
    EXPECT_EQ(qy().fieldByName(u"Mat_CarregHr"_s).asDateTime().time(), QTime(14, 30));
    EXPECT_EQ(f->DBE_Hora[0]->text(), u"14:30"_s);
    // Three fields were changed and one row is expected: history is written once for a save, not
    // once for a field.
    EXPECT_EQ(historicos(), 1);
    EXPECT_EQ(conn().scalar(u"SELECT Cha_Unit FROM S_ChangeMaster WHERE Cha_CodPai = 7"_s).toString(),
              u"U_Truck_Geral"_s);

    // From now on the server refuses updates of the master. The history and the post share one
    // transaction, so the refusal must leave the count at 1 and the contact at JOAO, with no
    // transaction open.
    testsupport::injectFault(conn(), u"S_TruckMaster"_s, u"UPDATE"_s);
    f->SB_Editar->click();
    f->DBE_Contato->setText(u"MARIA"_s);
    f->SB_Gravar->click();
    EXPECT_TRUE(ts.messages().lastText().startsWith(testsupport::kServerError)) << mensagens().toStdString();
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(historicos(), 1) << "the history of the refused save went with it";
    EXPECT_EQ(coluna("Mat_Contato", 7).toString(), u"JOAO"_s);
    EXPECT_EQ(coluna("Mat_Usuario", 7).toString(), ts.session().constantes().ENome);
    // The buttons wait for "Cancelar", which shows the stored row again.
    EXPECT_TRUE(f->SB_Cancel->isEnabled());
    f->SB_Cancel->click();
    EXPECT_TRUE(f->SB_Editar->isEnabled());
    EXPECT_EQ(f->DBE_Contato->text(), u"JOAO"_s);
}

// Checks the order of the refusals by leaving out several things at once: the message shown must
// be that of the first missing one, and the row must stay in insert so that the user can complete
// it.
TEST_F(TruckEditorTest, SaveRefusesPortThenTerminalThenTripType)
{
    struct Caso {
        bool porto, terminal, viagem;
        QString mensagem;
    };
    // The second row has its terminal and still names the port; the third lacks terminal and trip
    // type and names the terminal. The trip type is told when both others are present.
    const Caso casos[] = {
        {false, false, true, u"Necessário Origem Porto"_s},
        {false, true, true, u"Necessário Origem Porto"_s},
        {true, false, false, u"Necessário Origem Terminal"_s},
        {true, true, false, u"Necessário Viagem"_s},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        ts.messages().clear();
        auto f = editor(u"where Mat_Codigo < 0"_s);
        f->SB_Incluir->click();
        origem(c.porto, c.terminal);
        // A new master already starts with the trip type nac, so it has to be emptied by hand for
        // its refusal to be reachable.
        if (!c.viagem)
            qy().fieldByName(u"Mat_TipoExpImp"_s).clear();
        f->SB_Gravar->click();
        EXPECT_EQ(mensagens(), c.mensagem);
        EXPECT_EQ(qy().state(), db::DsState::Insert);
        EXPECT_TRUE(f->SB_Gravar->isEnabled());
    }
    EXPECT_EQ(count(conn(), u"S_TruckMaster"_s), 0);
}

// The document number may repeat after a Yes, so this is a question and not a refusal. A master's
// own number and an empty number must not raise it.
TEST_F(TruckEditorTest, ANumberOfAnotherMasterAsksNamingItAndOnlyYesSaves)
{
    master(7, u"26/00010"_s, u"DOC-1"_s);
    master(8, u"26/00011"_s, u"DOC-2"_s);
    master(9, u"26/00012"_s, QString());
    master(10, u"26/00013"_s, QString());
    struct Caso {
        int codigo;
        QString numero;
        int resposta; // 0: no question
        QString gravado;
    };
    // The rows build on each other. The No in the second leaves master 8 with DOC-2, so the third
    // can ask again, and its Yes stores DOC-1 twice. In the last row masters 9 and 10 both have no
    // number, which does not count as a repeat.
    const Caso casos[] = {
        {7, u"DOC-1"_s, 0, u"DOC-1"_s}, // its own number, unchanged
        {8, u"DOC-1"_s, ui::mrNo, u"DOC-2"_s},
        {8, u"DOC-1"_s, ui::mrYes, u"DOC-1"_s},
        {9, QString(), 0, QString()},     // empty, as master 10's
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        ts.messages().clear();
        auto f = editor(u"where Mat_Codigo = "_s + QString::number(c.codigo));
        f->SB_Editar->click();
        f->DBE_NrMaster->setText(c.numero);
        // A second changed field shows whether the save went through as a whole: it must be stored
        // with Yes or without a question, and absent after No.
        f->DBE_Contato->setText(u"X"_s);
        if (c.resposta)
            ts.messages().answer(c.resposta);
        f->SB_Gravar->click();
        if (c.resposta) {
            ASSERT_EQ(ts.messages().count(), 1);
            // The question names the master that already holds the number, number 7 by its
            // reference 26/00010, so the user can look it up.
            EXPECT_EQ(ts.messages().shown()[0].text, u"Conhecimento: DOC-1\r\rEste Número já existe.\r\rMaster: "
                                                     u"26/00010\r\rDeseja Continuar ?"_s);
            EXPECT_EQ(ts.messages().shown()[0].buttons, ui::Buttons::YesNo);
        } else {
            EXPECT_EQ(mensagens(), QString());
        }
        // After No the row stays in edit with the typed values, ready to be corrected or
        // cancelled.
        EXPECT_EQ(qy().state(), c.resposta == ui::mrNo ? db::DsState::Edit : db::DsState::Browse);
        EXPECT_EQ(coluna("Mat_NrMaster", c.codigo).toString(), c.gravado);
        EXPECT_EQ(coluna("Mat_Contato", c.codigo).toString(), c.resposta == ui::mrNo ? QString() : u"X"_s);
    }
}

// The house page is reached by changing the tab, and the editor takes the change back when its
// conditions fail. Both the notice and the page finally shown are therefore checked.
TEST_F(TruckEditorTest, HousesNeedAFirstDestinationWithATerminalAndABrowsingMaster)
{
    master(7, u"26/00010"_s, QString());
    master(8, u"26/00011"_s, QString(), u"imp"_s);
    master(9, u"26/00012"_s, QString(), u"exp"_s);
    destino(81, 8, QString());
    destino(91, 9, u"TCP"_s);
    destino(92, 9, QString());
    struct Caso {
        int codigo;
        bool editando;
        QString mensagem; // empty: the house page opens
        QString destinos;
    };
    // Master 7 has no destination and master 8 has one without a terminal, and both are refused
    // with the same text. Master 9 opens although its second destination has no terminal, but not
    // while it is being edited.
    const Caso casos[] = {
        {7, false, u"Necessário Destino"_s, u"0"_s},
        {8, false, u"Necessário Destino"_s, u"1"_s},
        {9, true, u"Tabela no Modo Editar ou Incluir."_s, u"2"_s},
        {9, false, QString(), u"2"_s},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        ts.messages().clear();
        auto f = editor(u"where Mat_Codigo = "_s + QString::number(c.codigo));
        EXPECT_EQ(f->L_QteDes->text(), c.destinos);
        if (c.editando)
            f->SB_Editar->click();
        f->PageControl1->setCurrentWidget(f->TabHouse);
        EXPECT_EQ(mensagens(), c.mensagem);
        // A refused change must end on the master page; the notice alone would not show that the
        // tab was put back.
        EXPECT_EQ(f->PageControl1->currentWidget(), c.mensagem.isEmpty() ? f->TabHouse : f->TabMaster);
        if (c.mensagem.isEmpty()) {
            EXPECT_EQ(f->L_Area->text(), u"Exportação"_s);
            EXPECT_EQ(f->StatusPanel[1]->text(), u"Visualizar"_s);
            // And back: the master page is left and reached again.
            f->PageControl1->setCurrentWidget(f->TabMaster);
            EXPECT_EQ(f->PageControl1->currentWidget(), f->TabMaster);
        }
    }
}

// Covers the opposite direction: a house in edit holds the user on the house page, and closing the
// editor asks about the house even though the master itself is browsing.
TEST_F(TruckEditorTest, HousePageKeepsAHouseBeingEditedAndTheCloseQuestionAsksAboutIt)
{
    master(9, u"26/00012"_s, QString());
    destino(91, 9, u"TCP"_s);
    conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_CodMaster, Sv_TipoParam, Sv_Referencia) "
                  u"VALUES (501, 9, 'truck', '26/00100-T')"_s);
    auto f = editor(u"where Mat_Codigo = 9"_s);
    f->PageControl1->setCurrentWidget(f->TabHouse);
    db::Query& h = ts.session().serv().qyServ;
    ASSERT_EQ(h.fieldByName(u"Sv_Codigo"_s).asInteger(), 501);
    // The house is put in edit through its query, without the button, so the page rule is seen to
    // look at the state of the data.
    h.edit();
    f->PageControl1->setCurrentWidget(f->TabMaster);
    EXPECT_EQ(mensagens(), u"Tabela no Modo Editar ou Incluir."_s);
    EXPECT_EQ(f->PageControl1->currentWidget(), f->TabHouse);
    ts.messages().clear();
    // The No queued here must keep the window open and the house still in edit, so nothing typed
    // is lost.
    ts.messages().answer(ui::mrNo);
    f->BB_Fechar->click();
    EXPECT_EQ(mensagens(), u"Edição não foi Gravada ou Cancelada.\rDeseja sair ?"_s);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(h.state(), db::DsState::Edit);
}

// The text of the question depends on the state: an insert speaks of an inclusion, and the edit
// tests around it expect the word for an edit.
TEST_F(TruckEditorTest, ClosingDuringAnInsertAsksAndNoKeepsTheRowInInsert)
{
    auto f = editor(u"where Mat_Codigo < 0"_s);
    f->SB_Incluir->click();
    ts.messages().answer(ui::mrNo);
    f->BB_Fechar->click();
    EXPECT_EQ(mensagens(), u"Inclusão não foi Gravada ou Cancelada.\rDeseja sair ?"_s);
    EXPECT_EQ(ts.messages().shown()[0].buttons, ui::Buttons::YesNo);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(qy().state(), db::DsState::Insert);

    // The second close is answered with Yes: the insert is cancelled, which leaves the query
    // browsing. It stays open until the editor object is destroyed, as the check after `reset`
    // shows.
    ts.messages().answer(ui::mrYes);
    f->BB_Fechar->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(qy().state(), db::DsState::Browse);
    f.reset();
    EXPECT_FALSE(qy().active()) << "the editor closes the master query";
}

// Escape in a box of a master being edited asks once, as "Fechar" does: No
// keeps the editor and the typed change, Yes drops it and closes.
TEST_F(TruckEditorTest, EscapeInABoxAsksOnceBeforeDroppingTheMastersChange)
{
    // The test uses real mouse and key events, because the Escape key has to travel from the box
    // to the window; calling the close button would not show whether the question comes twice on
    // that way.
    master(9, u"26/00012"_s, QString());
    auto f = editor(u"where Mat_Codigo = 9"_s);
    // Focus follows the active window, so the editor is made active before the clicks and keys are
    // sent.
    QApplication::setActiveWindow(f.get());
    QTest::mouseClick(f->SB_Editar, Qt::LeftButton);
    ASSERT_EQ(qy().state(), db::DsState::Edit);
    QTest::mouseClick(f->DBE_Contato, Qt::LeftButton);
    QTest::keyClicks(f->DBE_Contato, u"JOAO"_s);
    ts.messages().clear();
    ts.messages().answer(ui::mrNo);
    QTest::keyClick(f->DBE_Contato, Qt::Key_Escape);
    EXPECT_EQ(mensagens(), u"Edição não foi Gravada ou Cancelada.\rDeseja sair ?"_s);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(qy().state(), db::DsState::Edit);
    EXPECT_EQ(f->DBE_Contato->text(), u"JOAO"_s);

    ts.messages().clear();
    ts.messages().answer(ui::mrYes);
    QTest::keyClick(f->DBE_Contato, Qt::Key_Escape);
    EXPECT_EQ(ts.messages().count(), 1) << "one question, not two";
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(qy().state(), db::DsState::Browse);
    f.reset();
    // Read from the table after the editor is gone: the typed JOAO was dropped and not posted on
    // the way out.
    EXPECT_TRUE(coluna("Mat_Contato", 9).toString().isEmpty());
}

// A move that changes the row is silent, and a move that cannot change it gives the notice of that
// end. The second half checks what the window shows for the row it arrives at.
TEST_F(TruckEditorTest, MovementNoticesAndWhatFollowsTheCurrentMaster)
{
    master(7, u"26/00010"_s, QString());
    master(8, u"26/00011"_s, QString(), u"imp"_s);
    master(9, u"26/00012"_s, QString(), u"exp"_s);
    destino(81, 8, u"TCP"_s);
    destino(82, 8, u"TCP"_s);
    auto f = editor(u"where Mat_Codigo > 0"_s);
    // The button is held as a pointer to a member, so the table can name buttons before it is
    // applied to a particular editor.
    struct Passo {
        QToolButton* TF_Truck::*botao;
        QString mensagem;
        int codigo;
    };
    // The steps form one walk that begins on master 7, so their order matters. Going to the last
    // from 7 arrives at 9 without a word; pressing the same button again stays on 9 and says so.
    const Passo passos[] = {
        {&TF_Truck::SB_Proximo, QString(), 8},
        {&TF_Truck::SB_Primeiro, QString(), 7},
        {&TF_Truck::SB_Primeiro, u"Primeiro Registro."_s, 7},
        {&TF_Truck::SB_Anterior, u"Primeiro Registro."_s, 7},
        {&TF_Truck::SB_Ultimo, QString(), 9},
        {&TF_Truck::SB_Ultimo, u"Último Registro."_s, 9},
        {&TF_Truck::SB_Anterior, QString(), 8},
        {&TF_Truck::SB_Proximo, QString(), 9},
        {&TF_Truck::SB_Proximo, u"Último Registro."_s, 9},
    };
    int n = 0;
    for (const Passo& p : passos) {
        SCOPED_TRACE(n++);
        ts.messages().clear();
        ((*f).*p.botao)->click();
        EXPECT_EQ(mensagens(), p.mensagem);
        EXPECT_EQ(qy().fieldByName(u"Mat_Codigo"_s).asInteger(), p.codigo);
    }
    // Steps back from 9 to 8, the import master with two destinations. Title, trip type, count and
    // audit line must all belong to it, the last one with the stamp that `master` stored.
    f->SB_Anterior->click();
    EXPECT_EQ(f->windowTitle(), u"Truck - 26/00011"_s);
    EXPECT_EQ(f->L_Viagem->text(), u"Importação"_s);
    EXPECT_EQ(f->L_QteDes->text(), u"2"_s);
    EXPECT_EQ(f->StatusPanel[0]->text(), u"Alteração:  ANA - 05/01/2026 - 09:40"_s);

    ts.messages().clear();
    f->SB_Editar->click();
    // With the master in edit the move is refused and the row stays 8, so a movement button does
    // not post or drop a change by itself.
    f->SB_Proximo->click();
    EXPECT_EQ(mensagens(), u"Tabela no Modo Editar ou Incluir."_s);
    EXPECT_EQ(qy().fieldByName(u"Mat_Codigo"_s).asInteger(), 8);
}

// The first pass presses the buttons while the master browses, where each must refuse; the second
// pass repeats them in edit and checks the code and the name written. The trip type follows, and
// one save at the end stores it all.
TEST_F(TruckEditorTest, MasterLookupsAndTripTypeNeedTheMasterEditedAndWriteWhatWasChosen)
{
    conn().exec(u"INSERT INTO Portos (Po_Codigo, Po_Nome) VALUES (31, 'PARANAGUA')"_s);
    conn().exec(u"INSERT INTO Terminal (Te_Codigo, Te_Nome) VALUES (32, 'TCP')"_s);
    conn().exec(u"INSERT INTO Agente (Ag_Codigo, Ag_Fanta) VALUES (33, 'AGT')"_s);
    conn().exec(u"INSERT INTO Fornecedor (Fo_Codigo, Fo_Razao, Fo_Fantasia) VALUES (34, 'RODO LTDA', 'RODO')"_s);
    master(7, u"26/00010"_s, QString());
    auto f = editor(u"where Mat_Codigo = 7"_s);
    // A null `tipo` marks the supplier lookup, which is a screen of its own. The other three share
    // `TF_ChamaPre` and are told apart by the text in its `EditParam`.
    struct Escolha {
        QToolButton* TF_Truck::*botao;
        const char* tipo; // null: the supplier lookup
        QString titulo, nome;
        const char* campoCodigo;
        const char* campoNome;
        int codigo;
    };
    const Escolha escolhas[] = {
        {&TF_Truck::SB_PortoOrigem, "porto", u"Origem"_s, u"PARANAGUA"_s, "Mat_OriPortoCod", "Mat_OriPortoNome", 31},
        {&TF_Truck::SB_TerminalOrigem, "terminal", u"Terminal"_s, u"TCP"_s, "Mat_OriTermCod", "Mat_OriTermNome", 32},
        {&TF_Truck::SB_Agente, "agente", u"Agente"_s, u"AGT"_s, "Mat_AgenteCod", "Mat_AgenteNome", 33},
        {&TF_Truck::SB_TranspOrigem, nullptr, u"Transportadora"_s, u"RODO"_s, "Mat_OriTranspCod",
         "Mat_OriTranspNome", 34},
    };
    for (const Escolha& e : escolhas) {
        ts.messages().clear();
        ((*f).*e.botao)->click();
        EXPECT_EQ(mensagens(), u"Tabela no modo Visualizar."_s);
    }
    ts.messages().clear();
    f->SB_Viagem->click();
    EXPECT_EQ(mensagens(), u"Tabela no modo Visualizar."_s);
    EXPECT_EQ(ts.screens().opened(), QStringList()) << "nothing opens while the master browses";

    f->SB_Editar->click();
    for (const Escolha& e : escolhas) {
        SCOPED_TRACE(e.titulo.toStdString());
        // The script for the screen is queued before the click, since the click returns only when
        // the modal screen has closed.
        if (e.tipo)
            ts.screens().add<TF_ChamaPre>([&](TF_ChamaPre& l) -> int {
                EXPECT_EQ(l.EditParam->text(), QLatin1String(e.tipo));
                EXPECT_EQ(l.windowTitle(), e.titulo);
                l.EditNome->setText(e.nome);
                l.SB_OKClick();
                return l.result();
            });
        else
            ts.screens().add<TF_ChamaFornPre>([&](TF_ChamaFornPre& l) -> int {
                EXPECT_EQ(l.windowTitle(), e.titulo);
                // The supplier is stored with two names, RODO LTDA and RODO. The master must
                // receive the second, `Fo_Fantasia`, together with code 34.
                l.RG_Pesquisa->setItemIndex(1);
                l.RG_PesquisaClick();
                l.Edit1->setText(e.nome);
                l.SB_OKClick();
                return l.result();
            });
        ((*f).*e.botao)->click();
        EXPECT_EQ(qy().fieldByName(QLatin1String(e.campoCodigo)).asInteger(), e.codigo);
        EXPECT_EQ(qy().fieldByName(QLatin1String(e.campoNome)).asString(), e.nome);
    }

    // The trip type: preselected from the master, written back on "OK" only.
    ts.screens().add<TF_TruckViagem>([](TF_TruckViagem& v) {
        // Item 2 is the stored nac. Picking item 0 and confirming writes imp, and the label must
        // change at once, before any save.
        EXPECT_EQ(v.RG_Viagem->itemIndex(), 2);
        v.RG_Viagem->item(0)->click();
        v.SB_OKClick();
        return v.result();
    });
    f->SB_Viagem->click();
    EXPECT_EQ(qy().fieldByName(u"Mat_TipoExpImp"_s).asString(), u"imp"_s);
    EXPECT_EQ(f->L_Viagem->text(), u"Importação"_s);
    // This time another item is picked and the screen is closed instead of confirmed, so the
    // master must keep imp.
    ts.screens().add<TF_TruckViagem>([](TF_TruckViagem& v) {
        v.RG_Viagem->item(1)->click();
        v.SB_FecharClick();
        return v.result();
    });
    f->SB_Viagem->click();
    EXPECT_EQ(qy().fieldByName(u"Mat_TipoExpImp"_s).asString(), u"imp"_s);
    // No script is left over, which shows that each expected screen did open.
    EXPECT_EQ(ts.screens().pending(), 0);

    f->SB_Gravar->click();
    EXPECT_EQ(coluna("Mat_OriPortoNome", 7).toString(), u"PARANAGUA"_s);
    EXPECT_EQ(coluna("Mat_OriTranspCod", 7).toInt(), 34);
    EXPECT_EQ(coluna("Mat_TipoExpImp", 7).toString(), u"imp"_s);
}

// The editor is opened by its class name with parameters, as other parts of the program do, and a
// button the caller switched off must stay off whatever the editor does with its buttons
// afterwards.
TEST_F(TruckEditorTest, OpensByClassNameAndACallersDisabledIncluirStaysDisabled)
{
    // Registers the screens by name; the opening by class name below depends on it.
    registraTelasTruck();
    master(7, u"26/00010"_s, QString());
    abre(u"where Mat_Codigo = 7"_s);
    ts.screens().add<TF_Truck>([&](TF_Truck& f) {
        EXPECT_EQ(f.windowTitle(), u"Truck - 26/00010"_s);
        EXPECT_FALSE(f.SB_Incluir->isEnabled());
        EXPECT_FALSE(f.SB_Invoice->isEnabled());
        // Edit and save make the editor set its buttons again. The edit button comes back, but the
        // insert button has to remember that the caller disabled it.
        f.SB_Editar->click();
        f.SB_Gravar->click();
        EXPECT_FALSE(f.SB_Incluir->isEnabled());
        EXPECT_TRUE(f.SB_Editar->isEnabled());
        return 0;
    });
    openScreen(u"TF_Truck"_s, {{u"SB_Incluir.enabled"_s, u"False"_s}, {u"SB_Invoice.enabled"_s, u"False"_s}});
    // The opened screen is listed by its object name, F_Truck, while it was asked for by its class
    // name, TF_Truck.
    EXPECT_EQ(ts.screens().opened(), QStringList{u"F_Truck"_s});
    EXPECT_FALSE(qy().active());
}

} // namespace

namespace {

TEST_F(TruckEditorTest, TheDestinationsButtonNeedsASavedBrowsingMasterAndRecountsAfterwards)
{
    master(7, u"26/00010"_s, QString());
    auto f = editor(u"where Mat_Codigo = 7"_s);
    EXPECT_EQ(f->L_QteDes->text(), u"0"_s);

    // A master being edited is refused and nothing opens.
    f->SB_Editar->click();
    ts.messages().clear();
    f->SB_Destinos->click();
    EXPECT_EQ(mensagens(), u"Tabela no Modo Editar ou Incluir."_s);
    EXPECT_TRUE(ts.screens().opened().isEmpty());
    f->SB_Cancel->click();

    // Browsing: the screen opens; what it added is counted when it closes.
    ts.screens().add([&](QWidget& w) {
        // The script stores a destination directly in the table, as the screen would while open.
        // The counter must then go from 0 to 1, which requires a recount after the screen has
        // closed.
        EXPECT_EQ(ui::ModalScript::nameOf(w), u"F_TruckDestino"_s);
        destino(71, 7, u"TCP"_s);
        return 0;
    });
    f->SB_Destinos->click();
    EXPECT_EQ(ts.screens().pending(), 0);
    EXPECT_EQ(f->L_QteDes->text(), u"1"_s);
}

} // namespace

namespace {

// The house page as shown: the houses of a master, their goods lines in
// currencies, their cargo, notices and the master's invoices.
class TruckHousesTest : public TruckEditorTest {
protected:
    // Adds to the base the two currencies and the export master 9 with destinations 91 at TCP and
    // 92 at BTP. The tests of the house page refer to these codes throughout.
    void SetUp() override
    {
        TruckEditorTest::SetUp();
        for (const auto& [codigo, sigla] : {std::pair{1, "US$"}, std::pair{2, "EUR"}})
            conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Nome) VALUES (:c, :s, :s)"_s,
                        {{u"c"_s, codigo}, {u"s"_s, QString::fromUtf8(sigla)}});
        master(9, u"26/00012"_s, QString(), u"exp"_s);
        destino(91, 9, u"TCP"_s);
        destino(92, 9, u"BTP"_s);
    }

    // A house of master 9; zero cargo values are stored empty.
    void house(int codigo, const QString& ref, int destino, double vol, double peso, double cuba)
    {
        // A zero amount becomes null, as when the user leaves the box empty. The destination is
        // bound as given: 0 is stored as 0 and matches no destination row, which is how a house
        // without a destination is made.
        const auto ouNulo = [](double v) { return v == 0 ? QVariant() : QVariant(v); };
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_CodMaster, Sv_TipoParam, Sv_Referencia, Sv_CodDestino, "
                      u"Sv_NrVol, Sv_Peso, Sv_Cubagem) VALUES (:c, 9, 'truck', :r, :d, :v, :p, :k)"_s,
                    {{u"c"_s, codigo},
                     {u"r"_s, ref},
                     {u"d"_s, destino},
                     {u"v"_s, ouNulo(vol)},
                     {u"p"_s, ouNulo(peso)},
                     {u"k"_s, ouNulo(cuba)}});
    }

    // Goods lines of a house, made in the order given: {currency (0: none), CIF value}.
    void linhas(int house, std::initializer_list<std::pair<int, double>> cif)
    {
        // The order of the list is kept in the line codes, and it matters, because the CIF total
        // depends on whether a line without a currency comes before or after the first one that
        // has it.
        for (const auto& [moeda, valor] : cif)
            conn().exec(u"INSERT INTO S_TruckItens (Itt_Codigo, Itt_CodHouse, Itt_ValorCIF, Itt_MoedaCIF) "
                          u"VALUES (:c, :h, :v, :m)"_s,
                        {{u"c"_s, ++item_},
                         {u"h"_s, house},
                         {u"v"_s, valor},
                         {u"m"_s, moeda ? QVariant(moeda) : QVariant()}});
    }

    // Counts on through all calls in a test, so two calls for one or for different houses do not
    // collide on the line code.
    int item_ = 0;
};

// The house total and the master total are checked side by side, because they follow the same rule
// over different sets of lines: those of one house, and those of all the master's houses.
TEST_F(TruckHousesTest, TheCIFTotalSumsOneCurrencyAndShowsMOEDAWhenTheLinesMixThem)
{
    struct Caso {
        const char* nome;
        std::initializer_list<std::pair<int, double>> cif;
        QString valor, moeda;
    };
    // A line without a currency is left out as long as no currency has been met: 10 and then EUR
    // 100 give 100,00. Coming after one, it counts as a mixture, so US$ 100 and then 10 give
    // MOEDA. Without any currency the labels stay empty.
    const Caso casos[] = {
        {"one currency", {{1, 1000}, {1, 234.5}}, u"1.234,50"_s, u"US$"_s},
        {"two currencies", {{1, 100}, {2, 50}}, u"MOEDA"_s, QString()},
        {"none before the first currency", {{0, 10}, {2, 100}}, u"100,00"_s, u"EUR"_s},
        {"none after the first currency", {{1, 100}, {0, 10}}, u"MOEDA"_s, QString()},
        {"no currency at all", {{0, 10}}, QString(), QString()},
        {"no lines", {}, QString(), QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Lines and houses are removed and made again for each case. House 502 keeps one line of
        // US$ 7, which is there to be added to the master's total or to spoil it.
        conn().exec(u"DELETE FROM S_TruckItens"_s);
        conn().exec(u"DELETE FROM S_Servico"_s);
        house(501, u"26/00100-T"_s, 91, 0, 0, 0);
        house(502, u"26/00101-T"_s, 92, 0, 0, 0);
        linhas(501, c.cif);
        linhas(502, {{1, 7}});
        auto f = editor(u"where Mat_Codigo = 9"_s);
        f->PageControl1->setCurrentWidget(f->TabHouse);
        EXPECT_EQ(f->L_CIFHou->text(), c.valor);
        EXPECT_EQ(f->L_MDH->text(), c.moeda);
        // The master's total is taken over the lines of every house: the
        // one-currency cases in US$ add house 502's line.
        const bool soDolar = c.moeda == u"US$"_s || c.valor.isEmpty();
        // For the first case the master adds 1.000, 234,50 and the 7 of house 502, which is
        // 1.241,50. Where house 501 has no usable currency the 7 stands alone. With EUR in house
        // 501 the US$ line makes a mixture and the label shows MOEDA. The master's amounts carry a
        // leading blank, the house's do not.
        EXPECT_EQ(f->L_MD->text(), soDolar ? u"US$"_s : QString());
        if (c.moeda == u"US$"_s)
            EXPECT_EQ(f->L_CIF->text(), u" 1.241,50"_s);
        else if (soDolar)
            EXPECT_EQ(f->L_CIF->text(), u" 7,00"_s);
        else
            EXPECT_EQ(f->L_CIF->text(), u"MOEDA"_s);

        // The next house shows its own total.
        f->SB_Proximo->click();
        // Moving to house 502 must replace both labels, also when the previous house showed MOEDA
        // with an empty currency.
        EXPECT_EQ(f->L_CIFHou->text(), u"7,00"_s);
        EXPECT_EQ(f->L_MDH->text(), u"US$"_s);
    }
}

// Two masters are listed so that the totals can be checked going forward and back. A label filled
// for one master has to be emptied again when the other has nothing to show.
TEST_F(TruckHousesTest, MasterTotalsLeaveAZeroSumEmptyAndFollowTheMaster)
{
    master(10, u"26/00013"_s, QString(), u"imp"_s);
    // Volumes 3 and 4 add up to 7 for master 9. No weight is stored, so its label must be empty
    // rather than show a zero, and the 1,25 of one house is shown with three decimals.
    house(501, u"26/00100-T"_s, 91, 3, 0, 0);
    house(502, u"26/00101-T"_s, 92, 4, 0, 1.25);
    conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_CodMaster, Sv_TipoParam, Sv_Referencia, Sv_NrVol, Sv_Peso, "
                  u"Sv_Cubagem) VALUES (601, 10, 'truck', '26/00102-T', 1200, 1234.5, 0.5)"_s);
    auto f = editor(u"where Mat_Codigo >= 9"_s);
    struct Esperado {
        QString vol, peso, cuba, houses;
    };
    const Esperado semPeso{u" 7"_s, QString(), u" 1,250"_s, u"2"_s};
    const Esperado comPeso{u" 1.200"_s, u" 1.234,500"_s, u" 0,500"_s, u"1"_s};
    // Three labels show the number of houses, on different parts of the editor, and they are
    // compared together so that none lags behind.
    const auto confere = [&](const Esperado& e) {
        EXPECT_EQ(f->L_Vol->text(), e.vol);
        EXPECT_EQ(f->L_Peso->text(), e.peso);
        EXPECT_EQ(f->L_Cuba->text(), e.cuba);
        for (QLabel* l : {f->L_HBLM, f->L_HBLH, f->L_Q})
            EXPECT_EQ(l->text(), e.houses);
    };
    confere(semPeso);
    f->SB_Proximo->click();
    confere(comPeso);
    // The box is bound to the house query, so it shows the weight of master 10's house: the houses
    // were reloaded when the master moved, although the house page was not opened.
    EXPECT_EQ(f->DBE_Peso->text(), u"1.234,500"_s);
    f->SB_Anterior->click();
    confere(semPeso);
}

// House 501 has everything and house 502 nothing, so moving from one to the other shows whether
// any label or box keeps a value of the house before it.
TEST_F(TruckHousesTest, TheCurrentHouseShowsItsDestinationNoticesAndTheMastersInvoices)
{
    house(501, u"26/00100-T"_s, 91, 0, 0, 0);
    house(502, u"26/00101-T"_s, 0, 0, 0, 0);
    for (int n = 1; n <= 3; ++n)
        conn().exec(u"INSERT INTO S_AvisosHist (Av_Codigo, Av_CodHouse) VALUES (:c, 501)"_s, {{u"c"_s, n}});
    // The invoices are stored on the master and not on a house, which is why the button must read
    // the same 2 for both houses while the notices go from 3 to 0.
    for (int n = 1; n <= 2; ++n)
        conn().exec(u"INSERT INTO S_Invoice (Inv_Codigo, Inv_CodMaster) VALUES (:c, 9)"_s, {{u"c"_s, n}});
    conn().exec(u"UPDATE S_Servico SET Sv_Observacao = 'LIGAR ANTES', Sv_FollowUp1Dt = :d, Sv_ClienteFanta = 'ACME' "
                  u"WHERE Sv_Codigo = 501"_s,
                {{u"d"_s, QDate(2026, 3, 12)}});
    auto f = editor(u"where Mat_Codigo = 9"_s);
    f->PageControl1->setCurrentWidget(f->TabHouse);
    struct Caso {
        QString referencia, porto, terminal, avisos, observacao, followUp, cliente;
    };
    const Caso casos[] = {
        {u"26/00100-T"_s, u"CURITIBA"_s, u"TCP"_s, u"Avisos 3"_s, u"LIGAR ANTES"_s, u"12/03/2026"_s, u"ACME"_s},
        {u"26/00101-T"_s, QString(), QString(), u"Avisos 0"_s, QString(), QString(), QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.referencia.toStdString());
        EXPECT_EQ(f->DBE_Referencia->text(), c.referencia);
        EXPECT_EQ(f->L_PortoDestino->text(), c.porto);
        EXPECT_EQ(f->L_TerminalDestino->text(), c.terminal);
        EXPECT_EQ(f->SB_Avisos->text(), c.avisos);
        EXPECT_EQ(f->SB_Invoice->text(), u"Invoices 2"_s);
        EXPECT_EQ(f->DBM_Observacao->toPlainText(), c.observacao);
        EXPECT_EQ(f->DBE_FollowUp1->text(), c.followUp);
        EXPECT_EQ(f->DBE_ClienteFanta->text(), c.cliente);
        // The client's name is shown but not typed; it enters the house through the client lookup.
        EXPECT_TRUE(f->DBE_ClienteFanta->isReadOnly());
        f->SB_Proximo->click();
    }
}

} // namespace

namespace {

// The words placed into computed labels are not part of the form's fixed texts, so they are
// checked in the three languages on their own.
TEST_F(TruckHousesTest, MOEDAAndTheNoticesButtonAreInTheUsersLanguage)
{
    house(501, u"26/00100-T"_s, 91, 0, 0, 0);
    linhas(501, {{1, 100}, {2, 50}});
    conn().exec(u"INSERT INTO S_AvisosHist (Av_Codigo, Av_CodHouse) VALUES (1, 501)"_s);
    struct Caso {
        int idioma;
        QString moeda, avisos;
    };
    const Caso casos[] = {
        {0, u"MOEDA"_s, u"Avisos 1"_s},
        {1, u"CURRENCY"_s, u"Notices 1"_s},
        {2, u"MONEDA"_s, u"Avisos 1"_s},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.idioma);
        // The language is switched before the editor is built, and a new editor is made for each
        // case. The totals are read without changing the page, so they are computed on opening.
        ts.session().translator().setLanguage(c.idioma);
        auto f = editor(u"where Mat_Codigo = 9"_s);
        EXPECT_EQ(f->L_CIF->text(), c.moeda);
        EXPECT_EQ(f->L_CIFHou->text(), c.moeda);
        EXPECT_EQ(f->SB_Avisos->text(), c.avisos);
    }
    ts.session().translator().setLanguage(0);
}

} // namespace

namespace {

// The goods screen changes rows that the house page has already summed. The test makes the change
// while that screen is open and expects the sum to be taken again when it closes.
TEST_F(TruckHousesTest, TheGoodsButtonOpensTheHousesGoodsAndShowsTheirNewCIFTotal)
{
    house(101, u"26/00001-T"_s, 91, 0, 0, 0);
    linhas(101, {{1, 100}});
    auto f = editor(u"where Mat_Codigo = 9"_s);
    f->PageControl1->setCurrentWidget(f->TabHouse);
    EXPECT_EQ(f->L_CIFHou->text(), u"100,00"_s);
    ts.screens().add([&](QWidget& w) {
        EXPECT_EQ(ui::ModalScript::nameOf(w), u"F_TruckMercadoria"_s);
        // Adds US$ 50 to the 100 already there, so the label must go to 150,00 without a move to
        // another house.
        linhas(101, {{1, 50}}); // a line added on the goods screen
        return 0;
    });
    f->SB_NCMCadastro->click();
    EXPECT_EQ(ts.screens().pending(), 0);
    EXPECT_EQ(f->L_CIFHou->text(), u"150,00"_s);
}

} // namespace

namespace {

// The checks depend on each other and are walked in order: the client is needed for the charge
// row, the charge row for the waybill, and the goods lines for the waybill after that.
TEST_F(TruckHousesTest, TheChargesAndWaybillButtonsCheckTheHouseFirst)
{
    house(101, u"26/00001-T"_s, 91, 0, 0, 0);
    auto f = editor(u"where Mat_Codigo = 9"_s);
    f->PageControl1->setCurrentWidget(f->TabHouse);
    // Counts the charge rows of the whole table; with one house in the test that also shows
    // whether a second row was made for it.
    const auto linhasAdicional = [&] { return conn().scalar(u"SELECT COUNT(*) FROM S_Adicional"_s).toInt(); };

    // No client: no charge row is made.
    ts.messages().clear();
    f->SB_Taxas->click();
    EXPECT_EQ(mensagens(), u"Necessário Cliente"_s);
    EXPECT_EQ(linhasAdicional(), 0);

    // The waybill needs the charge row before it looks at the goods.
    ts.messages().clear();
    f->SB_CTRC->click();
    EXPECT_EQ(mensagens(), u"Necessário Taxas"_s);

    // With a client the charge row is made once, and the charges screen asked for.
    conn().exec(u"UPDATE S_Servico SET Sv_ClienteFanta = 'ACME' WHERE Sv_Codigo = 101"_s);
    // The client was written behind the editor's back with SQL, so the houses are loaded again;
    // otherwise the button would still see the row without a client.
    f->AbreHouses();
    const testsupport::SoChamada taxas{"TF_Adicional"};
    TF_Indisponivel::clearRecords();
    // Pressing twice must ask for the screen twice but make the row once: the second press finds
    // the row of the first.
    for (int vez = 0; vez < 2; ++vez)
        f->SB_Taxas->click();
    EXPECT_EQ(linhasAdicional(), 1);
    EXPECT_EQ(conn().scalar(u"SELECT Adc_CodServ FROM S_Adicional"_s).toInt(), 101);
    ASSERT_EQ(TF_Indisponivel::records().size(), 2);
    EXPECT_EQ(TF_Indisponivel::records().front().className, u"TF_Adicional"_s);

    ts.messages().clear();
    // The charge row now exists, so the same button gets one check further and asks for the goods.
    f->SB_CTRC->click();
    EXPECT_EQ(mensagens(), u"Necessário Mercadoria"_s);

    linhas(101, {{1, 100}});
    ts.screens().add([&](QWidget& w) {
        EXPECT_EQ(ui::ModalScript::nameOf(w), u"F_TruckConheNac"_s);
        return 0;
    });
    f->SB_CTRC->click();
    EXPECT_EQ(ts.screens().pending(), 0);
}

} // namespace

namespace {

// Including, editing and saving houses: defaults, refusals, the modal, the
// parties and branch, and the waybill-number question.
class TruckHouseEditTest : public TruckHousesTest {
protected:
    // The two constants feed the defaults of a new house. The user code is kept as the text 12 and
    // must reach `Sv_CustCod` as a number, and the city becomes the name of the proposed branch.
    void SetUp() override
    {
        TruckHousesTest::SetUp();
        TF_Constantes& c = ts.session().constantes();
        c.EUsuCodigo = u"12"_s;
        c.ECidade = u"SANTOS"_s;
    }

    // The session's house query, the same object the editor's house page is bound to.
    db::Query& hs() { return ts.session().serv().qyServ; }

    // The editor on master 9's house page.
    std::unique_ptr<TF_Truck> paginaHouse()
    {
        // The page change passes its check because the fixture gave master 9 a destination with a
        // terminal.
        auto f = editor(u"where Mat_Codigo = 9"_s);
        f->PageControl1->setCurrentWidget(f->TabHouse);
        return f;
    }

    // What a house needs to be saved, as the lookups and combo would set it.
    void completa(bool filial = true, bool modal = true, bool cliente = true, bool destino = true)
    {
        // An argument set to false empties its field instead of leaving it alone. A test can
        // therefore call this again and again on one inserted row and know exactly which fields
        // are missing.
        hs().fieldByName(u"Sv_FilialNome"_s).setAsString(filial ? u"SANTOS"_s : QString());
        hs().fieldByName(u"Sv_IntegraModal"_s).setAsString(modal ? u"TRUCK"_s : QString());
        hs().fieldByName(u"Sv_ClienteFanta"_s).setAsString(cliente ? u"ACME"_s : QString());
        if (destino)
            hs().fieldByName(u"Sv_CodDestino"_s).setAsInteger(91);
        else
            hs().fieldByName(u"Sv_CodDestino"_s).clear();
    }

    QVariant servico(const char* col, int codigo)
    {
        // Reads the stored house, not the row in the editor, so a match shows that the save
        // reached the table.
        return conn().scalar(u"SELECT %1 FROM S_Servico WHERE Sv_Codigo = :c"_s.arg(QLatin1String(col)),
                             {{u"c"_s, codigo}});
    }
};

// One house is taken through its defaults, its first save, an edit and a refused edit. The history
// table is counted along the way: 0 after the first save, 1 after the edit, still 1 after the
// refusal.
TEST_F(TruckHouseEditTest, ANewHouseTakesItsDefaultsAndItsFirstSaveDrawsATruckReferenceWithoutHistory)
{
    history::Servico historico;
    history::install(&historico);
    auto f = paginaHouse();
    f->SB_Incluir->click();
    db::Query& h = hs();
    ASSERT_EQ(h.state(), db::DsState::Insert);
    EXPECT_EQ(h.fieldByName(u"Sv_CodMaster"_s).asInteger(), 9);
    EXPECT_EQ(h.fieldByName(u"Sv_Tipo"_s).asString(), u"Truck"_s);
    EXPECT_EQ(h.fieldByName(u"Sv_TipoParam"_s).asString(), u"truck"_s);
    EXPECT_EQ(h.fieldByName(u"Sv_CustCod"_s).asInteger(), 12);
    EXPECT_EQ(h.fieldByName(u"Sv_CustNome"_s).asString(), ts.session().constantes().ENome);
    EXPECT_EQ(h.fieldByName(u"Sv_FilialNome"_s).asString(), u"SANTOS"_s);
    // The default branch comes from the city's name, so there is a name without a code until the
    // branch chooser supplies one.
    EXPECT_TRUE(h.fieldByName(u"Sv_FilialCod"_s).isNull());
    // The three flags must hold No explicitly. A null would also read as false, so the null check
    // comes first.
    for (const char* sn : {"Sv_CargaIMO", "Sv_RecebidaSN", "Sv_EntregaSN"}) {
        EXPECT_FALSE(h.fieldByName(QLatin1String(sn)).isNull()) << sn;
        EXPECT_FALSE(h.fieldByName(QLatin1String(sn)).asBoolean()) << sn;
    }
    EXPECT_EQ(h.fieldByName(u"Sv_Data"_s).asDate(), kAgora.date());
    EXPECT_EQ(h.fieldByName(u"Sv_Hora"_s).asDateTime(), kAgora);
    EXPECT_EQ(f->StatusPanel[1]->text(), ts.session().serv().ModoServ);
    EXPECT_TRUE(f->SB_Gravar->isEnabled());
    EXPECT_FALSE(f->SB_Incluir->isEnabled());
    // A house being inserted keeps the page.
    f->PageControl1->setCurrentWidget(f->TabMaster);
    EXPECT_EQ(f->PageControl1->currentWidget(), f->TabHouse);

    completa();
    // Typed in small letters and expected in capitals, in the stored row and in the box's tooltip.
    f->DBE_ClienteRef->setText(u"po 77"_s);
    f->SB_Gravar->click();
    ASSERT_EQ(h.state(), db::DsState::Browse) << mensagens().toStdString();
    const int codigo = h.fieldByName(u"Sv_Codigo"_s).asInteger();
    ASSERT_GT(codigo, 0);
    const QString ref = servico("Sv_Referencia", codigo).toString();
    // A house reference has the form of the master's, with the ending -T.
    EXPECT_TRUE(QRegularExpression(u"^26/\\d{5}-T$"_s).match(ref).hasMatch()) << ref.toStdString();
    EXPECT_EQ(servico("Sv_Descricao", codigo).toString(), u"Trucking"_s);
    EXPECT_EQ(servico("Sv_ClienteRef", codigo).toString(), u"PO 77"_s);
    EXPECT_EQ(servico("Sv_Usuario", codigo).toString(), ts.session().constantes().ENome);
    EXPECT_EQ(f->DBE_ClienteRef->toolTip(), u"PO 77"_s);
    EXPECT_EQ(f->L_HBLH->text(), u"1"_s);
    EXPECT_EQ(f->L_PortoDestino->text(), u"CURITIBA"_s);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM S_ChangeHouse"_s).toInt(), 0) << "a new house writes no history";

    // An edit-save writes one row; a refused post takes it back with it.
    f->SB_Editar->click();
    f->DBE_ClienteContato->setText(u"joao"_s);
    f->SB_Gravar->click();
    ASSERT_EQ(h.state(), db::DsState::Browse) << mensagens().toStdString();
    EXPECT_EQ(servico("Sv_Referencia", codigo).toString(), ref);
    EXPECT_EQ(servico("Sv_ClienteContato", codigo).toString(), u"JOAO"_s);
    EXPECT_EQ(conn().scalar(u"SELECT Cha_Unit FROM S_ChangeHouse WHERE Cha_CodPai = :c"_s, {{u"c"_s, codigo}})
                  .toString(),
              u"U_Truck_House"_s);
    // Updates of the house are refused from here on. The history row belongs to the same
    // transaction, so the count stays at 1, and cancelling must bring JOAO back into the box in
    // place of the typed MARIA.
    testsupport::injectFault(conn(), u"S_Servico"_s, u"UPDATE"_s);
    f->SB_Editar->click();
    f->DBE_ClienteContato->setText(u"MARIA"_s);
    f->SB_Gravar->click();
    EXPECT_TRUE(ts.messages().lastText().startsWith(testsupport::kServerError)) << mensagens().toStdString();
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM S_ChangeHouse"_s).toInt(), 1);
    f->SB_Cancel->click();
    EXPECT_EQ(h.state(), db::DsState::Browse);
    EXPECT_EQ(f->DBE_ClienteContato->text(), u"JOAO"_s);
}

// Works like the master's refusals, but on one inserted row that is completed step by step, so
// each refusal must also leave the insert open for the next attempt.
TEST_F(TruckHouseEditTest, SaveRefusesBranchThenModalThenClientThenDestination)
{
    struct Caso {
        bool filial, modal, cliente, destino;
        QString mensagem;
    };
    // Each row supplies one thing more than the row before, and the message moves on to the next
    // missing one: branch, modal, client, destination.
    const Caso casos[] = {
        {false, false, false, false, u"Necessário Filial"_s},
        {true, false, false, false, u"Necessário Modal: (Integração)"_s},
        {true, true, false, false, u"Necessário Cliente (Carga)"_s},
        {true, true, true, false, u"Necessário Destino/DTA"_s},
    };
    auto f = paginaHouse();
    f->SB_Incluir->click();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        ts.messages().clear();
        completa(c.filial, c.modal, c.cliente, c.destino);
        f->SB_Gravar->click();
        EXPECT_EQ(mensagens(), c.mensagem);
        EXPECT_EQ(hs().state(), db::DsState::Insert);
    }
    EXPECT_EQ(count(conn(), u"S_Servico"_s), 0);
}

// On a database without branches the "Filial" button says that none exists
// and where they are made, in the user's language, instead of doing nothing.
TEST_F(TruckHouseEditTest, TheBranchButtonWithoutBranchesSaysWhereTheyAreMade)
{
    // The test is about an empty branch table, so it first makes sure that nothing prepared by the
    // fixtures has filled it.
    ASSERT_EQ(count(conn(), u"NFParametro"_s), 0);
    struct Caso {
        int idioma;
        QString texto;
    };
    const Caso casos[] = {
        {0, u"Nenhuma Filial cadastrada. As Filiais são cadastradas em Financeiro > Nota Fiscal > Parâmetros."_s},
        {1, u"No Branch registered. Branches are registered in Financial > Tax Invoice > Parameters."_s},
        {2, u"Ninguna Sucursal registrada. Las Sucursales se registran en Financiero > Factura > Parámetros."_s},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.idioma);
        ts.session().translator().setLanguage(c.idioma);
        // The language is held in two places with different counting: the translator from 0 and
        // this text constant from 1. Both are set, and the message is expected to carry the index
        // counted from 1.
        ts.session().constantes().EdTraducao = QString::number(c.idioma + 1);
        auto f = paginaHouse();
        f->SB_Incluir->click();
        // The new house already proposes the branch SANTOS from the session's city. It must
        // survive the notice, so the value is noted before the click.
        const QString filial = hs().fieldByName(u"Sv_FilialNome"_s).asString();
        ts.messages().clear();
        ts.screens().clear();
        f->SB_Filial->click();
        EXPECT_EQ(mensagens(), c.texto);
        ASSERT_EQ(ts.messages().count(), 1);
        EXPECT_EQ(ts.messages().shown().back().languageIndex, c.idioma + 1);
        EXPECT_TRUE(ts.screens().opened().isEmpty()) << "no chooser over an empty list";
        EXPECT_EQ(hs().fieldByName(u"Sv_FilialNome"_s).asString(), filial) << "the house keeps what it had";
        // The query that looked for branches must be closed again, although no chooser was shown.
        EXPECT_FALSE(ts.session().geral().qyChama.active());
        f->SB_Cancel->click();
    }
    ts.session().translator().setLanguage(0);
    ts.session().constantes().EdTraducao = u"1"_s;
}

// Older words for the modal are stored in some rows. Browsing shows just what the combo has in its
// list, and beginning an edit rewrites the field to one of the list's values or empties it.
TEST_F(TruckHouseEditTest, EditingNormalisesTheModalAndALinkedHouseKeepsIt)
{
    struct Caso {
        QString guardado, mostrado, editado;
    };
    // Marine and Marítimo become SEA, Air and Aéreo become AIR, and Truck becomes TRUCK. An
    // unknown word such as XYZ is emptied, so that the save then demands a modal instead of
    // keeping a value the combo cannot show.
    const Caso casos[] = {
        {u"Marine"_s, QString(), u"SEA"_s},   {u"Marítimo"_s, QString(), u"SEA"_s}, {u"SEA"_s, u"SEA"_s, u"SEA"_s},
        {u"Air"_s, QString(), u"AIR"_s},      {u"Aéreo"_s, QString(), u"AIR"_s},    {u"Truck"_s, QString(), u"TRUCK"_s},
        {u"XYZ"_s, QString(), QString()},     {QString(), QString(), QString()},
    };
    house(501, u"26/00100-T"_s, 91, 0, 0, 0);
    // Client and branch are supplied, and `house` gave the destination, so the modal is the one
    // thing left that can stop the save.
    conn().exec(u"UPDATE S_Servico SET Sv_ClienteFanta = 'ACME', Sv_FilialNome = 'SANTOS' WHERE Sv_Codigo = 501"_s);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guardado.toStdString());
        conn().exec(u"UPDATE S_Servico SET Sv_IntegraModal = :m WHERE Sv_Codigo = 501"_s,
                    {{u"m"_s, c.guardado.isNull() ? QVariant() : QVariant(c.guardado)}});
        ts.messages().clear();
        auto f = paginaHouse();
        EXPECT_EQ(f->DBCB_IntegraModal->currentText(), c.mostrado);
        f->SB_Editar->click();
        EXPECT_EQ(hs().fieldByName(u"Sv_IntegraModal"_s).asString(), c.editado);
        EXPECT_EQ(f->DBCB_IntegraModal->currentText(), c.editado);
        f->SB_Gravar->click();
        if (c.editado.isEmpty())
            EXPECT_EQ(mensagens(), u"Necessário Modal: (Integração)"_s);
        else
            EXPECT_EQ(servico("Sv_IntegraModal", 501).toString(), c.editado) << mensagens().toStdString();
        f->SB_Cancel->click();
    }

    // A house linked to a sea or air house: the combo refuses entry while it
    // is edited, and says nothing while it browses.
    conn().exec(u"UPDATE S_Servico SET Sv_IntegraCod = 5, Sv_IntegraModal = 'SEA' WHERE Sv_Codigo = 501"_s);
    auto f = paginaHouse();
    ts.messages().clear();
    f->DBCB_IntegraModalEnter();
    EXPECT_EQ(mensagens(), QString());
    f->SB_Editar->click();
    f->DBCB_IntegraModalEnter();
    EXPECT_EQ(mensagens(), u"Já Existe Integração"_s);
}

// The client record has one seller and one user for export and another pair for import. The trip
// type of the master decides which pair reaches the house.
TEST_F(TruckHouseEditTest, PickingAClientAppliesItsSellerAndAttendingUserByTripType)
{
    conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Fanta, Cl_Nome, Cl_VendExpo, Cl_VendExpoNome, Cl_VendImpo, "
                  u"Cl_VendImpoNome, Cl_CustExpCod, Cl_CustExpNome, Cl_CustImpCod, Cl_CustImpNome) VALUES "
                  u"(4, 'ACME', 'ACME LTDA', 41, 'VEXP', 42, 'VIMP', 20, 'BIA', 21, 'CAIO'), "
                  u"(5, 'BETA', 'BETA LTDA', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"_s);
    house(501, u"26/00100-T"_s, 91, 0, 0, 0);
    conn().exec(u"UPDATE S_Servico SET Sv_CustCod = 12, Sv_CustNome = 'ANA', Sv_VendCod = 3, Sv_VendNome = 'OLD' "
                  u"WHERE Sv_Codigo = 501"_s);
    // Two paths: on a browsing house the button must refuse, so no screen is queued; in edit the
    // lookup is scripted to find the client by its short name.
    const auto pega = [this](TF_Truck& f, const QString& fanta) {
        if (ts.session().serv().qyServ.state() == db::DsState::Browse) {
            f.SB_ClientePega->click();
            return;
        }
        ts.screens().add<TF_ChamaClientePre>([fanta](TF_ChamaClientePre& c) -> int {
            EXPECT_EQ(c.windowTitle(), u"Cliente"_s);
            c.Edit1->setText(fanta);
            c.SB_OKClick();
            return 1;
        });
        f.SB_ClientePega->click();
    };
    struct Caso {
        const char* viagem;
        const char* fanta;
        QString mensagem, vendedor, customer;
    };
    // Both exp and nac take the export pair, VEXP and BIA, and imp takes VIMP and CAIO. BETA has
    // neither: the old seller is emptied, while the user ANA stays and no notice is shown.
    const Caso casos[] = {
        {"exp", "ACME", u"Customer será alterado para BIA"_s, u"VEXP"_s, u"BIA"_s},
        {"nac", "ACME", u"Customer será alterado para BIA"_s, u"VEXP"_s, u"BIA"_s},
        {"imp", "ACME", u"Customer será alterado para CAIO"_s, u"VIMP"_s, u"CAIO"_s},
        {"exp", "BETA", QString(), QString(), u"ANA"_s},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.viagem) + c.fanta);
        conn().exec(u"UPDATE S_TruckMaster SET Mat_TipoExpImp = :v WHERE Mat_Codigo = 9"_s,
                    {{u"v"_s, QLatin1String(c.viagem)}});
        auto f = paginaHouse();
        ts.messages().clear();
        pega(*f, QLatin1String(c.fanta));
        EXPECT_EQ(mensagens(), u"Tabela no modo Visualizar."_s);
        EXPECT_EQ(ts.screens().pending(), 0);
        ts.messages().clear();
        f->SB_Editar->click();
        pega(*f, QLatin1String(c.fanta));
        EXPECT_EQ(mensagens(), c.mensagem);
        EXPECT_EQ(hs().fieldByName(u"Sv_ClienteFanta"_s).asString(), QLatin1String(c.fanta));
        EXPECT_EQ(hs().fieldByName(u"Sv_VendNome"_s).asString(), c.vendedor) << "the client's seller, even none";
        EXPECT_EQ(hs().fieldByName(u"Sv_CustNome"_s).asString(), c.customer);
        // Cancelling puts back the stored seller OLD and user ANA, so the next case starts from
        // the same house.
        f->SB_Cancel->click();
    }
}

// The button has three outcomes, checked in turn: no branch stored, one chosen, and the chooser
// closed without choosing.
TEST_F(TruckHouseEditTest, TheBranchChooserWritesTheBranchAndAbandoningItEmptiesIt)
{
    house(501, u"26/00100-T"_s, 91, 0, 0, 0);
    auto f = paginaHouse();
    f->SB_Editar->click();
    // No branch with parameters: nothing opens.
    f->SB_Filial->click();
    EXPECT_EQ(ts.screens().opened(), QStringList());
    EXPECT_EQ(hs().fieldByName(u"Sv_FilialNome"_s).asString(), QString());

    conn().exec(u"INSERT INTO NFParametro (NFP_Codigo, NFP_PortoCod, NFP_PortoNome) VALUES (1, 10, 'SANTOS'), "
                  u"(2, 20, 'ITAJAI')"_s);
    ts.screens().add<TF_FilialEscolhe>([](TF_FilialEscolhe& e) {
        // Row 1 is the second row, and SANTOS is expected there: the chooser lists ITAJAI first
        // although it was stored second.
        e.DBGrid1->selectRow(1);
        e.SB_OKClick();
        return e.result();
    });
    f->SB_Filial->click();
    // The house receives the port code 10 of the branch and not the code 1 of the parameter row.
    EXPECT_EQ(hs().fieldByName(u"Sv_FilialCod"_s).asInteger(), 10);
    EXPECT_EQ(hs().fieldByName(u"Sv_FilialNome"_s).asString(), u"SANTOS"_s);
    // Closing the chooser is not the same as leaving the house alone: the branch chosen a moment
    // ago must be emptied, code and name together.
    ts.screens().add<TF_FilialEscolhe>([](TF_FilialEscolhe& e) {
        e.SB_FecharClick();
        return e.result();
    });
    f->SB_Filial->click();
    EXPECT_TRUE(hs().fieldByName(u"Sv_FilialCod"_s).isNull());
    EXPECT_TRUE(hs().fieldByName(u"Sv_FilialNome"_s).asString().isEmpty());
    EXPECT_FALSE(ts.session().geral().qyChama.active());
}

// The rule is the same as for the master's document number, here between houses. The house's own
// number and an empty one pass without a question.
TEST_F(TruckHouseEditTest, AWaybillNumberOfAnotherProcessAsksNamingItButTheHousesOwnAndAnEmptyOneDoNot)
{
    house(501, u"26/00100-T"_s, 91, 0, 0, 0);
    house(502, u"26/00101-T"_s, 91, 0, 0, 0);
    conn().exec(u"UPDATE S_Servico SET Sv_ClienteFanta = 'ACME', Sv_FilialNome = 'SANTOS', Sv_IntegraModal = 'TRUCK'"_s);
    conn().exec(u"UPDATE S_Servico SET Sv_NrConhecimento = 'CT-1' WHERE Sv_Codigo = 502"_s);
    auto f = paginaHouse();
    // Edits the current house, sets its number and saves, so the caller decides beforehand which
    // house that is.
    const auto grava = [&](const QString& numero) {
        f->SB_Editar->click();
        f->DBE_NrConhecimento->setText(numero);
        f->SB_Gravar->click();
    };
    // House 502 saved with its own number, house 501 with none: no question.
    f->SB_Ultimo->click();
    // The first turn runs on the last house, 502, with the number it already has. The move at the
    // end of the turn brings 501 forward for the second turn, with an empty number.
    for (const QString& numero : {u"CT-1"_s, QString()}) {
        ts.messages().clear();
        grava(numero);
        EXPECT_EQ(mensagens(), QString());
        EXPECT_EQ(hs().state(), db::DsState::Browse);
        f->SB_Primeiro->click();
    }
    // Another process's number: No keeps the house in edit, Yes saves it.
    ts.messages().answer(ui::mrNo);
    // Clearing drops the messages already shown, such as the notice of the last movement click,
    // but not the answer queued on the line above.
    ts.messages().clear();
    grava(u"CT-1"_s);
    EXPECT_EQ(mensagens(), u"Conhecimento: CT-1\r\rEste Número já existe.\r\rHouse: 26/00101-T\r\rDeseja Continuar ?"_s);
    EXPECT_EQ(hs().state(), db::DsState::Edit);
    EXPECT_TRUE(servico("Sv_NrConhecimento", 501).isNull());
    // The house is still in edit after the No, so saving again puts the same question and this
    // time the Yes stores the repeated number.
    ts.messages().answer(ui::mrYes);
    f->SB_Gravar->click();
    EXPECT_EQ(hs().state(), db::DsState::Browse);
    EXPECT_EQ(servico("Sv_NrConhecimento", 501).toString(), u"CT-1"_s);
}

// While the house browses the button refuses and opens nothing; in edit the choice goes into the
// field, and the terminal label follows at once, before any save.
TEST_F(TruckHouseEditTest, TheDestinationLookupWritesTheChosenDestination)
{
    house(501, u"26/00100-T"_s, 91, 0, 0, 0);
    auto f = paginaHouse();
    f->SB_DestinoHouse->click();
    EXPECT_EQ(mensagens(), u"Tabela no modo Visualizar."_s);
    f->SB_Editar->click();
    ts.screens().add<TF_TruckChamaDestPre>([](TF_TruckChamaDestPre& d) {
        d.DBGrid1->selectRow(0); // by terminal: BTP first
        d.SB_OKClick();
        return d.result();
    });
    f->SB_DestinoHouse->click();
    // The list is ordered by terminal, so its first row is BTP with code 92, not the destination
    // 91 the house had.
    EXPECT_EQ(hs().fieldByName(u"Sv_CodDestino"_s).asInteger(), 92);
    EXPECT_EQ(f->L_TerminalDestino->text(), u"BTP"_s);
}

} // namespace

namespace {

// Deleting houses and masters: rights, dependent rows, the two questions,
// the copy of a deleted house and the one transaction.
class TruckDeleteTest : public TruckHousesTest {
protected:
    // Right 32 is asked for when deleting a house and right 33 when deleting a master. The fixture
    // grants both, so the tests get past that check unless they take the rights away.
    void SetUp() override
    {
        TruckHousesTest::SetUp();
        ts.grantRights({32, 33});
    }

    // Counts the rows of a table. It hides the inherited `linhas` that makes goods lines, which is
    // why the helper below calls that one with its class name.
    int linhas(const char* tabela) { return count(conn(), QLatin1String(tabela)); }
    // Queues one Yes. A delete puts two questions, so a test that wants it carried out calls this
    // twice.
    void sim() { ts.messages().answer(ui::mrYes); }

    // A house of master 9 with a waybill row, a goods line and a charge row.
    void houseCompleta(int codigo, int destino)
    {
        // The values set here are the ones looked for in the copy later. The satellite rows have
        // the fixed code 1, so this can be called once in a test.
        house(codigo, u"26/00100-T"_s, destino, 3, 0, 0);
        conn().exec(u"UPDATE S_Servico SET Sv_ClienteFanta = 'ACME', Sv_Finaliza = :d, Sv_CargaIMO = :t, "
                      u"Sv_Observacao = 'FRAGIL', Sv_Canal = 'VERDE' WHERE Sv_Codigo = :c"_s,
                    {{u"d"_s, QDate(2026, 2, 1)}, {u"t"_s, true}, {u"c"_s, codigo}});
        conn().exec(u"INSERT INTO S_TruckConheHouNac (Tchn_Codigo, Tchn_CodHouse) VALUES (1, :c)"_s, {{u"c"_s, codigo}});
        conn().exec(u"INSERT INTO S_TruckConheHouInt (Tchi_Codigo, Tchi_CodHouse) VALUES (1, :c)"_s, {{u"c"_s, codigo}});
        conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ) VALUES (1, :c)"_s, {{u"c"_s, codigo}});
        TruckHousesTest::linhas(codigo, {{1, 10}});
    }

    QVariant copia(const char* col, int codigo)
    {
        // Reads the copy left in `S_ServicoDel`, where a deleted house keeps its own code.
        return conn().scalar(u"SELECT %1 FROM S_ServicoDel WHERE Sv_Codigo = :c"_s.arg(QLatin1String(col)),
                             {{u"c"_s, codigo}});
    }
};

TEST_F(TruckDeleteTest, WithoutTheRightsNothingIsDeleted)
{
    // Takes back the rights the fixture granted. The refusal must then be the only message, so the
    // right is checked before the questions are put.
    ts.grantRights({});
    houseCompleta(501, 91);
    auto f = editor(u"where Mat_Codigo = 9"_s);
    f->SB_DelMaster->click();
    EXPECT_EQ(mensagens(), u"Necessário autorização. (33)"_s);
    f->PageControl1->setCurrentWidget(f->TabHouse);
    ts.messages().clear();
    f->SB_DelHouse->click();
    EXPECT_EQ(mensagens(), u"Necessário autorização. (32)"_s);
    EXPECT_EQ(linhas("S_Servico"), 1);
    EXPECT_EQ(linhas("S_TruckMaster"), 1);
}

// A house with advances, collection notices, invoices or receipts is not deleted. The reason is
// given without either question being asked, and one reason is named even if there are several.
TEST_F(TruckDeleteTest, TheFirstDependentRowWithAKeyStopsAHouseDelete)
{
    struct Caso {
        const char* nome;
        std::vector<const char*> inserts;
        QString mensagem;
    };
    // The first case has an advance and a receipt and must name the advance; the last has the
    // receipt alone and shows that it would have been enough.
    const Caso casos[] = {
        {"advance and receipt",
         {"INSERT INTO S_Adianta (Adt_Codigo, Adt_CodServico) VALUES (7, 501)",
          "INSERT INTO S_Recibo (Rc_Codigo, Rc_CodServico) VALUES (8, 501)"},
         u"Existe Adiantamento"_s},
        {"notice", {"INSERT INTO S_Cobranca (Cob_Codigo, Cob_CodServico) VALUES (7, 501)"}, u"Existe Cobrança"_s},
        {"invoice", {"INSERT INTO S_Invoice (Inv_Codigo, Inv_CodHouse) VALUES (7, 501)"}, u"Existe Invoice"_s},
        {"receipt", {"INSERT INTO S_Recibo (Rc_Codigo, Rc_CodServico) VALUES (8, 501)"}, u"Existe Recibo"_s},
    };
    houseCompleta(501, 91);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Empties all four tables, so that a row of the case before cannot be the one that stops
        // this delete.
        for (const char* t : {"S_Adianta", "S_Cobranca", "S_Invoice", "S_Recibo"})
            conn().exec(u"DELETE FROM "_s + QLatin1String(t));
        for (const char* sql : c.inserts)
            conn().exec(QString::fromUtf8(sql));
        auto f = editor(u"where Mat_Codigo = 9"_s);
        f->PageControl1->setCurrentWidget(f->TabHouse);
        ts.messages().clear();
        f->SB_DelHouse->click();
        EXPECT_EQ(mensagens(), c.mensagem);
        EXPECT_EQ(linhas("S_Servico"), 1);
    }
}

// Follows the rows of a deleted house: the two waybill rows go, the charge row and the goods line
// stay, and the house itself moves into the table of deleted houses with extra columns saying who,
// when and from which master.
TEST_F(TruckDeleteTest, ADeletedHouseLeavesItsCopyAndItsSatellitesAndTakesItsWaybills)
{
    houseCompleta(501, 91);
    house(502, u"26/00101-T"_s, 0, 0, 0, 0);
    // A dependent row whose key is 0 does not count.
    conn().exec(u"INSERT INTO S_Adianta (Adt_Codigo, Adt_CodServico) VALUES (0, 501)"_s);
    auto f = editor(u"where Mat_Codigo = 9"_s);
    f->PageControl1->setCurrentWidget(f->TabHouse);

    // No to either question changes nothing.
    for (bool primeiraSim : {false, true}) {
        ts.messages().clear();
        if (primeiraSim)
            sim();
        // The No falls on the first question in the first turn and on the second question in the
        // other, where a Yes has been queued before it. Neither may remove the house or leave a
        // copy.
        ts.messages().answer(ui::mrNo);
        f->SB_DelHouse->click();
        EXPECT_EQ(linhas("S_Servico"), 2);
        EXPECT_EQ(linhas("S_ServicoDel"), 0);
    }
    EXPECT_EQ(mensagens(), u"DESEJA EXCLUIR ? | DESEJA REALMENTE EXCLUIR ?"_s);

    sim();
    sim();
    f->SB_DelHouse->click();
    EXPECT_EQ(linhas("S_Servico"), 1);
    EXPECT_EQ(linhas("S_TruckConheHouNac"), 0);
    EXPECT_EQ(linhas("S_TruckConheHouInt"), 0);
    EXPECT_EQ(linhas("S_Adicional"), 1);
    EXPECT_EQ(linhas("S_TruckItens"), 1);
    // After the delete the editor is back on the master page and the number of houses has been
    // counted again, from 2 to 1.
    EXPECT_EQ(f->PageControl1->currentWidget(), f->TabMaster);
    EXPECT_EQ(f->L_HBLM->text(), u"1"_s);
    EXPECT_EQ(copia("Sv_Referencia", 501).toString(), u"26/00100-T"_s);
    EXPECT_EQ(copia("Sv_CodMaster", 501).toInt(), 9);
    EXPECT_EQ(copia("Sv_Finaliza", 501).toDate(), QDate(2026, 2, 1));
    EXPECT_TRUE(copia("Sv_RecebidaDt", 501).isNull()) << "an empty date stays empty";
    EXPECT_EQ(copia("Sv_ClienteCod", 501).toInt(), 0);
    EXPECT_FALSE(copia("Sv_ClienteCod", 501).isNull()) << "an empty code becomes 0";
    EXPECT_TRUE(copia("Sv_CargaIMO", 501).toBool());
    EXPECT_FALSE(copia("Sv_EntregaSN", 501).isNull()) << "an empty flag becomes No";
    EXPECT_FALSE(copia("Sv_EntregaSN", 501).toBool());
    EXPECT_EQ(copia("Sv_NrVol", 501).toDouble(), 3);
    EXPECT_EQ(copia("Sv_Observacao", 501).toString(), u"FRAGIL"_s);
    EXPECT_EQ(copia("Sv_Canal", 501).toString(), u"VERDE"_s) << "the customs channel is kept with the copy";
    EXPECT_EQ(copia("Sv_Del_Usu", 501).toString(), ts.session().constantes().ENome);
    EXPECT_EQ(copia("Sv_Del_Data", 501).toDate(), kAgora.date());
    EXPECT_EQ(copia("Sv_Del_RefMaster", 501).toString(), u"26/00012"_s);
    // The destination is kept as text, because the copy has to be readable without looking up the
    // destination row.
    EXPECT_EQ(copia("Sv_Del_Outros", 501).toString(), u"\r\nDestino:  CURITIBA\r\n\r\nTerminal:  TCP"_s);

    // A house without destination: the labels with empty names.
    f->PageControl1->setCurrentWidget(f->TabHouse);
    sim();
    sim();
    f->SB_DelHouse->click();
    EXPECT_EQ(linhas("S_Servico"), 0);
    EXPECT_EQ(copia("Sv_Del_Outros", 502).toString(), u"\r\nDestino:  \r\n\r\nTerminal:  "_s);
}

// The fault strikes the delete of the house row itself. What belongs to the same unit, the copy
// and the removal of the two waybill rows, must be undone with it.
TEST_F(TruckDeleteTest, AFailureInsideTheDeleteLeavesEverythingAsItWasAndClosesTheEditor)
{
    houseCompleta(501, 91);
    testsupport::injectFault(conn(), u"S_Servico"_s, u"DELETE"_s);
    auto f = editor(u"where Mat_Codigo = 9"_s);
    f->PageControl1->setCurrentWidget(f->TabHouse);
    sim();
    sim();
    f->SB_DelHouse->click();
    // The questions and the server's error may stand in the list as well, so the notice is
    // searched for within the text.
    EXPECT_TRUE(mensagens().contains(u"Problema na atualização.\r\rNecessário Refazer."_s)) << mensagens().toStdString();
    // The editor closes after such a failure, in line with the notice that the work has to be done
    // again.
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(linhas("S_ServicoDel"), 0);
    EXPECT_EQ(linhas("S_Servico"), 1);
    EXPECT_EQ(linhas("S_TruckConheHouNac"), 1);
    EXPECT_EQ(linhas("S_TruckConheHouInt"), 1);
}

// The first half has several reasons to refuse at once, namely a house, invoices, a vehicle and
// destinations, and the house is the one told. The second half removes them and lets the delete
// run.
TEST_F(TruckDeleteTest, AMasterWithHousesReportsThemFirstAndOneWithOnlyItsOwnRowsIsDeleted)
{
    house(501, u"26/00100-T"_s, 91, 0, 0, 0);
    conn().exec(u"INSERT INTO S_Invoice (Inv_Codigo, Inv_CodMaster) VALUES (1, 9)"_s);
    conn().exec(u"INSERT INTO S_TruckVeiculo (Tve_Codigo, Tve_CodMaster) VALUES (1, 9)"_s);
    auto f = editor(u"where Mat_Codigo = 9"_s);
    // The counters are stale until the check recounts them.
    conn().exec(u"INSERT INTO S_Invoice (Inv_Codigo, Inv_CodMaster) VALUES (2, 9)"_s);
    // The second invoice was stored after the editor had counted one. The button must read 2 after
    // the refused delete, so the check counts afresh instead of trusting the labels.
    f->SB_DelMaster->click();
    EXPECT_EQ(mensagens(), u"Existe House"_s);
    EXPECT_EQ(f->SB_Invoice->text(), u"Invoices 2"_s);
    EXPECT_EQ(f->L_QteDes->text(), u"2"_s);
    EXPECT_EQ(f->L_QteVei->text(), u"1"_s);

    // Only its cost row, concept rows and documents: deleted with "Sucesso".
    for (const char* t : {"S_Servico", "S_Invoice", "S_TruckVeiculo", "S_TruckDestino"})
        conn().exec(u"DELETE FROM "_s + QLatin1String(t));
    conn().exec(u"INSERT INTO S_CustoMaster (Cum_Codigo, Cum_CodMaster) VALUES (1, 9)"_s);
    conn().exec(u"INSERT INTO S_CustoMasterNew (Cmn_Codigo, Cmn_CodMaster) VALUES (1, 9)"_s);
    // A new editor reads the master after the rows have been removed.
    auto g = editor(u"where Mat_Codigo = 9"_s);
    ts.messages().clear();
    sim();
    sim();
    g->SB_DelMaster->click();
    EXPECT_EQ(mensagens(), u"DESEJA EXCLUIR ? | DESEJA REALMENTE EXCLUIR ? | Sucesso"_s);
    EXPECT_FALSE(g->isVisible());
    EXPECT_EQ(linhas("S_TruckMaster"), 0);
    EXPECT_EQ(linhas("S_CustoMaster"), 0);
    // The row in `S_CustoMasterNew` stays behind, unlike the one in `S_CustoMaster`, which is
    // deleted with the master.
    EXPECT_EQ(linhas("S_CustoMasterNew"), 1);
}

} // namespace

namespace {

// The screens asked for by name since the records were last cleared.
QStringList telasPedidas()
{
    // Keeps the order in which the screens were asked for, and repeats a name that was asked for
    // twice.
    QStringList t;
    for (const UnavailableScreen& r : TF_Indisponivel::records())
        t << r.className;
    return t;
}

// The house detail: parties, their registrations, commissions, the close
// question; and the editor's buttons to the screens of the other areas.
class TruckDetalheTest : public TruckHousesTest {
protected:
    // House 501 gets client 4 as the one invoiced and client 5 in the Desp group, so each group
    // can be recognised by the code it opens. The records of requested screens are shared between
    // tests and are emptied last.
    void SetUp() override
    {
        TruckHousesTest::SetUp();
        conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Fanta, Cl_Nome) VALUES (4, 'ACME', 'ACME LTDA'), "
                      u"(5, 'DESP', 'DESP LTDA')"_s);
        house(501, u"26/00100-T"_s, 91, 0, 0, 0);
        conn().exec(u"UPDATE S_Servico SET Sv_TipoParam = 'serv', Sv_CliFaturaCod = 4, Sv_CliFaturaNome = 'ACME', "
                      u"Sv_DespCod = 5, Sv_DespFanta = 'DESP', Sv_DespRef = 'R1' WHERE Sv_Codigo = 501"_s);
        TF_Indisponivel::clearRecords();
    }

    db::Query& hs() { return ts.session().serv().qyServ; }

    // The detail over house 501, as the editor opens it.
    std::unique_ptr<TF_TruckDetalhe> detalhe()
    {
        // The detail works on the session's house query, so it needs that query open on its house
        // before it is built. No editor is involved in these tests.
        reopen(hs(), u"SELECT * from S_Servico where Sv_Codigo = 501"_s);
        auto f = std::make_unique<TF_TruckDetalhe>();
        f->show();
        return f;
    }
};

TEST_F(TruckDetalheTest, CaptionAndTheSendersGroupFollowTheLanguage)
{
    // The language constant is a text counted from 1. The window title is checked at its two ends,
    // since the part between them is not under test.
    const std::pair<const char*, QString> casos[] = {{"1", u"Responsável pela Mercadoria"_s},
                                                     {"2", u"Responsible for Merchandise"_s},
                                                     {"3", u"Responsable por la Mercadería"_s}};
    for (const auto& [idioma, remetente] : casos) {
        ts.session().constantes().EdTraducao = QLatin1String(idioma);
        auto f = detalhe();
        EXPECT_TRUE(f->windowTitle().startsWith(u"Truck "_s)) << f->windowTitle().toStdString();
        EXPECT_TRUE(f->windowTitle().endsWith(u" - House 26/00100-T"_s));
        EXPECT_EQ(f->GB_Parte[TF_TruckDetalhe::Remetente]->title(), remetente);
    }
    ts.session().constantes().EdTraducao = u"1"_s;
}

// Each party of a house has its own group with a button to open the client's registration and one
// to remove the party. The test checks that a button touches its own group and leaves the others
// as they were.
TEST_F(TruckDetalheTest, PartiesOpenTheirOwnClientAndAreRemovedAfterTwoQuestions)
{
    auto f = detalhe();
    // Each registration button opens its own group's client.
    for (const auto& [parte, codigo] : {std::pair{TF_TruckDetalhe::CliFatura, 4}, std::pair{TF_TruckDetalhe::Desp, 5}}) {
        int aberto = 0;
        ts.screens().add([&aberto, this](QWidget& w) {
            EXPECT_EQ(ui::ModalScript::nameOf(w), u"F_Cliente"_s);
            // Read while the registration screen is up, because that is when the client query
            // stands on the record the button has chosen.
            aberto = ts.session().cad1().qyCliente.fieldByName(u"Cl_Codigo"_s).asInteger();
            return 0;
        });
        f->SB_Cad[parte]->click();
        EXPECT_EQ(aberto, codigo);
    }
    // A party without client: the notice, and nothing opens.
    ts.messages().clear();
    // This group has no client. No script is queued, so a screen opening here would not go
    // unnoticed.
    f->SB_Cad[TF_TruckDetalhe::Expo]->click();
    EXPECT_EQ(mensagens(), u"Pesquisa em Branco."_s);
    EXPECT_EQ(ts.screens().pending(), 0);

    // Removing: nothing while browsing; No to the second question keeps it.
    ts.messages().clear();
    // While the house browses the remove button does nothing, not even a notice, so the empty
    // message list is the expected result.
    f->SB_Del[TF_TruckDetalhe::Desp]->click();
    EXPECT_EQ(mensagens(), QString());
    f->SB_Editar->click();
    ts.messages().answer(ui::mrYes);
    ts.messages().answer(ui::mrNo);
    f->SB_Del[TF_TruckDetalhe::Desp]->click();
    EXPECT_EQ(hs().fieldByName(u"Sv_DespCod"_s).asInteger(), 5);
    ts.messages().clear();
    ts.messages().answer(ui::mrYes);
    ts.messages().answer(ui::mrYes);
    f->SB_Del[TF_TruckDetalhe::Desp]->click();
    EXPECT_EQ(mensagens(), u"DESEJA EXCLUIR ? | DESEJA REALMENTE EXCLUIR ?"_s);
    // Code and name are emptied, but the group's reference R1 stays, and so does the client of the
    // other group.
    EXPECT_TRUE(hs().fieldByName(u"Sv_DespCod"_s).isNull());
    EXPECT_TRUE(hs().fieldByName(u"Sv_DespFanta"_s).asString().isEmpty());
    EXPECT_EQ(hs().fieldByName(u"Sv_DespRef"_s).asString(), u"R1"_s);
    EXPECT_EQ(hs().fieldByName(u"Sv_CliFaturaCod"_s).asInteger(), 4);
    f->SB_Gravar->click();
    // Up to here the removal was a change of the edited row; the save is what stores it, and it
    // also stamps the user.
    EXPECT_TRUE(conn().scalar(u"SELECT Sv_DespCod FROM S_Servico WHERE Sv_Codigo = 501"_s).isNull());
    EXPECT_EQ(conn().scalar(u"SELECT Sv_Usuario FROM S_Servico WHERE Sv_Codigo = 501"_s).toString(),
              ts.session().constantes().ENome);
}

// The commission row is reached from the detail by one button for each slot. The form is a
// separate screen that posts on its own, so the house must not be in edit, and the label has to be
// read again afterwards.
TEST_F(TruckDetalheTest, CommissionSlotsWaitForABrowsingRowAndShowAChangedCurrencyAtOnce)
{
    conn().exec(u"INSERT INTO S_ServComissao (Sc_Codigo, Sc_CodServico, Sc_CliNome1, Sc_ValorOri1, Sc_MdOri1) "
                  u"VALUES (1, 501, 'ACME', 10, 1)"_s);
    auto f = detalhe();
    EXPECT_EQ(f->pMdOri[0]->text(), u"US$"_s);
    EXPECT_EQ(f->SB_Comis[1]->text(), u"Detalhe #2"_s);
    f->SB_Editar->click();
    ts.messages().clear();
    f->SB_Comis[0]->click();
    EXPECT_EQ(mensagens(), u"Tabela no Modo Editar ou Incluir."_s);
    f->SB_Cancel->click();

    // The commission form (a stand-in here) changes the slot's currency.
    const testsupport::SoChamada comis{"TF_Reserva_Comis"};
    f->SB_Comis[0]->click();
    ASSERT_EQ(TF_Indisponivel::records().size(), 1);
    // The parameters tell the form which slot it was opened for, once as a caption and once as a
    // plain number, both counted from 1 while the array of buttons starts at 0.
    const ScreenParams esperado{{u"L_Comis"_s, u"# 1"_s}, {u"ppNrComi"_s, u"1"_s}};
    EXPECT_EQ(TF_Indisponivel::records().front().params, esperado);
    // From here the name opens a dialog that, while being built, changes the currency of the slot
    // from 1 to 2 and posts it. The script queued below then closes it at once.
    ScopedScreen comissao(u"TF_Reserva_Comis"_s, [this](QWidget* owner) {
        db::Query& c = ts.session().fin().qyComi;
        c.edit();
        c.fieldByName(u"Sc_MdOri1"_s).setAsInteger(2);
        c.post();
        return std::make_unique<QDialog>(owner);
    });
    ts.screens().add([](QWidget&) { return 0; });
    f->SB_Comis[0]->click();
    // The label goes from US$ to EUR with the detail still open, so it is refreshed on the return
    // from the form.
    EXPECT_EQ(f->pMdOri[0]->text(), u"EUR"_s);
}

// Uses the window's own close, not a button. No keeps the window and the edit; Yes cancels the
// edit, closes, and also closes the commission query the detail had opened.
TEST_F(TruckDetalheTest, ClosingDuringAnEditAsksAndYesCancelsIt)
{
    auto f = detalhe();
    f->SB_Editar->click();
    ts.messages().answer(ui::mrNo);
    f->close();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(hs().state(), db::DsState::Edit);
    ts.messages().clear();
    ts.messages().answer(ui::mrYes);
    f->close();
    EXPECT_EQ(mensagens(), u"Edição não foi Gravada ou Cancelada.\rDeseja sair ?"_s);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(hs().state(), db::DsState::Browse);
    EXPECT_FALSE(ts.session().fin().qyComi.active());
}

// One table for several buttons: a guarded press must give the notice and ask for no screen, and
// an open press must ask for the right screen with exactly the listed parameters, in that order.
TEST_F(TruckDetalheTest, TheEditorsButtonsCheckTheirRecordAndOpenTheirScreensWithTheirParameters)
{
    conn().exec(u"UPDATE S_TruckMaster SET Mat_CarregDt = :d WHERE Mat_Codigo = 9"_s, {{u"d"_s, QDate(2026, 3, 2)}});
    auto f = editor(u"where Mat_Codigo = 9"_s);
    const QString titulo = f->windowTitle();
    struct Caso {
        QToolButton* TF_Truck::*botao;
        bool paginaHouse;
        const char* estado; // "house", "master": that record is edited first
        QString mensagem;   // the guard's notice, or empty
        QString tela;       // the screen asked for
        ScreenParams params;
    };
    // Costs and agenda are guarded by the house, and the result button by whichever record is in
    // edit. The invoice parameters are taken from the master: its code 9, reference, origin and
    // loading date, with empty texts for what it does not have.
    const Caso casos[] = {
        {&TF_Truck::SB_Custos, true, "house", u"Tabela no Modo Editar ou Incluir."_s, {}, {}},
        {&TF_Truck::SB_Custos, true, "", {}, u"TF_Reserva_Custo"_s,
         {{u"Caption"_s, titulo + u" - Custos House"_s}, {u"EditExpImp"_s, u"exp"_s}}},
        {&TF_Truck::SB_Agenda, true, "house", u"Tabela no Modo Editar ou Incluir."_s, {}, {}},
        {&TF_Truck::SB_Agenda, true, "", {}, u"TF_ReservaAgenda"_s,
         {{u"Caption"_s, u"Truck - Agenda"_s}, {u"Label1"_s, u"Truck - Agenda"_s}}},
        {&TF_Truck::SB_Result, true, "house", u"Tabela no Modo Editar ou Incluir."_s, {}, {}},
        {&TF_Truck::SB_Result, false, "master", u"Tabela no Modo Editar ou Incluir."_s, {}, {}},
        {&TF_Truck::SB_Result, false, "", {}, u"TF_CostSheet"_s, {}},
        {&TF_Truck::SB_Invoice, false, "master", u"Tabela no Modo Editar ou Incluir."_s, {}, {}},
        {&TF_Truck::SB_Invoice, true, "", {}, u"TF_InvoiceProcura"_s,
         {{u"Caption"_s, titulo + u" - Invoices"_s},
          {u"EdCodMas"_s, u"9"_s},
          {u"EditParam"_s, u"truck"_s},
          {u"L_RefMaster"_s, u"26/00012"_s},
          {u"L_NrDoc"_s, QString()},
          {u"L_Origem"_s, u"SANTOS"_s},
          {u"L_Terminal"_s, u"LIBRA"_s},
          {u"L_Agente"_s, QString()},
          {u"L_FFinan"_s, QString()},
          {u"L_Saida"_s, QString()},
          {u"L_Carrega"_s, u"02/03/2026"_s}}},
    };
    const testsupport::SoChamada telas{"TF_Reserva_Custo", "TF_ReservaAgenda", "TF_CostSheet", "TF_InvoiceProcura"};
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.tela.isEmpty() ? c.mensagem : c.tela).toStdString() + " " + c.estado);
        TF_Indisponivel::clearRecords();
        ts.messages().clear();
        // The page is chosen before the record is put in edit, because the editor refuses a page
        // change while one is being edited.
        f->PageControl1->setCurrentWidget(c.paginaHouse ? f->TabHouse : f->TabMaster);
        if (QLatin1String(c.estado) == u"house"_s)
            f->SB_Editar->click();
        if (QLatin1String(c.estado) == u"master"_s)
            qy().edit();
        ((*f).*c.botao)->click();
        EXPECT_EQ(mensagens(), c.mensagem);
        if (c.tela.isEmpty()) {
            EXPECT_TRUE(TF_Indisponivel::records().isEmpty());
        } else {
            ASSERT_EQ(TF_Indisponivel::records().size(), 1);
            EXPECT_EQ(TF_Indisponivel::records().front().className, c.tela);
            EXPECT_EQ(TF_Indisponivel::records().front().params, c.params);
        }
        // Whatever the case put in edit is cancelled, for the same reason: the next case may need
        // the other page.
        if (hs().state() != db::DsState::Browse)
            f->SB_Cancel->click();
        if (qy().state() != db::DsState::Browse)
            qy().cancel();
    }
    EXPECT_EQ(f->SB_Invoice->text(), u"Invoices 0"_s);
    // The costs button made the house's empty cost row once.
    f->PageControl1->setCurrentWidget(f->TabHouse);
    f->SB_Custos->click();
    // The costs button was let through once in the table and once more here, and still there is a
    // single cost row.
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM S_Custo WHERE Cus_CodServ = 501"_s).toInt(), 1);
}

} // namespace

namespace {

// The editor does not send anything itself: it asks for the composer by name and hands it the
// text. The test reads those parameters back.
TEST_F(TruckDetalheTest, TheMasterEmailOpensTheComposerWithTheReferenceAndTheSignedBody)
{
    // The city heads the dated line and the other three constants form the signature, so all four
    // must be set before the button is pressed.
    TF_Constantes& c = ts.session().constantes();
    c.ECidade = u"SANTOS"_s;
    c.EAssinatura = u"ANA SOUZA"_s;
    c.EDepartamento = u"OPERACIONAL"_s;
    c.EEmail = u"ana@example.com"_s;
    const testsupport::SoChamada email{"TF_Email"};
    auto f = editor(u"where Mat_Codigo = 9"_s);
    f->SB_Email->click();
    ASSERT_EQ(TF_Indisponivel::records().size(), 1);
    const UnavailableScreen& r = TF_Indisponivel::records().front();
    EXPECT_EQ(r.className, u"TF_Email"_s);
    // Looks a parameter up by name and gives a visible text when it is missing, so that a failure
    // can be told from an empty value.
    const auto valor = [&r](const QString& nome) {
        for (const auto& [chave, v] : r.params)
            if (chave == nome)
                return v;
        return u"(none)"_s;
    };
    EXPECT_EQ(valor(u"Ed_Assunto"_s), u"Ref. Master 26/00012"_s);
    EXPECT_EQ(valor(u"L_ParaFanta"_s), u"Ref. Master 26/00012"_s);
    EXPECT_EQ(valor(u"EditParam"_s), u"interno"_s);
    EXPECT_EQ(valor(u"Caption"_s), f->windowTitle());
    // The body is compared by line: the dated line at 1, the request at 3, the greeting at 8 and
    // the signature from 10 to 12. The date follows the set clock and keeps the double blank after
    // the day.
    const QStringList corpo = valor(u"M_Corpo"_s).split(u'\n');
    ASSERT_EQ(corpo.size(), 14) << valor(u"M_Corpo"_s).toStdString();
    EXPECT_EQ(corpo[1], u"SANTOS, segunda-feira, 9  de março de 2026 "_s);
    EXPECT_EQ(corpo[3], u"****  FAVOR CONFIRMAR O RECEBIMENTO ****"_s);
    EXPECT_EQ(corpo[8], u"Atenciosamente,"_s);
    EXPECT_EQ(corpo.mid(10, 3), (QStringList{u"ANA SOUZA"_s, u"OPERACIONAL"_s, u"ana@example.com"_s}));
    for (const auto& [chave, v] : r.params)
        EXPECT_FALSE(chave.startsWith(u"Anexo"_s)) << "nothing is attached";
}

} // namespace

namespace {

// The editor's buttons that show a screen of their own (the registrations
// and the house detail): each with its guard, its notice and the screen
// shown with its caption.
TEST_F(TruckDetalheTest, TheEditorsRegistrationAndDetailButtonsCheckTheirRecordAndShowTheirScreen)
{
    auto f = editor(u"where Mat_Codigo = 9"_s);
    const QString titulo = f->windowTitle();
    struct Caso {
        QToolButton* TF_Truck::*botao;
        bool paginaHouse;
        bool editaHouse;
        QString mensagem;  // the notice, or empty
        QString tela;      // the screen shown modally, or empty
        QString caption;   // its caption, when the button sets one
    };
    // The detail is guarded by the edited house. The client and carrier registrations are not:
    // with nothing to look up they show a notice and open all the same, which is why those rows
    // expect both a message and a screen.
    const Caso casos[] = {
        {&TF_Truck::SB_Detalhe, true, true, u"Tabela no Modo Editar ou Incluir."_s, {}, {}},
        {&TF_Truck::SB_Detalhe, true, false, {}, u"F_TruckDetalhe"_s, {}},
        // No guard: the client's record opens on no row after the notice.
        {&TF_Truck::SB_ClienteCad, true, true, u"Pesquisa em Branco."_s, u"F_Cliente"_s, titulo},
        {&TF_Truck::SB_TranspCadastro, false, false, u"Não tem Registro selecionado"_s, u"F_Fornecedor"_s, {}},
        // The port and terminal registrations, opened by name.
        {&TF_Truck::SB_CadPor, false, false, {}, u"F_Portos"_s, {}},
        {&TF_Truck::SB_CadTerm, false, false, {}, u"F_Terminal"_s, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.tela + c.mensagem).toStdString());
        TF_Indisponivel::clearRecords();
        ts.messages().clear();
        f->PageControl1->setCurrentWidget(c.paginaHouse ? f->TabHouse : f->TabMaster);
        if (c.editaHouse)
            f->SB_Editar->click();
        QString mostrada, caption;
        // A script is queued only where a screen is expected. The check that none is pending
        // afterwards then proves that it was really shown.
        if (!c.tela.isEmpty())
            ts.screens().add([&](QWidget& w) {
                mostrada = ui::ModalScript::nameOf(w);
                caption = w.windowTitle();
                return 0;
            });
        ((*f).*c.botao)->click();
        EXPECT_EQ(mensagens(), c.mensagem);
        EXPECT_EQ(ts.screens().pending(), 0);
        EXPECT_EQ(mostrada, c.tela);
        if (!c.caption.isEmpty()) {
            EXPECT_EQ(caption, c.caption);
        }
        EXPECT_EQ(telasPedidas(), QStringList()) << "every screen asked for is built";
        if (hs().state() != db::DsState::Browse)
            f->SB_Cancel->click();
    }
    // The registrations use queries of their own module, and each must be closed again after its
    // screen.
    EXPECT_FALSE(ts.session().cad1().qyPorto.active());
    EXPECT_FALSE(ts.session().cad1().qyTerminal.active());
    EXPECT_FALSE(ts.session().cad1().qyCliente.active());
}

} // namespace

namespace {

// The house links, the quotation-transfer cancel and the other side buttons.
class TruckLinksTest : public TruckHousesTest {
protected:
    // The master is turned into an import, since links are allowed for imports alone, and the
    // house gets the modal SEA with client, reference and branch, so it can be saved as it stands.
    void SetUp() override
    {
        TruckHousesTest::SetUp();
        TF_Indisponivel::clearRecords();
        conn().exec(u"UPDATE S_TruckMaster SET Mat_TipoExpImp = 'imp' WHERE Mat_Codigo = 9"_s);
        house(501, u"26/00100-T"_s, 91, 0, 0, 0);
        conn().exec(u"UPDATE S_Servico SET Sv_ClienteFanta = 'ACME', Sv_ClienteRef = 'PO-9', Sv_FilialNome = 'SANTOS', "
                      u"Sv_IntegraModal = 'SEA' WHERE Sv_Codigo = 501"_s);
    }

    db::Query& hs() { return ts.session().serv().qyServ; }

    std::unique_ptr<TF_Truck> paginaHouse()
    {
        auto f = editor(u"where Mat_Codigo = 9"_s);
        f->PageControl1->setCurrentWidget(f->TabHouse);
        return f;
    }
    // Takes no code, as the tests here concern house 501 alone.
    QVariant servico(const char* col)
    {
        return conn().scalar(u"SELECT %1 FROM S_Servico WHERE Sv_Codigo = 501"_s.arg(QLatin1String(col)));
    }
};

// Checks first the order of the conditions, with the link screens merely recorded, and then the
// return from a link screen that has posted the house by itself.
TEST_F(TruckLinksTest, TheLinkButtonChecksTheHouseTheTripAndTheModeBeforeOpeningItsScreen)
{
    struct Caso {
        const char* viagem;
        const char* modal; // null: none
        const char* ref;   // the existing link, or null
        bool edita;
        QString mensagem, tela;
    };
    // The house must be in edit, the trip an import and the modal SEA or AIR, and the modal
    // selects the screen. A link that already exists gives a notice but does not stop the screen
    // from opening.
    const Caso casos[] = {
        {"imp", "SEA", nullptr, false, u"Tabela no modo Visualizar."_s, {}},
        {"exp", "SEA", nullptr, true, u"Área: Somente Importação"_s, {}},
        {"nac", "AIR", nullptr, true, u"Área: Somente Importação"_s, {}},
        {"imp", "TRUCK", nullptr, true, u"Somente SEA ou AIR"_s, {}},
        {"imp", nullptr, nullptr, true, u"Necessário Modal"_s, {}},
        {"imp", "SEA", "SEA-1", true, u"Já Existe Integração"_s, u"TF_Ref_HouPre"_s},
        {"imp", "AIR", nullptr, true, QString(), u"TF_Ref_AirPre"_s},
    };
    const testsupport::SoChamada telas{"TF_Ref_HouPre", "TF_Ref_AirPre"};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString() + " " + c.viagem);
        conn().exec(u"UPDATE S_TruckMaster SET Mat_TipoExpImp = :v WHERE Mat_Codigo = 9"_s,
                    {{u"v"_s, QLatin1String(c.viagem)}});
        // Both fields are written in each case, null included, so no link or modal is carried over
        // from the case before.
        conn().exec(u"UPDATE S_Servico SET Sv_IntegraModal = :m, Sv_IntegraRef = :r WHERE Sv_Codigo = 501"_s,
                    {{u"m"_s, c.modal ? QVariant(QLatin1String(c.modal)) : QVariant()},
                     {u"r"_s, c.ref ? QVariant(QLatin1String(c.ref)) : QVariant()}});
        auto f = paginaHouse();
        if (c.edita)
            f->SB_Editar->click();
        TF_Indisponivel::clearRecords();
        ts.messages().clear();
        f->SB_Ref->click();
        EXPECT_EQ(mensagens(), c.mensagem);
        EXPECT_EQ(telasPedidas(), c.tela.isEmpty() ? QStringList() : QStringList{c.tela});
        if (hs().state() != db::DsState::Browse)
            f->SB_Cancel->click();
    }

    // A link screen that linked and saved the house: the buttons browse.
    ScopedScreen liga(u"TF_Ref_HouPre"_s, [](QWidget* owner) { return std::make_unique<QDialog>(owner); });
    conn().exec(u"UPDATE S_Servico SET Sv_IntegraModal = 'SEA' WHERE Sv_Codigo = 501"_s);
    auto f = paginaHouse();
    f->SB_Editar->click();
    ts.screens().add([this](QWidget& w) {
        // The two properties are how the editor speaks to the link screen. The script posts the
        // house and answers OK in `EdPar`, which tells the editor that the house has been saved.
        EXPECT_EQ(w.property("EdPar").toString(), u"truck"_s);
        EXPECT_EQ(w.property("Ed_Pai").toString(), u"truck"_s);
        hs().post();
        w.setProperty("EdPar", u"OK"_s);
        return 1;
    });
    f->SB_Ref->click();
    // The house was in edit when the button was pressed and was posted elsewhere, so the editor
    // must bring its own buttons back to browsing.
    EXPECT_TRUE(f->SB_Editar->isEnabled());
    EXPECT_TRUE(f->SB_Incluir->isEnabled());
    EXPECT_FALSE(f->SB_Gravar->isEnabled());
    EXPECT_FALSE(f->SB_Cancel->isEnabled());
}

// Cancelling a link is a change of the edited house and not an action of its own. The history
// entry about it must therefore wait for the save and disappear with a cancel.
TEST_F(TruckLinksTest, ACancelledLinkIsWrittenWithTheHousesSaveAndComesBackWithItsCancel)
{
    history::Servico historico;
    history::install(&historico);
    conn().exec(u"UPDATE S_Servico SET Sv_IntegraCod = 5, Sv_IntegraRef = 'SEA-1' WHERE Sv_Codigo = 501"_s);
    auto f = paginaHouse();
    ts.messages().clear();
    f->SB_DelRef->click();
    EXPECT_EQ(mensagens(), u"Tabela no modo Visualizar."_s);

    // Cancelled with the edit: the link stays and nothing is written.
    f->SB_Editar->click();
    ts.messages().clear();
    ts.messages().answer(ui::mrYes);
    f->SB_DelRef->click();
    EXPECT_EQ(mensagens(), u"DESEJA REALMENTE EXCLUIR ?\r\rRef:  SEA-1"_s);
    // The link is gone from the edited row at once, but the count of zero history rows after the
    // cancel shows that nothing had been written at this point.
    EXPECT_TRUE(hs().fieldByName(u"Sv_IntegraRef"_s).asString().isEmpty());
    f->SB_Cancel->click();
    EXPECT_EQ(hs().fieldByName(u"Sv_IntegraRef"_s).asString(), u"SEA-1"_s);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM S_ChangeHouse"_s).toInt(), 0);

    // Saved with the edit: the four lines go with the save.
    f->SB_Editar->click();
    ts.messages().answer(ui::mrYes);
    f->SB_DelRef->click();
    f->SB_Gravar->click();
    ASSERT_EQ(hs().state(), db::DsState::Browse) << mensagens().toStdString();
    EXPECT_TRUE(servico("Sv_IntegraRef").toString().isEmpty());
    EXPECT_TRUE(servico("Sv_IntegraCod").isNull());
    // The save may write a memo about the changed fields too, so the entry about the link is
    // picked out by the word it contains. Its third line joins the trip type and the modal of the
    // house.
    const QString memo = conn()
                             .scalar(u"SELECT Cha_Memo FROM S_ChangeHouse WHERE Cha_CodPai = 501 AND Cha_Memo LIKE "
                                     u"'%Cancelada%'"_s)
                             .toString();
    EXPECT_EQ(memo, u"------------------\nReferência SEA-1 Cancelada\nImportação/SEA\n------------------"_s);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM S_ChangeHouse WHERE Cha_Unit <> 'U_Truck_House'"_s).toInt(), 0);
}

// A transfer is noted on both sides: the quotation holds the house and the house holds the
// quotation. Both are emptied in one transaction, and the test makes the second write fail to see
// the first undone.
TEST_F(TruckLinksTest, TheTransferCancelEmptiesTheQuotationAndTheHouseInOneUnit)
{
    history::Servico historico;
    history::install(&historico);
    conn().exec(u"INSERT INTO S_CotaTruck (Cot_Codigo, Cot_Transf_Usuario, Cot_Transf_Data, Cot_Transf_RefMas, "
                  u"Cot_Transf_CodHou, Cot_Transf_RefHou) VALUES (77, 'ANA', :d, '26/00012', 501, '26/00100-T')"_s,
                {{u"d"_s, QDate(2026, 3, 1)}});
    auto f = paginaHouse();
    // Right 39 is missing at first and is asked for before the button looks at the house. Once
    // granted, the same press goes on to find that the house has no quotation.
    f->SB_DelTransf->click();
    EXPECT_EQ(mensagens(), u"Necessário autorização. (39)"_s);
    ts.grantRights({39});
    ts.messages().clear();
    f->SB_DelTransf->click();
    EXPECT_EQ(mensagens(), u"Não tem Cotação"_s);

    // A quotation that is gone: nothing is made, the same notice.
    conn().exec(u"UPDATE S_Servico SET Sv_Transf_CodCota = 78, Sv_Transf_RefCota = 'C-78' WHERE Sv_Codigo = 501"_s);
    // The house was changed with SQL, so the editor has to load it again before it can see the
    // quotation code 78.
    f->AbreHouses();
    ts.messages().clear();
    ts.messages().answer(ui::mrYes);
    f->SB_DelTransf->click();
    // The question comes before the quotation is looked for, so the Yes is used up and the notice
    // follows it. The count of one shows that no row 78 was created.
    EXPECT_EQ(mensagens(), u"Opção válida, Confirma ? | Não tem Cotação"_s);
    EXPECT_EQ(count(conn(), u"S_CotaTruck"_s), 1);

    // A failing house post leaves the quotation, its history and the house.
    conn().exec(u"UPDATE S_Servico SET Sv_Transf_CodCota = 77, Sv_Transf_RefCota = 'C-77' WHERE Sv_Codigo = 501"_s);
    f->AbreHouses();
    // The house post fails while the quotation's part belongs to the same unit. Its house
    // reference must still be there, no history may remain, and the house query must be back in
    // browse.
    testsupport::injectFault(conn(), u"S_Servico"_s, u"UPDATE"_s);
    ts.messages().answer(ui::mrYes);
    f->SB_DelTransf->click();
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(conn().scalar(u"SELECT Cot_Transf_RefHou FROM S_CotaTruck WHERE Cot_Codigo = 77"_s).toString(),
              u"26/00100-T"_s);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM S_ChangeMaster"_s).toInt(), 0);
    EXPECT_EQ(servico("Sv_Transf_CodCota").toInt(), 77);
    EXPECT_EQ(hs().state(), db::DsState::Browse);

    // With the fault lifted the same button is pressed again without any reload, so the failed
    // attempt must have left the editor usable.
    testsupport::removeFault(conn(), u"S_Servico"_s, u"UPDATE"_s);
    ts.messages().answer(ui::mrYes);
    f->SB_DelTransf->click();
    for (const char* c : {"Cot_Transf_Usuario", "Cot_Transf_Data", "Cot_Transf_Hora", "Cot_Transf_RefMas",
                          "Cot_Transf_CodHou", "Cot_Transf_RefHou"})
        EXPECT_TRUE(conn().scalar(u"SELECT %1 FROM S_CotaTruck WHERE Cot_Codigo = 77"_s.arg(QLatin1String(c))).isNull())
            << c;
    EXPECT_TRUE(servico("Sv_Transf_CodCota").isNull());
    EXPECT_TRUE(servico("Sv_Transf_RefCota").toString().isEmpty());
    // The entry is filed under the quotation's code 77, in the same history table that serves the
    // masters.
    EXPECT_EQ(conn().scalar(u"SELECT Cha_Memo FROM S_ChangeMaster WHERE Cha_CodPai = 77"_s).toString(),
              u"------------------\nTransferência Cancelada\n------------------"_s);
}

// Three buttons that hand the current record to shared screens. What matters is which record's
// data they pass, so the parameters and recorded calls are compared and the screens themselves are
// not worked.
TEST_F(TruckLinksTest, NoticesAttachmentsAndHistoryOpenWithTheirParameters)
{
    conn().exec(u"INSERT INTO S_AvisosHist (Av_Codigo, Av_CodHouse) VALUES (1, 501)"_s);
    const testsupport::SoChamada telaAvisos{"TF_Book_Avisos"};
    auto f = paginaHouse();
    f->SB_Avisos->click();
    ASSERT_EQ(TF_Indisponivel::records().size(), 1);
    // The values come from three places: client and reference from the house, the origin from the
    // master, and the destination from row 91 that the house points to.
    const ScreenParams avisos{{u"Ed_Cliente"_s, u"ACME"_s},       {u"Ed_Refere"_s, u"PO-9"_s},
                              {u"Ed_Origem"_s, u"SANTOS"_s},      {u"Ed_Destino"_s, u"CURITIBA"_s},
                              {u"L_Refer"_s, u"26/00100-T"_s},    {u"TS_Expo"_s, u"Importação"_s}};
    EXPECT_EQ(TF_Indisponivel::records().front().params, avisos);
    EXPECT_EQ(f->SB_Avisos->text(), u"Avisos 1"_s);

    history::recorder().clear();
    f->SB_ChangeHou->click();
    // The house button is pressed on the house page and the master button on the master page; the
    // two calls must differ in unit and reference.
    f->PageControl1->setCurrentWidget(f->TabMaster);
    f->SB_Change->click();
    ASSERT_EQ(history::recorder().calls().size(), 2u);
    EXPECT_EQ(history::recorder().calls()[0].unit, u"U_Truck_House"_s);
    EXPECT_EQ(history::recorder().calls()[0].codigo, u"501"_s);
    EXPECT_EQ(history::recorder().calls()[0].referencia, u"26/00100-T"_s);
    EXPECT_EQ(history::recorder().calls()[1].unit, u"U_Truck_Geral"_s);
    EXPECT_EQ(history::recorder().calls()[1].referencia, u"26/00012"_s);

    attachments::recorder().clear();
    // The attachments belong to the master, so it is the master's edit that blocks the button, and
    // after the cancel the call carries code 9.
    qy().edit();
    ts.messages().clear();
    f->SB_Anexo->click();
    EXPECT_EQ(mensagens(), u"Tabela no Modo Editar ou Incluir."_s);
    qy().cancel();
    f->SB_Anexo->click();
    ASSERT_EQ(attachments::recorder().calls().size(), 1u);
    const ScreenCall& anexo = attachments::recorder().calls().front();
    EXPECT_EQ(anexo.params.value(u"Ed_Unit"_s), u"U_Truck_Truck"_s);
    EXPECT_EQ(anexo.params.value(u"Ed_Codi"_s), u"9"_s);
    EXPECT_EQ(anexo.params.value(u"Ed_TP1"_s), u"Trucking - Master - 26/00012"_s);
}

} // namespace

namespace {

// The editor on a laptop: at 1358x686 (a 1366x768 screen less its panels and
// the window's frame) both pages show every onward button whole, and a click
// at a button's centre lands on that button and runs its handler.
class TruckLaptopTest : public TruckLinksTest {
protected:
    // Adds the charge row and the goods line the waybill button insists on. No rights are granted
    // here, so the delete buttons and the transfer cancel are expected to stop at their
    // authorization notice.
    void SetUp() override
    {
        TruckLinksTest::SetUp();
        // The waybill finds its charges and goods, so it opens its screen.
        conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ) VALUES (1, 501)"_s);
        linhas(501, {{1, 100}});
    }

    // What the last click did that a test can see: the screens shown, the
    // screens asked for by name, the notices, the history and attachment
    // calls; each source cleared afterwards.
    QStringList feito()
    {
        // The order of collection is set by source and not by time: screens shown, screens asked
        // for, notices, history, attachments. The expected texts follow it, so the client
        // registration comes before its notice although the notice was shown first.
        QStringList f;
        // A screen asked for by name shows the placeholder, named below.
        for (const QString& t : ts.screens().opened())
            if (t != u"F_Indisponivel"_s)
                f << u"tela "_s + t;
        for (const QString& t : telasPedidas())
            f << u"pedida "_s + t;
        for (const auto& m : ts.messages().shown())
            f << u"aviso "_s + m.text;
        for (const auto& c : history::recorder().calls())
            f << u"historico "_s + c.unit;
        for (const ScreenCall& c : attachments::recorder().calls())
            f << u"anexo "_s + c.params.value(u"Ed_Unit"_s);
        // All the sources are emptied together, so the next call reports just what happened since
        // this one.
        ts.screens().clear();
        TF_Indisponivel::clearRecords();
        ts.messages().clear();
        history::recorder().clear();
        attachments::recorder().clear();
        return f;
    }
};

// The part of `w` its window shows: its rectangle clipped by each parent.
QRect parteVisivel(QWidget* w)
{
    // Both rectangles are brought into the window's coordinates before they are cut. A button 40
    // wide that starts at 1340 in a window of 1358 keeps 18; one that lies wholly outside a parent
    // gives an empty rectangle. The walk ends at the window itself.
    QWidget* janela = w->window();
    QRect r(w->mapTo(janela, QPoint(0, 0)), w->size());
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        r &= QRect(p->mapTo(janela, QPoint(0, 0)), p->size());
    return r;
}

// Goes through the buttons in two languages, since captions of another length can push a button
// out of view. A button counts as good when it is shown whole, is the topmost widget at its
// centre, and does its own work when clicked there.
TEST_F(TruckLaptopTest, AtTheLaptopSizeEveryOnwardButtonIsShownWholeAndAnswersAClick)
{
    const QSize tela(1358, 686);
    struct Caso {
        bool paginaHouse;
        const char* botao; // object name
        QString feito;     // what its click did
        QString feitoEn;   // the same in English, where it differs
    };
    // The page, the object name and the trace that `feito` must return. An empty English text
    // means that the trace is the same in both languages, as it is where no notice is involved.
    const Caso casos[] = {
        {true, "SB_NCMCadastro", u"tela F_TruckMercadoria"_s},
        {true, "SB_Taxas", u"pedida TF_Adicional"_s},
        {true, "SB_Custos", u"pedida TF_Reserva_Custo"_s},
        {true, "SB_DelTransf", u"aviso Necessário autorização. (39)"_s, u"aviso Authorization required. (39)"_s},
        {true, "SB_Agenda", u"pedida TF_ReservaAgenda"_s},
        {true, "SB_Incoterms", u"pedida TF_Incoterms"_s},
        {true, "SB_CTRC", u"tela F_TruckConheNac"_s},
        {true, "SB_Detalhe", u"tela F_TruckDetalhe"_s},
        {true, "SB_ChangeHou", u"pedida TF_ChangeView | historico U_Truck_House"_s},
        {true, "SB_Invoice", u"pedida TF_InvoiceProcura"_s},
        {true, "SB_Avisos", u"pedida TF_Book_Avisos"_s},
        {true, "SB_DocHouse", u"pedida TF_ReservaDoc_House"_s},
        {true, "SB_DelHouse", u"aviso Necessário autorização. (32)"_s, u"aviso Authorization required. (32)"_s},
        {true, "SB_ClienteCad", u"tela F_Cliente | aviso Pesquisa em Branco."_s,
         u"tela F_Cliente | aviso Search Without Results."_s},
        {false, "SB_Anexo", u"pedida TF_VincularDocs | anexo U_Truck_Truck"_s},
        {false, "SB_Change", u"pedida TF_ChangeView | historico U_Truck_Geral"_s},
        {false, "SB_DelMaster", u"aviso Necessário autorização. (33)"_s, u"aviso Authorization required. (33)"_s},
        {false, "SB_Destinos", u"tela F_TruckDestino"_s},
        {false, "SB_CusMas", u"tela F_TruckCusto"_s},
        {false, "SB_ExcelBook", u"tela F_TruckBook"_s},
        {false, "SB_Cntr", u"tela F_TruckContainer"_s},
        {false, "SB_DocMas", u"tela F_TruckDoc_Master"_s},
        {false, "SB_CadVei", u"tela F_TruckVeiculo"_s},
        {false, "SB_Limpa", u"tela F_TruckLimpa"_s},
        {false, "SB_CadPor", u"tela F_Portos"_s},
        {false, "SB_CadTerm", u"tela F_Terminal"_s},
        {false, "SB_TranspCadastro", u"tela F_Fornecedor | aviso Não tem Registro selecionado"_s,
         u"tela F_Fornecedor | aviso No Record selected"_s},
        // The master browses: its lookups refuse with the same notice.
        {false, "SB_Viagem", u"aviso Tabela no modo Visualizar."_s, u"aviso Table in View mode."_s},
        {false, "SB_PortoOrigem", u"aviso Tabela no modo Visualizar."_s, u"aviso Table in View mode."_s},
        {false, "SB_TerminalOrigem", u"aviso Tabela no modo Visualizar."_s, u"aviso Table in View mode."_s},
        {false, "SB_TranspOrigem", u"aviso Tabela no modo Visualizar."_s, u"aviso Table in View mode."_s},
        {false, "SB_Agente", u"aviso Tabela no modo Visualizar."_s, u"aviso Table in View mode."_s},
    };
    const testsupport::SoChamada telas{"TF_Adicional",      "TF_Reserva_Custo", "TF_ReservaAgenda", "TF_Incoterms",
                                       "TF_InvoiceProcura", "TF_Book_Avisos",   "TF_ReservaDoc_House"};
    for (int idioma : {0, 1}) {
        SCOPED_TRACE(idioma);
        ts.session().translator().setLanguage(idioma);
        auto f = paginaHouse();
        f->resize(tela);
        // The new size reaches the pages and buttons through pending layout events, so these are
        // run before anything is measured.
        QCoreApplication::processEvents();
        // A minimum larger than the screen would make the window refuse the size, so both the
        // layout's minimum and the one set on the window are compared, and then the size really
        // obtained.
        EXPECT_LE(f->minimumSizeHint().width(), tela.width());
        EXPECT_LE(f->minimumSizeHint().height(), tela.height());
        EXPECT_LE(f->minimumSize().width(), tela.width());
        EXPECT_LE(f->minimumSize().height(), tela.height());
        EXPECT_EQ(f->size(), tela);
        // `w` shown whole inside the laptop's window; the part shown.
        const auto inteiro = [&](QWidget* w) {
            EXPECT_TRUE(w->isVisible());
            // The full rectangle in window coordinates. It must equal the visible part, which
            // detects clipping by a parent, and must lie inside the laptop's area.
            const QRect todo(w->mapTo(f.get(), QPoint(0, 0)), w->size());
            const QRect visivel = parteVisivel(w);
            EXPECT_EQ(visivel, todo) << "shown whole";
            EXPECT_TRUE(QRect(QPoint(0, 0), tela).contains(todo)) << "inside the laptop's window";
            return visivel;
        };
        f->PageControl1->setCurrentWidget(f->TabMaster);
        QCoreApplication::processEvents();
        inteiro(f->GB_CarTot);
        inteiro(f->StatusBar1);
        // The result is dropped on purpose: it empties the sources of whatever opening the editor
        // and changing pages left in them.
        feito();
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.botao);
            f->PageControl1->setCurrentWidget(c.paginaHouse ? f->TabHouse : f->TabMaster);
            QCoreApplication::processEvents();
            auto* botao = f->findChild<QToolButton*>(QLatin1String(c.botao));
            ASSERT_NE(botao, nullptr);
            const QRect visivel = inteiro(botao);
            // Nothing of the button can be seen, so there is no point to click. The failure has
            // been reported by `inteiro`, and the loop goes on to the other buttons.
            if (visivel.isEmpty())
                continue;
            // The widget the window finds at the visible centre gets the
            // click: a button covered by another one never would.
            QWidget* alvo = f->childAt(visivel.center());
            EXPECT_EQ(alvo, botao) << (alvo ? alvo->objectName().toStdString() : "none");
            if (!alvo)
                continue;
            feito();
            // The click goes to the widget found at that point, with the point converted from the
            // window's coordinates to the widget's own.
            QTest::mouseClick(alvo, Qt::LeftButton, {}, alvo->mapFrom(f.get(), visivel.center()));
            const QStringList fez = feito();
            EXPECT_EQ(fez.join(u" | "_s), idioma == 1 && !c.feitoEn.isEmpty() ? c.feitoEn : c.feito);
            // A record left in edit would make the editor refuse the page change of the next case,
            // so both queries are returned to browse.
            if (hs().state() != db::DsState::Browse)
                hs().cancel();
            if (qy().state() != db::DsState::Browse)
                qy().cancel();
        }
    }
    ts.session().translator().setLanguage(0);
}

} // namespace
