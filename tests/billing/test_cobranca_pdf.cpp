// A stored billing notice printed, saved as PDF and announced by e-mail: the
// refusals before anything is built, the title a total's sign imposes, the
// document read back, the parts of a trucking house, and the message as it
// reaches a mail server; on both engines.
#include "support/LaidTexts.h"
#include "support/ModuleTest.h"
#include "support/Pdf.h"
#include "support/ScreenStandIn.h"
#include "support/SmtpServer.h"

#include "billing/U_CobrancaPDF.h"
#include "data/U_DM_Serv.h"
#include "mail/U_EMail.h"
#include "platform/db/Query.h"
#include "platform/i18n/Translator.h"
#include "platform/report/Output.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Modal.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_CopiasPrint.h"
#include "data/U_DM_Truck.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The clock the session is fixed to. Its day equals the Cob_DataEmissao of notice 1 (06/05/2026),
// and its time is what the PDF must show as "14:30 hs"; the seconds are not looked for.
const QDateTime kAgora(QDate(2026, 5, 6), QTime(14, 30, 15));
// Sv_Codigo of the two processes SetUp stores: 10 is a 'truck' process tied to master 7 and
// destination 91, 20 is a 'serv' process with 0 in both links. The S_Adicional rows reuse these
// numbers as their own keys.
constexpr int kHouse = 10;
constexpr int kServico = 20;

