// The documents of a road waybill from its editor: the waybill through its
// print options (printer, preview, PDF) with the company band, the four
// parties, the goods, the amounts and the city and date line; the
// collection/delivery request with the editor's values as shown and the
// party blocks from the client registration; the e-mail of either in the
// composer; and the C.R.T. screen over the row its opener leaves.
#include "support/Copias.h"
#include "support/Pdf.h"
#include "support/TestSession.h"

#include "calendar/U_Periodo.h"
#include "company/U_Endereco.h"
#include "data/U_DM_Serv.h"
#include "lookups/U_ChamaClientePre.h"
#include "mail/U_EMail.h"
#include "platform/i18n/Translator.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "platform/text/DateWords.h"
#include "platform/text/Format.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_CopiasPrint.h"
#include "session/U_Funcao.h"
#include "trucking/EmailConhecimento.h"
#include "trucking/U_CTRC_PDF.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_End_Conhecimento.h"
#include "trucking/U_SolColEntPDF.h"
#include "trucking/U_TruckConheInt.h"
#include "trucking/U_TruckConheNac.h"
#include "trucking/U_TruckConheNacOpcao.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Drives the road waybill editor and the C.R.T. screen through their buttons and checks what
// reaches the PDF, the printer, the preview, the e-mail composer and the database. The first
// fixture seeds one house with its master, goods, freight and parties, then opens the real editor
// modally. A test queues its answers to the coming dialogs before it clicks, because a click
// returns only after the dialog has been handled. Documents are checked by reading back the text
// of the generated PDF or the labels of a filled report. The second fixture leaves one C.R.T. row
// current in the session's query and works the screen on top of it.
const QDate kDia(2026, 5, 6);

// pdftotext gives one blank where the document has several.
QString simples(const QString& texto)
{
    // Both the PDF text and the expected text must pass through here. Expected strings such as
    // "Nr.  0" have two blanks, so treating one side alone would make the search fail. Line breaks
    // become single blanks too, so a match may run across lines.
    return texto.simplified();
}

