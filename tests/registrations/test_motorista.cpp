// Drivers: the filter, the list, the edit form with its CPF rule, unique short
// name, city and country pickers, and the notes window.
#include "support/AnoFixo.h"
#include "support/CallRecorders.h"
#include "support/RegistrationTest.h"
#include "support/TestSession.h"

#include "history/History.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Screens.h"
#include "registrations/RegistrationScreens.h"
#include "data/U_DM_Cad1.h"
#include "registrations/U_Motorista.h"
#include "registrations/U_MotoristaAgenda.h"
#include "registrations/U_MotoristaPre.h"
#include "registrations/U_MotoristaProcura.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using ui::DBNavigator;
using testsupport::clica;
using testsupport::pesquisa;
using testsupport::TestSession;

namespace {

// Tests seed rows with SQL through conn(), drive the screens, then check two places: the shared
// driver query for what a screen is holding, and the table itself for what was stored.
class MotoristaTest : public testsupport::CadastroTeste {
protected:
    // This is the query the screens work on, so its state (Insert, Edit, Browse) and current row
    // can be checked from inside a screen callback.
    db::Query& q() { return dm().qyMotorista; }
    // Reads the query's current row, including values not yet posted; use coluna() to see what
    // reached the table.
    QString campo(const char* nome) { return q().fieldByName(QString::fromUtf8(nome)).asString(); }

    // The country defaults to BRASIL, the country under which the CPF rule applies, so a test that
    // wants another one has to say so.
    void motorista(int codigo, const char* fanta, const char* nome, const char* pais = "BRASIL", bool inativo = false)
    {
        conn().exec(u"INSERT INTO S_Motorista (Mot_Codigo, Mot_Fanta, Mot_Nome, Mot_PaisNome, Mot_Inativo) "
                      u"VALUES (:c, :f, :n, :p, :i)"_s,
                    {{u"c"_s, codigo}, {u"f"_s, QString::fromUtf8(fanta)}, {u"n"_s, QString::fromUtf8(nome)}, {u"p"_s, QString::fromUtf8(pais)}, {u"i"_s, inativo}});
    }
    // The column name is placed in the SQL text because an identifier cannot be a bound parameter;
    // the code is bound. Returning a QVariant lets a caller tell NULL from an empty text or zero.
    QVariant coluna(int codigo, const char* nome)
    {
        return conn().scalar(u"SELECT %1 FROM S_Motorista WHERE Mot_Codigo = :c"_s.arg(QString::fromUtf8(nome)), {{u"c"_s, codigo}});
    }
    int motoristas() { return conn().scalar(u"SELECT COUNT(*) FROM S_Motorista"_s).toInt(); }

    // The step receives the edit form opened on the driver with this short name. Checks on the
    // stored row belong after this call, once the step has run.
    void noMotorista(const char* fanta, const std::function<void(TF_Motorista&)>& step)
    {
        testsupport::noRegistro<TF_MotoristaPre, TF_Motorista>(ts, QString::fromUtf8(fanta), step);
    }
};

} // namespace

