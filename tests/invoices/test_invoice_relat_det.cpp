// The settlement detail: the correction of its rate through the navigator,
// and the cancellation of one invoice at a time with the reversal of its share
// of the settlement's bank movement, all in one unit behind a lock on the
// settlement; on both engines.
#include "support/Fault.h"
#include "support/ModuleTest.h"

#include "invoices/CancelaLiquidacao.h"
#include "invoices/LiquidacaoInvoice.h"
#include "bank/MovimentoBanco.h"
#include "data/U_DM_Inv.h"
#include "invoices/U_InvoiceRelatDet.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/text/Rounding.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QToolButton>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QDate kHojeDet(2026, 5, 6);
const QDateTime kAgoraDet(kHojeDet, QTime(10, 20, 30));
constexpr int kContaDet = 1;

class InvoiceRelatDetTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(kAgoraDet);
        TF_Constantes& k = ts.session().constantes();
        k.ENome = u"MARIA"_s;
        k.HojeServidor = kHojeDet;
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Dolar) VALUES (1, 'USD', :t)"_s, {{u"t"_s, true}});
        conn().exec(u"INSERT INTO Banco (Bc_Codigo, Bc_Numero, Bc_Nome, Bc_Saldo, Bc_Porto) "
                    u"VALUES (:c, '001', 'BANCO UM', 0, 0)"_s,
                    {{u"c"_s, kContaDet}});
    }

    TDM_Inv& inv() { return ts.session().inv(); }

    // A received debit note of `valor` (stored negative, as the received
    // screen stores it).
    void invoice(int codigo, const QString& numero, double valor)
    {
        conn().exec(u"INSERT INTO S_Invoice (Inv_Codigo, Inv_NumeroInvoice, Inv_DataInvoice, Inv_InvoiceTot, "
                    u"Inv_DebCre, Inv_Moeda, Inv_TipoRecEmi, Inv_TipoEsp, Inv_TipoMasHou, Inv_TipoImExAg, "
                    u"Inv_AgenteCod, Inv_AgenteFanta, Inv_AgenteNome) "
                    u"VALUES (:c, :n, :d, :v, 'DEBIT', 1, 'Recebida', 'R', 'truck', 'Impo', 5, 'AGENT LTD', 'AGENT')"_s,
                    {{u"c"_s, codigo}, {u"n"_s, numero}, {u"d"_s, kHojeDet.addDays(-10)}, {u"v"_s, -valor}});
    }

    // A settlement as the settlement screen writes it: at home the movement of
    // the local amount on the account and its balance, then the row and the
    // marks of its invoices. Its key.
    int liquida(int codigo, const QList<int>& invoices, double taxa, bool exterior = false)
    {
        double total = 0;
        for (int i : invoices)
            total += conn().scalar(u"SELECT Inv_InvoiceTot FROM S_Invoice WHERE Inv_Codigo = :c"_s, {{u"c"_s, i}})
                         .toDouble();
        int movimento = 0;
        if (!exterior) {
            banco::Movimento m;
            m.banco = kContaDet;
            m.data = kHojeDet;
            m.cheque = u"CH-9"_s;
            m.historico = u"Invoice Pgto - 06/05/2026 TRUCK"_s;
            m.favorecido = u"AGENT LTD"_s;
            m.ref1 = u"INVPGTO"_s;
            m.valor = total * taxa;
            movimento = banco::GravaMovimento(conn(), m, {u"ANA"_s, kHojeDet, kAgoraDet});
        }
        conn().exec(u"INSERT INTO S_InvoicePgto (Ipg_Codigo, Ipg_DtPagamento, Ipg_ValorPgto, Ipg_MoedaPgto, "
                    u"Ipg_TaxaMoeda, Ipg_Obs, Ipg_Usuario, Ipg_UsuData, Ipg_UsuHora, Ipg_CodCtaCor) "
                    u"VALUES (:c, :d, :v, 1, :t, 'OBS', 'ANA', :d, :h, :m)"_s,
                    {{u"c"_s, codigo},
                     {u"d"_s, kHojeDet},
                     {u"v"_s, total},
                     {u"t"_s, taxa},
                     {u"h"_s, QDateTime(kHojeDet, QTime(8, 0, 0))},
                     {u"m"_s, movimento > 0 ? QVariant(movimento) : QVariant()}});
        for (int i : invoices)
            conn().exec(u"UPDATE S_Invoice SET Inv_CodPgto = :p, Inv_PgtoNome = 'Liquidada Total' "
                        u"WHERE Inv_Codigo = :c"_s,
                        {{u"p"_s, codigo}, {u"c"_s, i}});
        return codigo;
    }

    double saldo()
    {
        return conn().scalar(u"SELECT Bc_Saldo FROM Banco WHERE Bc_Codigo = :c"_s, {{u"c"_s, kContaDet}}).toDouble();
    }
    int movimentos() { return count(conn(), u"CtaCorBco"_s); }
    int pagamentos() { return count(conn(), u"S_InvoicePgto"_s); }
    // What the reversals of the settlement moved the balance by.
    double estornado()
    {
        return conn()
            .scalar(u"SELECT COALESCE(SUM(CASE WHEN Cc_DebCre = 'C' THEN Cc_Valor ELSE -Cc_Valor END), 0) "
                    u"FROM CtaCorBco WHERE Cc_Historico LIKE 'Estorno%'"_s)
            .toDouble();
    }
    QVariant pgtoDe(int invoice)
    {
        return conn().scalar(u"SELECT Inv_CodPgto FROM S_Invoice WHERE Inv_Codigo = :c"_s, {{u"c"_s, invoice}});
    }

    // The detail shown as the report opens it, on the report row of `invoice`.
    std::unique_ptr<TF_InvoiceRelatDet> detalhe(int invoice)
    {
        reopen(inv().qyInvRelat, u"SELECT * from S_Invoice where Inv_Codigo = %1"_s.arg(invoice));
        auto f = std::make_unique<TF_InvoiceRelatDet>();
        f->show();
        f->FormShow();
        return f;
    }
    // "Cancelar" on the grid row of invoice `numero`, answered `resposta`.
    void cancela(TF_InvoiceRelatDet& f, const QString& numero, int resposta = ui::mrYes)
    {
        ASSERT_TRUE(f.qyMostra.locate(u"Inv_NumeroInvoice"_s, QVariantList{numero}));
        ts.messages().answer(resposta);
        f.SB_Cancela->click();
    }
    int linhas(TF_InvoiceRelatDet& f) { return f.DBGrid1->model()->rowCount(); }
};

} // namespace