// Fixture for house 10 under master 7, with client 5, sender 6 and recipient 7 in the client
// registration. The clock stands at kDia, 09:15, so dates in documents and e-mails can be compared
// exactly.
class ConhePrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ts.loginStores();
        ts.fixClock(QDateTime(kDia, QTime(9, 15, 0)));
        // These user values come back in the documents: ECidade stands in when the waybill has no
        // city, and the signature, department and e-mail address close the message body.
        TF_Constantes& c = ts.session().constantes();
        c.ENome = u"MARIA"_s;
        c.ECidade = u"SANTOS"_s;
        c.EAssinatura = u"Maria Souza"_s;
        c.EDepartamento = u"OPERACOES"_s;
        c.EEmail = u"maria@kelmora.example"_s;
        // Each party has its own district (CENTRO, JARDIM, BATEL), so finding one in the request
        // shows that this party's block was read from the registration. The waybill row is given
        // names and codes for sender and recipient, but no district.
        exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Fanta, Cl_Nome, Cl_End, Cl_Cid, Cl_Est, Cl_CGC, Cl_Inscricao, "
             "Cl_Bairro, Cl_Cep, Cl_ContExpo, Cl_FoneExpo, Cl_EmailExpo) VALUES "
             "(5, 'CLIENTE', 'CLIENTE SA', 'RUA A 1', 'SAO PAULO', 'SP', '11222333000181', 'ISENTO', 'CENTRO', "
             "'01000-000', 'JOANA', '11 5555-0000', 'expo@cliente.example'), "
             "(6, 'REMET', 'REMETENTE LTDA', 'AV B 2', 'CAMPINAS', 'SP', '', '', 'JARDIM', '13000-000', '', '', ''), "
             "(7, 'DEST', 'DESTINO LTDA', 'RUA C 3', 'CURITIBA', 'PR', '', '', 'BATEL', '80000-000', '', '', '')"_s);
        exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_RefMaster, Mat_OriPortoCod, Mat_OriPortoNome, "
             "Mat_OriTermNome, Mat_TipoExpImp) VALUES (7, '25/00007', 3, 'SANTOS', 'T1', 'imp')"_s);
        exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_TipoParam, Sv_CodMaster, Sv_Referencia, Sv_ClienteCod, "
             "Sv_FilialNome) VALUES (10, 'truck', 7, '25/00123-T', 5, 'MATRIZ')"_s);
        // The amounts have decimals on purpose: 1234.5 must print as 1.234,50 and 1500.25 as
        // 1.500,250, which shows the separators and the two or three decimal places.
        exec(u"INSERT INTO S_TruckItens (Itt_Codigo, Itt_CodHouse, Itt_Item, Itt_Fatura, Itt_NrDI, Itt_ValorCIF, "
             "Itt_MoedaCIF, Itt_PesoBruto, Itt_Volume, Itt_Especie, Itt_MarcasNr) "
             "VALUES (1, 10, 1, 'NF-88', 'DI-99', 1234.5, 1, 1500.25, 12, 'CAIXAS', 'MARCA K')"_s);
        exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, Adc_Tx1Nome, Adc_Tx1VlrOri, Adc_Tx1Md) "
             "VALUES (10, 10, 'FRETE', 1000, 1)"_s);
        // The waybill exists, dated, with a sender and a recipient, not numbered.
        tela();
        // The statement needs no WHERE because the waybill opened just before is the one row in
        // the table. It must run after that opening, which creates the row. The empty city makes
        // the date line fall back on the user's SANTOS, and the consignee gets a name without a
        // client code.
        exec(u"UPDATE S_TruckConheHouNac SET Tchn_C_Data = :d, Tchn_C_Cidade = '', Tchn_Rem_Cod = 6, "
             "Tchn_Rem_Nome = 'REMETENTE LTDA', Tchn_Des_Cod = 7, Tchn_Des_Nome = 'DESTINO LTDA', "
             "Tchn_Con_Nome = 'CONSIGNA SA', Tchn_C_Coleta = 'SANTOS / T1', Tchn_Col_Data = :d"_s,
             {{u"d"_s, kDia}});
    }

    void exec(const QString& sql, const db::ParamList& params = {}) { ts.session().connection().exec(sql, params); }
    db::Query& row() { return ts.session().truck().qyTrHoNac; }
    // Reads the printer's test folder again on every call, so a count taken after a click includes
    // the job that click produced. The entries are paths that pdfPages can open.
    QStringList jobs() { return report::printedJobs(ts.session().settings().value("printing/testFolder").toString()); }

    // Opens the waybill editor of house 10 as its caller does and runs `passo`.
    void tela(const std::function<void(TF_TruckConheNac&)>& passo = {})
    {
        // The editor works on the current rows of the session's service and master queries, so
        // both are reopened here before it is built. This also discards whatever position an
        // earlier opening left behind.
        db::Query& s = ts.session().serv().qyServ;
        s.close();
        s.SQL = QStringList{u"SELECT * from S_Servico where Sv_Codigo = 10"_s};
        s.open();
        db::Query& m = ts.session().truck().qyMaster;
        m.close();
        m.SQL = QStringList{u"SELECT * from S_TruckMaster where Mat_Codigo = 7"_s};
        m.open();
        // The handler is queued before showModal, which blocks until the editor closes. It may
        // hold passo by reference because it runs while this method is still on the stack.
        ts.screens().add<TF_TruckConheNac>([&](TF_TruckConheNac& f) {
            if (passo)
                passo(f);
            return 0;
        });
        TF_TruckConheNac f;
        ui::showModal(f);
        // A screen still queued here means that a dialog the step expected did not open, so this
        // check also covers the answers queued inside passo.
        EXPECT_EQ(ts.screens().pending(), 0);
    }

    // Answers the print options with item `tipo` (-1: confirmed without a choice, then cancelled).
    void opcao(int tipo)
    {
        // Only queues the answer, so it must be called before the click that opens the options.
        // tipo is captured by value because this method has returned by the time the dialog
        // appears.
        ts.screens().add<TF_TruckConheNacOpcao>([this, tipo](TF_TruckConheNacOpcao& d) {
            EXPECT_EQ(d.windowTitle(), u"Opção Impressão"_s);
            EXPECT_EQ(d.RG_Tipo->itemIndex(), -1);
            if (tipo < 0) {
                // Visibility is compared with its value before the click, so the check is that a
                // refused confirmation changes nothing. The dialog then has to be cancelled to let
                // the editor's click return.
                const bool aberto = d.isVisible();
                d.SB_Confirma->click();
                EXPECT_EQ(ts.messages().lastText(), u"Necessário Tipo"_s);
                EXPECT_EQ(d.isVisible(), aberto) << "the dialog stays";
                d.SB_Cancela->click();
            } else {
                // tipo serves directly as the position of the radio item, so the constants of
                // TF_TruckConheNacOpcao must keep the order of the items in the group.
                d.RG_Tipo->item(tipo)->click();
                d.SB_Confirma->click();
            }
            return 0;
        });
    }

    // Saves the document of `botao` as PDF (the waybill through its options)
    // and reads it back.
    QString salvaPdf(QToolButton* TF_TruckConheNac::*botao, const QString& nomeEsperado)
    {
        // The button comes as a pointer to member because the editor does not exist until tela
        // builds it. nomeEsperado is both the name the file dialog has to propose and the name
        // used in the test folder.
        const QString arquivo = ts.folder() + u"/"_s + nomeEsperado;
        tela([&](TF_TruckConheNac& f) {
            // Only the waybill button passes through the options, so they are queued for it alone
            // and ahead of the file dialog. The request button goes straight to the file dialog.
            if (botao == &TF_TruckConheNac::SB_PDF)
                opcao(TF_TruckConheNacOpcao::Pdf);
            ts.screens().add<QFileDialog>([&](QFileDialog& d) {
                EXPECT_EQ(QFileInfo(d.selectedFiles().value(0)).fileName(), nomeEsperado);
                return ui::answerFileDialog(d, arquivo);
            });
            (f.*botao)->click();
        });
        EXPECT_EQ(ts.messages().lastText(), u"Arquivo gerado com sucesso"_s);
        // Returns the text of the first page. If the document has no pages the result is an empty
        // string, and the caller's searches fail instead of reading out of range.
        return testsupport::pdfPages(arquivo).value(0);
    }

    testsupport::TestSession ts;
};

