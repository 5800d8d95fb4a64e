// A billing notice worked on by two workstations on one database, each with
// its notice list read before the other acted: one notice, one live Nota
// Fiscal; no Nota Fiscal for a cancelled notice; no cancellation under a Nota
// Fiscal, a receipt or another cancellation; a billed line not freed by an
// older copy of it. The loser gets the screen's refusal and nothing of his is
// written; on both engines.
#include "support/Estacao.h"
#include "support/ModuleTest.h"

#include "billing/CalculoRecibo.h"
#include "billing/GravaCobranca.h"
#include "billing/NFParametro.h"
#include "billing/U_Cobranca.h"
#include "billing/U_NFFat_EmissaoCobranca.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/Screens.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QLineEdit>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
namespace estacoes_cobranca {
namespace {

using Tela = TF_NFFat_EmissaoCobranca;

constexpr int kProcesso = 10;
constexpr int kAviso = 70;

class EstacoesCobrancaTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        vigiaMarcas();
        registraTelasNF();
        ts.fixClock(QDateTime(QDate(2026, 4, 8), QTime(10, 20, 30)));
        ts.session().constantes().ENome = u"ANA"_s;
        ts.grantRights({});
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Local, Mo_Dolar, Mo_Euro) "
                    "VALUES (1, 'USD', :f, :t, :f), (2, 'R$', :t, :f, :f)"_s,
                    {{u"t"_s, true}, {u"f"_s, false}});
        // A series for the notice's branch and one for another branch.
        conn().exec(u"INSERT INTO NFParametro (NFP_Codigo, NFP_PortoCod, NFP_PortoNome, NFP_FactCobr, NFP_NumNF, "
                    "NFP_Serie, NFP_NatOper, NFP_PrestServ) VALUES (1, 10, 'SANTOS', 'NOTAFISCAL', NULL, 'U', "
                    "'SERVICOS', 'TRANSPORTE'), (2, 20, 'RIO', 'NOTAFISCAL', NULL, 'R', 'SERVICOS', "
                    "'TRANSPORTE')"_s);
        conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Nome, Cl_End, Cl_Bairro, Cl_Cid, Cl_Est, Cl_Cep, Cl_Cgc, "
                    "Cl_Inscricao, Cl_InscrMuni, Cl_PaisNome) VALUES (5, 'AÇOS SÃO JOSÉ', 'RUA DAS FLORES 1', "
                    "'CENTRO', 'SÃO PAULO', 'SP', '01000-000', '11222333000181', '123', '456', 'BRASIL')"_s);
        conn().exec(u"INSERT INTO TxOutClasse (To_Codigo, To_Nome, To_CtaContabil) VALUES (55, 'FRETE', '3.1.01')"_s);
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_TipoParam, Sv_Referencia, Sv_ClienteCod) "
                    "VALUES (10, 'truck', '26/00010-T', 5)"_s);
        conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, Adc_Tx1Nome, Adc_Tx1CodClasse, "
                    "Adc_Tx1VlrOri, Adc_Tx1Md, Adc_Tx2Nome, Adc_Tx2VlrOri, Adc_Tx2Md) "
                    "VALUES (10, 10, 'AGENC. FRETE', 55, 40, 1, 'PEDÁGIO', 20, 1)"_s);
        // A calculated notice of slot 1 (taxed 200) and slot 2 (untaxed 100).
        conn().exec(u"INSERT INTO S_Cobranca (Cob_Codigo, Cob_CodServico, Cob_Numero, Cob_Status, Cob_Vencimento, "
                    "Cob_Tx1Orig, Cob_Tx1Md, Cob_Tx1Reais, Cob_Tx1Taxa, Cob_Tx1Trib, "
                    "Cob_Tx2Orig, Cob_Tx2Md, Cob_Tx2Reais, Cob_Tx2Taxa, Cob_Tx2Trib, "
                    "Cob_ValorParcial, Cob_ValorTotal, Cob_TotalMD, Cob_FilialCod, Cob_FilialNome) "
                    "VALUES (70, 10, '26/00010-T - 1', 'Calculado', :venc, 40, 1, 200, 5, 'True', "
                    "20, 1, 100, 5, 'False', 300, 300, 2, 10, 'SANTOS')"_s,
                    {{u"venc"_s, QDate(2026, 5, 10)}});
    }

    // The charges screen's queries as the current workstation reads them
    // when it opens the notices: the process, its charges row and the list
    // with each notice's Nota Fiscal.
    static void leAvisos()
    {
        TDM_Serv& serv = session().serv();
        reopen(serv.qyServ, u"SELECT * from S_Servico where Sv_Codigo = 10"_s);
        reopen(serv.qyAdicional, u"SELECT * from S_Adicional where Adc_CodServ = 10"_s);
        db::Query& q = serv.qyCobra;
        q.close();
        q.SQL = QStringList{u"SELECT * from S_Cobranca"_s, u"LEFT OUTER JOIN NFGeral ON Cob_Codigo = NF_CodServico"_s,
                            u"LEFT OUTER JOIN A_Moeda ON Cob_TotalMD = Mo_Codigo"_s, u"where Cob_CodServico = :pp1"_s};
        q.paramByName(u"pp1"_s).setAsInteger(kProcesso);
        q.open();
    }

    static void clica(Tela& f, void (Tela::*botao)()) { ui::runGuarded([&] { (f.*botao)(); }); }

    // The current workstation's notice screen, open on its list.
    static std::unique_ptr<TF_Cobranca> abreTela()
    {
        leAvisos();
        auto f = std::make_unique<TF_Cobranca>();
        f->show();
        return f;
    }

    // B issues the notice's Nota Fiscal from its notice screen, on the
    // other branch's series (A may hold the notice's own).
    static void emiteNaOutraSerie(testsupport::SegundaEstacao& b, TF_Cobranca& tela)
    {
        b.faz([&] {
            b.screens().add<Tela>([](Tela& nf) {
                nf.EdCodFilial->setText(u"20"_s);
                nf.EditFilial->setText(u"RIO"_s);
                nf.EdCodParNF->setText(u"0"_s);
                clica(nf, &Tela::SB_IncluirClick);
                clica(nf, &Tela::SB_GravarClick);
                ui::runGuarded([&] { nf.BB_FecharClick(); });
                return 0;
            });
            tela.SB_NotaFiscal->click();
        });
    }
    static void cancela(testsupport::SegundaEstacao& b, TF_Cobranca& tela)
    {
        b.faz([&] { tela.SB_Delete->click(); });
    }

    QVariant le(const QString& sql) { return conn().scalar(sql); }
    QVariant serie(int codigo, const char* coluna)
    {
        return le(u"SELECT %1 FROM NFParametro WHERE NFP_Codigo = %2"_s.arg(QLatin1String(coluna)).arg(codigo));
    }
};

