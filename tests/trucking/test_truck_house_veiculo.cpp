// The vehicles of a trucking house (the pick and its checks in order, the
// removal, the editor's guards and the save that stores them), the receipts
// list of a master and the master's clear-fields dialog; on both engines.
#include "support/Fault.h"
#include "support/ModuleTest.h"

#include "data/U_DM_Fin.h"
#include "data/U_DM_Geral.h"
#include "data/U_DM_Serv.h"
#include "history/HistoryService.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/Modal.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_Truck.h"
#include "trucking/U_TruckLimpa.h"
#include "trucking/U_TruckPegaVeiculo.h"
#include "trucking/U_TruckRecibos.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Shared fixture: truck master 7, its six vehicles 31 to 36 and house 501 with no vehicle yet. The
// helpers work on the session's own queries, so a test sees the same current row as the code it
// calls.
class TruckHouseVeiculoTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_TipoParam, Mat_RefMaster) VALUES (7, 'truck', "
                    u"'26/00007')"_s);
        // Leaves the session's master query on row 7. PegaVeiculoHouse gets no master or house
        // code as an argument, so the rows have to be open before it is called.
        abreMaster();
        // {code, plate, driver code, driver}: 32 and 35 have no driver, 36 no plate.
        const std::tuple<int, const char*, int, const char*> veiculos[] = {
            {31, "AAA1111", 41, "JOSE"}, {32, "BBB2222", 0, ""},  {33, "CCC3333", 52, "PEDRO"},
            {34, "DDD4444", 41, "JOSE"}, {35, "EEE5555", 0, ""}, {36, "", 41, "JOSE"}};
        // A driver code of 0 or an empty driver name is bound as null, while the missing plate of
        // 36 is bound as an empty string.
        for (const auto& [codigo, placa, moto, nome] : veiculos)
            conn().exec(u"INSERT INTO S_TruckVeiculo (Tve_Codigo, Tve_CodMaster, Tve_CodVeiculo, Tve_Placa, "
                        u"Tve_CodMotorista, Tve_FantaMoto) VALUES (:c, 7, :c, :p, :m, :n)"_s,
                        {{u"c"_s, codigo},
                         {u"p"_s, QString::fromUtf8(placa)},
                         {u"m"_s, moto ? QVariant(moto) : QVariant()},
                         {u"n"_s, *nome ? QVariant(QString::fromUtf8(nome)) : QVariant()}});
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_CodMaster, Sv_TipoParam, Sv_Referencia) "
                    u"VALUES (501, 7, 'truck', '26/00001-T')"_s);
    }

    // Opens the query again, so a test that changes the master by direct SQL must call this before
    // a form reads it.
    void abreMaster() { reopen(ts.session().truck().qyMaster, u"select * from S_TruckMaster where Mat_Codigo = 7"_s); }
    db::Query& h() { return ts.session().serv().qyServ; }
    // Opens house 501 and leaves it in edit state. Picks change only this record buffer until
    // something posts it.
    void editaHouse()
    {
        reopen(h(), u"select * from S_Servico where Sv_Codigo = 501"_s);
        h().edit();
    }

    // The pick dialog answers with master vehicle `codigo` confirmed, or (0) closed.
    void pega(int codigo)
    {
        // The handler has to be registered before PegaVeiculoHouse runs, since it plays the user
        // inside that call. It captures the code by value because it runs later.
        ts.screens().add<TF_TruckPegaVeiculo>([codigo](TF_TruckPegaVeiculo& d) {
            EXPECT_EQ(d.windowTitle(), u"Veículos Master"_s);
            if (codigo == 0) {
                d.BB_FecharClick();
                return d.result();
            }
            db::Query& q = session().geral().qyMostra;
            // Stops on the wanted row, or at the end if the code is not in the list.
            for (q.first(); !q.eof() && q.fieldByName(u"Tve_Codigo"_s).asInteger() != codigo;)
                q.next();
            d.SB_ConfirmaClick();
            return d.result();
        });
        PegaVeiculoHouse(dono, md, u"Veículos"_s);
    }

    // The four slots as text, "32:BBB2222" for a filled one and "0:" for a free one, because an
    // unset code reads as 0.
    QStringList vagas()
    {
        QStringList s;
        for (int n = 1; n <= 4; ++n)
            s << QString::number(h().fieldByName(u"Sv_CodVei_%1"_s.arg(n)).asInteger()) + u":"_s
                     + h().fieldByName(u"Sv_PlacaVei_%1"_s.arg(n)).asString();
        return s;
    }
    // Driver code and name with a space between, so a house without a driver gives "0 " with the
    // space kept.
    QString motorista()
    {
        return QString::number(h().fieldByName(u"Sv_MotoCod"_s).asInteger()) + u" "_s + h().fieldByName(u"Sv_MotoNome"_s).asString();
    }

    QWidget dono;
    ui::MessageDlg md;
};