// Fills the tables once per test, then lets abre() choose the process and notice the billing
// functions work on. Those functions read the session's shared queries rather than receiving a
// record, so a test must call abre() before them. Several tests insert their own notice 3, so they
// count on starting from empty tables.
class CobrancaPdfTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        // Has to run first: the steps below already use the session, its settings and the database
        // connection.
        ModuleTest::SetUp();
        ts.fixClock(kAgora);
        TF_Constantes& c = ts.session().constantes();
        c.ENome = u"MARIA"_s;
        c.EAssinatura = u"Maria Souza"_s;
        c.EDepartamento = u"Financeiro"_s;
        c.ECidade = u"SANTOS"_s;
        // The line break matters: the report must split this setting into two separate lines of
        // PDF_Texto.
        ts.session().settings().setValue(u"texts/M_DadosBco"_s, u"Banco Alfa\nAg. 1234 C/C 5678-9"_s);
        // Two levels below the test folder and deliberately not created here, so that the save
        // test can start with the notices folder absent.
        pasta = ts.folder() + u"/avisos/novos"_s;
        ts.session().settings().setValue(u"documents/noticesFolder"_s, pasta);

        // Mo_Local is bound as a parameter so the driver writes the boolean in the form its own
        // engine expects. Currency 2 (R$) serves notice 1; currency 1 (USD) serves the house's
        // notice and the CIF value of its goods.
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Local) VALUES (1, 'USD', :f), (2, 'R$', :t)"_s,
                    {{u"f"_s, false}, {u"t"_s, true}});
        conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Nome, Cl_CGC, Cl_End, Cl_Cid, Cl_Cep, Cl_EmailExpo) "
                    u"VALUES (5, 'ACME LTDA', '12.345.678/0001-90', 'RUA A 1', 'SANTOS', '11000-000', "
                    u"'fin@acme.com')"_s);
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_RefMaster, Mat_TipoExpImp, Mat_OriPortoNome) "
                    u"VALUES (7, '26/7', 'imp', 'BUENOS AIRES')"_s);
        // Stored with MSCU first, while the report is expected to list ABCU first. A listing in
        // insertion or Ct_Codigo order would therefore fail.
        conn().exec(u"INSERT INTO S_Container (Ct_Codigo, Ct_CodMaster, Ct_Numero, Ct_Tipo) VALUES "
                    u"(1, 7, 'MSCU1234567', '40HC'), (2, 7, 'ABCU0000001', '20DC')"_s);
        conn().exec(u"INSERT INTO S_TruckDestino (Det_Codigo, Det_CodMaster, Det_PortoDesNome, Det_TermDesNome) "
                    u"VALUES (91, 7, 'CURITIBA', 'TCP')"_s);
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_TipoParam, Sv_Referencia, Sv_ClienteCod, Sv_ClienteFanta, "
                    u"Sv_ClienteRef, Sv_CodMaster, Sv_CodDestino, Sv_StatusServico, Sv_NrConhecimento, "
                    u"Sv_Observacao) VALUES "
                    u"(10, 'truck', '26/00010-T', 5, 'ACME', 'PO-9', 7, 91, 'EM TRANSITO', 'BL-1', 'Frágil'), "
                    u"(20, 'serv', '25/00012-S', 5, 'ACME', 'PO-7', 0, 0, 'ABERTO', '', 'Entregar na doca 3')"_s);
        conn().exec(u"INSERT INTO S_TruckItens (Itt_Codigo, Itt_CodHouse, Itt_Item, Itt_Volume, Itt_PesoBruto, "
                    u"Itt_Especie, Itt_ValorCIF, Itt_MoedaCIF) VALUES (1, 10, '1', 10, 1500.5, 'CAIXAS', 1000, 1)"_s);
        conn().exec(u"INSERT INTO S_TruckConheHouNac (Tchn_Codigo, Tchn_CodHouse, Tchn_CTRC_Nr, Tchn_C_Obs1) "
                    u"VALUES (1, 10, 123, 'NAO EMPILHAR')"_s);
        // Names for the numbered charge slots. Notice 1 has its amount in slot 1 (FRETE), the
        // house's notice 3 in slot 2 (PEDAGIO), so a name taken from the wrong slot shows up.
        for (int processo : {kHouse, kServico})
            conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, Adc_Tx1Nome, Adc_Tx2Nome) "
                        u"VALUES (:c, :c, 'FRETE', 'PEDAGIO')"_s,
                        {{u"c"_s, processo}});
        // The notice of 824.86: 1,000.00 less withholdings, plus I.C.M.S.,
        // less 200.00 of advances, and an open-ended line of 10.125.
        conn().exec(u"INSERT INTO S_Cobranca (Cob_Codigo, Cob_CodServico, Cob_Numero, Cob_Status, Cob_Tx1Orig, "
                    u"Cob_Tx1Md, Cob_Tx1Taxa, Cob_Tx1Reais, Cob_ValorParcial, Cob_ValorTotal, Cob_DataEmissao, "
                    u"Cob_Vencimento, Cob_TotalMD, Cob_FilialNome, Cob_SSNome, Cob_SSAliquota, Cob_SSBase, "
                    u"Cob_SSValor, Cob_IRNome, Cob_IRAliquota, Cob_IRBase, Cob_IRValor, Cob_CSNome, Cob_CSAliquota, "
                    u"Cob_CSBase, Cob_CSValor, Cob_OTNome, Cob_OTAliquota, Cob_OTBase, Cob_OTValor, Cob_Adianta) "
                    u"VALUES (1, 20, '25/00012-S - 2', 'Calculado', 1000, 2, 1, 1000, 1000, 824.86, :e, :v, 2, "
                    u"'SANTOS', 'I.S.S.', -5, 1000, -50, 'I.R.R.F.', -1.5, 1000, -15, 'PIS/COFINS', -4.65, 1000, "
                    u"-46.5, 'I.C.M.S.', 12, 1136.36, 136.36, 200)"_s,
                    {{u"e"_s, QDate(2026, 5, 6)}, {u"v"_s, QDate(2026, 6, 5)}});
        // ESCOLTA carries a value halfway between two cents, to pin the rounding. VAZIA is worth
        // zero and must not be printed.
        conn().exec(u"INSERT INTO S_AdicionalNew (Adn_Codigo, Adn_CodServ, Adn_CodCobra, Adn_Nome, Adn_Valor, "
                    u"Adn_Moeda, Adn_PgTaxa) VALUES (1, 20, 1, 'ESCOLTA', 10.125, 2, 1), "
                    u"(2, 20, 1, 'VAZIA', 0, 2, 1)"_s);
    }

    // The notice screen's state on notice `codigo` of process `processo`.
    void abre(int processo, int codigo)
    {
        // The tests write their rows and updates before calling abre(), so that these queries read
        // them. A `codigo` of 0 matches no notice and leaves qyCobra empty, which is how the "no
        // notice" case is made.
        reopen(ts.session().serv().qyServ, u"SELECT * from S_Servico where Sv_Codigo = %1"_s.arg(processo));
        reopen(ts.session().serv().qyAdicional, u"SELECT * from S_Adicional where Adc_CodServ = %1"_s.arg(processo));
        reopen(ts.session().serv().qyCobra, u"SELECT * from S_Cobranca where Cob_Codigo = %1"_s.arg(codigo));
    }

    // The PDFs printed so far in this test, in printing order. The list grows with each print, so
    // a second job is found at index 1.
    QStringList jobs()
    {
        return report::printedJobs(ts.session().settings().value("printing/testFolder").toString());
    }

    void umaCopia()
    {
        ts.screens().add<TF_CopiasPrint>([](TF_CopiasPrint& d) {
            d.SpinEdit1->setValue(1);
            d.BB_OK->click();
            return d.result();
        });
    }

    // Joins the pages and reduces runs of blanks and line breaks to one space. Cells laid out in
    // columns can then be searched as one phrase, such as "I.S.S. -5,00% 1.000,00".
    static QString junto(const QStringList& paginas) { return paginas.join(u'\n').simplified(); }

    QString pasta;
};