// A's list shows the notice without Nota Fiscal. B issues one, or cancels
// the notice, before A's "Incluir" or between A's "Incluir" and "Gravar".
// A is refused (at "Incluir", before the series is claimed, or at "Gravar")
// and leaves no header, no line, no number used and no series held.
TEST_F(EstacoesCobrancaTest, ANoticeGetsNoSecondNotaFiscalAndNoneOnceCancelled)
{
    const struct {
        const char* caso;
        bool bEmite; // B issues a Nota Fiscal; otherwise B cancels the notice
        bool antesDoIncluir;
        const char* recusa;
    } cases[] = {
        {"Nota Fiscal before Incluir", true, true, "Existe Nota Fiscal"},
        {"Nota Fiscal before Gravar", true, false, "Existe Nota Fiscal"},
        {"cancelled before Incluir", false, true, "Aviso Cancelado"},
        {"cancelled before Gravar", false, false, "Aviso Cancelado"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caso);
        for (const char* tabela : {"NFGeralDet", "NFGeral"})
            conn().exec(u"DELETE FROM "_s + QLatin1String(tabela));
        conn().exec(u"UPDATE NFParametro SET NFP_NumNF = NULL, NFP_Lock = NULL"_s);
        conn().exec(u"UPDATE S_Cobranca SET Cob_Status = 'Calculado'"_s);
        testsupport::SegundaEstacao b(ts, u"BETO"_s);
        // Both read the list: no Nota Fiscal, not cancelled.
        auto telaA = abreTela();
        std::unique_ptr<TF_Cobranca> telaB;
        b.faz([&] { telaB = abreTela(); });
        auto bAge = [&] {
            if (c.bEmite)
                emiteNaOutraSerie(b, *telaB);
            else
                cancela(b, *telaB);
        };

        if (c.antesDoIncluir)
            bAge();
        ts.messages().clear();
        bool emitindo = false;
        ts.screens().add<Tela>([&](Tela& nf) {
            clica(nf, &Tela::SB_IncluirClick);
            emitindo = nf.Emitindo();
            if (!c.antesDoIncluir)
                bAge();
            clica(nf, &Tela::SB_GravarClick);
            EXPECT_FALSE(nf.Emitindo());
            ui::runGuarded([&] { nf.BB_FecharClick(); });
            return 0;
        });
        telaA->SB_NotaFiscal->click();
        EXPECT_EQ(ts.screens().pending(), 0);
        EXPECT_EQ(emitindo, !c.antesDoIncluir) << "refused before the series is claimed";
        EXPECT_TRUE(textos().contains(QString::fromUtf8(c.recusa))) << textos().join(u" | "_s).toStdString();

        // B's work stands; nothing of A's is written and A's series is free
        // with its number unused.
        EXPECT_EQ(le(u"SELECT COUNT(*) FROM NFGeral"_s).toInt(), c.bEmite ? 1 : 0);
        EXPECT_EQ(le(u"SELECT COUNT(*) FROM NFGeral WHERE NF_CodParamNF = 1"_s).toInt(), 0);
        EXPECT_EQ(le(u"SELECT COUNT(*) FROM NFGeralDet WHERE NFD_CodigoNF NOT IN "
                     "(SELECT NF_Codigo FROM NFGeral WHERE NF_CodParamNF = 2)"_s)
                      .toInt(),
                  0);
        EXPECT_TRUE(serie(1, "NFP_NumNF").isNull());
        EXPECT_TRUE(serie(1, "NFP_Lock").toString().isEmpty());
        if (c.bEmite)
            EXPECT_EQ(le(u"SELECT NF_CodServico FROM NFGeral"_s).toInt(), kAviso);
        else
            EXPECT_EQ(le(u"SELECT Cob_Status FROM S_Cobranca"_s).toString(), u"CANCELADO"_s);
        ts.screens().clear();
        b.faz([&] { telaB.reset(); });
        telaA.reset();
    }
}