// Each pick in turn on one house: the checks a to d in order, the house's
// driver taken from the first vehicle that has one and never replaced.
TEST_F(TruckHouseVeiculoTest, PicksRunTheirChecksInOrderAndFillTheFirstFreeSlot)
{
    editaHouse();
    struct Passo {
        int veiculo;
        QString mensagem, vagas, motorista;
    };
    // The steps build on each other. 32 brings no driver, so 31 in slot 2 supplies 41 JOSE; 33 is
    // then refused because its driver is 52, while 34 (same driver) and 35 (none) still fit. With
    // the slots full, 31 reports the duplicate and not the maximum, and 33 reports the maximum and
    // not its driver, which fixes the order: duplicate, full, driver.
    const Passo passos[] = {
        {32, {}, u"32:BBB2222|0:|0:|0:"_s, u"0 "_s},
        {31, {}, u"32:BBB2222|31:AAA1111|0:|0:"_s, u"41 JOSE"_s},
        {31, u"Veículo já selecionado"_s, u"32:BBB2222|31:AAA1111|0:|0:"_s, u"41 JOSE"_s},
        {33, u"Conjunto já com Motorista."_s, u"32:BBB2222|31:AAA1111|0:|0:"_s, u"41 JOSE"_s},
        {34, {}, u"32:BBB2222|31:AAA1111|34:DDD4444|0:"_s, u"41 JOSE"_s},
        {35, {}, u"32:BBB2222|31:AAA1111|34:DDD4444|35:EEE5555"_s, u"41 JOSE"_s},
        {31, u"Veículo já selecionado"_s, u"32:BBB2222|31:AAA1111|34:DDD4444|35:EEE5555"_s, u"41 JOSE"_s},
        {33, u"Máximo 4 Veículos"_s, u"32:BBB2222|31:AAA1111|34:DDD4444|35:EEE5555"_s, u"41 JOSE"_s},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.veiculo);
        // The count below is per pick, so messages from the previous step have to go first.
        ts.messages().clear();
        pega(p.veiculo);
        EXPECT_EQ(ts.messages().count(), p.mensagem.isEmpty() ? 0 : 1);
        if (!p.mensagem.isEmpty()) {
            EXPECT_EQ(ts.messages().lastText(), p.mensagem);
        }
        EXPECT_EQ(vagas().join(u"|"_s), p.vagas);
        EXPECT_EQ(motorista(), p.motorista);
        // A confirmed pick returns OK even when a check refused the vehicle; the refusal shows
        // only in the message and the unchanged slots.
        EXPECT_EQ(RetornoPegaVeiculo, u"OK"_s);
        EXPECT_FALSE(session().geral().qyMostra.active());
    }
    // Read from the table and not from the query, which still holds the unposted edit; a null
    // column also converts to 0.
    EXPECT_EQ(conn().scalar(u"SELECT Sv_CodVei_1 FROM S_Servico WHERE Sv_Codigo = 501"_s).toInt(), 0)
        << "nothing is stored before the house's save";

    // Yes empties the four slots and the driver; No keeps them.
    ts.messages().answer(ui::mrNo);
    // The queued No serves this call only. The second call has no queued answer and relies on the
    // default being Yes.
    ApagaVeiculosHouse(md);
    EXPECT_EQ(ts.messages().lastText(), u"DESEJA REALMENTE EXCLUIR ?"_s);
    EXPECT_EQ(motorista(), u"41 JOSE"_s);
    ApagaVeiculosHouse(md);
    EXPECT_EQ(vagas().join(u"|"_s), u"0:|0:|0:|0:"_s);
    EXPECT_EQ(motorista(), u"0 "_s);
}