TEST_F(ConhePrintTest, TheWaybillPdfShowsTheWholeUnnumberedWaybill)
{
    // The proposed name carries the reference without its slash and hyphen: 25/00123-T becomes
    // 2500123T.
    const QString texto = salvaPdf(&TF_TruckConheNac::SB_PDF, u"CRTC_2500123T.pdf"_s);
    // The weekday and month names come from the same text functions in language 1, while the
    // connecting words and the year are written out. A waybill without a number is expected to
    // show "Nr.  0", not an empty field.
    const QString data = text::weekdayName(kDia, 1) + u", 6  de  "_s + text::monthName(kDia, 1) + u"  de  2026"_s;
    for (const QString& esperado :
         {u"CONHECIMENTO DE TRANSPORTE RODOVIÁRIO DE CARGAS"_s, u"Nr.  0"_s, u"TRANSP. P/EMP. COML."_s,
          u"06/05/2026"_s, u"REMETENTE LTDA"_s, u"DESTINO LTDA"_s, u"CONSIGNA SA"_s, u"CLIENTE SA"_s,
          u"11222333000181"_s, u"MERCADORIA TRANSPORTADA"_s, u"IMPORTACAO"_s, u"NF-88"_s, u"DI-99"_s,
          u"25/00123-T"_s, u"1.234,50"_s, u"1.500,250"_s, u"CAIXAS"_s, u"MARCA K"_s, u"FRETE PESO / VOLUME R$"_s,
          u"TOTAL R$"_s, u"12,0"_s, u"não se responsabiliza pela quantidade"_s, u"ASSINATURA DO DESTINTÁRIO"_s,
          u"SANTOS, "_s + data})
        EXPECT_TRUE(simples(texto).contains(simples(esperado))) << esperado.toStdString() << "\n" << texto.toStdString();
}

