// Billing and receipt marks between two workstations on one database: each
// reads first, then both act in a fixed order. A line billed by the other
// workstation cannot be edited or deleted from an older list; a receipt's
// marks survive the other workstation's charges save, special write-off and
// cancellation of another receipt; a receipt is cancelled once.
#include "support/Estacao.h"
#include "support/ModuleTest.h"

#include "billing/CalculoCobranca.h"
#include "billing/CalculoRecibo.h"
#include "billing/GravaCobranca.h"
#include "billing/U_Adicional.h"
#include "billing/U_Adicional_New.h"
#include "billing/U_Recibo2Via.h"
#include "invoices/ConsolidaRecibos.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/MessageStep.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"

#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using N = ui::DBNavigator;
constexpr int kServico = 20;
constexpr int kLinha = 71;
constexpr int kRecibo = 101;
constexpr int kReal = 2;
const QDateTime kAgora(QDate(2026, 5, 6), QTime(14, 30, 15));
const QDateTime kEmitido(QDate(2026, 5, 1), QTime(9, 15, 0));

class EstacoesReciboTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        vigiaMarcas();
        ts.fixClock(kAgora);
        TF_Constantes& c = ts.session().constantes();
        c.EdTaxaContabil = u"True"_s;
        c.ENome = u"ANA"_s;
        ts.grantRights({31, 36});
        for (const auto& [codigo, sigla, local] : {std::tuple{1, "USD", false}, std::tuple{kReal, "R$", true}})
            conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Local, Mo_Inativo) VALUES (:c, :s, :l, :i)"_s,
                        {{u"c"_s, codigo}, {u"s"_s, QString::fromUtf8(sigla)}, {u"l"_s, local}, {u"i"_s, false}});
        conn().exec(u"INSERT INTO TxOutClasse (To_Codigo, To_Nome, To_Resultado) VALUES (5, 'ESCOLTA', :t)"_s,
                    {{u"t"_s, true}});
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_RefMaster) VALUES (7, '26/7')"_s);
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_TipoParam, Sv_Referencia, Sv_ClienteFanta, Sv_CodMaster) "
                    u"VALUES (20, 'serv', '26/00020-S', 'ACME', 7)"_s);
        // Slot 1 received by receipt 101; slot 2 (300 R$) still open.
        conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, Adc_Tx1Nome, Adc_Tx1VlrOri, Adc_Tx1Md, "
                    u"Adc_Tx1Pgto, Adc_Tx1Taxa, Adc_Tx1Reais, Adc_Tx1RecDt, Adc_Tx1RecHr, Adc_Tx2Nome, "
                    u"Adc_Tx2VlrOri, Adc_Tx2Md, Adc_Tx2Pgto, Adc_Usuario, Adc_UsuData, Adc_UsuHora) VALUES (20, 20, "
                    u"'FRETE', 100, 1, 'PREPAID', 5, 500, :d, :h, 'PEDAGIO', 300, 2, 'PREPAID', 'ANA', :d, :h)"_s,
                    {{u"d"_s, kEmitido.date()}, {u"h"_s, kEmitido}});
        conn().exec(u"INSERT INTO S_Recibo (Rc_Codigo, Rc_NrRecibo, Rc_CodServico, Rc_ClienteRazao, Rc_VlTotal, "
                    u"Rc_Usuario, Rc_UsuData, Rc_UsuHora, Rc_Tx1Nome, Rc_Tx1Valor, Rc_Tx1Moeda, Rc_Tx1Taxa, "
                    u"Rc_Tx1Real) VALUES (101, '26/00012', 20, 'ACME LTDA', 500, 'ANA', :d, :h, 'FRETE', 100, 1, "
                    u"5, 500)"_s,
                    {{u"d"_s, kEmitido.date()}, {u"h"_s, kEmitido}});
        posiciona();
    }

    // An open-ended line, unbilled.
    void linha()
    {
        conn().exec(u"INSERT INTO S_AdicionalNew (Adn_Codigo, Adn_CodServ, Adn_Nome, Adn_Classe, Adn_Valor, "
                    u"Adn_Moeda, Adn_PpCc, Adn_Usuario, Adn_UsuData, Adn_UsuHora) "
                    u"VALUES (71, 20, 'ESCOLTA', 5, 10, 2, 'PREPAID', 'ANA', :d, :h)"_s,
                    {{u"d"_s, kEmitido.date()}, {u"h"_s, kEmitido}});
    }

    // The rows the process editor leaves positioned for the screens.
    static void posiciona()
    {
        TDM_Serv& s = session().serv();
        reopen(session().truck().qyMaster, u"SELECT * from S_TruckMaster where Mat_Codigo = 7"_s);
        reopen(s.qyServ, u"SELECT * from S_Servico where Sv_Codigo = 20"_s);
        reopen(s.qyAdicional, u"SELECT * from S_Adicional where Adc_CodServ = 20"_s);
    }

    // B stores a notice billing the open-ended line.
    static void faturaLinha(db::Connection& c)
    {
        cobranca::Escolha e;
        e.codServico = kServico;
        e.referencia = u"26/00020-S"_s;
        e.moedaLocal = kReal;
        e.usuario = u"BETO"_s;
        e.vencimento = u"14/06/2026"_s;
        e.comLinhas = true;
        e.linhas = {{kLinha, 10, kReal, 1, 0}};
        const cobranca::Gravacao g = cobranca::GravaCobranca(c, cobranca::montaNota(e));
        ASSERT_TRUE(g.ok) << g.mensagem.toStdString();
    }

    // B issues receipt 102 for slot 2 (300 R$ at 1), as the receipt screen
    // stores it: the receipt and its marks in one unit.
    static void recebeSlot2(db::Connection& c)
    {
        db::Transaction unidade(c);
        c.exec(u"INSERT INTO S_Recibo (Rc_Codigo, Rc_NrRecibo, Rc_CodServico, Rc_VlTotal, Rc_Usuario, Rc_UsuData, "
               u"Rc_UsuHora, Rc_Tx2Valor, Rc_Tx2Moeda, Rc_Tx2Taxa, Rc_Tx2Real) "
               u"VALUES (102, '26/00013', 20, 300, 'BETO', :d, :h, 300, 2, 1, 300)"_s,
               {{u"d"_s, kAgora.date()}, {u"h"_s, kAgora}});
        recibo::Baixa b;
        b.codAdicional = 20;
        b.codRecibo = 102;
        b.nrRecibo = u"26/00013"_s;
        b.moedaLocal = kReal;
        b.usuario = u"BETO"_s;
        b.hoje = kAgora.date();
        b.agora = kAgora;
        b.cobertos = {{2, 1, 300}};
        ASSERT_TRUE(recibo::BaixaRecebidos(c, b));
        unidade.commit();
    }

    // Slot n's receipt marks as stored: rate, local amount, date, time.
    QStringList marcasSlot(int n)
    {
        auto r = readRow(conn(), u"S_Adicional"_s, u"Adc_Codigo"_s, 20);
        QStringList m;
        for (const char* c : {"Taxa", "Reais", "RecDt", "RecHr"})
            m << r->fieldByName(u"Adc_Tx%1"_s.arg(n) + QLatin1String(c)).asString();
        return m;
    }
    QVariant le(const QString& sql) { return conn().scalar(sql); }
};

