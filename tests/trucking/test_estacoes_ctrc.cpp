// The road waybill's number and the document series' lock between two
// workstations on one database: a waybill numbered by one is refused to the
// other, whose older copy cannot undo the number; a lock whose holder
// stopped does not block numbering for good, a live holder still does, and
// an administrator may release it; on both engines.
#include "support/CallRecorders.h"
#include "support/Estacao.h"
#include "support/ModuleTest.h"

#include "app/Unit_Inicio.h"
#include "app/Unit_Menu.h"
#include "billing/NFParametro.h"
#include "billing/SerieNF.h"
#include "data/U_DM_Fin.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/KeyGenerator.h"
#include "platform/sys/Password.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/Modal.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "trucking/SerieCTRC.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_TruckConheNac.h"
#include "trucking/U_TruckConheNacObs.h"

#include <QLabel>
#include <QLineEdit>
#include <QThread>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QDate kDia(2026, 5, 6);
const QString kNumeroDado = u"SANTOS - Confirma C.T.R.C. Nr.: 42  em 06/05/2026"_s;
const QString kRecusaCTRC = u"C.T.R.C. Para SANTOS:  SENDO USADA Por BETO"_s;
const QString kRecusaNF = u"N.F. para SANTOS esta sendo emitida\r\rpor BETO"_s;
const QString kLiberar = u"Confirma Liberar Série ?"_s;

class EstacoesCTRCTest : public testsupport::ModuleTest {
protected:
    // A holder whose connection closed is one whose server process is gone:
    // a pooler would keep it.
    EstacoesCTRCTest() : ModuleTest(true) {}

    void SetUp() override
    {
        ModuleTest::SetUp();
        vigiaMarcas();
        ts.fixClock(QDateTime(kDia, QTime(9, 15, 0)));
        ts.session().constantes().ENome = u"ANA"_s;
        ts.session().constantes().ECidade = u"SANTOS"_s;
        conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Fanta, Cl_Nome) VALUES (5, 'CLIENTE', 'CLIENTE SA')"_s);
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_RefMaster, Mat_OriPortoCod, Mat_OriPortoNome, "
                    "Mat_TipoExpImp) VALUES (7, '26/00007', 3, 'SANTOS', 'imp')"_s);
        // Series 1 numbers waybills, series 2 Notas Fiscais, both of SANTOS.
        conn().exec(u"INSERT INTO NFParametro (NFP_Codigo, NFP_PortoCod, NFP_PortoNome, NFP_FactCobr, NFP_NumNF) "
                    "VALUES (1, 3, 'SANTOS', 'CTRC', 41)"_s);
        conn().exec(u"INSERT INTO NFParametro (NFP_Codigo, NFP_PortoCod, NFP_PortoNome, NFP_FactCobr, NFP_NumNF) "
                    "VALUES (2, 10, 'SANTOS', 'NOTAFISCAL', 7)"_s);
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_TipoParam, Sv_CodMaster, Sv_Referencia, Sv_ClienteCod) "
                    "VALUES (10, 'truck', 7, 'REF-10', 5)"_s);
        conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, Adc_Tx1Nome, Adc_Tx1VlrOri, Adc_Tx1Md) "
                    "VALUES (10, 10, 'FRETE', 1000, 1)"_s);
        nfparametro::recorder().clear();
        // The waybill exists before anyone numbers it.
        tela(ts.screens());
        ts.messages().clear();
    }

    // Opens the waybill of house 10 on the current workstation, whose
    // scripted screens are `telas`, and runs `passo` while it is open.
    static void tela(ui::ModalScript& telas, const std::function<void(TF_TruckConheNac&)>& passo = {})
    {
        db::Query& s = session().serv().qyServ;
        s.close();
        s.SQL = QStringList{u"SELECT * from S_Servico"_s, u"where Sv_Codigo = 10"_s};
        s.open();
        db::Query& m = session().truck().qyMaster;
        m.close();
        m.SQL = QStringList{u"SELECT * from S_TruckMaster"_s, u"where Mat_Codigo = 7"_s};
        m.open();
        telas.add<TF_TruckConheNac>([&](TF_TruckConheNac& f) {
            if (passo)
                passo(f);
            return 0;
        });
        QWidget dono;
        TF_TruckConheNac f(&dono);
        ui::showModal(f);
    }

    // The number button, as the button runs it.
    static void numera(TF_TruckConheNac& f)
    {
        ui::runGuarded([&] { f.SB_NumeroClick(); });
    }

    QVariant conhecimento(const char* col)
    {
        return conn().scalar(u"SELECT "_s + QLatin1String(col) + u" FROM S_TruckConheHouNac WHERE Tchn_CodHouse = 10"_s);
    }
    QVariant serie(const char* col, int codigo = 1)
    {
        return conn().scalar(u"SELECT "_s + QLatin1String(col) + u" FROM NFParametro WHERE NFP_Codigo = "_s
                             + QString::number(codigo));
    }
    bool postgres() { return conn().engine() == db::Engine::PostgreSQL; }

    // A workstation that stopped: on PostgreSQL its server process ends a
    // moment after its connection closes.
    void esperaFimDoProcesso(const QVariant& pid)
    {
        if (!postgres() || pid.isNull())
            return;
        for (int i = 0; i < 1000; ++i) {
            if (conn().scalar(u"SELECT COUNT(*) FROM pg_stat_activity WHERE pid = :p"_s, {{u"p"_s, pid}}).toInt() == 0)
                return;
            QThread::msleep(10);
        }
        FAIL() << "the closed connection's server process is still running";
    }
};