TEST_F(ConhePrintTest, TheFreightMarksFollowTheSideSet)
{
    // With neither side set both marks are empty. Once one side is set it gets an X and the other
    // gets a single blank, so an empty text and a blank are different results here.
    struct Caso {
        bool aPagar, pago;
        const char* marcaAPagar;
        const char* marcaPago;
    };
    // Each pass rewrites the stored row before reopening the editor, so the report is filled from
    // freshly read values. RIO on the waybill must win over the user's SANTOS in the city and date
    // line.
    for (const Caso& c : {Caso{false, false, "", ""}, Caso{true, false, "X", " "}, Caso{false, true, " ", "X"}}) {
        exec(u"UPDATE S_TruckConheHouNac SET Tchn_Frete_APG = :a, Tchn_Frete_PG = :p, Tchn_C_Cidade = 'RIO'"_s,
             {{u"a"_s, c.aPagar}, {u"p"_s, c.pago}});
        tela([&](TF_TruckConheNac&) {
            TF_End_Conhecimento holder;
            TF_CTRC_PDF pdf;
            // Fills the report's labels without producing a document, so the exact text can be
            // compared, including the single blank that a PDF search would lose. It runs inside
            // the open editor, while the waybill's row is loaded.
            holder.MontaConhecimento(pdf);
            EXPECT_EQ(pdf.RLL_APagar->text, QLatin1String(c.marcaAPagar));
            EXPECT_EQ(pdf.RLL_Pago->text, QLatin1String(c.marcaPago));
            EXPECT_EQ(pdf.RLL_LocalData->text, u"RIO, "_s + text::weekdayName(kDia, 1) + u", 6  de  "_s
                                                   + text::monthName(kDia, 1) + u"  de  2026"_s);
            EXPECT_EQ(pdf.RLL_Nr_CTRC->text, u"Nr.  0"_s);
        });
    }
}

TEST_F(ConhePrintTest, TheCityAndDateLineTakesTheUsersCityAndLeavesOutAMissingDate)
{
    // The connecting words follow the language of the date.
    const QString longa = u"Wednesday, 6  of  May  of  2026"_s;
    // Language 2 gives the English date. An empty city is replaced by the user's SANTOS, and both
    // a null QDate and db::emptyDate() count as missing, which leaves the city alone with no comma
    // after it.
    const std::tuple<const char*, QDate, QString> casos[] = {
        {"", kDia, u"SANTOS, "_s + longa}, {"RIO", QDate(), u"RIO"_s}, {"", db::emptyDate(), u"SANTOS"_s}};
    for (const auto& [cidade, data, esperado] : casos)
        EXPECT_EQ(LocalDataConhecimento(QLatin1String(cidade), data, 2), esperado);
}

TEST_F(ConhePrintTest, TheWaybillOptionsRefuseAnEditAWaybillWithoutDateAndAConfirmationWithoutChoice)
{
    // The first click comes during an edit and must be refused before the options open, so no
    // answer is queued for it. After the cancel the options do open, and leaving them without a
    // choice must leave the button usable for another try.
    tela([&](TF_TruckConheNac& f) {
        f.SB_EditClick();
        f.SB_PDF->click();
        EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s);
        f.SB_CancelaClick();
        opcao(-1);
        f.SB_PDF->click();
        EXPECT_TRUE(f.SB_PDF->isEnabled());
    });
    // The date is removed in the table and the editor reopened so that it reads the change. The
    // refusal again comes before the options.
    exec(u"UPDATE S_TruckConheHouNac SET Tchn_C_Data = NULL"_s);
    tela([&](TF_TruckConheNac& f) {
        f.SB_PDF->click();
        EXPECT_EQ(ts.messages().lastText(), u"Necessário Data"_s);
    });
    // None of the refused or cancelled attempts may have left a print job.
    EXPECT_TRUE(jobs().isEmpty());
}

