// The destinations of a trucking master: the save's refusals and stamp, the
// change history written with the save and only for an edit, the house
// totals and what refreshes them, the delete that a house refuses, the close
// question, the caller's refusals, and the destination lookup of the house
// page; on both engines.
#include "support/CallRecorders.h"
#include "support/Fault.h"
#include "support/ModuleTest.h"

#include "data/U_DM_Geral.h"
#include "history/HistoryService.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Query.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "session/U_Constantes.h"
#include "support/HistoryProbe.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_TruckChamaDestPre.h"
#include "trucking/U_TruckDestino.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kNaoTem = u"Não tem Registro selecionado"_s;
// The seconds are not zero, so the comparison with the saved hour also catches a stamp cut to
// minutes.
const QDateTime kAgora(QDate(2026, 5, 6), QTime(14, 30, 15));

// Opens the session on master 7 and keeps master 8 as the stranger whose destinations must not
// show up. Rows are inserted by SQL before a form opens them, and destinos() is the same dataset
// the form works on, so a test can read its state and fields behind the screen. Results that must
// have reached the server are read back with separate queries.
class TruckDestinoTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(kAgora);
        // The name that a save is expected to stamp in Det_Usuario.
        ts.session().constantes().ENome = u"MARIA"_s;
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_RefMaster) VALUES (7, '25/00007-T')"_s);
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_RefMaster) VALUES (8, '25/00008-T')"_s);
        abreMaster(7);
    }
    // Some tests install the address of servico, a member of this fixture. Taking it out here,
    // before the fixture is destroyed, avoids leaving a dangling pointer.
    void TearDown() override { history::install(nullptr); }

    db::Query& destinos() { return ts.session().truck().qyDestino; }

    // A code with no row, such as 999, opens the master dataset empty, and one test relies on
    // that.
    void abreMaster(int codigo)
    {
        reopen(ts.session().truck().qyMaster, u"select * from S_TruckMaster where Mat_Codigo = %1"_s.arg(codigo));
    }

    void destino(int codigo, int master, const QString& porto, const QString& terminal)
    {
        conn().exec(u"INSERT INTO S_TruckDestino (Det_Codigo, Det_CodMaster, Det_PortoDesNome, Det_TermDesNome) "
                    u"VALUES (:c, :m, :p, :t)"_s,
                    {{u"c"_s, codigo}, {u"m"_s, master}, {u"p"_s, porto}, {u"t"_s, terminal}});
    }

    // A house of destination `destino`; a null value stays NULL.
    void house(int codigo, int destino, const QVariant& volumes = {}, const QVariant& cubagem = {},
               const QVariant& bruto = {}, const QVariant& liquido = {})
    {
        // An argument left out is an invalid QVariant and is stored as NULL, so a house with no
        // figures can be told from a house with zeros.
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_CodDestino, Sv_NrVol, Sv_Cubagem, Sv_Peso, Sv_PesoLiquido) "
                    u"VALUES (:c, :d, :v, :k, :b, :l)"_s,
                    {{u"c"_s, codigo},
                     {u"d"_s, destino},
                     {u"v"_s, volumes},
                     {u"k"_s, cubagem},
                     {u"b"_s, bruto},
                     {u"l"_s, liquido}});
    }

    QVariant le(const QString& sql) { return conn().scalar(sql); }

    QStringList totais(const TF_TruckDestino& f)
    {
        // The order is volumes, net weight, gross weight, cubage. It differs from the argument
        // order of house(), which takes cubage second and net weight last.
        return {f.L_Volume->text(), f.L_PesoLiquido->text(), f.L_PesoBruto->text(), f.L_Cubagem->text()};
    }

    QStringList memos() { return testsupport::memosHistorico(conn(), u"S_ChangeMaster"_s, u"U_Truck_Destino"_s); }

    // The history area's own writer, for the tests that read its rows.
    history::Servico servico;
};