// The line billed by B after A's list was read: A's edit, delete, or save of
// an edit begun before is refused as billed, and B's notice keeps the line.
TEST_F(EstacoesReciboTest, ALineBilledByTheOtherWorkstationCannotBeReleased)
{
    struct Caso {
        const char* nome;
        bool editaAntes; // A's edit started before B's notice
        N::Button botao;
    };
    const Caso casos[] = {{"edit", false, N::nbEdit}, {"delete", false, N::nbDelete}, {"save", true, N::nbPost}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        conn().exec(u"DELETE FROM S_AdicionalNew"_s);
        conn().exec(u"DELETE FROM S_Cobranca"_s);
        linha();
        testsupport::SegundaEstacao b(ts, u"BETO"_s);
        {
            TF_Adicional_New f;
            f.show();
            db::Query& linhas = ts.session().serv().qyAdcNew;
            ASSERT_TRUE(linhas.locate(u"Adn_Codigo"_s, {kLinha}));
            if (c.editaAntes) {
                ui::runGuarded([&] { f.DBNav_New->BtnClick(N::nbEdit); });
                linhas.fieldByName(u"Adn_Valor"_s).setAsFloat(12);
            }
            b.faz([&] { faturaLinha(b.conn()); });
            const int cobra = le(u"SELECT Adn_CodCobra FROM S_AdicionalNew WHERE Adn_Codigo = 71"_s).toInt();
            ASSERT_GT(cobra, 0);

            ts.messages().clear();
            ts.messages().answer(ui::mrYes);
            ts.messages().answer(ui::mrYes);
            if (c.botao == N::nbEdit) {
                ui::runGuarded([&] { f.DBNav_New->BtnClick(N::nbEdit); });
                // Had the edit started, its save would follow.
                if (linhas.state() == db::DsState::Edit) {
                    linhas.fieldByName(u"Adn_Valor"_s).setAsFloat(12);
                    ui::runGuarded([&] { f.DBNav_New->BtnClick(N::nbPost); });
                }
            } else
                ui::runGuarded([&] { f.DBNav_New->BtnClick(c.botao); });
            // The notice stamps the line it bills: a delete or a save may meet
            // the stale-save refusal naming who changed the line first.
            const QString primeira = textos().value(0);
            EXPECT_TRUE(primeira == u"Cobrança Emitida"_s
                        || (primeira.contains(u"ORIGINAL Alterado Por"_s) && primeira.contains(u"BETO"_s)))
                << textos().join(u"|"_s).toStdString();
            EXPECT_EQ(le(u"SELECT Adn_CodCobra FROM S_AdicionalNew WHERE Adn_Codigo = 71"_s).toInt(), cobra);
            EXPECT_DOUBLE_EQ(le(u"SELECT Adn_Valor FROM S_AdicionalNew WHERE Adn_Codigo = 71"_s).toDouble(), 10);
            EXPECT_FALSE(conn().inTransaction());
            if (linhas.state() == db::DsState::Edit)
                linhas.cancel();
        }
    }
}