// One invoice of three leaves the settlement: two stay in the grid, the
// settled total is kept, the invoice is open again and its share (100 x 1.5)
// goes back to the account.
TEST_F(InvoiceRelatDetTest, CancellingOneOfThreeKeepsTheTotalAndReversesItsShare)
{
    invoice(1, u"A-100"_s, 100);
    invoice(2, u"B-050"_s, 50);
    invoice(3, u"C-030"_s, 30);
    liquida(70, {1, 2, 3}, 1.5);
    ASSERT_TRUE(text::sameCents(saldo(), -270));
    auto f = detalhe(2);
    EXPECT_EQ(f->Pagamento(), 70);
    EXPECT_EQ(f->E_Moeda->text(), u"USD"_s);
    EXPECT_EQ(f->windowTitle(), u"Invoice - Detalhe Liquidação"_s);
    EXPECT_EQ(linhas(*f), 3);

    cancela(*f, u"B-050"_s);
    EXPECT_EQ(ts.messages().lastText(), u"DESEJA REALMENTE CANCELAR ?\r\rLiquidação INVOICE B-050"_s);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(linhas(*f), 2);
    EXPECT_TRUE(pgtoDe(2).isNull());
    EXPECT_TRUE(conn().scalar(u"SELECT Inv_PgtoNome FROM S_Invoice WHERE Inv_Codigo = 2"_s).isNull());
    EXPECT_TRUE(text::sameCents(
        conn().scalar(u"SELECT Ipg_ValorPgto FROM S_InvoicePgto WHERE Ipg_Codigo = 70"_s).toDouble(), -180));
    EXPECT_TRUE(text::sameCents(saldo(), -195));
    EXPECT_EQ(movimentos(), 2);

    // The cancelled invoice is open again, so the settlement's search offers it.
    {
        db::Query abertas(&conn());
        liquidacao::PesquisaPgto p;
        p.filtro = liquidacao::FiltroPgto::Periodo;
        p.inicio = kHojeDet.addDays(-30);
        p.fim = kHojeDet;
        liquidacao::MontaPesquisaPgto(abertas, p);
        abertas.open();
        QStringList oferecidas;
        for (abertas.first(); !abertas.eof(); abertas.next())
            oferecidas << abertas.fieldByName(u"Inv_NumeroInvoice"_s).asString();
        EXPECT_EQ(oferecidas, QStringList{u"B-050"_s});
    }

    // The reversal copies the original's account, cheque, payee and reference.
    db::Query q(&conn());
    q.SQL = {u"SELECT * FROM CtaCorBco WHERE Cc_Historico LIKE 'Estorno%'"_s};
    q.open();
    ASSERT_FALSE(q.isEmpty());
    EXPECT_EQ(q.fieldByName(u"Cc_DebCre"_s).asString(), u"C"_s);
    EXPECT_TRUE(text::sameCents(q.fieldByName(u"Cc_Valor"_s).asFloat(), 75));
    EXPECT_EQ(q.fieldByName(u"Cc_Historico"_s).asString(), u"Estorno - Invoice Pgto - 06/05/2026 TRUCK - Invoice B-050"_s);
    EXPECT_EQ(q.fieldByName(u"Cc_CodBanco"_s).asInteger(), kContaDet);
    EXPECT_EQ(q.fieldByName(u"Cc_DiaHora"_s).asString(), u"CH-9"_s);
    EXPECT_EQ(q.fieldByName(u"Cc_CompFavorecido"_s).asString(), u"AGENT LTD"_s);
    EXPECT_EQ(q.fieldByName(u"Cc_Ref1"_s).asString(), u"INVPGTO"_s);
    EXPECT_EQ(q.fieldByName(u"Cc_Data"_s).asDate(), kHojeDet);
    EXPECT_EQ(q.fieldByName(u"Cc_Usuario"_s).asString(), u"MARIA"_s);
    q.close();

    // The other two: the last takes what is left, so the reversals add up to
    // the movement; the settlement row goes and the screen closes.
    cancela(*f, u"A-100"_s);
    EXPECT_TRUE(f->isVisible());
    cancela(*f, u"C-030"_s);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(pagamentos(), 0);
    EXPECT_TRUE(text::sameCents(estornado(), 270));
    EXPECT_TRUE(text::sameCents(saldo(), 0));
    EXPECT_EQ(movimentos(), 4);
    for (int i : {1, 2, 3})
        EXPECT_TRUE(pgtoDe(i).isNull()) << i;
}