// Port first, then terminal; with neither only the port; nothing written and
// the row still being inserted with what was typed.
TEST_F(TruckDestinoTest, SaveRefusesAMissingPortThenAMissingTerminal)
{
    struct Case {
        QString porto, terminal, cidade, mensagem;
    };
    // The first case lacks both fields and must name only the port. The second changes the
    // configured word for city to show that the message uses it.
    const Case cases[] = {
        {u""_s, u""_s, u"Cidade"_s, u"Necessário Porto/Cidade"_s},
        {u""_s, u"TECON"_s, u"Município"_s, u"Necessário Porto/Município"_s},
        {u"SANTOS"_s, u""_s, u"Cidade"_s, u"Necessário Terminal"_s},
    };
    TF_TruckDestino f;
    f.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mensagem.toStdString());
        // Set when the form is already open, so the word cannot have been fixed at its
        // construction.
        ts.session().constantes().EdLocCidade = c.cidade;
        ts.messages().clear();
        f.SB_IncluirClick();
        destinos().fieldByName(u"Det_PortoDesNome"_s).setAsString(c.porto);
        destinos().fieldByName(u"Det_TermDesNome"_s).setAsString(c.terminal);
        // A field the check does not look at; finding it intact afterwards shows that the refusal
        // did not discard the typing.
        destinos().fieldByName(u"Det_DTANr"_s).setAsString(u"DTA-1"_s);
        f.SB_GravarClick();
        ASSERT_EQ(ts.messages().count(), 1);
        EXPECT_EQ(ts.messages().lastText(), c.mensagem);
        EXPECT_EQ(ts.messages().shown().back().kind, ui::mkInformation);
        EXPECT_EQ(destinos().state(), db::DsState::Insert);
        EXPECT_EQ(destinos().fieldByName(u"Det_DTANr"_s).asString(), u"DTA-1"_s);
        EXPECT_TRUE(f.SB_Gravar->isEnabled());
        EXPECT_FALSE(f.DBGrid1->isEnabled());
        EXPECT_EQ(le(u"SELECT COUNT(*) FROM S_TruckDestino"_s).toInt(), 0);
        // Leaves insert mode, so the next case starts a new row from browsing.
        f.SB_CancelClick();
    }
}