TEST_F(CobrancaPdfTest, ThePdfOfTheNoticeReadsAsStoredInTheNoticesFolder)
{
    abre(kServico, 1);
    // Without this the test could pass on a folder left over from elsewhere.
    ASSERT_FALSE(QFileInfo::exists(pasta));
    QString arquivo;
    // Runs while the save dialog is open. The suggested name is the notice number without slash,
    // hyphens and spaces: "25/00012-S - 2" gives AVISO_2500012S2.pdf. `arquivo` is captured by
    // reference because the checks after the save need the path.
    ts.screens().add<QFileDialog>([&](QFileDialog& d) {
        EXPECT_EQ(QFileInfo(d.selectedFiles().value(0)).fileName(), u"AVISO_2500012S2.pdf"_s);
        EXPECT_EQ(QDir(d.directory()).absolutePath(), QDir(pasta).absolutePath());
        arquivo = pasta + u"/AVISO_2500012S2.pdf"_s;
        return ui::answerFileDialog(d, arquivo);
    });
    AvisoEscolhido aviso;
    aviso.titulo = 0;
    aviso.vencimento = false;
    // No answer is queued for the question about the observation, yet "Entregar na doca 3" is
    // expected in the text: the default reply prints it. Tests that want it left out queue mrNo.
    SalvaAvisoPdf(aviso);
    EXPECT_EQ(ts.screens().pending(), 0);
    EXPECT_EQ(ts.messages().lastText(), u"Arquivo gerado com sucesso"_s);
    ASSERT_TRUE(QFileInfo::exists(arquivo));

    const QString texto = junto(testsupport::pdfPages(arquivo));
    // The withholdings keep their minus sign while the advance prints as a positive 200,00: 1000 -
    // 50 - 15 - 46.5 + 136.36 - 200 = 824.86. ESCOLTA's 10.125 must come out as 10,12; rounding
    // halves up would give 10,13 and fail.
    for (const QString& esperado :
         {u"Aviso de Cobrança"_s, u"25/00012-S - 2"_s, u"PARCIAL"_s, u"1.000,00"_s, u"I.S.S. -5,00% 1.000,00"_s,
          u"-50,00"_s, u"I.R.R.F. -1,50% 1.000,00"_s, u"-15,00"_s, u"PIS/COFINS -4,65% 1.000,00"_s, u"-46,50"_s,
          u"I.C.M.S. 12,00%"_s, u"136,36"_s, u"Adiantamento"_s, u"200,00"_s, u"TOTAL A RECEBER"_s, u"824,86"_s,
          u"ESCOLTA"_s, u"10,12"_s, u"ACME LTDA C.N.P.J.: 12.345.678/0001-90"_s, u"RUA A 1 SANTOS 11000-000"_s,
          u"14:30 hs"_s, u"06/05/2026"_s, u"Entregar na doca 3"_s, u"Banco Alfa"_s, u"Maria Souza"_s})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    // The due date hidden by the choice, the empty line left out, the bank
    // text after the observation.
    EXPECT_FALSE(texto.contains(u"05/06/2026"_s));
    EXPECT_FALSE(texto.contains(u"VAZIA"_s));
    EXPECT_LT(texto.indexOf(u"Entregar na doca 3"_s), texto.indexOf(u"Banco Alfa"_s));
    const auto info = testsupport::pdfInfo(arquivo);
    EXPECT_TRUE(info.value(u"Page size"_s).contains(u"A4"_s)) << info.value(u"Page size"_s).toStdString();
    EXPECT_EQ(info.value(u"Creator"_s), u"Kelmora do Brasil"_s);
}