TEST_F(MotoristaTest, ScreensAsDesigned)
{
    TF_MotoristaPre f;
    EXPECT_EQ(f.windowTitle(), u"Motorista"_s);
    // Fatal on purpose: the item texts read next depend on the items being there.
    ASSERT_EQ(f.RG_Pesquisar->count(), 3);
    EXPECT_EQ(f.RG_Pesquisar->itemText(0), u"Fantasia"_s);
    EXPECT_EQ(f.RG_Pesquisar->itemText(1), u"Nome"_s);
    // The third choice is preselected; SearchByNameAndLocate uses the same index with no search
    // text and gets every driver.
    EXPECT_EQ(f.RG_Pesquisar->itemIndex(), 2);
    ASSERT_NE(f.RG_Ordenar, nullptr);
    EXPECT_EQ(f.RG_Ordenar->itemText(f.RG_Ordenar->itemIndex()), u"Nome"_s);

    TF_MotoristaProcura l;
    QStringList titulos;
    for (const auto& c : l.DBGrid1->columns())
        titulos << c.title;
    // Comparing the whole list fixes the number and order of the columns as well as their titles.
    EXPECT_EQ(titulos, (QStringList{u"Fantasia"_s, u"Nome"_s}));

    TF_Motorista e;
    EXPECT_EQ(e.windowTitle(), u"Motorista"_s);
    EXPECT_EQ(e.GB_Risco->title(), u"Classificação de Risco"_s);
    // Country and city names come from their pickers and the notes from their own window, so none
    // of the three can be typed into here.
    EXPECT_TRUE(e.DBE_PaisNome->isReadOnly());
    EXPECT_TRUE(e.DBE_CidadeNome->isReadOnly());
    EXPECT_TRUE(e.DBM_Agenda->isReadOnly());
    EXPECT_EQ(e.SB_Agenda->toolTip(), u"Agenda / Observação"_s);
}

// A search by name finds inactive drivers too, in the chosen order, with the
// family's labels (two blanks after each colon); the query is closed after.
TEST_F(MotoristaTest, SearchByNameAndLocate)
{
    // JOSE and JOAO match the search for J while ANTONIO does not. ZE has the lower code but sorts
    // after JOAO, so a list left in code order would fail the comparison.
    motorista(1, "ZE", "JOSE DA SILVA");
    motorista(2, "TONHO", "ANTONIO SOUZA", "BRASIL", true);
    motorista(3, "JOAO", "JOAO PEREIRA");
    TF_MotoristaPre pre;
    QStringList vistos;
    // The list and the form both open inside SB_OKClick, so what to do in them is registered
    // before that call.
    ts.screens().add<TF_MotoristaProcura>([&](TF_MotoristaProcura& l) -> int {
        EXPECT_EQ(l.windowTitle(), u"Motorista - Procura"_s);
        EXPECT_EQ(l.EditParam->text(), u"nome"_s);
        EXPECT_EQ(l.LabPesquisa->text(), u"Pesquisa:  J"_s);
        EXPECT_EQ(l.LabOrdena->text(), u"Ordenado por:  Fantasia"_s);
        QAbstractItemModel* m = l.DBGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            vistos << m->index(r, 0).data().toString();
        // Typing in the list moves the shared query to the matching name whatever the case: "jose"
        // lands on JOSE DA SILVA, whose short name is ZE. Confirming then opens the form on that
        // row.
        l.Edit1->setText(u"jose"_s);
        EXPECT_EQ(campo("Mot_Fanta"), u"ZE"_s);
        l.SB_ConfirmaClick();
        return 1;
    });
    QString aberto;
    ts.screens().add<TF_Motorista>([&](TF_Motorista& f) -> int {
        aberto = f.DBE_Fanta->text();
        return 0;
    });
    // Item 1 searches by Nome. The filter starts ordered by Nome, yet the list must report
    // Fantasia, which shows that the chosen order is carried over.
    pesquisa(pre, 1, u"J"_s, 1);
    pre.SB_OKClick();
    EXPECT_EQ(vistos, (QStringList{u"JOAO"_s, u"ZE"_s}));
    EXPECT_EQ(aberto, u"ZE"_s);
    EXPECT_FALSE(q().active());

    // Closing without a choice must not open the edit form, so no step is registered for one; the
    // query still has to end closed.
    ts.screens().add<TF_MotoristaProcura>([&](TF_MotoristaProcura& l) -> int {
        EXPECT_EQ(l.DBGrid1->model()->rowCount(), 3) << "inactive drivers are found";
        l.SB_Fechar->click();
        return 0;
    });
    pesquisa(pre, 2);
    pre.SB_OKClick();
    EXPECT_FALSE(q().active());
}