// Port and terminal come through the generic lookups; the save stamps the
// user and the server's clock, ties the row to the master and writes no
// history for a new row.
TEST_F(TruckDestinoTest, FullSaveThroughTheLookupsStampsUserAndServerClock)
{
    // With the real writer installed, the empty history at the end means that the save asked for
    // no row, not that nobody was there to write one.
    history::install(&servico);
    conn().exec(u"INSERT INTO Portos (Po_Codigo, Po_Nome) VALUES (31, 'SANTOS')"_s);
    conn().exec(u"INSERT INTO Terminal (Te_Codigo, Te_Nome) VALUES (41, 'TECON')"_s);
    TF_TruckDestino f;
    f.show();
    EXPECT_EQ(f.windowTitle(), u"Destino - DTA"_s);
    EXPECT_EQ(f.GB_PrevChe->title(), u"Previsão Chegada"_s);
    EXPECT_EQ(f.GB_CheEfet->title(), u"Chegada Efetiva"_s);
    EXPECT_EQ(f.StatusPanel[1]->text(), u"Visualizar"_s);

    f.SB_PortoClick();
    EXPECT_EQ(ts.messages().lastText(), u"Tabela no modo Visualizar."_s) << "no lookup while browsing";
    EXPECT_EQ(ts.screens().opened().size(), 0);

    f.SB_IncluirClick();
    EXPECT_EQ(f.StatusPanel[1]->text(), u"Incluir"_s);
    EXPECT_FALSE(f.SB_Incluir->isEnabled());
    EXPECT_FALSE(f.SB_Editar->isEnabled());
    EXPECT_FALSE(f.SB_Delete->isEnabled());
    struct Lookup {
        QString titulo, tipo, digitado;
    };
    // The two answers are queued in the order the lookups open, port and then terminal. Each
    // handler runs after this loop has ended, so it captures its entry by value.
    for (const Lookup& l : {Lookup{u"Destino"_s, u"porto"_s, u"SAN"_s}, Lookup{u"Terminal"_s, u"terminal"_s, u"TEC"_s}})
        ts.screens().add<TF_ChamaPre>([l](TF_ChamaPre& c) {
            EXPECT_EQ(c.windowTitle(), l.titulo);
            EXPECT_EQ(c.EditParam->text(), l.tipo);
            // The start of the name is enough: SAN finds SANTOS and TEC finds TECON, the single
            // rows seeded in each table.
            c.EditNome->setText(l.digitado);
            c.SB_OKClick();
            return c.result();
        });
    f.SB_PortoClick();
    f.SB_TerminalClick();
    EXPECT_EQ(f.DBE_Porto->text(), u"SANTOS"_s);
    EXPECT_EQ(f.DBE_Terminal->text(), u"TECON"_s);
    // Typed in lower case and expected as DTA 7 in the row, whereas the status typed on the next
    // line keeps its mixed case.
    f.DBE_DTANr->setText(u"dta 7"_s);
    f.DBCB_DTAStatus->setEditText(u"DTA Liberado"_s);
    f.DBE_ChegEfetDt->setText(u"07/05/2026"_s);
    f.DBE_ChegEfetHr->setText(u"10:30"_s);
    f.SB_GravarClick();
    // The one message is the refusal from the lookup tried while browsing; the save itself added
    // none.
    EXPECT_EQ(ts.messages().count(), 1) << ts.messages().lastText().toStdString();

    EXPECT_EQ(destinos().state(), db::DsState::Browse);
    EXPECT_TRUE(f.SB_Incluir->isEnabled());
    EXPECT_FALSE(f.SB_Gravar->isEnabled());
    EXPECT_TRUE(f.DBGrid1->isEnabled());
    EXPECT_EQ(f.StatusPanel[1]->text(), u"Visualizar"_s);
    const int codigo = destinos().fieldByName(u"Det_Codigo"_s).asInteger();
    ASSERT_GE(codigo, 1);
    // Reads the row again from the server by its new key, so the checks below do not rest on the
    // form's own dataset.
    auto row = readRow(conn(), u"S_TruckDestino"_s, u"Det_Codigo"_s, codigo);
    EXPECT_EQ(row->fieldByName(u"Det_CodMaster"_s).asInteger(), 7);
    EXPECT_EQ(row->fieldByName(u"Det_PortoDesCod"_s).asInteger(), 31);
    EXPECT_EQ(row->fieldByName(u"Det_PortoDesNome"_s).asString(), u"SANTOS"_s);
    EXPECT_EQ(row->fieldByName(u"Det_TermDesCod"_s).asInteger(), 41);
    EXPECT_EQ(row->fieldByName(u"Det_TermDesNome"_s).asString(), u"TECON"_s);
    EXPECT_EQ(row->fieldByName(u"Det_DTANr"_s).asString(), u"DTA 7"_s);
    EXPECT_EQ(row->fieldByName(u"Det_DTAStatus"_s).asString(), u"DTA Liberado"_s);
    EXPECT_EQ(row->fieldByName(u"Det_ChegEfetDt"_s).asDate(), QDate(2026, 5, 7));
    // The column is read as a date and time, and only the time part is compared.
    EXPECT_EQ(row->fieldByName(u"Det_ChegEfetHr"_s).asDateTime().time(), QTime(10, 30));
    // Typed as 10:30, the hour comes back with seconds once saved.
    EXPECT_EQ(f.DBE_ChegEfetHr->text(), u"10:30:00"_s);
    EXPECT_EQ(f.DBGrid1->model()->index(0, 2).data().toString(), u"07/05/2026"_s);
    EXPECT_EQ(row->fieldByName(u"Det_Usuario"_s).asString(), u"MARIA"_s);
    EXPECT_EQ(row->fieldByName(u"Det_UsuData"_s).asDate(), kAgora.date());
    EXPECT_EQ(row->fieldByName(u"Det_UsuHora"_s).asDateTime().time(), kAgora.time());
    EXPECT_TRUE(memos().isEmpty()) << "an insert writes no history";
    EXPECT_EQ(le(u"SELECT Mat_Usuario FROM S_TruckMaster WHERE Mat_Codigo = 7"_s).toString(), QString())
        << "the master is never written";
}