TEST_F(CobrancaPdfTest, RefusalsComeBeforeAnythingIsBuilt)
{
    conn().exec(u"INSERT INTO S_Cobranca (Cob_Codigo, Cob_CodServico, Cob_Numero, Cob_Status, Cob_ValorTotal) "
                u"VALUES (2, 20, '25/00012-S - 1', 'CANCELADO', 10)"_s);
    // `impressao` is the refusal expected from both printing and saving, `email` the one from
    // mailing. An empty `email` means mailing is not tried for that case.
    struct Caso {
        const char* nome;
        int codigo;
        bool marcadas;
        QString impressao, email;
    };
    // "slots ticked" uses notice 1, which is otherwise printable, so the ticked slots alone cause
    // the refusal.
    for (const Caso& caso : {Caso{"cancelled", 2, false, u"Aviso Cancelado."_s, u"Aviso Cancelado."_s},
                             Caso{"slots ticked", 1, true, u"Existe Conceitos Selecionado"_s, {}},
                             Caso{"no notice", 0, false, u"Não tem Aviso"_s, u"Não tem Registro selecionado"_s}}) {
        SCOPED_TRACE(caso.nome);
        abre(kServico, caso.codigo);
        AvisoEscolhido aviso;
        aviso.taxasMarcadas = caso.marcadas;
        // 0 prints, 1 saves as PDF, 2 sends by e-mail.
        for (int botao = 0; botao < 3; ++botao) {
            if (botao == 2 && caso.email.isEmpty())
                continue;
            // The count below is per button, so messages of the previous one must be gone.
            ts.messages().clear();
            if (botao == 0)
                ImprimeAviso(aviso);
            else if (botao == 1)
                SalvaAvisoPdf(aviso);
            else
                EmailAviso(aviso);
            // Exactly one message proves that the refusal came before the usual question and that
            // nothing was asked after it.
            ASSERT_EQ(ts.messages().count(), 1);
            EXPECT_EQ(ts.messages().lastText(), botao == 2 ? caso.email : caso.impressao);
        }
    }
    // "Não" to the question builds nothing.
    abre(kServico, 1);
    ts.messages().clear();
    // Queued before the call, since the answer is taken when the question appears. No copies
    // dialog is prepared here: declining must end the run before one is needed.
    ts.messages().answer(ui::mrNo);
    AvisoEscolhido aviso;
    ImprimeAviso(aviso);
    EXPECT_EQ(ts.messages().lastText(), u"Deseja gerar Aviso Selecionado ?"_s);
    EXPECT_EQ(ts.messages().count(), 1);
    EXPECT_TRUE(jobs().isEmpty());
    EXPECT_EQ(ts.screens().pending(), 0);
}