TEST_F(EstacoesCTRCTest, BothNumberTheWaybillTheFirstNumberStandsAndTheSecondIsRefused)
{
    testsupport::SegundaEstacao b(ts, u"BETO"_s);
    tela(ts.screens(), [&](TF_TruckConheNac& fa) {
        // Both screens show the waybill without a number; B numbers first.
        b.faz([&] {
            tela(b.screens(), [&](TF_TruckConheNac& fb) {
                numera(fb);
                // B's own copy took the stamp the number wrote: the
                // observations of the numbered waybill save at once.
                b.screens().add<TF_TruckConheNacObs>([&](TF_TruckConheNacObs& o) {
                    o.SB_AlterarClick();
                    session().truck().qyTrHoNac.fieldByName(u"Tchn_CE_Obs1"_s).setAsString(u"DEPOIS"_s);
                    o.SB_ConfirmaClick();
                    return 0;
                });
                fb.SB_EditClick();
            });
        });
        numera(fa);
        // A's screen shows what the server holds now.
        EXPECT_EQ(ts.session().truck().qyTrHoNac.fieldByName(u"Tchn_CTRC_Nr"_s).asInteger(), 42);
    });
    EXPECT_EQ(b.textos(), (QStringList{u"Confirma Finalizar ?"_s, kNumeroDado}));
    EXPECT_EQ(textos(), (QStringList{u"Confirma Finalizar ?"_s,
                                     u"SANTOS - Confirma C.T.R.C. Nr.: 43  em 06/05/2026"_s, u"Número já cadastrado"_s}));
    // The series advanced once and is free; the waybill keeps B's number.
    EXPECT_EQ(serie("NFP_NumNF").toInt(), 42);
    EXPECT_TRUE(serie("NFP_Lock").toString().isEmpty());
    EXPECT_EQ(conhecimento("Tchn_CTRC_Nr").toInt(), 42);
    EXPECT_EQ(conhecimento("Tchn_C_Data").toDate(), kDia);
    EXPECT_EQ(conhecimento("Tchn_Usuario").toString(), u"BETO"_s);
    EXPECT_EQ(conhecimento("Tchn_CE_Obs1").toString(), u"DEPOIS"_s);
}

TEST_F(EstacoesCTRCTest, AnOlderCopyBeingEditedCannotUndoTheNumber)
{
    testsupport::SegundaEstacao b(ts, u"BETO"_s);
    tela(ts.screens(), [&](TF_TruckConheNac& fa) {
        fa.SB_EditClick();
        ts.session().truck().qyTrHoNac.fieldByName(u"Tchn_C_Obs2"_s).setAsString(u"DE ANA"_s);
        b.faz([&] { tela(b.screens(), [&](TF_TruckConheNac& fb) { numera(fb); }); });
        ui::runGuarded([&] { fa.SB_GravaClick(); });
    });
    EXPECT_TRUE(textos().join(u"\n"_s).contains(u"Update failed"_s)) << textos().join(u"\n"_s).toStdString();
    EXPECT_EQ(conhecimento("Tchn_CTRC_Nr").toInt(), 42);
    EXPECT_EQ(conhecimento("Tchn_Usuario").toString(), u"BETO"_s);
    EXPECT_TRUE(conhecimento("Tchn_C_Obs2").isNull());
    EXPECT_EQ(serie("NFP_NumNF").toInt(), 42);
}