// An edit saved without a change still writes its one history row, in the
// save's unit: a save the server refuses leaves none.
TEST_F(TruckDestinoTest, EditWritesOneHistoryRowWithTheSaveAndARefusedSaveNone)
{
    history::install(&servico);
    destino(5, 7, u"SANTOS"_s, u"TECON"_s);
    TF_TruckDestino f;
    f.show();
    f.SB_EditarClick();
    EXPECT_EQ(f.StatusPanel[1]->text(), u"Editar"_s);
    f.SB_GravarClick();
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
    EXPECT_EQ(memos(), QStringList{u"*** Salvar Sem Alteração"_s});
    // The history row points to the destination, code 5, and not to its master, code 7.
    EXPECT_EQ(le(u"SELECT Cha_CodPai FROM S_ChangeMaster"_s).toInt(), 5);

    // From here the server rejects any UPDATE on the destinations, so the save fails after the
    // form's own checks have passed.
    testsupport::injectFault(conn(), u"S_TruckDestino"_s, u"UPDATE"_s);
    f.SB_EditarClick();
    destinos().fieldByName(u"Det_DTANr"_s).setAsString(u"X-9"_s);
    // The button's method is called directly, so runGuarded is what brings the server's error to
    // the message list.
    ui::runGuarded([&] { f.SB_GravarClick(); });
    EXPECT_TRUE(ts.messages().lastText().startsWith(testsupport::kServerError)) << ts.messages().lastText().toStdString();
    // The one row is from the first save; a second would mean that history is committed apart from
    // the destination.
    EXPECT_EQ(memos().size(), 1) << "the history row went with the refused save";
    EXPECT_EQ(le(u"SELECT Det_DTANr FROM S_TruckDestino WHERE Det_Codigo = 5"_s).toString(), QString());
    // A save refused by the server ends the edit, unlike a missing port or terminal, which leaves
    // the row open for correction.
    EXPECT_EQ(destinos().state(), db::DsState::Browse);
    EXPECT_TRUE(f.SB_Editar->isEnabled());
    // An open transaction here would mean the failed save was never rolled back.
    EXPECT_FALSE(conn().inTransaction());
    testsupport::removeFault(conn(), u"S_TruckDestino"_s, u"UPDATE"_s);
}