TEST_F(ConhePrintTest, JatoTintaPrintsOnceAndPreviewShowsOnce)
{
    int previews = 0;
    tela([&](TF_TruckConheNac& f) {
        // The two choices run in the same editor, one after the other, which also shows that the
        // button works again after a completed print.
        opcao(TF_TruckConheNacOpcao::JatoTinta);
        f.SB_PDF->click();
        // ASSERT leaves the lambda on failure, which protects the jobs()[0] access on the next
        // line.
        ASSERT_EQ(jobs().size(), 1);
        EXPECT_TRUE(testsupport::pdfPages(jobs()[0]).value(0).contains(u"CONHECIMENTO DE TRANSPORTE"_s));
        opcao(TF_TruckConheNacOpcao::Preview);
        ts.screens().add<report::Preview>([&](report::Preview& p) {
            ++previews;
            EXPECT_EQ(p.pageCount(), 1);
            return 0;
        });
        f.SB_PDF->click();
    });
    EXPECT_EQ(previews, 1);
    // Still one job, the one from the printer choice: showing the preview must not print.
    EXPECT_EQ(jobs().size(), 1);
}

TEST_F(ConhePrintTest, TheRequestPdfIsProposedByTheReferenceAndShowsItsBlocks)
{
    // This button has no options dialog. The name again takes the reference without slash and
    // hyphen, behind a prefix of its own.
    const QString texto = salvaPdf(&TF_TruckConheNac::SB_SolCoEntPDF, u"Sol_Coleta_Entrega_2500123T.pdf"_s);
    // The sources are mixed on purpose: MATRIZ comes from the service, JOANA and the districts
    // from the client registration, the collection place and date from the waybill, and NF-88 from
    // the goods.
    for (const QString& esperado :
         {u"Solicitação - Coleta/Entrega"_s, u"Nr.  25/00123-T"_s, u"MATRIZ  6  "_s + text::monthName(kDia, 1) + u"  2026"_s,
          u"CLIENTE SA"_s, u"CENTRO"_s, u"JOANA"_s, u"11 5555-0000"_s, u"REMETENTE LTDA"_s, u"JARDIM"_s,
          u"DESTINO LTDA"_s, u"BATEL"_s, u"Local   COLETA"_s, u"SANTOS / T1"_s, u"Data   COLETA"_s, u"06/05/2026"_s,
          u"NF-88"_s, u"MARCA K"_s, u"CAIXAS"_s})
        EXPECT_TRUE(simples(texto).contains(simples(esperado))) << esperado.toStdString() << "\n" << texto.toStdString();
}

TEST_F(ConhePrintTest, TheRequestPrintedDuringAnEditShowsTheTypedValuesInEachCopy)
{
    tela([&](TF_TruckConheNac& f) {
        f.SB_EditClick();
        // The field is found by its data column inside the collection/delivery tab. The new text
        // is typed but not saved, so finding it on paper shows that the request takes the editor's
        // values and not the stored SANTOS / T1.
        for (ui::DBEdit* e : f.TS_ColEnt->findChildren<ui::DBEdit*>())
            if (e->dataField() == u"Tchn_C_Coleta"_s)
                e->setText(u"PATIO 9"_s);
        // Three copies must give three separate jobs. The last one is opened, since a value lost
        // after the first copy would show there.
        ts.screens().add<TF_CopiasPrint>([](TF_CopiasPrint& d) {
            d.SpinEdit1->setValue(3);
            d.BB_OK->click();
            return d.result();
        });
        f.SB_SolCoEntPrint->click();
        ASSERT_EQ(jobs().size(), 3);
        EXPECT_TRUE(testsupport::pdfPages(jobs()[2]).value(0).contains(u"PATIO 9"_s));

        int previews = 0;
        // The same button is then answered with a preview. It must show once and leave the job
        // count at three.
        testsupport::respondePreview(ts.screens(), previews);
        f.SB_SolCoEntPrint->click();
        EXPECT_EQ(previews, 1);
        EXPECT_EQ(jobs().size(), 3);
        // The edit is dropped so that the editor closes with no row open.
        f.SB_CancelaClick();
    });
    EXPECT_EQ(ts.screens().pending(), 0);
}