// The two claims of a series: the waybill's numbering through its screen
// (series 1) and the Nota Fiscal's "Incluir" (series 2).
struct Reivindicacao {
    const char* nome;
    int codigo;
    QString recusa;
};
const Reivindicacao kReivindicacoes[] = {{"CTRC", 1, kRecusaCTRC}, {"NF", 2, kRecusaNF}};

class SerieTravadaTest : public EstacoesCTRCTest, public ::testing::WithParamInterface<Reivindicacao> {
protected:
    // This workstation claims the series (and numbers with it or releases
    // it again); true when it got it.
    bool reivindica()
    {
        if (GetParam().codigo == 1) {
            tela(ts.screens(), [&](TF_TruckConheNac& f) { numera(f); });
            const bool numerou = conhecimento("Tchn_CTRC_Nr").toInt() == 42;
            conn().exec(u"UPDATE S_TruckConheHouNac SET Tchn_CTRC_Nr = 0"_s);
            return numerou;
        }
        serienf::AbreSerieNF(2);
        ui::MessageDlg md;
        const bool prendeu = serienf::PrendeSerieNF(md, u"SANTOS"_s);
        serienf::SoltaSerieNF();
        return prendeu;
    }
    // Workstation `b` claims the series as the same screen does and keeps it.
    static bool prende(testsupport::SegundaEstacao& b, int codigo)
    {
        return b.faz([&] {
            if (codigo == 1)
                return serie::prende(b.conn(), 1, u"BETO"_s);
            serienf::AbreSerieNF(2);
            ui::MessageDlg md;
            return serienf::PrendeSerieNF(md, u"SANTOS"_s);
        });
    }
};

TEST_P(SerieTravadaTest, ALiveHolderBlocksAndOneWhoseConnectionClosedIsTakenOver)
{
    const int codigo = GetParam().codigo;
    auto b = std::make_unique<testsupport::SegundaEstacao>(ts, u"BETO"_s);
    ASSERT_TRUE(prende(*b, codigo));
    // Live: refused with the holder's name, no question to a user without right 1.
    EXPECT_FALSE(reivindica());
    EXPECT_TRUE(textos().contains(GetParam().recusa)) << textos().join(u"\n"_s).toStdString();
    EXPECT_FALSE(textos().contains(kLiberar));
    EXPECT_EQ(serie("NFP_Lock", codigo).toString(), u"BETO"_s);

    // B's workstation stops while holding the series.
    const QVariant pid = serie("NFP_LockPid", codigo);
    b.reset();
    esperaFimDoProcesso(pid);
    ts.messages().clear();
    if (postgres()) {
        // The holder's process is gone: the next claim takes the series.
        EXPECT_TRUE(reivindica()) << textos().join(u"\n"_s).toStdString();
        EXPECT_TRUE(serie("NFP_Lock", codigo).toString().isEmpty());
        EXPECT_FALSE(textos().contains(GetParam().recusa));
    } else {
        // SQLite cannot tell a stopped program from a running one: the
        // holder's next start frees it (see the login test below).
        EXPECT_FALSE(reivindica());
        EXPECT_EQ(serie("NFP_Lock", codigo).toString(), u"BETO"_s);
    }
}