// The totals of the current destination: blank where nothing adds up; the
// movement buttons recompute them with their notices at either end, a click
// in the grid does not.
TEST_F(TruckDestinoTest, HouseTotalsFollowTheButtonsNotTheGrid)
{
    destino(11, 7, u"SANTOS"_s, u"TECON"_s);
    destino(12, 7, u"RIO"_s, u"LIBRA"_s);
    destino(13, 8, u"OUTRO"_s, u"MASTER"_s);
    house(1, 11, 10, 1.5, 120.25, 100);
    house(2, 11, 5, 2.25, 30, 20.5);
    // This house has NULL figures and the next has zeros, so destination 12 shows that a sum of
    // zero is also displayed as blank.
    house(3, 12);
    house(4, 12, 0, 0, 0, 0);
    // Belongs to a destination of master 8; its nines would spoil the totals if houses of other
    // destinations were counted.
    house(5, 13, 99, 9, 9, 9);
    // Sums of houses 1 and 2: volumes 10 + 5 = 15, net 100 + 20.5 = 120,500, gross 120.25 + 30 =
    // 150,250, cubage 1.5 + 2.25 = 3,750.
    const QStringList daOnze{u"15"_s, u"120,500"_s, u"150,250"_s, u"3,750"_s};
    const QStringList embranco{QString(), QString(), QString(), QString()};

    TF_TruckDestino f;
    f.show();
    EXPECT_EQ(destinos().recordCount(), 2) << "only the master's destinations";
    EXPECT_EQ(totais(f), daOnze);

    // Selecting the second grid row moves the dataset to destination 12 while the labels still
    // show the figures of 11.
    f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(1, 0));
    ASSERT_EQ(destinos().fieldByName(u"Det_Codigo"_s).asInteger(), 12);
    EXPECT_EQ(totais(f), daOnze) << "a grid click leaves the totals";

    struct Step {
        void (TF_TruckDestino::*botao)();
        QString aviso;
        int codigo;
        QStringList totais;
    };
    // The steps depend on each other, each starting where the last one ended. The first starts on
    // row 12, left there by the grid: the button has nowhere to go and gives its notice, yet the
    // totals turn blank, so they are recomputed even without a move.
    const Step steps[] = {
        {&TF_TruckDestino::SB_UltimoClick, u"Último Registro."_s, 12, embranco},
        {&TF_TruckDestino::SB_ProximoClick, u"Último Registro."_s, 12, embranco},
        {&TF_TruckDestino::SB_AnteriorClick, QString(), 11, daOnze},
        {&TF_TruckDestino::SB_AnteriorClick, u"Primeiro Registro."_s, 11, daOnze},
        {&TF_TruckDestino::SB_ProximoClick, QString(), 12, embranco},
        {&TF_TruckDestino::SB_PrimeiroClick, QString(), 11, daOnze},
        {&TF_TruckDestino::SB_PrimeiroClick, u"Primeiro Registro."_s, 11, daOnze},
    };
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(n++);
        ts.messages().clear();
        (f.*s.botao)();
        EXPECT_EQ(ts.messages().lastText(), s.aviso);
        EXPECT_EQ(destinos().fieldByName(u"Det_Codigo"_s).asInteger(), s.codigo);
        EXPECT_EQ(totais(f), s.totais);
    }

    // No movement while a row is being changed.
    f.SB_EditarClick();
    ts.messages().clear();
    f.SB_ProximoClick();
    EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s);
    // The last step ended on 11, so the refused move left the row where it was.
    EXPECT_EQ(destinos().fieldByName(u"Det_Codigo"_s).asInteger(), 11);
    f.SB_CancelClick();
}

// A destination a house uses is kept; an unused one asks first and goes on OK.
TEST_F(TruckDestinoTest, DeleteIsRefusedWhileAHouseUsesTheDestination)
{
    destino(21, 7, u"SANTOS"_s, u"TECON"_s);
    destino(22, 7, u"RIO"_s, u"LIBRA"_s);
    // The volume of 3 comes back at the end as the total that must show once the other destination
    // is gone.
    house(1, 21, 3);
    TF_TruckDestino f;
    f.show();
    // Destination 21 is current when the form opens. No answer is queued, since the refusal has to
    // come before the question.
    f.SB_DeleteClick();
    ASSERT_EQ(ts.messages().count(), 1) << "refused before any question";
    EXPECT_EQ(ts.messages().lastText(), u"Existe House"_s);
    EXPECT_EQ(ts.messages().shown().back().kind, ui::mkInformation);
    EXPECT_EQ(le(u"SELECT COUNT(*) FROM S_TruckDestino WHERE Det_Codigo = 21"_s).toInt(), 1);

    f.SB_ProximoClick();
    ts.messages().clear();
    // The question is asked inside the click, so the answer is set beforehand.
    ts.messages().answer(ui::mrNo);
    f.SB_DeleteClick();
    ASSERT_EQ(ts.messages().count(), 1);
    EXPECT_EQ(ts.messages().lastText(), u"DESEJA EXCLUIR ?"_s);
    EXPECT_EQ(ts.messages().shown().back().kind, ui::mkConfirmation);
    EXPECT_EQ(ts.messages().shown().back().buttons, ui::Buttons::OkNo);
    EXPECT_EQ(le(u"SELECT COUNT(*) FROM S_TruckDestino WHERE Det_Codigo = 22"_s).toInt(), 1) << "No keeps it";

    ts.messages().answer(ui::mrOk);
    f.SB_DeleteClick();
    EXPECT_EQ(le(u"SELECT COUNT(*) FROM S_TruckDestino WHERE Det_Codigo = 22"_s).toInt(), 0);
    EXPECT_EQ(destinos().recordCount(), 1);
    EXPECT_EQ(f.StatusPanel[1]->text(), u"Visualizar"_s);
    // Destination 21 becomes current after the delete, and its total of 3 shows that deleting also
    // refreshes the labels.
    EXPECT_EQ(totais(f).first(), u"3"_s) << "the totals of the row left current";
    EXPECT_FALSE(conn().inTransaction());
}