TEST_F(TruckHouseVeiculoTest, ARowWithoutPlateOrAClosedDialogAddsNothing)
{
    editaHouse();
    // 36 is confirmed but has no plate; 0 closes the dialog without confirming. Both must end in
    // the same way, and without a message.
    for (int veiculo : {36, 0}) {
        SCOPED_TRACE(veiculo);
        // Preset to the opposite value, so "cancelado" below can only come from this run.
        RetornoPegaVeiculo = u"OK"_s;
        pega(veiculo);
        EXPECT_EQ(RetornoPegaVeiculo, u"cancelado"_s);
        EXPECT_EQ(vagas().join(u"|"_s), u"0:|0:|0:|0:"_s);
        EXPECT_EQ(ts.messages().count(), 0);
    }
}

// On the editor: both buttons need the house being edited; the house's save
// stores what was picked.
TEST_F(TruckHouseVeiculoTest, TheEditorsButtonsNeedTheHouseEditedAndItsSaveStoresTheVehicles)
{
    // Gives the house its destination, client, branch and modal by SQL before the editor opens, so
    // the save at the end starts from a house that has them.
    conn().exec(u"INSERT INTO S_TruckDestino (Det_Codigo, Det_CodMaster, Det_PortoDesNome, Det_TermDesNome) "
                u"VALUES (91, 7, 'CURITIBA', 'TCP')"_s);
    conn().exec(u"UPDATE S_Servico SET Sv_CodDestino = 91, Sv_ClienteFanta = 'ACME', Sv_FilialNome = 'SANTOS', "
                u"Sv_IntegraModal = 'TRUCK' WHERE Sv_Codigo = 501"_s);
    abreMaster();
    TF_Truck f;
    f.show();
    f.PageControl1->setCurrentWidget(f.TabHouse);
    // Asserted because everything below works on this tab; if the page change is refused, the last
    // message is printed as the reason.
    ASSERT_EQ(f.PageControl1->currentWidget(), f.TabHouse) << ts.messages().lastText().toStdString();
    // Clicked before SB_Editar, while the house is only being viewed. Clearing the messages for
    // each button keeps the first one's text from passing for the second's.
    for (QToolButton* b : {f.SB_PegaVeiculo, f.SB_DelVeiHou}) {
        ts.messages().clear();
        b->click();
        EXPECT_EQ(ts.messages().lastText(), u"Tabela no modo Visualizar."_s);
    }
    f.SB_Editar->click();
    ASSERT_EQ(h().state(), db::DsState::Edit);
    ts.screens().add<TF_TruckPegaVeiculo>([](TF_TruckPegaVeiculo& d) {
        d.SB_ConfirmaClick(); // the first row: vehicle 31
        return d.result();
    });
    f.SB_PegaVeiculo->click();
    EXPECT_EQ(f.DBE_MotoNome->text(), u"JOSE"_s);
    f.SB_Gravar->click();
    // Back in browse state means the post went through; only then do the table reads below say
    // anything about the save.
    ASSERT_EQ(h().state(), db::DsState::Browse) << ts.messages().lastText().toStdString();
    EXPECT_EQ(conn().scalar(u"SELECT Sv_PlacaVei_1 FROM S_Servico WHERE Sv_Codigo = 501"_s).toString(),
              u"AAA1111"_s);
    EXPECT_EQ(conn().scalar(u"SELECT Sv_MotoCod FROM S_Servico WHERE Sv_Codigo = 501"_s).toInt(), 41);
}

