// The vehicles of a trucking master: the include through the vehicle list
// (the copied registration, the duplicate refusal, the cancelled list), the
// save's stamp, the delete a house refuses, the driver's replacement and
// removal without a new stamp, the movement notices, the close question and
// the editor's button; on both engines.
#include "support/ModuleTest.h"

#include "lookups/U_ChamaPre.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Modal.h"
#include "data/U_DM_Cad1.h"
#include "registrations/U_VeiculoProcura.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_Truck.h"
#include "trucking/U_TruckVeiculo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The moment the clock is fixed at, so a save's stamp can be compared exactly: the status panel
// shows it as 06/05/2026 14:30, without the seconds.
const QDateTime kAgora(QDate(2026, 5, 6), QTime(14, 30, 15));

// Seeds one master and two vehicles, then drives the form through its click handlers. Screens and
// answers are queued before the click that needs them. Checks look at two places: the session's
// dataset, which also holds a pending row, and the table read through SQL, which holds only what
// was posted.
class TruckVeiculoTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(kAgora);
        // The name a save writes into Tve_Usuario. It differs from the ANA of the rows stored by
        // linha(), so a test can tell a new stamp from the old one.
        ts.session().constantes().ENome = u"MARIA"_s;
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_RefMaster) VALUES (7, '26/00007')"_s);
        // No test hands the form a master code: the 7 found later in Tve_CodMaster comes from the
        // row this session query stands on.
        reopen(ts.session().truck().qyMaster, u"select * from S_TruckMaster where Mat_Codigo = 7"_s);
        // Vehicle 1 names a driver with both risk dates; vehicle 2 none.
        conn().exec(u"INSERT INTO S_Veiculo (Vei_Codigo, Vei_TipoNome, Vei_Marca, Vei_Modelo, Vei_Placa, Vei_Ano, "
                    u"Vei_Cor, Vei_Descricao, Vei_Eixos, Vei_Obs, Vei_MotoCod, Vei_MotoNome, Vei_MotoAvalia, "
                    u"Vei_MotoVigencia) VALUES (1, 'CARRETA', 'VOLVO', 'FH', 'ABC1D23', '2020', 'BRANCO', "
                    u"'CARRETA LS', 3, 'REVISADA', 41, 'JOSE', :a, :v)"_s,
                    {{u"a"_s, QDate(2026, 1, 10)}, {u"v"_s, QDate(2027, 1, 10)}});
        conn().exec(u"INSERT INTO S_Veiculo (Vei_Codigo, Vei_TipoNome, Vei_Placa, Vei_Descricao) "
                    u"VALUES (2, 'TRUCK', 'XYZ9K87', 'TRUCK 3/4')"_s);
    }

    // The dataset the form edits, shared through the session. Its state shows whether a row is
    // still pending.
    db::Query& vs() { return ts.session().truck().qyTrVei; }
    // Counts stored rows, so an insert that was not yet saved is not included.
    int linhas() { return conn().scalar(u"SELECT COUNT(*) FROM S_TruckVeiculo"_s).toInt(); }
    // Finds the row by vehicle, not by its own code, which suits a master that holds a vehicle
    // once. The column name is spliced into the SQL and must be a plain identifier; the vehicle is
    // bound.
    QVariant coluna(const char* col, int vei)
    {
        return conn().scalar(u"SELECT %1 FROM S_TruckVeiculo WHERE Tve_CodVeiculo = :v"_s.arg(QLatin1String(col)),
                             {{u"v"_s, vei}});
    }

    // The vehicle list answers with vehicle `vei` confirmed, or (0) closed.
    void lista(int vei)
    {
        // Only queues the answer. It runs when the form opens the list, so this call must come
        // before the click.
        ts.screens().add<TF_VeiculoProcura>([vei](TF_VeiculoProcura& l) {
            if (vei == 0) {
                l.SB_CancelClick();
                return l.result();
            }
            db::Query& q = session().cad1().qyVeiculo;
            // Moves the list's own query to the wanted vehicle, because the confirm takes the row
            // it stands on. A code that was not seeded would run to the end without a match.
            for (q.first(); !q.eof() && q.fieldByName(u"Vei_Codigo"_s).asInteger() != vei;)
                q.next();
            l.SB_ConfirmaClick();
            return l.result();
        });
    }

    // An accepted vehicle leaves the dataset in Insert with nothing stored; a refused or closed
    // list leaves it in Browse.
    void inclui(TF_TruckVeiculo& f, int vei)
    {
        lista(vei);
        f.SB_IncluirClick();
    }

    // A stored row of master 7 for vehicle `vei`, stamped by ANA.
    void linha(int codigo, int vei, const QString& placa)
    {
        // Written directly, bypassing the form, so the old stamp is known. The value bound as :a
        // serves twice, as the driver's evaluation date and as the stamp's date. The row code and
        // the vehicle code are separate arguments, which lets a test see which of them a check
        // compares.
        conn().exec(u"INSERT INTO S_TruckVeiculo (Tve_Codigo, Tve_CodMaster, Tve_CodVeiculo, Tve_Placa, "
                    u"Tve_CodMotorista, Tve_FantaMoto, Tve_RiscoData, Tve_RiscoVigen, Tve_Usuario, Tve_UsuData, "
                    u"Tve_UsuHora) VALUES (:c, 7, :v, :p, 41, 'JOSE', :a, :g, 'ANA', :a, :h)"_s,
                    {{u"c"_s, codigo},
                     {u"v"_s, vei},
                     {u"p"_s, placa},
                     {u"a"_s, QDate(2026, 1, 10)},
                     {u"g"_s, QDate(2027, 1, 10)},
                     {u"h"_s, QDateTime(QDate(2026, 1, 10), QTime(9, 5, 0))}});
    }

    // True only when the five browsing controls are enabled and both Gravar and Cancel are
    // disabled; one control out of step makes it false.
    bool navegando(const TF_TruckVeiculo& f)
    {
        return f.SB_Incluir->isEnabled() && f.SB_Delete->isEnabled() && f.SB_Moto->isEnabled()
               && f.SB_DelMoto->isEnabled() && f.DBGrid1->isEnabled() && !f.SB_Gravar->isEnabled()
               && !f.SB_Cancel->isEnabled();
    }
};