// A master without destinations: nothing to edit, delete or total; Ctrl+Delete
// in the grid is swallowed; the change history shows the master's reference.
TEST_F(TruckDestinoTest, EmptyMasterAnswersNoRecordAndShowsBlankTotals)
{
    TF_TruckDestino f;
    f.show();
    for (void (TF_TruckDestino::*botao)() : {&TF_TruckDestino::SB_EditarClick, &TF_TruckDestino::SB_DeleteClick}) {
        ts.messages().clear();
        (f.*botao)();
        ASSERT_EQ(ts.messages().count(), 1);
        EXPECT_EQ(ts.messages().lastText(), kNaoTem);
        EXPECT_EQ(destinos().state(), db::DsState::Browse);
    }
    EXPECT_EQ(totais(f), QStringList(4, QString()));
    // The key is handed straight to the filter. The cast goes through QObject, where eventFilter
    // is public, and the virtual call still reaches the form's version; true means the grid never
    // gets the key.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(static_cast<QObject&>(f).eventFilter(f.DBGrid1, &del));

    destino(31, 7, u"SANTOS"_s, u"TECON"_s);
    // The row was inserted behind the open form, so the dataset is reopened to make it current
    // before the history is requested.
    reopen(destinos(), u"SELECT * from S_TruckDestino where Det_CodMaster = 7"_s);
    history::recorder().clear();
    f.SB_ChangeClick();
    ASSERT_EQ(history::recorder().calls().size(), 1u);
    const history::Call& c = history::recorder().calls().back();
    EXPECT_EQ(c.routine, u"MostraAlteracoesMaster"_s);
    // The code is that of the destination, 31, while the reference is taken from master 7.
    EXPECT_EQ(c.codigo, u"31"_s);
    EXPECT_EQ(c.unit, u"U_Truck_Destino"_s);
    EXPECT_EQ(c.referencia, u"25/00007-T"_s);
}

// Closing with a pending change asks; No keeps the screen and the change,
// Yes drops the change.
TEST_F(TruckDestinoTest, ClosingWithAPendingChangeAsks)
{
    destino(41, 7, u"SANTOS"_s, u"TECON"_s);
    struct Case {
        void (TF_TruckDestino::*botao)();
        db::DsState estado;
        QString pergunta;
    };
    // The question names the pending operation, so insert and edit each need their own text.
    const Case cases[] = {
        {&TF_TruckDestino::SB_IncluirClick, db::DsState::Insert,
         u"Inclusão não foi Gravada ou Cancelada.\rDeseja sair ?"_s},
        {&TF_TruckDestino::SB_EditarClick, db::DsState::Edit, u"Edição não foi Gravada ou Cancelada.\rDeseja sair ?"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pergunta.toStdString());
        TF_TruckDestino f;
        f.show();
        (f.*c.botao)();
        ts.messages().clear();
        ts.messages().answer(ui::mrNo);
        // With No as the answer, the close is refused and the dataset stays in insert or edit.
        f.close();
        ASSERT_EQ(ts.messages().count(), 1);
        EXPECT_EQ(ts.messages().lastText(), c.pergunta);
        EXPECT_EQ(ts.messages().shown().back().buttons, ui::Buttons::YesNo);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(destinos().state(), c.estado);

        ts.messages().answer(ui::mrYes);
        // Yes lets the close go on, and the pending row is cancelled rather than saved.
        f.close();
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(destinos().state(), db::DsState::Browse);
    }
    // Both forms were destroyed at the end of their loop pass. The dataset belongs to the session,
    // so it can still be checked here.
    EXPECT_FALSE(destinos().active()) << "the screen closes the destinations when freed";
    // The seeded row alone remains, so the abandoned insert wrote nothing.
    EXPECT_EQ(le(u"SELECT COUNT(*) FROM S_TruckDestino"_s).toInt(), 1);
}