// ImprimeAviso corrects the title in the caller's `aviso` when it disagrees with the total's sign;
// MontaAvisoPDF on its own leaves the chosen title alone.
TEST_F(CobrancaPdfTest, TheTotalsSignSetsThePrintedTitleButNotThePdfs)
{
    conn().exec(u"UPDATE S_Cobranca SET Cob_ValorTotal = -75.5 WHERE Cob_Codigo = 1"_s);
    abre(kServico, 1);
    AvisoEscolhido aviso;
    aviso.titulo = kTituloDemonstrativoReceber;
    umaCopia();
    // Answers are used in the order queued, so these three follow the order of the questions.
    // Swapping the last two would decline the print itself.
    ts.messages().answer(ui::mrOk); // the title's notice
    ts.messages().answer(ui::mrOk); // "Deseja gerar ..."
    ts.messages().answer(ui::mrNo); // no observation
    ImprimeAviso(aviso);
    // The choice is passed by reference, so the screen that owns it sees the corrected title too.
    EXPECT_EQ(aviso.titulo, kTituloDemonstrativoDevolver);
    EXPECT_EQ(ts.messages().shown().front().text, u"Demonstrativo a Devolver"_s);
    ASSERT_EQ(jobs().size(), 1);
    QString impresso = junto(testsupport::pdfPages(jobs()[0]));
    EXPECT_TRUE(impresso.contains(u"Demonstrativo a Devolver"_s));
    EXPECT_TRUE(impresso.contains(u"DEVOLUÇÃO TOTAL"_s));
    EXPECT_TRUE(impresso.contains(u"-75,50"_s));
    EXPECT_FALSE(impresso.contains(u"Entregar na doca 3"_s)) << "observation declined";

    // Saved as PDF the chosen title stays.
    TF_CobrancaPDF pdf;
    AvisoEscolhido receber;
    receber.titulo = kTituloDemonstrativoReceber;
    // The open notice still totals -75.50, so keeping "a Receber" here shows that the sign is not
    // consulted on this path.
    MontaAvisoPDF(pdf, receber);
    EXPECT_EQ(pdf.PDF_Titulo->text, u"Demonstrativo a Receber"_s);

    // A positive total printed as "to give back" turns into "to receive";
    // a total of exactly zero prints no total line.
    conn().exec(u"UPDATE S_Cobranca SET Cob_ValorTotal = 0 WHERE Cob_Codigo = 1"_s);
    abre(kServico, 1);
    // Set again because the first print changed this same object. With a total of 0 the title must
    // flip to "a Receber", so zero counts as not negative.
    aviso.titulo = kTituloDemonstrativoDevolver;
    umaCopia();
    ts.messages().clear();
    ImprimeAviso(aviso);
    EXPECT_EQ(aviso.titulo, kTituloDemonstrativoReceber);
    // Two, because the job of the first print is still in the folder.
    ASSERT_EQ(jobs().size(), 2);
    impresso = junto(testsupport::pdfPages(jobs()[1]));
    EXPECT_TRUE(impresso.contains(u"Demonstrativo a Receber"_s));
    EXPECT_FALSE(impresso.contains(u"TOTAL A RECEBER"_s));
    EXPECT_FALSE(impresso.contains(u"DEVOLUÇÃO TOTAL"_s));
}