// Shares that round: the last reversal makes up the cents, whatever order;
// also for a movement stored without its reference kind (NULL, or the empty
// text another program leaves), whose reversals carry none either.
TEST_F(InvoiceRelatDetTest, TheReversalsAddUpToTheMovementToTheCent)
{
    const char* const referencias[] = {"'INVPGTO'", "NULL", "''"};
    int k = 0;
    for (const char* referencia : referencias) {
        SCOPED_TRACE(referencia);
        conn().exec(u"DELETE FROM CtaCorBco"_s);
        conn().exec(u"UPDATE Banco SET Bc_Saldo = 0"_s);
        const int pg = 71 + k, a = 10 * ++k;
        invoice(a + 1, u"A"_s, 10.01);
        invoice(a + 2, u"B"_s, 10.01);
        invoice(a + 3, u"C"_s, 10.01);
        liquida(pg, {a + 1, a + 2, a + 3}, 1.333333);
        const double movimento = saldo();
        const QString chave = conn()
                                  .scalar(u"SELECT Ipg_CodCtaCor FROM S_InvoicePgto WHERE Ipg_Codigo = :p"_s,
                                          {{u"p"_s, pg}})
                                  .toString();
        conn().exec(u"UPDATE CtaCorBco SET Cc_Ref1 = %1 WHERE Cc_Codigo = :c"_s.arg(QString::fromUtf8(referencia)),
                    {{u"c"_s, chave.toInt()}});
        // Rows the sibling programs wrote with the same Cc_Ref2, of another
        // reference kind or on another account, are no reversal of this one.
        conn().exec(u"INSERT INTO CtaCorBco (Cc_Codigo, Cc_CodBanco, Cc_Ref1, Cc_Ref2, Cc_DebCre, Cc_Valor, "
                    u"Cc_Historico) VALUES (9001, :b, 'OUTRO', :r, 'C', 50, 'IRMA'), "
                    u"(9002, :o, %1, :r, 'D', 7, 'IRMA')"_s.arg(QString::fromUtf8(referencia)),
                    {{u"b"_s, kContaDet}, {u"o"_s, kContaDet + 100}, {u"r"_s, chave}});
        for (int i : {3, 1, 2}) {
            const liquidacao::Desfecho d = liquidacao::CancelaInvoice(conn(), {pg, a + i, u"MARIA"_s});
            ASSERT_TRUE(d.ok);
            if (i != 2)
                EXPECT_TRUE(text::sameCents(d.valorEstorno, 13.35)) << d.valorEstorno;
        }
        EXPECT_TRUE(text::sameCents(estornado(), -movimento)) << estornado();
        EXPECT_TRUE(text::sameCents(saldo(), 0)) << saldo();
    }
}