// B receives slot 2 after A read the charges; A then saves the charges,
// writes off the open slots, or cancels receipt 101 from its list. B's
// receipt marks on slot 2 stand in every case.
TEST_F(EstacoesReciboTest, AReceiptsMarksSurviveTheOtherWorkstationsOlderCopy)
{
    struct Caso {
        const char* nome;
        std::function<void(testsupport::SegundaEstacao&)> faz;
    };
    auto recebe = [](testsupport::SegundaEstacao& b) { b.faz([&] { recebeSlot2(b.conn()); }); };
    const Caso casos[] = {
        {"charges save",
         [&](testsupport::SegundaEstacao& b) {
             TF_Adicional f;
             f.show();
             f.SB_EditarClick();
             session().serv().qyAdicional.fieldByName(u"Adc_Tx2Nome"_s).setAsString(u"PEDAGIO 2"_s);
             recebe(b);
             ui::runGuarded([&] { f.SB_GravarClick(); });
             if (session().serv().qyAdicional.state() == db::DsState::Edit)
                 f.SB_CancelaClick();
         }},
        {"special write-off",
         [&](testsupport::SegundaEstacao& b) {
             TF_Adicional f;
             f.show();
             recebe(b);
             ts.messages().answer(ui::mrYes);
             ui::runGuarded([&] { f.SB_BxEspecialClick(); });
         }},
        {"cancel of another receipt",
         [&](testsupport::SegundaEstacao& b) {
             TF_Recibo2Via f;
             f.show();
             ASSERT_TRUE(session().serv().qyRecibo.locate(u"Rc_Codigo"_s, {kRecibo}));
             recebe(b);
             ts.messages().answer(ui::mrYes);
             ui::runGuarded([&] { f.SB_CancelarClick(); });
         }},
    };
    const QStringList recebido{u"1"_s, u"300"_s, kAgora.toString(u"dd/MM/yyyy"_s), kAgora.toString(u"HH:mm:ss"_s)};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        conn().exec(u"DELETE FROM S_Recibo WHERE Rc_Codigo = 102"_s);
        conn().exec(u"UPDATE S_Recibo SET Rc_VlTotal = 500, Rc_CancUsu = NULL, Rc_CancData = NULL, "
                    u"Rc_CancHora = NULL"_s);
        conn().exec(u"UPDATE S_Adicional SET Adc_Tx1Taxa = 5, Adc_Tx1Reais = 500, Adc_Tx1RecDt = :d, "
                    u"Adc_Tx1RecHr = :h, Adc_Tx2Taxa = NULL, Adc_Tx2Reais = NULL, Adc_Tx2RecDt = NULL, "
                    u"Adc_Tx2RecHr = NULL, Adc_Usuario = 'ANA', Adc_UsuData = :d, Adc_UsuHora = :h"_s,
                    {{u"d"_s, kEmitido.date()}, {u"h"_s, kEmitido}});
        posiciona();
        ts.messages().clear();
        {
            testsupport::SegundaEstacao b(ts, u"BETO"_s);
            c.faz(b);
        }
        EXPECT_EQ(marcasSlot(2), recebido) << textos().join(u"|"_s).toStdString();
        EXPECT_FALSE(conn().inTransaction());
    }
    // The cancellation itself went through: receipt 101's slot lost its marks.
    EXPECT_EQ(marcasSlot(1), (QStringList{u"5"_s, QString(), QString(), QString()}));
    EXPECT_DOUBLE_EQ(le(u"SELECT Rc_VlTotal FROM S_Recibo WHERE Rc_Codigo = 101"_s).toDouble(), 0);
}