TEST_F(CobrancaPdfTest, ATruckingHouseShowsItsGoodsMasterAndContainersAServiceProcessNone)
{
    // Only slot 2 is filled, in USD and without a Cob_Tx2Taxa, so the rate column has no value to
    // show. The status 'Original' is what separates this notice from the 'Calculado' notice 1.
    conn().exec(u"INSERT INTO S_Cobranca (Cob_Codigo, Cob_CodServico, Cob_Numero, Cob_Status, Cob_Tx2Orig, "
                u"Cob_Tx2Md, Cob_ValorTotal, Cob_Vencimento, Cob_ValorParcial, Cob_TotalMD) "
                u"VALUES (3, 10, '26/00010-T - 1', 'Original', 300, 1, 300, :v, 300, 1)"_s,
                {{u"v"_s, QDate(2026, 6, 5)}});
    abre(kHouse, 3);
    TF_CobrancaPDF casa;
    AvisoEscolhido aviso;
    aviso.vencimento = true;
    ts.messages().clear();
    // Fills the report's labels and memos without printing or saving, so the fields can be
    // compared directly.
    MontaAvisoPDF(casa, aviso);
    EXPECT_EQ(ts.messages().count(), 0) << "an original-currency notice asks nothing and has no bank text";
    // The house does have an observation ('Frágil') and the bank text is configured, but neither
    // may appear on an original-currency notice.
    EXPECT_TRUE(casa.PDF_Texto->lines.isEmpty());
    EXPECT_FALSE(casa.RLL_TitParc->visible);
    EXPECT_TRUE(casa.PDF_Vencto->visible);
    EXPECT_EQ(casa.PDF_Vencto->text, u"05/06/2026"_s);
    EXPECT_EQ(casa.PDF_Origem->text, u"BUENOS AIRES"_s);
    EXPECT_EQ(casa.PDF_Destino->text, u"CURITIBA - TCP"_s);
    EXPECT_EQ(casa.RLL_Master->text, u"Ref. Master:  26/7"_s);
    EXPECT_EQ(casa.RLL_CTRC->text, u"CTRC:  123"_s);
    EXPECT_EQ(casa.RLL_Conhe->text, u"Conhecimento:  BL-1"_s);
    EXPECT_EQ(casa.PDF_Status->text, u"EM TRANSITO"_s);
    EXPECT_EQ(casa.PDF_MemoNome->lines, QStringList{u"PEDAGIO"_s});
    EXPECT_EQ(casa.PDF_MemoMD->lines, QStringList{u"USD"_s});
    EXPECT_EQ(casa.PDF_MemoTx->lines, QStringList{QString()}) << "no rate: two empty lines";
    // Copied once, since the lines are checked both by fixed position and by search.
    const QStringList merc = casa.RLM_Merc->lines;
    ASSERT_GE(merc.size(), 2);
    EXPECT_EQ(merc[0], u"Mercadoria:"_s);
    // Weight takes three decimals and money two: 1500.5 becomes 1.500,500 and 1000 becomes
    // 1.000,00. The four blanks after each field, the last included, are part of the expected
    // line.
    EXPECT_EQ(merc[1], u"Item: 1    Volume: 10    Peso Bruto (Kgs): 1.500,500    Espécie: CAIXAS    "
                       u"Valor CIF:   USD  1.000,00    "_s);
    EXPECT_TRUE(merc.contains(u"NAO EMPILHAR"_s));
    // Located by its caption, so the check does not depend on how many goods and remark lines come
    // before it.
    const int cntr = int(merc.indexOf(u"Container:"_s));
    ASSERT_GE(cntr, 0);
    EXPECT_EQ(merc.mid(cntr + 1, 2), (QStringList{u"ABCU0000001[20DC]"_s, u"MSCU1234567[40HC]"_s}));

    // A service process: no origin, master, CTRC nor goods, whatever master
    // another screen has open.
    reopen(ts.session().truck().qyMaster, u"SELECT * from S_TruckMaster where Mat_Codigo = 7"_s);
    abre(kServico, 1);
    TF_CobrancaPDF servico;
    // Declines the observation, leaving only the bank lines in the exact comparison of PDF_Texto
    // below.
    ts.messages().answer(ui::mrNo);
    // Accepts a temporary, so it cannot hand a changed title back as ImprimeAviso does.
    MontaAvisoPDF(servico, AvisoEscolhido{});
    EXPECT_EQ(servico.PDF_Origem->text, QString());
    EXPECT_EQ(servico.RLL_Master->text, QString());
    EXPECT_EQ(servico.RLL_CTRC->text, QString());
    EXPECT_TRUE(servico.RLM_Merc->lines.isEmpty());
    EXPECT_TRUE(servico.RLL_TitParc->visible);
    EXPECT_EQ(servico.PDF_Texto->lines, (QStringList{u"Banco Alfa"_s, u"Ag. 1234 C/C 5678-9"_s}));
}