// One received debit note of 100,00 at rate 1: the account goes to -100,00,
// the cancellation brings it back to 0,00 with a credit beside the debit, and
// settling again gives -100,00: one net payment.
TEST_F(InvoiceRelatDetTest, CancellingAndSettlingAgainPaysOnce)
{
    invoice(1, u"ND-1"_s, 100);
    liquida(72, {1}, 1);
    EXPECT_TRUE(text::sameCents(saldo(), -100));
    auto f = detalhe(1);
    cancela(*f, u"ND-1"_s);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(text::sameCents(saldo(), 0));
    EXPECT_EQ(movimentos(), 2);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM CtaCorBco WHERE Cc_DebCre = 'C' AND Cc_Valor = 100"_s).toInt(), 1);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM CtaCorBco WHERE Cc_DebCre = 'D' AND Cc_Valor = 100"_s).toInt(), 1);
    liquida(73, {1}, 1);
    EXPECT_TRUE(text::sameCents(saldo(), -100));
}

// Abroad the settlement posted no movement: nothing to reverse.
TEST_F(InvoiceRelatDetTest, ASettlementMadeAbroadIsCancelledWithoutMovement)
{
    invoice(1, u"X-1"_s, 100);
    invoice(2, u"X-2"_s, 40);
    liquida(74, {1, 2}, 2, true);
    auto f = detalhe(1);
    cancela(*f, u"X-1"_s);
    cancela(*f, u"X-2"_s);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(movimentos(), 0);
    EXPECT_TRUE(text::sameCents(saldo(), 0));
    EXPECT_EQ(pagamentos(), 0);
}

// "No", or no invoice selected, changes nothing.
TEST_F(InvoiceRelatDetTest, AnsweringNoChangesNothing)
{
    invoice(1, u"N-1"_s, 100);
    liquida(75, {1}, 1);
    auto f = detalhe(1);
    cancela(*f, u"N-1"_s, ui::mrNo);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(pgtoDe(1).toInt(), 75);
    EXPECT_EQ(pagamentos(), 1);
    EXPECT_EQ(movimentos(), 1);
    EXPECT_EQ(linhas(*f), 1);

    f->qyMostra.close();
    ts.messages().clear();
    f->SB_Cancela->click();
    EXPECT_EQ(textos(), QStringList{u"Não tem Registro selecionado"_s});
}