// Both lists show receipt 101 alive; B cancels it, then A: A is told it is
// already cancelled, B's cancel stamp stands and A's list shows it cancelled.
TEST_F(EstacoesReciboTest, AReceiptIsCancelledOnce)
{
    testsupport::SegundaEstacao b(ts, u"BETO"_s, {36});
    b.faz([&] { posiciona(); });
    TF_Recibo2Via fa;
    fa.show();
    ASSERT_TRUE(session().serv().qyRecibo.locate(u"Rc_Codigo"_s, {kRecibo}));
    b.faz([&] {
        TF_Recibo2Via fb;
        fb.show();
        ASSERT_TRUE(session().serv().qyRecibo.locate(u"Rc_Codigo"_s, {kRecibo}));
        b.messages().answer(ui::mrYes);
        ui::runGuarded([&] { fb.SB_CancelarClick(); });
    });
    ts.messages().clear();
    ts.messages().answer(ui::mrYes);
    ui::runGuarded([&] { fa.SB_CancelarClick(); });
    EXPECT_EQ(textos().value(textos().size() - 1), u"Recibo número 26/00012 já Cancelado."_s)
        << textos().join(u"|"_s).toStdString();
    auto r = readRow(conn(), u"S_Recibo"_s, u"Rc_Codigo"_s, kRecibo);
    EXPECT_EQ(r->fieldByName(u"Rc_CancUsu"_s).asString(), u"BETO"_s);
    EXPECT_DOUBLE_EQ(r->fieldByName(u"Rc_VlTotal"_s).asFloat(), 0);
    EXPECT_DOUBLE_EQ(session().serv().qyRecibo.fieldByName(u"Rc_VlTotal"_s).asFloat(), 0);
    EXPECT_EQ(session().serv().qyRecibo.fieldByName(u"Rc_CancUsu"_s).asString(), u"BETO"_s);
    EXPECT_FALSE(conn().inTransaction());
}