// One form goes through all the steps, so the rows and messages of the earlier ones count in the
// later checks.
TEST_F(TruckVeiculoTest, IncludeCopiesTheRegistrationAndItsDriverAndTheSaveStampsTheRow)
{
    TF_TruckVeiculo f;
    f.show();
    EXPECT_EQ(f.windowTitle(), u"Truck Veículo"_s);
    EXPECT_EQ(f.L_RiscoData->text(), u"Data Avaliação"_s);
    EXPECT_TRUE(navegando(f));
    EXPECT_TRUE(f.StatusPanel[0]->text().isEmpty());

    inclui(f, 1);
    // Stops here if the include was refused, since the later checks need the pending row; the last
    // message is printed as the reason.
    ASSERT_EQ(vs().state(), db::DsState::Insert) << ts.messages().lastText().toStdString();
    EXPECT_FALSE(f.SB_Incluir->isEnabled());
    EXPECT_FALSE(f.DBGrid1->isEnabled());
    EXPECT_TRUE(f.SB_Gravar->isEnabled());
    EXPECT_EQ(f.StatusPanel[1]->text(), u"Incluir"_s);
    EXPECT_EQ(f.Ed_Marca->text(), u"VOLVO"_s);
    EXPECT_EQ(f.Ed_Eixo->text(), u"3"_s);
    EXPECT_EQ(f.M_Obs->toPlainText(), u"REVISADA"_s);
    EXPECT_EQ(f.DBE_FantaMoto->text(), u"JOSE"_s);
    EXPECT_EQ(f.DBE_RiscoVigen->text(), u"10/01/2027"_s);
    // The list's query belongs to the session and must be closed again once the registration has
    // been copied. The end of the test checks the same after a refusal and a closed list.
    EXPECT_FALSE(session().cad1().qyVeiculo.active());
    EXPECT_EQ(linhas(), 0) << "the row waits for Gravar";

    f.SB_GravarClick();
    ASSERT_EQ(vs().state(), db::DsState::Browse) << ts.messages().lastText().toStdString();
    EXPECT_TRUE(navegando(f));
    EXPECT_EQ(coluna("Tve_CodMaster", 1).toInt(), 7);
    EXPECT_EQ(coluna("Tve_Placa", 1).toString(), u"ABC1D23"_s);
    EXPECT_EQ(coluna("Tve_Descricao", 1).toString(), u"CARRETA LS"_s);
    EXPECT_EQ(coluna("Tve_CodMotorista", 1).toInt(), 41);
    EXPECT_EQ(coluna("Tve_Usuario", 1).toString(), u"MARIA"_s);
    // Only that a code was assigned matters; the seed does not fix its value.
    EXPECT_GT(coluna("Tve_Codigo", 1).toInt(), 0);
    EXPECT_EQ(f.StatusPanel[0]->text(), u"Alteração:  MARIA  06/05/2026  14:30"_s);

    // A vehicle whose registration names no driver comes without one.
    inclui(f, 2);
    f.SB_GravarClick();
    // NULL and empty text both pass as "no driver", but a stored 0 would fail, because it reads as
    // "0".
    for (const char* col : {"Tve_CodMotorista", "Tve_FantaMoto", "Tve_RiscoData", "Tve_RiscoVigen"})
        EXPECT_TRUE(coluna(col, 2).isNull() || coluna(col, 2).toString().isEmpty()) << col;
    // Also sets the base for the count below: the duplicate brings it to 1 and the closed list
    // must leave it there.
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();

    // The master already has vehicle 1; a closed list inserts nothing.
    inclui(f, 1);
    EXPECT_EQ(ts.messages().lastText(), u"Veículo já cadastrado"_s);
    inclui(f, 0);
    EXPECT_EQ(ts.messages().count(), 1);
    EXPECT_EQ(vs().state(), db::DsState::Browse);
    EXPECT_TRUE(navegando(f));
    EXPECT_EQ(linhas(), 2);
    EXPECT_FALSE(session().cad1().qyVeiculo.active());
}