TEST_F(ConhePrintTest, ACompanyPartyWithoutClientLeavesTheClientBlockAndTheRecipientEmpty)
{
    // Code 0 means no client for the company party. The sender keeps its code 6, so its block must
    // still be filled.
    exec(u"UPDATE S_TruckConheHouNac SET Tchn_Emp_Cod = 0"_s);
    // Starts as "?" so that a handler that did not run cannot pass for an empty recipient.
    QString para = u"?"_s;
    // Makes the composer available under its screen name for the length of this test; the lambda
    // builds it for the given parent.
    ScopedScreen email(u"TF_Email"_s, [](QWidget* o) { return std::make_unique<TF_Email>(o); });
    tela([&](TF_TruckConheNac& f) {
        ts.screens().add<TF_Email>([&](TF_Email& e) {
            para = e.MemoPara->toPlainText();
            return 0;
        });
        // The report is filled straight from the open editor, so its label and column pairs can be
        // checked one by one instead of searching text on a page.
        TF_SolColEntPDF pdf;
        MontaSolicitacao(f, pdf);
        for (const auto& [label, coluna] : pdf.Cliente)
            EXPECT_EQ(label->text, QString()) << coluna.toStdString();
        EXPECT_EQ(pdf.Remetente.front().second, u"Cl_Nome"_s);
        EXPECT_EQ(pdf.Remetente.front().first->text, u"REMETENTE LTDA"_s);
        f.SB_Email_SoCoEn->click();
    });
    EXPECT_EQ(para, QString());
}

TEST_F(ConhePrintTest, TheEmailOfEachDocumentHasItsSubjectThePartyAndTheSeventeenLines)
{
    ScopedScreen email(u"TF_Email"_s, [](QWidget* o) { return std::make_unique<TF_Email>(o); });
    // One row for each e-mail button: the window title and the subject expected. The subject
    // appears again in the body, under "Anexo:".
    const std::tuple<QToolButton* TF_TruckConheNac::*, const char*, const char*> casos[] = {
        {&TF_TruckConheNac::SB_Email_CRTC, "Conhecimento de Transporte Rodoviário de Cargas",
         "C.T.R.C. - Processo 25/00123-T"},
        {&TF_TruckConheNac::SB_Email_SoCoEn, "Solicitação de Coleta/Entrega",
         "Sol. Coleta/Entrega - Processo 25/00123-T"}};
    for (const auto& [botao, titulo, assunto] : casos) {
        QStringList visto;
        QStringList corpo;
        tela([&](TF_TruckConheNac& f) {
            ts.screens().add<TF_Email>([&](TF_Email& e) {
                // The order of collection matters, as the list is later compared whole: title,
                // subject, party name, recipients. The address is expected with a closing
                // semicolon.
                visto << e.windowTitle() << e.Ed_Assunto->text() << e.L_ParaFanta->text()
                      << e.MemoPara->toPlainText();
                corpo = e.M_Corpo->toPlainText().split(u'\n');
                // The body must stay editable, and no file is attached when the composer opens,
                // even though the body names the document.
                EXPECT_FALSE(e.M_Corpo->isReadOnly());
                EXPECT_TRUE(e.Anexos().isEmpty());
                return 0;
            });
            (f.*botao)->click();
        });
        EXPECT_EQ(visto, (QStringList{QString::fromUtf8(titulo), QString::fromUtf8(assunto), u"CLIENTE SA"_s,
                                      u"expo@cliente.example;"_s}));
        // The empty entries are blank lines of the message and count towards the seventeen, so
        // adding or removing one in the body breaks the comparison.
        const QStringList esperado{text::capitals(ts.session().endereco.CabRazao),
                                   QString(),
                                   u"SANTOS, "_s + text::longDate(kDia, 1),
                                   QString(),
                                   u"****  FAVOR CONFIRMAR O RECEBIMENTO ****"_s,
                                   QString(),
                                   QString(),
                                   u"Anexo:"_s,
                                   QString::fromUtf8(assunto),
                                   QString(),
                                   QString(),
                                   u"Atenciosamente,"_s,
                                   QString(),
                                   u"Maria Souza"_s,
                                   u"OPERACOES"_s,
                                   u"maria@kelmora.example"_s,
                                   LinhaTelefones()};
        EXPECT_EQ(corpo, esperado);
    }
}