// ------------------------------------------------------------ receipts list

TEST_F(TruckHouseVeiculoTest, ReceiptsLeaveOutCancelledNoticesWhileTheCounterCountsEveryHouse)
{
    // 502 belongs to master 7 and must be counted; 503 belongs to master 8 and must appear neither
    // in the counter nor in the list.
    conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_CodMaster, Sv_Referencia) VALUES (502, 7, '26/00002-T')"_s);
    conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_CodMaster, Sv_Referencia) VALUES (503, 8, '26/00003-T')"_s);
    // {notice, house, status}: house 501 has two live notices, 502 only cancelled ones.
    const std::tuple<int, int, const char*> cobrancas[] = {
        {11, 501, "ABERTO"}, {12, 501, "PAGO"}, {13, 502, "CANCELADO"}, {14, 502, "CANCELADO"}, {15, 503, "ABERTO"}};
    for (const auto& [codigo, house, status] : cobrancas)
        conn().exec(u"INSERT INTO S_Cobranca (Cob_Codigo, Cob_CodServico, Cob_Numero, Cob_Status, Cob_DataEmissao) "
                    u"VALUES (:c, :h, :n, :s, :d)"_s,
                    {{u"c"_s, codigo},
                     {u"h"_s, house},
                     {u"n"_s, QString::number(codigo)},
                     {u"s"_s, QString::fromUtf8(status)},
                     {u"d"_s, QDate(2026, 4, 2)}});
    // NF_CodServico holds the notice code here, 12, and not a house code. That is why the invoice
    // number 900 appears on the row of notice 12 alone.
    conn().exec(u"INSERT INTO NFGeral (NF_Codigo, NF_CodServico, NF_Numero, NF_Total) VALUES (71, 12, 900, 1234.5)"_s);
    conn().exec(u"INSERT INTO S_CostSheet (Cs_Codigo, Cs_CodMaster) VALUES (3, 7)"_s);
    // The form is given no master; this open cost sheet carries master 7 in Cs_CodMaster.
    reopen(ts.session().fin().qyCost, u"SELECT * from S_CostSheet where Cs_Codigo = 3"_s);

    TF_TruckRecibos f;
    f.L_Ref->setText(u"26/00007"_s);
    f.show();
    EXPECT_EQ(f.windowTitle(), u"Houses - Cobrança / Nota Fiscal"_s);
    // Houses 501 and 502 make 2, although 502 has only cancelled notices and adds no row to the
    // list.
    EXPECT_EQ(f.L_Qte->text(), u"2"_s);
    db::Query& q = f.qyCobra;
    ASSERT_TRUE(q.active());
    QStringList linhas;
    for (q.first(); !q.eof(); q.next())
        linhas << q.fieldByName(u"Sv_Codigo"_s).asString() + u"/"_s + q.fieldByName(u"Cob_Codigo"_s).asString()
                      + u"/"_s + q.fieldByName(u"NF_Numero"_s).asString();
    // Sorted so that the check doesn't depend on the row order of the query or the engine. Notice
    // 11 has no invoice, so its text ends in an empty part.
    linhas.sort();
    EXPECT_EQ(linhas, (QStringList{u"501/11/"_s, u"501/12/900"_s}));
    EXPECT_EQ(f.DBGrid1->columns().size(), 12u);
    // Indexes start at 0: this is the tenth column, and the date format below belongs to the
    // sixth.
    EXPECT_EQ(f.DBGrid1->columns()[9].format, u"###,###,##0.00"_s);
    EXPECT_EQ(f.DBGrid1->columns()[5].format, u"dd/MM/yyyy"_s);
}