TEST_F(TruckVeiculoTest, CancelAndTheCloseQuestionTakeThePendingRowBack)
{
    TF_TruckVeiculo f;
    f.show();
    inclui(f, 2);
    f.SB_CancelClick();
    EXPECT_TRUE(navegando(f));
    // The dataset itself is empty again, not just the table, which never received the row.
    EXPECT_EQ(vs().recordCount(), 0);
    EXPECT_TRUE(f.Ed_Placa->text().isEmpty());

    inclui(f, 2);
    // The answer must be queued before the question is asked. No keeps the row pending, so the
    // same row serves for the Yes that follows.
    ts.messages().answer(ui::mrNo);
    EXPECT_FALSE(f.FormCloseQuery());
    EXPECT_EQ(ts.messages().lastText(), u"Inclusão não foi Gravada ou Cancelada.\rDeseja sair ?"_s);
    EXPECT_EQ(vs().state(), db::DsState::Insert);
    ts.messages().answer(ui::mrYes);
    EXPECT_TRUE(f.FormCloseQuery());
    EXPECT_EQ(linhas(), 0);
}

// Any of the house's four slots keeps the row; released, the row goes after
// the question, and No keeps it.
TEST_F(TruckVeiculoTest, DeleteIsRefusedWhileAHouseOfTheMasterUsesTheVehicle)
{
    // The row's code is 31 and its vehicle's is 1. The house slots below hold 31, so the refusal
    // has to compare the row's code, not the vehicle's.
    linha(31, 1, u"ABC1D23"_s);
    conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_CodMaster) VALUES (501, 7)"_s);
    TF_TruckVeiculo f;
    f.show();
    for (int slot = 1; slot <= 4; ++slot) {
        SCOPED_TRACE(slot);
        // Emptying all four slots first leaves exactly one in use on each pass, so a slot the
        // check overlooked would let the delete go on.
        conn().exec(u"UPDATE S_Servico SET Sv_CodVei_1 = NULL, Sv_CodVei_2 = NULL, Sv_CodVei_3 = NULL, "
                    u"Sv_CodVei_4 = NULL"_s);
        conn().exec(u"UPDATE S_Servico SET Sv_CodVei_%1 = 31"_s.arg(slot));
        ts.messages().clear();
        f.SB_DeleteClick();
        EXPECT_EQ(ts.messages().lastText(), u"Veículo cadastrado CRTC"_s);
        // A single message means that the refusal came without the delete question.
        EXPECT_EQ(ts.messages().count(), 1);
        EXPECT_EQ(linhas(), 1);
    }
    // The last pass left only slot 4 filled, so clearing it releases the row.
    conn().exec(u"UPDATE S_Servico SET Sv_CodVei_4 = NULL"_s);
    ts.messages().clear();
    ts.messages().answer(ui::mrNo);
    f.SB_DeleteClick();
    EXPECT_EQ(ts.messages().lastText(), u"DESEJA EXCLUIR ?"_s);
    EXPECT_EQ(ts.messages().shown().back().buttons, ui::Buttons::OkNo);
    EXPECT_EQ(linhas(), 1);
    // The No was used up by the click before. No answer is queued for this one, and the question
    // then counts as accepted.
    f.SB_DeleteClick();
    EXPECT_EQ(linhas(), 0);
    EXPECT_EQ(f.StatusPanel[1]->text(), u"Visualizar"_s);
    ts.messages().clear();
    f.SB_DeleteClick();
    EXPECT_EQ(ts.messages().lastText(), u"Não tem Registro selecionado"_s);
}