// In English the date of the e-mail reads in English, its request to confirm
// stays as written, and a user without a city gets the date alone.
TEST_F(ConhePrintTest, TheEmailInEnglishKeepsTheRequestAsWrittenAndAnEmptyCityLeavesNoComma)
{
    ScopedScreen email(u"TF_Email"_s, [](QWidget* o) { return std::make_unique<TF_Email>(o); });
    // Two settings are changed: the translator's language, and EdTraducao, which holds the
    // language number as text. The user's city is cleared as well, so the date line has to start
    // with the weekday.
    ts.session().translator().setLanguage(1);
    ts.session().constantes().EdTraducao = u"2"_s;
    ts.session().constantes().ECidade.clear();
    QStringList corpo;
    tela([&](TF_TruckConheNac& f) {
        ts.screens().add<TF_Email>([&](TF_Email& e) {
            corpo = e.M_Corpo->toPlainText().split(u'\n');
            return 0;
        });
        f.SB_Email_CRTC->click();
    });
    // The language is put back before the ASSERT, which leaves the test at once when it fails.
    ts.session().translator().setLanguage(0);
    ASSERT_GE(corpo.size(), 5);
    // The e-mail's date has its own spacing: two blanks only after the day and one at the end,
    // unlike the waybill's line with two blanks around each "of".
    EXPECT_EQ(corpo[2], u"Wednesday, 6  of May of 2026 "_s);
    EXPECT_EQ(corpo[4], u"****  FAVOR CONFIRMAR O RECEBIMENTO ****"_s);
}

// The C.R.T. over the row its opener left current in TDM_Truck.qyTrHoInt.
class ConheIntTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ts.loginStores();
        ts.fixClock(QDateTime(kDia, QTime(10, 20, 30)));
        ts.session().constantes().ENome = u"MARIA"_s;
        exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Fanta, Cl_Nome) VALUES (5, 'CLIENTE', 'CLIENTE SA')"_s);
        // The row has a sender line but no consignee code, which lets a test see whether choosing
        // a party changed anything.
        exec(u"INSERT INTO S_TruckConheHouInt (Tchi_Codigo, Tchi_CodHouse, Tchi_Rem_1) VALUES (3, 10, 'LINHA')"_s);
    }

    void exec(const QString& sql) { ts.session().connection().exec(sql); }
    db::Query& row() { return ts.session().truck().qyTrHoInt; }

    // Leaves the row current as the screen's opener does, so it must be called before the screen
    // is built. A code that is not in the table leaves the query open but empty, which the tests
    // use with 99.
    void abre(int codigo)
    {
        row().close();
        row().SQL = QStringList{u"SELECT * from S_TruckConheHouInt where Tchi_Codigo = :pp1"_s};
        row().paramByName(u"pp1"_s).setAsInteger(codigo);
        row().open();
    }

    testsupport::TestSession ts;
};