TEST_P(SerieTravadaTest, RightOneReleasesALiveHoldersLockAfterItsQuestion)
{
    const int codigo = GetParam().codigo;
    ts.grantRights({1});
    testsupport::SegundaEstacao b(ts, u"BETO"_s);
    for (int resposta : {ui::mrNo, ui::mrYes}) {
        SCOPED_TRACE(resposta);
        ASSERT_TRUE(prende(b, codigo) || serie("NFP_Lock", codigo).toString() == u"BETO"_s);
        ts.messages().clear();
        // Yes to "Confirma Finalizar ?", then OK to the holder's message.
        if (codigo == 1)
            ts.messages().answer(ui::mrYes);
        ts.messages().answer(ui::mrOk);
        ts.messages().answer(resposta);
        const bool pegou = reivindica();
        const QStringList t = textos();
        ASSERT_GE(t.size(), 2);
        EXPECT_EQ(t.indexOf(kLiberar), t.indexOf(GetParam().recusa) + 1) << t.join(u"\n"_s).toStdString();
        EXPECT_EQ(ts.messages().shown()[size_t(t.indexOf(kLiberar))].buttons, ui::Buttons::YesNo);
        if (resposta == ui::mrNo) {
            EXPECT_FALSE(pegou);
            EXPECT_EQ(serie("NFP_Lock", codigo).toString(), u"BETO"_s);
        } else {
            // Released, claimed and (for the waybill) numbered; free again after.
            EXPECT_TRUE(pegou);
            EXPECT_TRUE(serie("NFP_Lock", codigo).toString().isEmpty());
        }
    }
    // The workstation whose lock was released cannot advance the series.
    EXPECT_THROW(b.faz([&] {
        db::Transaction unit(b.conn());
        serie::avanca(b.conn(), codigo, 99, u"BETO"_s);
    }),
                 db::DbError);
    EXPECT_NE(serie("NFP_NumNF", codigo).toInt(), 99);
}

INSTANTIATE_TEST_SUITE_P(Series, SerieTravadaTest, ::testing::ValuesIn(kReivindicacoes),
                         [](const auto& info) { return std::string(info.param.nome); });

// A user whose program stopped while numbering logs in again and numbers:
// the lock the last run left is no hindrance, and another user's live lock
// is left alone.
TEST_F(EstacoesCTRCTest, TheNextLoginOfAStoppedHolderNumbersAndLeavesOthersLocksAlone)
{
    const int ana = db::KeyGenerator(conn()).next(u"dbo.CadSenha"_s);
    conn().exec(u"INSERT INTO CadSenha (SEN_Codigo, SEN_NOME, SEN_SENHA, Sen_Idioma) VALUES (:c, 'ANA', :s, 1)"_s,
                {{u"c"_s, ana}, {u"s"_s, sys::hashPassword(u"SEGREDO"_s)}});
    conn().exec(u"INSERT INTO S_CadSenhaNivel (Codigo, CodSenha, Nivel3) VALUES (1, :c, 1)"_s, {{u"c"_s, ana}});
    // ANA's last run held series 1 and stopped.
    QVariant pid;
    {
        testsupport::SegundaEstacao anterior(ts, u"ANA"_s);
        ASSERT_TRUE(anterior.faz([&] { return serie::prende(anterior.conn(), 1, u"ANA"_s); }));
        pid = serie("NFP_LockPid");
    }
    esperaFimDoProcesso(pid);
    // JOSE is numbering Notas Fiscais right now.
    testsupport::SegundaEstacao jose(ts, u"JOSE"_s);
    ASSERT_TRUE(jose.faz([&] { return serie::prende(jose.conn(), 2, u"JOSE"_s); }));

    TF_Inicio inicio;
    inicio.L_Valida->setText(u"30/06/2026"_s);
    inicio.L_Versao->setText(u"01.05.26"_s);
    inicio.show();
    bool dentro = false;
    ts.screens().add<TF_Menu>([&](TF_Menu&) {
        dentro = true;
        tela(ts.screens(), [&](TF_TruckConheNac& f) { numera(f); });
        return 0;
    });
    ts.messages().clear();
    inicio.EditNome->setText(u"ANA"_s);
    inicio.EditSenha->setText(u"SEGREDO"_s);
    inicio.BB_InicioClick();
    ASSERT_TRUE(dentro);
    EXPECT_EQ(textos(), (QStringList{u"Confirma Finalizar ?"_s, kNumeroDado}));
    EXPECT_EQ(conhecimento("Tchn_CTRC_Nr").toInt(), 42);
    EXPECT_TRUE(serie("NFP_Lock").toString().isEmpty());
    EXPECT_EQ(serie("NFP_Lock", 2).toString(), u"JOSE"_s);
}

} // namespace