TEST_F(CobrancaPdfTest, NoTextOfTheNoticeIsCutOrPrintsOverAnotherInEitherLanguage)
{
    // Longer values than those of SetUp ('PO-9' and 'CURITIBA'), which leave less room between
    // caption and value.
    conn().exec(u"UPDATE S_Servico SET Sv_ClienteRef = 'PO-123' WHERE Sv_Codigo = 10"_s);
    conn().exec(u"UPDATE S_TruckDestino SET Det_PortoDesNome = 'SAO PAULO' WHERE Det_Codigo = 91"_s);
    conn().exec(u"INSERT INTO S_Cobranca (Cob_Codigo, Cob_CodServico, Cob_Numero, Cob_Status, Cob_Tx2Orig, "
                u"Cob_Tx2Md, Cob_ValorTotal, Cob_Vencimento, Cob_ValorParcial, Cob_TotalMD) "
                u"VALUES (3, 10, '26/00010-T - 1', 'Original', 300, 1, 300, :v, 300, 1)"_s,
                {{u"v"_s, QDate(2026, 6, 5)}});
    // Each process is laid out in both languages, since translated captions differ in width.
    const struct {
        int idioma;
        int processo, aviso;
    } casos[] = {{0, kHouse, 3}, {1, kHouse, 3}, {0, kServico, 1}, {1, kServico, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "language " << c.idioma << ", process " << c.processo);
        // Set before the report is constructed and filled, so both steps happen in the language
        // under test.
        ts.session().translator().setLanguage(c.idioma);
        abre(c.processo, c.aviso);
        TF_CobrancaPDF pdf;
        AvisoEscolhido aviso;
        aviso.vencimento = true;
        // Needed by the service notice, which asks about its observation; the house's
        // original-currency notice asks nothing.
        ts.messages().answer(ui::mrNo);
        MontaAvisoPDF(pdf, aviso);
        ts.messages().clear();
        // Returns the offending texts, so a failure lists them instead of giving a bare false.
        EXPECT_EQ(testsupport::textosSobrepostos(pdf.RLReport1), QStringList());
        // The pairs the eye reads first: each caption ends before its value
        // (a service process has no destination).
        const auto textos = pdf.RLReport1.laidTexts(*pdf.RLReport1.bands().front());
        for (report::Label* valor : {pdf.PDF_RefCliente, pdf.PDF_Destino}) {
            // Finds the value's laid-out text by element address rather than by content, because
            // two labels may show the same words.
            const auto v = std::find_if(textos.begin(), textos.end(), [&](const auto& t) { return t.element == valor; });
            // A value missing from the layout is accepted only for the destination; a missing
            // customer reference fails the test.
            if (v == textos.end()) {
                EXPECT_EQ(valor, pdf.PDF_Destino);
                continue;
            }
            // Compares the value with texts whose ink starts at the same height and further left.
            // Each must end strictly before the value begins, so merely touching it fails as well.
            for (const auto& t : textos)
                if (t.element != valor && t.ink.top() == v->ink.top() && t.ink.left() < v->ink.left())
                    EXPECT_LT(t.ink.right(), v->ink.left()) << t.text.toStdString() << " / " << v->text.toStdString();
        }
    }
    // The loop ends on language 1; this puts the session back to 0.
    ts.session().translator().setLanguage(0);
}