// A failure in the reversal or in the settlement's delete takes the whole
// cancellation back: the invoice settled, the row in place, no reversal, the
// balance as it was.
TEST_F(InvoiceRelatDetTest, AFailureInTheReversalOrTheDeleteLeavesEverything)
{
    invoice(1, u"F-1"_s, 100);
    liquida(76, {1}, 1);
    const struct {
        const char* tabela;
        const char* operacao;
    } falhas[] = {{"CtaCorBco", "INSERT"}, {"Banco", "UPDATE"}, {"S_InvoicePgto", "DELETE"}};
    for (const auto& falha : falhas) {
        SCOPED_TRACE(falha.tabela);
        auto f = detalhe(1);
        testsupport::injectFault(conn(), QString::fromUtf8(falha.tabela), QString::fromUtf8(falha.operacao));
        ts.messages().clear();
        cancela(*f, u"F-1"_s);
        testsupport::removeFault(conn(), QString::fromUtf8(falha.tabela), QString::fromUtf8(falha.operacao));
        EXPECT_TRUE(ts.messages().lastText().contains(u"injected"_s)) << ts.messages().lastText().toStdString();
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(linhas(*f), 1);
        EXPECT_EQ(pgtoDe(1).toInt(), 76);
        EXPECT_EQ(conn().scalar(u"SELECT Inv_PgtoNome FROM S_Invoice WHERE Inv_Codigo = 1"_s).toString(),
                  u"Liquidada Total"_s);
        EXPECT_EQ(pagamentos(), 1);
        EXPECT_EQ(movimentos(), 1);
        EXPECT_TRUE(text::sameCents(saldo(), -100));
    }
}

// An invoice no longer in this settlement (another workstation took it out
// meanwhile) is refused, and nothing is written.
TEST_F(InvoiceRelatDetTest, AnInvoiceAlreadyTakenOutIsRefused)
{
    invoice(1, u"G-1"_s, 100);
    invoice(2, u"G-2"_s, 20);
    liquida(77, {1, 2}, 1);
    auto f = detalhe(1);
    auto outra = otherConnection();
    ASSERT_TRUE(liquidacao::CancelaInvoice(*outra, {77, 1, u"BIA"_s}).ok);
    ts.messages().clear();
    cancela(*f, u"G-1"_s);
    EXPECT_EQ(textos(), (QStringList{u"DESEJA REALMENTE CANCELAR ?\r\rLiquidação INVOICE G-1"_s,
                                     u"Problema na atualização.\r\rNecessário Refazer."_s}));
    EXPECT_EQ(linhas(*f), 1) << "the grid shows what the database holds";
    EXPECT_EQ(movimentos(), 2);
    EXPECT_TRUE(text::sameCents(saldo(), -20));
    EXPECT_EQ(pagamentos(), 1);
}

// Two workstations cancel the last two invoices of one settlement, both
// pressing "Cancelar" before either commits: the second waits for the
// first, then finds itself the last: both invoices open, the row deleted and
// the reversals adding up to the movement.
TEST_F(InvoiceRelatDetTest, TwoWorkstationsCancellingTheLastTwoAtOnce)
{
    invoice(1, u"H-1"_s, 100);
    invoice(2, u"H-2"_s, 60);
    liquida(78, {1, 2}, 1.25);
    const db::ConnectionSettings settings = ts.database().settings();
    const db::Catalog* catalogo = &ts.session().catalog();
    std::atomic<bool> largou{false};
    std::atomic<bool> terminou{false};
    liquidacao::Desfecho doOutro;
    std::string falha;
    liquidacao::Desfecho meu;
    {
        // This workstation's unit is open (the lock held) when the other starts.
        db::Transaction unidade(conn());
        meu = liquidacao::CancelaInvoice(conn(), {78, 1, u"MARIA"_s});
        ASSERT_TRUE(meu.ok);
        EXPECT_EQ(meu.restantes, 1);
        std::thread bia([&] {
            try {
                db::Connection outra;
                outra.setCatalog(catalogo);
                outra.open(settings);
                largou = true;
                doOutro = liquidacao::CancelaInvoice(outra, {78, 2, u"BIA"_s});
            } catch (const std::exception& e) {
                falha = e.what();
            }
            terminou = true;
        });
        while (!largou.load())
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_FALSE(terminou.load()) << "the other cancellation waits for the lock";
        unidade.commit();
        bia.join();
    }
    ASSERT_TRUE(falha.empty()) << falha;
    ASSERT_TRUE(doOutro.ok) << doOutro.mensagem.toStdString();
    EXPECT_EQ(doOutro.restantes, 0);
    EXPECT_TRUE(pgtoDe(1).isNull());
    EXPECT_TRUE(pgtoDe(2).isNull());
    EXPECT_EQ(pagamentos(), 0);
    EXPECT_TRUE(text::sameCents(estornado(), 200));
    EXPECT_TRUE(text::sameCents(saldo(), 0));
}