// The editor's button: the master must be browsing a saved row.
TEST_F(TruckDestinoTest, TheEditorsButtonNeedsASavedMasterBeingBrowsed)
{
    QWidget owner;
    ts.session().truck().qyMaster.edit();
    EXPECT_FALSE(AbreDestinosMaster(owner));
    EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s);
    // Ends the edit so that the next refusal can come only from the missing row.
    ts.session().truck().qyMaster.cancel();

    abreMaster(999);
    EXPECT_FALSE(AbreDestinosMaster(owner));
    EXPECT_EQ(ts.messages().lastText(), kNaoTem);
    // Neither refused call got as far as opening the screen.
    EXPECT_TRUE(ts.screens().opened().isEmpty());

    abreMaster(7);
    destino(51, 7, u"SANTOS"_s, u"TECON"_s);
    // Runs while AbreDestinosMaster is showing the screen. It answers 0 and the call still returns
    // true, so the return value says that the screen was opened, not how it was closed.
    ts.screens().add<TF_TruckDestino>([&](TF_TruckDestino& f) {
        EXPECT_EQ(f.parentWidget(), &owner);
        EXPECT_EQ(f.DBE_Porto->text(), u"SANTOS"_s);
        return 0;
    });
    EXPECT_TRUE(AbreDestinosMaster(owner));
    EXPECT_EQ(ts.screens().opened(), QStringList{u"F_TruckDestino"_s});
    EXPECT_FALSE(destinos().active());
}

// The house page's lookup: every destination of the master by terminal; an
// empty list keeps it open, a confirmed row is left to read until it is freed.
TEST_F(TruckDestinoTest, DestinationLookupAnswersOkWithTheRowOrRefusesAnEmptyList)
{
    // The lookup reads through the general query and not through destinos(), so the row chosen is
    // looked for here.
    db::Query& chama = ts.session().geral().qyChama;
    ts.screens().add<TF_TruckChamaDestPre>([&](TF_TruckChamaDestPre& f) {
        EXPECT_EQ(f.windowTitle(), u"Destino DTA"_s);
        f.SB_OKClick();
        EXPECT_EQ(ts.messages().lastText(), kNaoTem);
        EXPECT_TRUE(f.isVisible());
        // The field still holds its initial text, which is its own name. It becomes Fechar or OK
        // when the lookup ends, and that is how a caller tells the two apart.
        EXPECT_EQ(f.EditParam->text(), u"EditParam"_s);
        f.SB_FecharClick();
        return f.result();
    });
    {
        TF_TruckChamaDestPre f;
        ui::showModal(f);
        EXPECT_EQ(f.EditParam->text(), u"Fechar"_s);
    }

    destino(61, 7, u"SANTOS"_s, u"TECON"_s);
    destino(62, 7, u"RIO"_s, u"LIBRA"_s);
    // ALFA would sort first, so a list that ignored the master would fail both the row count and
    // the first-row check.
    destino(63, 8, u"OUTRO"_s, u"ALFA"_s);
    ts.screens().add<TF_TruckChamaDestPre>([&](TF_TruckChamaDestPre& f) {
        EXPECT_EQ(f.DBGrid1->model()->rowCount(), 2);
        EXPECT_EQ(chama.fieldByName(u"Det_TermDesNome"_s).asString(), u"LIBRA"_s) << "by terminal";
        // LIBRA comes first although it was inserted second, so one step forward reaches TECON,
        // destination 61.
        chama.next();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // Enter in the grid confirms the current row and closes the lookup with OK.
        static_cast<QObject&>(f).eventFilter(f.DBGrid1, &enter);
        return f.result();
    });
    {
        TF_TruckChamaDestPre f;
        ui::showModal(f);
        // The form is still alive after the modal call, which is what keeps the query open on row
        // 61; the end of this block frees it.
        EXPECT_EQ(f.EditParam->text(), u"OK"_s);
        EXPECT_EQ(chama.fieldByName(u"Det_Codigo"_s).asInteger(), 61);
    }
    EXPECT_FALSE(chama.active()) << "closed with the lookup";
}

} // namespace