// ------------------------------------------------------- clear-fields dialog

class TruckLimpaTest : public TruckHouseVeiculoTest {
protected:
    void SetUp() override
    {
        // The base set-up inserts master 7, which partes() can then only update. The history
        // writer is installed last, after the test data is in place.
        TruckHouseVeiculoTest::SetUp();
        partes();
        history::install(&servico);
    }
    // The installed pointer refers to a member of this fixture, so it is taken out before the
    // fixture is destroyed.
    void TearDown() override { history::install(nullptr); }

    // Counts the history rows of master 7 for one unit name. Rows pile up within a test, so a test
    // that confirms more than once compares differences.
    int historicos()
    {
        return conn()
            .scalar(u"SELECT COUNT(*) FROM S_ChangeMaster WHERE Cha_CodPai = 7 AND Cha_Unit = 'U_Truck_Geral'"_s)
            .toInt();
    }

    // Master 7 with its carrier and agent, open.
    void partes()
    {
        conn().exec(u"UPDATE S_TruckMaster SET Mat_OriTranspCod = 5, Mat_OriTranspNome = 'TRANSP X', "
                    u"Mat_NrDocForn = 'NF-9', Mat_Contato = 'RITA', Mat_AgenteCod = 6, Mat_AgenteNome = 'AGENTE Y', "
                    u"Mat_Usuario = 'ANA' WHERE Mat_Codigo = 7"_s);
        abreMaster();
    }

    // The column name is placed straight into the SQL text, since a name can't be bound as a
    // parameter; callers pass literals.
    QVariant coluna(const char* col)
    {
        return conn().scalar(u"SELECT %1 FROM S_TruckMaster WHERE Mat_Codigo = 7"_s.arg(QLatin1String(col)));
    }
    // Null, an empty string and 0 all count as empty, so one check serves both the code and the
    // name columns.
    bool vazio(const char* col)
    {
        const QVariant v = coluna(col);
        return v.isNull() || v.toString().isEmpty() || v.toString() == u"0"_s;
    }

    // The history area's own writer, for the rows it stores.
    history::Servico servico;
};

TEST_F(TruckLimpaTest, BothOptionsAskTwiceAndEachYesEmptiesItsPartWithItsHistory)
{
    struct Caso {
        int primeira;
        bool transportadora, agente;
    };
    for (const Caso& c : {Caso{ui::mrYes, true, true}, Caso{ui::mrNo, false, true}}) {
        SCOPED_TRACE(c.primeira);
        // Fills the master again, because the previous case has emptied its columns in the table.
        partes();
        ts.messages().clear();
        // The first case leaves two history rows behind, so the second needs its own starting
        // count.
        const int antes = historicos();
        TF_TruckLimpa f;
        f.show();
        EXPECT_EQ(f.windowTitle(), u"Apagar Cadastro"_s);
        EXPECT_EQ(f.GB_Opcao->title(), u"Escolha a opção para Apagar"_s);
        ASSERT_TRUE(f.CB_Transpo->isEnabled());
        f.CB_Transpo->setChecked(true);
        f.CB_Agente->setChecked(true);
        // Answers are used in the order queued: the carrier's question comes first, then the
        // agent's.
        ts.messages().answer(c.primeira);
        ts.messages().answer(ui::mrYes);
        f.SB_ConfirmaClick();
        // Asserted because the next lines index the first two messages.
        ASSERT_EQ(ts.messages().count(), 2);
        EXPECT_EQ(ts.messages().shown()[0].text, u"Deseja Cancelar?\r\rTRANSP X"_s);
        EXPECT_EQ(ts.messages().shown()[1].text, u"Deseja Cancelar?\r\rAGENTE Y"_s);
        // One row for each part emptied: Yes and Yes add 2, No and Yes add 1.
        EXPECT_EQ(historicos() - antes, (c.transportadora ? 1 : 0) + 1);
        for (const char* col : {"Mat_OriTranspCod", "Mat_OriTranspNome", "Mat_NrDocForn", "Mat_Contato"})
            EXPECT_EQ(vazio(col), c.transportadora) << col;
        for (const char* col : {"Mat_AgenteCod", "Mat_AgenteNome"})
            EXPECT_TRUE(vazio(col)) << col;
        EXPECT_EQ(coluna("Mat_Usuario").toString(), u"ANA"_s) << "the stamp stays";
        EXPECT_EQ(ts.session().truck().qyMaster.state(), db::DsState::Browse);
        // The emptied parts' options are off; the dialog stays open.
        EXPECT_EQ(f.CB_Transpo->isEnabled(), !c.transportadora);
        EXPECT_EQ(f.CB_Transpo->isChecked(), !c.transportadora);
        EXPECT_FALSE(f.CB_Agente->isEnabled());
        EXPECT_FALSE(f.CB_Agente->isChecked());
        EXPECT_TRUE(f.isVisible());
    }
}