// A new driver brings only the dates it has; removal clears both; neither
// touches the stamp of the row's creation.
TEST_F(TruckVeiculoTest, TheDriverIsReplacedAndRemovedAtOnceWithoutANewStamp)
{
    linha(31, 1, u"ABC1D23"_s);
    // Has an expiry date but no evaluation date, so the row should keep 10/01/2026 and take
    // 01/03/2028.
    conn().exec(u"INSERT INTO S_Motorista (Mot_Codigo, Mot_Fanta, Mot_RiscoVigen) VALUES (52, 'PEDRO', :v)"_s,
                {{u"v"_s, QDate(2028, 3, 1)}});
    TF_TruckVeiculo f;
    f.show();
    ts.screens().add<TF_ChamaPre>([](TF_ChamaPre& c) {
        EXPECT_EQ(c.windowTitle(), u"Motorista"_s);
        EXPECT_EQ(c.EditParam->text(), u"motorista"_s);
        c.EditNome->setText(u"PED"_s);
        c.SB_OKClick();
        return c.result();
    });
    f.SB_MotoClick();
    // The replacement is posted by the click itself, without Gravar.
    EXPECT_EQ(vs().state(), db::DsState::Browse);
    EXPECT_EQ(coluna("Tve_CodMotorista", 1).toInt(), 52);
    EXPECT_EQ(coluna("Tve_FantaMoto", 1).toString(), u"PEDRO"_s);
    EXPECT_EQ(vs().fieldByName(u"Tve_RiscoData"_s).asDate(), QDate(2026, 1, 10));
    EXPECT_EQ(vs().fieldByName(u"Tve_RiscoVigen"_s).asDate(), QDate(2028, 3, 1));
    // Reads the row again from the database, so the next two checks see stored dates and not
    // values left in the dataset.
    reopen(vs(), u"SELECT * from S_TruckVeiculo where Tve_Codigo = 31"_s);
    EXPECT_EQ(vs().fieldByName(u"Tve_RiscoData"_s).asDate(), QDate(2026, 1, 10));
    EXPECT_EQ(vs().fieldByName(u"Tve_RiscoVigen"_s).asDate(), QDate(2028, 3, 1));

    f.SB_DelMotoClick();
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
    for (const char* col : {"Tve_CodMotorista", "Tve_FantaMoto", "Tve_RiscoData", "Tve_RiscoVigen"})
        EXPECT_TRUE(coluna(col, 1).isNull() || coluna(col, 1).toString().isEmpty()) << col;
    // A new stamp would have put MARIA and the fixed clock here.
    EXPECT_EQ(coluna("Tve_Usuario", 1).toString(), u"ANA"_s);
    EXPECT_EQ(vs().fieldByName(u"Tve_UsuData"_s).asDate(), QDate(2026, 1, 10));
    EXPECT_EQ(vs().fieldByName(u"Tve_UsuHora"_s).asDateTime().time(), QTime(9, 5, 0));
}

TEST_F(TruckVeiculoTest, MovementReportsTheEndItAlreadyStandsOnAndRefreshesTheLastChange)
{
    linha(31, 1, u"ABC1D23"_s);
    linha(32, 2, u"XYZ9K87"_s);
    TF_TruckVeiculo f;
    f.show();
    // The form opens on the first of the two rows, so this move has nowhere to go and gives the
    // notice.
    f.SB_PrimeiroClick();
    EXPECT_EQ(ts.messages().lastText(), u"Primeiro Registro."_s);
    EXPECT_EQ(f.StatusPanel[0]->text(), u"Alteração:  ANA  10/01/2026  09:05"_s);
    ts.messages().clear();
    // Goes from the first row to the second without a notice, which puts the next click on the
    // last row already.
    f.SB_ProximoClick();
    EXPECT_EQ(ts.messages().count(), 0);
    f.SB_UltimoClick();
    EXPECT_EQ(ts.messages().lastText(), u"Último Registro."_s);
}

TEST_F(TruckVeiculoTest, TheEditorsButtonRefusesAMasterBeingEditedAndRecountsAfterwards)
{
    linha(31, 1, u"ABC1D23"_s);
    TF_Truck editor;
    editor.show();
    EXPECT_EQ(editor.SB_CadVei->text(), u"Veículos"_s);
    EXPECT_EQ(editor.L_QteVei->text(), u"1"_s);
    // Puts the master in edit state. No vehicle screen is queued for this click, since the refusal
    // comes before one opens.
    ts.session().truck().qyMaster.edit();
    editor.SB_CadVeiClick();
    EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s);
    ts.session().truck().qyMaster.cancel();
    // Runs while the editor's click is still waiting, and queues the vehicle list from inside, so
    // one screen opens over the other. The count is read only after the click returns.
    ts.screens().add<TF_TruckVeiculo>([this](TF_TruckVeiculo& f) {
        inclui(f, 2);
        f.SB_GravarClick();
        return 0;
    });
    editor.SB_CadVeiClick();
    EXPECT_EQ(editor.L_QteVei->text(), u"2"_s);
}

} // namespace