// The save: short name and country required (focus on the short name), the
// CPF rule, the stamp; a new driver starts active.
TEST_F(MotoristaTest, SaveRulesAndCpf)
{
    // Rows for the country picker. Argentina has code 2, the value expected in Mot_PaisCod after
    // the pick.
    conn().exec(u"INSERT INTO Bandeira (Codigo, Pais) VALUES (1, 'BRASIL')"_s);
    conn().exec(u"INSERT INTO Bandeira (Codigo, Pais) VALUES (2, 'ARGENTINA')"_s);
    const QDateTime agora(QDate(2025, 4, 2), QTime(9, 8, 7));
    ts.fixClock(agora);
    TF_MotoristaPre pre;
    ts.screens().add<TF_Motorista>([&](TF_Motorista& f) -> int {
        EXPECT_EQ(q().state(), db::DsState::Insert);
        EXPECT_EQ(campo("Mot_Inativo"), u"False"_s);
        // With everything blank, the missing short name is reported ahead of the missing country.
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().lastText(), u"Necessário Fantasia"_s);
        f.DBE_Fanta->setText(u"ze"_s);
        f.DBE_CPF->setText(u"111.444.777-35"_s);
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().lastText(), u"Necessário País"_s) << "even without a valid CPF";
        EXPECT_EQ(f.focusWidget(), f.DBE_Fanta);

        // The answer for the picker is set up before the click that opens it.
        escolheNaConsulta("ARG");
        f.SB_PaisClick();
        EXPECT_EQ(f.DBE_PaisNome->text(), u"ARGENTINA"_s);
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(q().state(), db::DsState::Browse);
        EXPECT_EQ(f.focusWidget(), f.Panel1);
        return 0;
    });
    pre.SB_IncluirClick();
    // Exactly one row proves that the two refused posts stored nothing, and makes the unfiltered
    // SELECT below unambiguous.
    ASSERT_EQ(motoristas(), 1);
    const int codigo = conn().scalar(u"SELECT Mot_Codigo FROM S_Motorista"_s).toInt();
    EXPECT_EQ(coluna(codigo, "Mot_CPF").toString(), u"111.444.777-35"_s) << "not Brazilian: the CPF as typed";
    EXPECT_EQ(coluna(codigo, "Mot_PaisCod").toInt(), 2);
    EXPECT_EQ(coluna(codigo, "Mot_Usuario").toString(), u"PEDRO"_s);

    // Brazilian drivers: punctuation removed, padded to 11 digits, formatted;
    // failing check digits or digits past the eleventh stop the save, clear the
    // number and keep the row in edit.
    const struct {
        // Worked check for 111444777: weights 10 down to 2 give 162, remainder 8 by 11, so the
        // first digit is 11 - 8 = 3. With that 3 added, weights 11 down to 2 give 204, remainder
        // 6, so the second is 5. Hence 35 passes and 36 fails. Padded to 01234567890, the
        // ten-digit case gives 156 and 210, remainders 2 and 1; the first yields 9, and a
        // remainder below 2 yields 0, so 90 passes.
        const char* digitado;
        const char* gravado; // nullptr: refused
    } casos[] = {
        {"11144477735", "111.444.777-35"},
        {"111 444 777/35", "111.444.777-35"},
        {"1234567890", "012.345.678-90"},
        {"11144477736", nullptr},
        {"111444777350", nullptr}, // a valid CPF and one digit more is not cut back to it
        {"", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        ts.messages().clear();
        // The cases run in turn on the one driver saved above, so the country is picked again in
        // each pass; the first pass moves the driver from Argentina to Brazil and brings the CPF
        // rule into force.
        noMotorista("ZE", [&](TF_Motorista& f) {
            clica(f, DBNavigator::nbEdit);
            escolheNaConsulta("BRA");
            f.SB_PaisClick();
            f.DBE_CPF->setText(QString::fromUtf8(c.digitado));
            clica(f, DBNavigator::nbPost);
            if (!c.gravado) {
                EXPECT_EQ(ts.messages().lastText(), u"CPF - INVÁLIDO"_s);
                EXPECT_EQ(ts.messages().shown().back().kind, ui::mkError);
                EXPECT_EQ(q().state(), db::DsState::Edit);
                EXPECT_TRUE(f.DBE_CPF->text().isEmpty());
                // A refused save leaves the row in edit, so it is cancelled here before the form
                // closes and the next case begins.
                clica(f, DBNavigator::nbCancel);
            } else {
                EXPECT_EQ(q().state(), db::DsState::Browse);
            }
        });
        if (c.gravado) {
            EXPECT_EQ(coluna(codigo, "Mot_CPF").toString(), QString::fromUtf8(c.gravado));
        }
    }
}