// The server refuses the post: its history goes with it and the master is
// left browsing its stored row.
TEST_F(TruckLimpaTest, ARefusedPostTakesItsHistoryBackAndLeavesTheMasterAsStored)
{
    // Set after the fixture's set-up, because partes() itself updates S_TruckMaster and would hit
    // the fault.
    testsupport::injectFault(conn(), u"S_TruckMaster"_s, u"UPDATE"_s);
    TF_TruckLimpa f;
    f.show();
    f.CB_Agente->setChecked(true);
    f.SB_Confirma->click();
    EXPECT_TRUE(ts.messages().lastText().startsWith(testsupport::kServerError)) << ts.messages().lastText().toStdString();
    // Checked against 0 with no starting count, as nothing in the set-up goes through the history
    // writer.
    EXPECT_EQ(historicos(), 0);
    EXPECT_EQ(coluna("Mat_AgenteNome").toString(), u"AGENTE Y"_s);
    db::Query& m = ts.session().truck().qyMaster;
    EXPECT_EQ(m.state(), db::DsState::Browse);
    // The open query is checked as well as the table: an emptied name left in its buffer would
    // show the user a change that was never stored.
    EXPECT_EQ(m.fieldByName(u"Mat_AgenteNome"_s).asString(), u"AGENTE Y"_s);
}

TEST_F(TruckLimpaTest, AMasterWithoutPartiesOffersNoOptionAndTheEditorGuardsTheButton)
{
    // One code is null and the other 0, and both must count as absent. The names set by partes()
    // stay in the row, so it is the code that decides.
    conn().exec(u"UPDATE S_TruckMaster SET Mat_OriTranspCod = NULL, Mat_AgenteCod = 0 WHERE Mat_Codigo = 7"_s);
    abreMaster();
    {
        TF_TruckLimpa f;
        f.show();
        EXPECT_FALSE(f.CB_Transpo->isEnabled());
        EXPECT_FALSE(f.CB_Agente->isEnabled());
        // Confirms with neither option ticked, which must give the message and write no history.
        f.SB_ConfirmaClick();
        EXPECT_EQ(ts.messages().lastText(), u"Necessário Opção"_s);
        EXPECT_EQ(historicos(), 0);
    }
    TF_Truck editor;
    editor.show();
    ts.session().truck().qyMaster.edit();
    editor.SB_Limpa->click();
    EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s);
    // Back to browse state, so the second click gets past the guard that stopped the first.
    ts.session().truck().qyMaster.cancel();
    bool aberto = false;
    // Only records that the dialog was opened; returning 0 ends it without touching its options.
    ts.screens().add<TF_TruckLimpa>([&aberto](TF_TruckLimpa&) {
        aberto = true;
        return 0;
    });
    editor.SB_Limpa->click();
    EXPECT_TRUE(aberto);
}

} // namespace