// A's list shows the notice free to cancel. B issues its Nota Fiscal,
// receives one of its slots or cancels it; A's cancellation, confirmed on the
// older list, is refused with what the database now holds, and the notice
// keeps its status, advances and lines as B left them.
TEST_F(EstacoesCobrancaTest, ANoticeIsNotCancelledUnderANotaFiscalAReceiptOrACancellation)
{
    const struct {
        const char* caso;
        std::function<void(testsupport::SegundaEstacao&, TF_Cobranca&)> bAge;
        bool comLinha;
        const char* recusa;
        const char* status;
    } cases[] = {
        {"Nota Fiscal", &EstacoesCobrancaTest::emiteNaOutraSerie, true, "Existe Nota Fiscal", "Calculado"},
        {"receipt",
         [](testsupport::SegundaEstacao& b, TF_Cobranca&) {
             b.faz([&] {
                 recibo::Baixa baixa;
                 baixa.codAdicional = 10;
                 baixa.codCobra = kAviso;
                 baixa.codRecibo = 1;
                 baixa.nrRecibo = u"26/1"_s;
                 baixa.moedaLocal = 2;
                 baixa.hoje = QDate(2026, 4, 8);
                 baixa.agora = QDateTime(QDate(2026, 4, 8), QTime(10, 20, 30));
                 baixa.cobertos = {{1, 5, 200}};
                 db::Transaction unit(b.conn());
                 ASSERT_TRUE(recibo::BaixaRecebidos(b.conn(), baixa));
                 unit.commit();
             });
         },
         false, "Existe Recibo", "Calculado"},
        {"cancellation", &EstacoesCobrancaTest::cancela, true, "Aviso Cancelado", "CANCELADO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caso);
        for (const char* tabela : {"NFGeralDet", "NFGeral", "S_Adianta", "S_AdicionalNew"})
            conn().exec(u"DELETE FROM "_s + QLatin1String(tabela));
        conn().exec(u"UPDATE NFParametro SET NFP_NumNF = NULL, NFP_Lock = NULL"_s);
        conn().exec(u"UPDATE S_Cobranca SET Cob_Status = 'Calculado', Cob_Usuario = NULL"_s);
        conn().exec(u"UPDATE S_Adicional SET Adc_Tx1RecDt = NULL"_s);
        conn().exec(u"INSERT INTO S_Adianta (Adt_Codigo, Adt_CodServico, Adt_CodCobra, Adt_ValorReais) "
                    "VALUES (1, 10, 70, 15)"_s);
        if (c.comLinha)
            conn().exec(u"INSERT INTO S_AdicionalNew (Adn_Codigo, Adn_CodServ, Adn_Nome, Adn_Valor, Adn_Moeda, "
                        "Adn_PgTaxa, Adn_CodCobra, Adn_NumCobra) VALUES (60, 10, 'ESCOLTA', 10, 1, 5, 70, "
                        "'26/00010-T - 1')"_s);
        testsupport::SegundaEstacao b(ts, u"BETO"_s);
        auto telaA = abreTela();
        std::unique_ptr<TF_Cobranca> telaB;
        b.faz([&] { telaB = abreTela(); });

        c.bAge(b, *telaB);
        ts.messages().clear();
        telaA->SB_Delete->click();
        EXPECT_EQ(textos(), (QStringList{u"DESEJA REALMENTE CANCELAR ?"_s, QString::fromUtf8(c.recusa)}));
        // The list shows what the database holds.
        EXPECT_EQ(db::currentText(ts.session().serv().qyCobra, u"Cob_Status"_s), QString::fromUtf8(c.status));

        EXPECT_EQ(le(u"SELECT Cob_Status FROM S_Cobranca"_s).toString(), QString::fromUtf8(c.status));
        const bool bCancelou = QByteArray(c.status) == "CANCELADO";
        // B's cancellation stands with its stamp and freed what it freed.
        EXPECT_EQ(le(u"SELECT Cob_Usuario FROM S_Cobranca"_s).toString(), bCancelou ? u"BETO"_s : QString());
        EXPECT_EQ(le(u"SELECT Adt_CodCobra FROM S_Adianta"_s).toInt(), bCancelou ? 0 : kAviso);
        if (c.comLinha) {
            EXPECT_EQ(le(u"SELECT Adn_CodCobra FROM S_AdicionalNew"_s).toInt(), bCancelou ? 0 : kAviso);
            EXPECT_EQ(le(u"SELECT Adn_Usuario FROM S_AdicionalNew"_s).toString(), bCancelou ? u"BETO"_s : QString());
        }
        b.faz([&] { telaB.reset(); });
        telaA.reset();
        ts.session().serv().qyCobra.close();
    }
}

// B bills an open-ended line that A's older copy shows free; A's save of
// that copy can no longer post the line free again.
TEST_F(EstacoesCobrancaTest, ABilledLineIsNotFreedByAnOlderCopy)
{
    conn().exec(u"INSERT INTO S_AdicionalNew (Adn_Codigo, Adn_CodServ, Adn_Nome, Adn_Valor, Adn_Moeda) "
                "VALUES (60, 10, 'ESCOLTA', 10, 2)"_s);
    testsupport::SegundaEstacao b(ts, u"BETO"_s);
    db::Query& linha = ts.session().serv().qyAdcNew;
    reopen(linha, u"SELECT * from S_AdicionalNew where Adn_Codigo = 60"_s);

    const cobranca::Gravacao g = b.faz([&] {
        cobranca::Escolha e;
        e.codServico = kProcesso;
        e.referencia = u"26/00010-T"_s;
        e.filialCod = 10;
        e.filialNome = u"SANTOS"_s;
        e.moedaLocal = 2;
        e.usuario = u"BETO"_s;
        e.comLinhas = true;
        e.linhas = {{60, 10, 2, 1, 0}};
        return cobranca::GravaCobranca(b.conn(), cobranca::montaNota(e));
    });
    ASSERT_TRUE(g.ok) << g.mensagem.toStdString();
    EXPECT_EQ(le(u"SELECT Adn_Usuario FROM S_AdicionalNew"_s).toString(), u"BETO"_s);

    ui::runGuarded([&] {
        linha.edit();
        linha.fieldByName(u"Adn_Nome"_s).setAsString(u"ESCOLTA ARMADA"_s);
        linha.post();
    });
    if (linha.state() != db::DsState::Browse)
        linha.cancel();
    EXPECT_EQ(le(u"SELECT Adn_CodCobra FROM S_AdicionalNew"_s).toInt(), g.codigo);
    EXPECT_EQ(le(u"SELECT Adn_NumCobra FROM S_AdicionalNew"_s).toString(), g.numero);
}

} // namespace
} // namespace estacoes_cobranca