// A birth date typed or pasted with a two-digit year is one of the hundred
// years from 80 before this one to 19 after (1946 to 2045 in 2026), as
// desktop systems read it: "72" is 1972, not 2072.
TEST_F(MotoristaTest, ABirthDateWithATwoDigitYear)
{
    // Holds the year at 2026 until the test ends. Without it the edge cases 46 and 45 would stop
    // being the first and last years of the window as real time passes.
    const testsupport::AnoFixo ano(2026);
    motorista(1, "ZE", "JOSE");
    // Builds a step that types the given text. The lambda keeps just the pointer, which stays
    // valid because the callers pass string literals.
    const auto digita = [](const char* texto) {
        return [texto](TF_Motorista& f) {
            QTest::mouseClick(f.DBE_Nascimento, Qt::LeftButton);
            // Selecting everything first makes the typed text replace the date already in the
            // field.
            QTest::keyClick(f.DBE_Nascimento, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(f.DBE_Nascimento, QString::fromLatin1(texto));
        };
    };
    const struct {
        const char* como;
        std::function<void(TF_Motorista&)> passos;
        QDate gravada;
    } casos[] = {
        {"typed", digita("15/03/72"), QDate(1972, 3, 15)},
        {"the first year", digita("2/1/46"), QDate(1946, 1, 2)},
        {"the last year", digita("31/12/45"), QDate(2045, 12, 31)},
        {"pasted at the end", [](TF_Motorista& f) {
             // Nothing is selected here: the cursor goes to the end of the existing date, and the
             // pasted date must still take its place. Day comes first, so 05/06/71 is 5 June 1971.
             QTest::mouseClick(f.DBE_Nascimento, Qt::LeftButton);
             QTest::keyClick(f.DBE_Nascimento, Qt::Key_End);
             QApplication::clipboard()->setText(u"05/06/71"_s);
             QTest::keyClick(f.DBE_Nascimento, Qt::Key_V, Qt::ControlModifier);
         },
         QDate(1971, 6, 5)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        // Each case restarts from a date that none of them expects, so a save that changed nothing
        // would be noticed.
        conn().exec(u"UPDATE S_Motorista SET Mot_Nascimento = :d WHERE Mot_Codigo = 1"_s, {{u"d"_s, QDate(1980, 5, 2)}});
        ts.messages().clear();
        noMotorista("ZE", [&](TF_Motorista& f) {
            // Qt gives keyboard focus to widgets of the active window, so the form is activated
            // before the simulated clicks and keys.
            QApplication::setActiveWindow(&f);
            QTest::mouseClick(f.DBNavigator1->button(DBNavigator::nbEdit), Qt::LeftButton);
            // A failed ASSERT inside a lambda leaves just the lambda, not the test; the checks
            // after noMotorista still run.
            ASSERT_EQ(q().state(), db::DsState::Edit);
            c.passos(f);
            QTest::mouseClick(f.DBNavigator1->button(DBNavigator::nbPost), Qt::LeftButton);
            // Lets pending events run before the state and the displayed date are read.
            QCoreApplication::processEvents();
            EXPECT_EQ(q().state(), db::DsState::Browse);
            EXPECT_EQ(f.DBE_Nascimento->text(), text::formatDate(c.gravada));
        });
        // A two-digit year must be accepted silently, with no warning or question.
        EXPECT_EQ(ts.messages().count(), 0);
        EXPECT_EQ(coluna(1, "Mot_Nascimento").toDate(), c.gravada);
    }
}

// The short name is unique: a name in use is refused when the field is left
// and the change cancelled.
TEST_F(MotoristaTest, DuplicateShortNameCancels)
{
    motorista(1, "ZE", "JOSE");
    motorista(2, "TONHO", "ANTONIO");
    noMotorista("TONHO", [&](TF_Motorista& f) {
        clica(f, DBNavigator::nbEdit);
        f.DBE_Fanta->setText(u"ZE"_s);
        // setText() clears the modified flag of a line edit, so it is set again afterwards to look
        // like typing by a user. The order of these two lines matters.
        f.DBE_Fanta->setModified(true);
        // Runs the leaving check by field name, without having to move the focus.
        f.SaidaDoCampo(u"DBE_Fanta"_s);
        EXPECT_EQ(ts.messages().lastText(), u"Este Nome já Existe.\rOperação será Cancelada."_s);
        EXPECT_EQ(q().state(), db::DsState::Browse);
    });
    EXPECT_EQ(coluna(2, "Mot_Fanta").toString(), u"TONHO"_s);
}

// City and country pickers are refused while browsing; the city fills code
// and name; "INATIVO" reminds with its own words; a vehicle or a process
// naming the driver refuses the delete; then the question.
TEST_F(MotoristaTest, PickersReminderAndDelete)
{
    // The vehicle added below names this driver from the start. It does not hinder the edit, but
    // it is what blocks the first delete.
    motorista(1, "ZE", "JOSE");
    conn().exec(u"INSERT INTO Cidade (Ci_Codigo, Ci_Nome) VALUES (3, 'CAMPINAS')"_s);
    conn().exec(u"INSERT INTO S_Veiculo (Vei_Codigo, Vei_MotoCod) VALUES (1, 1)"_s);
    noMotorista("ZE", [&](TF_Motorista& f) {
        for (QToolButton* b : {f.SB_Cidade, f.SB_Pais}) {
            // Cleared for each button, so the message checked belongs to this click and not to the
            // previous one.
            ts.messages().clear();
            b->click();
            EXPECT_EQ(ts.messages().lastText(), u"Tabela no modo Visualizar."_s);
        }
        clica(f, DBNavigator::nbEdit);
        escolheNaConsulta("CAMP");
        f.SB_CidadeClick();
        f.DBCB_Inativo->click();
        EXPECT_EQ(ts.messages().lastText(), u"Observação Motivo"_s);
        clica(f, DBNavigator::nbPost);
    });
    EXPECT_EQ(coluna(1, "Mot_CidadeCod").toInt(), 3);
    EXPECT_EQ(coluna(1, "Mot_CidadeNome").toString(), u"CAMPINAS"_s);
    // The picked city supplies code and name; the state is left null.
    EXPECT_TRUE(coluna(1, "Mot_Estado").isNull());
    EXPECT_EQ(coluna(1, "Mot_Inativo").toBool(), true);

    // The first pass is refused because of the vehicle. Its end removes the vehicle and adds the
    // S_Servico row, which alone causes the second refusal. The second pass has no further row to
    // add and simply ends the loop.
    for (const char* linha : {"INSERT INTO S_Servico (Sv_Codigo, Sv_MotoCod) VALUES (1, 1)", ""}) {
        SCOPED_TRACE(linha);
        ts.messages().clear();
        noMotorista("ZE", [&](TF_Motorista& f) { clica(f, DBNavigator::nbDelete); });
        ASSERT_EQ(ts.messages().count(), 1) << "refused before the question";
        EXPECT_EQ(ts.messages().lastText(), u"Existem Registros para ZE\r\rOperação será Cancelada."_s);
        EXPECT_EQ(motoristas(), 1);
        conn().exec(u"DELETE FROM S_Veiculo"_s);
        if (*linha)
            conn().exec(QString::fromUtf8(linha));
    }
    // With the last reference gone the delete reaches its question, and the Yes must be set up
    // before the click that asks it.
    conn().exec(u"DELETE FROM S_Servico"_s);
    ts.messages().answer(ui::mrYes);
    noMotorista("ZE", [&](TF_Motorista& f) { clica(f, DBNavigator::nbDelete); });
    EXPECT_EQ(ts.messages().lastText(), u"DESEJA REALMENTE EXCLUIR ?"_s);
    EXPECT_EQ(motoristas(), 0);
}

// The notes window of a driver: saved with its history; the form's memo shows
// the new notes after the window closes.
TEST_F(MotoristaTest, NotesWindow)
{
    motorista(1, "ZE", "JOSE");
    QStringList historico;
    // These recorders store their calls in local lists by reference, so the lists must outlive
    // every use of the screens in this test.
    testsupport::instalaHistorico([&](QWidget&, const QString& codigo, const QString& chave) {
        historico << codigo + u"/"_s + chave;
    });
    QStringList mostrados;
    testsupport::instalaMostraHistorico([&](QWidget&, const QString& c, const QString& k, const QString& r) {
        mostrados << c + u"/"_s + k + u"/"_s + r;
    });
    noMotorista("ZE", [&](TF_Motorista& f) {
        // The notes window opens inside SB_AgendaClick, so its script is registered first. Once
        // that call returns, the window is closed and the form's memo can be checked.
        ts.screens().add<TF_MotoristaAgenda>([&](TF_MotoristaAgenda& a) -> int {
            EXPECT_EQ(a.windowTitle(), u"Motorista - Observação"_s);
            EXPECT_EQ(a.DBE_Titulo->text(), u"ZE"_s);
            a.SB_ChangeClick();
            a.DBNavigator1->BtnClick(DBNavigator::nbEdit);
            a.DBMemo1->setPlainText(u"exame em dia\nCNH ok"_s);
            a.DBNavigator1->BtnClick(DBNavigator::nbPost);
            return 0;
        });
        f.SB_AgendaClick();
        EXPECT_EQ(f.DBM_Agenda->toPlainText(), u"exame em dia\nCNH ok"_s);
        // Refreshing the notes must not lose the place: the query is still on the same driver.
        EXPECT_EQ(campo("Mot_Fanta"), u"ZE"_s);
    });
    EXPECT_EQ(coluna(1, "Mot_Agenda").toString(), u"exame em dia\nCNH ok"_s);
    EXPECT_EQ(historico, QStringList{u"1/U_MotoristaAgenda"_s});
    // The whole new notes are the history's memo.
    const auto& chamadas = dynamic_cast<history::CallRecorder&>(history::service()).calls();
    // Guards the back() call below, which is undefined on an empty container.
    ASSERT_FALSE(chamadas.empty());
    // The history receives the notes as a list of lines, so the text with one line break arrives
    // as two entries.
    EXPECT_EQ(chamadas.back().memo, (QStringList{u"exame em dia"_s, u"CNH ok"_s}));
    EXPECT_EQ(mostrados, QStringList{u"1/U_MotoristaAgenda/ZE"_s});
}

TEST_F(MotoristaTest, DispatcherOpensTheFilter)
{
    // The screens are registered first, so that openScreen can find the filter from its class
    // name.
    registraCadastros();
    ts.screens().add<TF_MotoristaPre>([](TF_MotoristaPre&) { return 0; });
    openScreen(u"TF_MotoristaPre"_s);
    // The screen is recorded under its form name, without the leading T used to open it.
    EXPECT_EQ(ts.screens().opened(), QStringList{u"F_MotoristaPre"_s});
}