// The settlement's stamp reads as a date and a time of day.
TEST_F(InvoiceRelatDetTest, TheStampReadsAsDateAndTime)
{
    invoice(1, u"R-1"_s, 100);
    liquida(79, {1}, 1);
    auto f = detalhe(1);
    EXPECT_EQ(f->DBE_UsuData->text(), kHojeDet.toString(u"dd/MM/yyyy"_s));
    EXPECT_EQ(f->DBE_UsuHora->text(), u"08:00:00"_s);
}

// Correcting the rate through the navigator stamps the user and the server's
// date and time; the rate's caption is bold red while editing. A correction
// of a row another workstation corrected meanwhile fails.
TEST_F(InvoiceRelatDetTest, CorrectingTheRateStampsTheSettlement)
{
    invoice(1, u"R-1"_s, 100);
    liquida(79, {1}, 1);
    auto f = detalhe(1);
    EXPECT_FALSE(f->GB_Taxa->font().bold());
    f->DBNavigator->BtnClick(ui::DBNavigator::nbEdit);
    EXPECT_TRUE(f->GB_Taxa->font().bold());
    EXPECT_EQ(f->GB_Taxa->palette().color(QPalette::WindowText), QColor(Qt::red));
    inv().qyInvPgto.fieldByName(u"Ipg_TaxaMoeda"_s).setAsFloat(1.2345);
    inv().qyInvPgto.fieldByName(u"Ipg_Obs"_s).setAsString(u"CORRIGIDA"_s);
    f->DBNavigator->BtnClick(ui::DBNavigator::nbPost);
    EXPECT_FALSE(f->GB_Taxa->font().bold());
    auto r = readRow(conn(), u"S_InvoicePgto"_s, u"Ipg_Codigo"_s, 79);
    EXPECT_TRUE(text::sameCents(r->fieldByName(u"Ipg_TaxaMoeda"_s).asFloat() * 10000, 12345));
    EXPECT_EQ(r->fieldByName(u"Ipg_Obs"_s).asString(), u"CORRIGIDA"_s);
    EXPECT_EQ(r->fieldByName(u"Ipg_Usuario"_s).asString(), u"MARIA"_s);
    EXPECT_EQ(r->fieldByName(u"Ipg_UsuData"_s).asDate(), kHojeDet);
    EXPECT_EQ(r->fieldByName(u"Ipg_UsuHora"_s).asDateTime().time(), kAgoraDet.time());

    // Another workstation corrects it meanwhile: this copy's post is refused.
    f->DBNavigator->BtnClick(ui::DBNavigator::nbEdit);
    auto outra = otherConnection();
    outra->exec(u"UPDATE S_InvoicePgto SET Ipg_TaxaMoeda = 2, Ipg_Usuario = 'BIA', Ipg_UsuHora = :h "
                u"WHERE Ipg_Codigo = 79"_s,
                {{u"h"_s, QDateTime(kHojeDet, QTime(11, 0, 0))}});
    inv().qyInvPgto.fieldByName(u"Ipg_TaxaMoeda"_s).setAsFloat(3);
    ts.messages().clear();
    ui::runGuarded([&] { f->DBNavigator->BtnClick(ui::DBNavigator::nbPost); });
    EXPECT_TRUE(ts.messages().lastText().contains(u"Update failed"_s)) << ts.messages().lastText().toStdString();
    EXPECT_TRUE(text::sameCents(
        conn().scalar(u"SELECT Ipg_TaxaMoeda FROM S_InvoicePgto WHERE Ipg_Codigo = 79"_s).toDouble(), 2));
}