// A's list shows receipt 101 not yet consolidated and A holds the right to
// cancel such receipts; B consolidates it while A's question is open. Without
// the right to cancel consolidated receipts A is refused after the question
// and the receipt and its marks stay; with it the cancellation goes through.
TEST_F(EstacoesReciboTest, AReceiptConsolidatedWhileItsCancellationIsAskedNeedsTheStrongerRight)
{
    conn().exec(u"INSERT INTO Banco (Bc_Codigo, Bc_Numero, Bc_Nome, Bc_Saldo, Bc_Inativo) "
                u"VALUES (1, '001', 'BANCO UM', 0, :f)"_s,
                {{u"f"_s, false}});
    struct Caso {
        const char* nome;
        bool direito37;
        const char* ultima;
    };
    const Caso casos[] = {{"without 37", false, "Necessário autorização. (37)"},
                          {"with 37", true, "Colocar na Agenda, Motivo do Cancelamento."}};
    const QStringList emitido{u"5"_s, u"500"_s, kEmitido.toString(u"dd/MM/yyyy"_s), kEmitido.toString(u"HH:mm:ss"_s)};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const char* t : {"BancoRecibo", "CtaCorBco", "Numeros"})
            conn().exec(u"DELETE FROM "_s + QLatin1String(t));
        conn().exec(u"UPDATE S_Recibo SET Rc_VlTotal = 500, Rc_CancUsu = NULL, Rc_CancData = NULL, Rc_CancHora = NULL"_s);
        conn().exec(u"UPDATE S_Adicional SET Adc_Tx1Taxa = 5, Adc_Tx1Reais = 500, Adc_Tx1RecDt = :d, Adc_Tx1RecHr = :h"_s,
                    {{u"d"_s, kEmitido.date()}, {u"h"_s, kEmitido}});
        if (c.direito37)
            ts.grantRights({31, 36, 37});
        else
            ts.grantRights({31, 36});
        posiciona();
        testsupport::SegundaEstacao b(ts, u"BETO"_s);
        TF_Recibo2Via fa;
        fa.show();
        ASSERT_TRUE(session().serv().qyRecibo.locate(u"Rc_Codigo"_s, {kRecibo}));
        ts.messages().clear();
        ui::runAtNextMessage([&] {
            b.faz([&] {
                consolida::Consolida(1, {{kRecibo, u"26/00012"_s, 500, u"S"_s, u"26/00020-S"_s, kServico}},
                                     {{0, 1, kAgora.date(), 500, 0}});
            });
        });
        ui::runGuarded([&] { fa.SB_CancelarClick(); });
        EXPECT_EQ(textos().value(0), u"Confirma Cancelamento do Recibo número 26/00012 ?"_s);
        EXPECT_EQ(textos().value(textos().size() - 1), QString::fromUtf8(c.ultima)) << textos().join(u"|"_s).toStdString();
        EXPECT_EQ(le(u"SELECT COUNT(*) FROM BancoRecibo WHERE BR_CodRecibo = 101"_s).toInt(), 1);
        auto r = readRow(conn(), u"S_Recibo"_s, u"Rc_Codigo"_s, kRecibo);
        if (c.direito37) {
            EXPECT_DOUBLE_EQ(r->fieldByName(u"Rc_VlTotal"_s).asFloat(), 0);
            EXPECT_EQ(r->fieldByName(u"Rc_CancUsu"_s).asString(), u"ANA"_s);
            EXPECT_EQ(marcasSlot(1), (QStringList{u"5"_s, QString(), QString(), QString()}));
        } else {
            EXPECT_DOUBLE_EQ(r->fieldByName(u"Rc_VlTotal"_s).asFloat(), 500);
            EXPECT_TRUE(r->fieldByName(u"Rc_CancUsu"_s).isNull());
            EXPECT_EQ(marcasSlot(1), emitido);
        }
        EXPECT_FALSE(conn().inTransaction());
    }
}

} // namespace