TEST_F(ConheIntTest, PartiesNeedTheEditAndCopyNothingAndGravaStampsTheRow)
{
    abre(3);
    TF_TruckConheInt f;
    f.show();
    f.FormShow();
    EXPECT_EQ(f.windowTitle(), u"C.R.T."_s);
    // The messages are cleared before each click, so the refusal found belongs to this button and
    // not to the previous one.
    for (QToolButton* b : {f.SB_Remetente, f.SB_Destinatario, f.SB_Consignatario, f.SB_Notify}) {
        ts.messages().clear();
        b->click();
        EXPECT_EQ(ts.messages().lastText(), u"Tabela precisa estar no modo Editar."_s);
    }
    f.SB_Edit->click();
    EXPECT_FALSE(f.SB_Edit->isEnabled());
    EXPECT_TRUE(f.SB_Grava->isEnabled());
    QString titulo;
    // The client search is confirmed with a client that exists, yet the row must stay as it was:
    // the consignee code remains null and the sender line keeps its text.
    ts.screens().add<TF_ChamaClientePre>([&](TF_ChamaClientePre& c) {
        titulo = c.windowTitle();
        c.Edit1->setText(u"CLIENTE"_s);
        c.SB_OKClick();
        return 1;
    });
    f.SB_Consignatario->click();
    EXPECT_EQ(titulo, u"Consignatário"_s);
    EXPECT_TRUE(row().fieldByName(u"Tchi_Con_Cod"_s).isNull());
    EXPECT_EQ(row().fieldByName(u"Tchi_Rem_1"_s).asString(), u"LINHA"_s);

    ts.messages().clear();
    f.SB_Impressao->click();
    EXPECT_EQ(ts.messages().lastText(), u"Tabela no modo Editar."_s);
    f.SB_PDF->click();
    // The count is two since the last clear, one refusal for the print button and one for the PDF
    // button.
    EXPECT_EQ(ts.messages().count(), 2);

    f.SB_Grava->click();
    EXPECT_TRUE(f.SB_Edit->isEnabled());
    // The stamp is read from the table and not from the open query, so it proves that the save
    // reached the database.
    const QVariant usuario = ts.session().connection().scalar(
        u"SELECT Tchi_Usuario FROM S_TruckConheHouInt WHERE Tchi_Codigo = 3"_s);
    EXPECT_EQ(usuario.toString(), u"MARIA"_s);
    EXPECT_EQ(ts.session().connection()
                  .scalar(u"SELECT Tchi_UsuData FROM S_TruckConheHouInt WHERE Tchi_Codigo = 3"_s)
                  .toDate(),
              kDia);
    // Tchi_UsuHora holds the full date and time of the fixed clock, not the time alone.
    EXPECT_EQ(ts.session().connection()
                  .scalar(u"SELECT Tchi_UsuHora FROM S_TruckConheHouInt WHERE Tchi_Codigo = 3"_s)
                  .toDateTime(),
              QDateTime(kDia, QTime(10, 20, 30)));
    // Still one row: the save updated the row the opener left and inserted no other.
    EXPECT_EQ(ts.session().connection().scalar(u"SELECT COUNT(*) FROM S_TruckConheHouInt"_s).toInt(), 1);
}

TEST_F(ConheIntTest, PrintingABrowsingRowSaysItIsUnderConstructionAndWithoutKeyCancels)
{
    // Code 3 has a row and gets the construction notice. Code 99 has none and gets the
    // cancellation, whose two \r are part of the expected text.
    const std::pair<int, const char*> casos[] = {
        {3, "EM CONSTRUÇÃO"}, {99, "Não tem Conhecimento.\r\rImpressão será cancelada."}};
    for (const auto& [codigo, texto] : casos) {
        abre(codigo);
        TF_TruckConheInt f;
        ts.messages().clear();
        f.SB_Impressao->click();
        EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(texto));
        // Nothing is created for a house without its row.
        f.SB_Edit->click();
        // The condition matters for 99 alone: Edit must still be enabled there, since an empty
        // query gives nothing to edit. For 3 the check passes either way.
        EXPECT_TRUE(f.SB_Edit->isEnabled() || codigo == 3);
        f.SB_Cancela->click();
    }
    EXPECT_EQ(ts.session().connection().scalar(u"SELECT COUNT(*) FROM S_TruckConheHouInt"_s).toInt(), 1);
}

} // namespace