// Sends one notice per kind of process through the real e-mail form to a local test server, then
// checks what arrived. The form's contents are checked while it is open, the envelope and headers
// only after both sends.
TEST_F(CobrancaPdfTest, TheEmailReachesTheServerWithTheNoticeAndNoAttachment)
{
    testsupport::SmtpServer s(testsupport::SmtpServer::Plain);
    ASSERT_TRUE(s.running());
    // The sender has to be set up before the form tries to send.
    s.registraRemetente();
    // Held in a local for the whole test because the form is opened in both passes of the loop.
    const auto email = testsupport::registrada<TF_Email>("TF_Email");
    conn().exec(u"INSERT INTO S_Cobranca (Cob_Codigo, Cob_CodServico, Cob_Numero, Cob_Status, Cob_ValorTotal) "
                u"VALUES (3, 10, '26/00010-T - 1', 'Calculado', 300)"_s);

    struct Caso {
        int processo, codigo;
        QString assunto;
    };
    // The subject quotes the process's own reference for a service process, but the master's
    // (26/7) for a trucking house.
    for (const Caso& caso :
         {Caso{kServico, 1, u"Aviso de Cobrança - Ref: 25/00012-S - Ref.Cli: PO-7"_s},
          Caso{kHouse, 3, u"Aviso de Cobrança - Ref Master: 26/7 - Ref.Cli: PO-9"_s}}) {
        abre(caso.processo, caso.codigo);
        QStringList corpo;
        // Plays the user: inspects the filled form, keeps a copy of the body and presses send.
        // `corpo` is captured by reference so the body can be examined once EmailAviso has
        // returned and the form is finished.
        ts.screens().add<TF_Email>([&](TF_Email& e) {
            EXPECT_EQ(e.Ed_TipoPara->text(), u"cliente"_s);
            EXPECT_EQ(e.windowTitle(), u"Aviso de Cobrança envio por e-mail"_s);
            EXPECT_EQ(e.L_ParaFanta->text(), u"ACME"_s);
            // The recipient field ends each address with a semicolon; the server must later
            // receive the address without it.
            EXPECT_EQ(e.MemoPara->toPlainText(), u"fin@acme.com;"_s);
            corpo = e.M_Corpo->toPlainText().split(u'\n');
            e.SB_SendClick();
            return 0;
        });
        // Makes the confirmation question of this pass the first message, which the check after
        // the send relies on.
        ts.messages().clear();
        EmailAviso(AvisoEscolhido{});
        EXPECT_EQ(ts.messages().shown().front().text, u"Confirma ?  Aviso de Cobrança"_s);
        // Stops the test before corpo[4] is read from a body that is too short.
        ASSERT_GE(corpo.size(), 10);
        EXPECT_EQ(corpo[4], u"****  FAVOR CONFIRMAR O RECEBIMENTO ****"_s);
        EXPECT_TRUE(corpo.contains(u"Ref: "_s + (caso.processo == kHouse ? u"26/00010-T"_s : u"25/00012-S"_s)))
            << "the body carries the process's own reference";
        // The waybill line must appear for the house and be absent for the service process, whose
        // Sv_NrConhecimento is empty.
        EXPECT_EQ(corpo.contains(u"Conhecimento:  BL-1"_s), caso.processo == kHouse);
    }
    const QJsonArray msgs = s.messages();
    // A missing message would make the indexing below meaningless, so the test stops here and
    // prints the last message shown, which may hold the sending error.
    ASSERT_EQ(msgs.size(), 2) << ts.messages().lastText().toStdString();
    // The server keeps the messages in sending order: 0 is the service process, 1 the house.
    for (int i = 0; i < 2; ++i) {
        const QJsonObject m = msgs[i].toObject();
        EXPECT_EQ(m["headers"].toObject()["Subject"].toString(),
                  i == 0 ? u"Aviso de Cobrança - Ref: 25/00012-S - Ref.Cli: PO-7"_s
                         : u"Aviso de Cobrança - Ref Master: 26/7 - Ref.Cli: PO-9"_s);
        EXPECT_EQ(m["rcpt_tos"].toArray().first().toString(), u"fin@acme.com"_s);
        // Applies to the first message alone; the second carries notice 26/00010-T - 1.
        EXPECT_TRUE(m["body"].toString().contains(u"Aviso de Cobrança: 25/00012-S - 2"_s) || i == 1);
        // A mail with an attached file would need a multipart content type, so its absence shows
        // that the notice travels as plain body text.
        EXPECT_FALSE(m["headers"].toObject()["Content-Type"].toString().contains(u"multipart"_s))
            << "no attachment";
    }
}

} // namespace
