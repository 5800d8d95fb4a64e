// The document-delivery note: the check list and "Todos", the other documents
// typed by the user, the branch of the destination port in the header (and
// the branch of later documents left as it was), the Spanish date line, the
// print through the copies dialog and the PDF under the bare reference, with
// their failures; nothing stored.
#include "support/Copias.h"
#include "support/ModuleTest.h"
#include "support/Pdf.h"
#include "support/ScreenStandIn.h"

#include "billing/U_CobrancaPDF.h"
#include "company/U_Endereco.h"
#include "data/U_DM_Central.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "processes/U_Book_AvEntregaDocs.h"
#include "processes/U_Book_Avisos.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_CopiasPrint.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Drives the delivery note through its own controls against seeded rows, then checks the filled
// page, the PDF text, the print jobs and the messages. SetUp stores one service with its client,
// master and destination and opens the session's master and service queries on it; nota builds the
// form, and pagina has MontaEntrega fill a page from it. Dialog answers are queued before the
// click that opens the dialog, and an empty pending list afterwards shows that they were used. The
// clock is fixed because the page prints the current date.
const QDateTime kAgora(QDate(2026, 3, 9), QTime(8, 15, 30)); // a Monday

class EntregaDocsTest : public testsupport::ModuleTest {
protected:
    // The base SetUp runs first because the session and the connection are used right after it.
    // Notices are pointed at a folder inside the test's own, so saved files stay there.
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(kAgora);
        ts.session().settings().setValue(u"documents/noticesFolder"_s, ts.folder() + u"/avisos"_s);
        conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Nome, Cl_Fanta, Cl_End, Cl_Cid, Cl_FoneImpo) VALUES "
                    u"(700, 'ACME IMPORTADORA SRL', 'ACME', 'AV. BUSCH 12', 'LA PAZ', '591-2-2222')"_s);
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_TipoParam, Mat_TipoExpImp, Mat_RefMaster, "
                    u"Mat_NrMaster, Mat_OriPortoNome, Mat_CarregDt, Mat_SaidaRealDt) VALUES (9, 'truck', 'imp', "
                    u"'25/00777', 'MBL-77', 'ARICA', :c, :s)"_s,
                    {{u"c"_s, QDate(2026, 2, 27)}, {u"s"_s, QDate(2026, 3, 2)}});
        conn().exec(u"INSERT INTO S_TruckDestino (Det_Codigo, Det_CodMaster, Det_PortoDesNome, Det_TermDesNome) "
                    u"VALUES (91, 9, 'SANTOS', 'TECON')"_s);
        // The service ties the other rows together by code: master 9, destination 91 and client
        // 700. Changing one of them means changing both inserts, and 9 and 501 are also written in
        // posiciona.
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_CodMaster, Sv_TipoParam, Sv_Referencia, Sv_CodDestino, "
                    u"Sv_ClienteCod, Sv_ClienteFanta, Sv_NrConhecimento, Sv_Peso, Sv_Cubagem) VALUES (501, 9, "
                    u"'truck', '25/00012-T', 91, 700, 'ACME', 'HBL-12', 1234.5, 2.25)"_s);
        posiciona();
    }

    // Reopens both queries on master 9 and service 501. A test that updates either table has to
    // call this again before it fills a page, or the open query still holds the values it read
    // earlier.
    void posiciona()
    {
        reopen(ts.session().truck().qyMaster, u"SELECT * from S_TruckMaster where Mat_Codigo = 9"_s);
        reopen(ts.session().serv().qyServ, u"SELECT * from S_Servico where Sv_Codigo = 501"_s);
    }

    // The note as the chooser opens it.
    std::unique_ptr<TF_Book_AvEntregaDocs> nota(const QString& referencia = u"25/00012-T"_s)
    {
        auto f = std::make_unique<TF_Book_AvEntregaDocs>();
        f->L_Tipo->setText(u"Entrega de Documentacion"_s);
        f->L_RefHouse->setText(referencia);
        f->show();
        return f;
    }

    // The page filled as print and PDF fill it.
    std::unique_ptr<TF_Book_AvEntregaDocsPDF> pagina(TF_Book_AvEntregaDocs& f)
    {
        auto pdf = std::make_unique<TF_Book_AvEntregaDocsPDF>();
        f.MontaEntrega(*pdf);
        return pdf;
    }

    // Saves the note through the dialog; answers the proposed file name.
    QString salva(TF_Book_AvEntregaDocs& f, const QString& arquivo)
    {
        QString proposto;
        // The answer is queued before the click, as the click returns only once the dialog is
        // closed. The proposed name is read before answerFileDialog puts the test's own file in
        // its place; an empty arquivo cancels the dialog.
        ts.screens().add<QFileDialog>([&](QFileDialog& d) {
            proposto = QFileInfo(d.selectedFiles().value(0)).fileName();
            return ui::answerFileDialog(d, arquivo);
        });
        f.SB_PDF->click();
        EXPECT_EQ(ts.screens().pending(), 0);
        return proposto;
    }

    // The folder is read anew at each call and jobs add up within a test, so a failed print shows
    // as a size that has not grown.
    QStringList jobs() { return report::printedJobs(ts.session().settings().value("printing/testFolder").toString()); }

    int historicos() { return conn().scalar(u"SELECT COUNT(*) FROM S_AvisosHist"_s).toInt(); }
};

TEST_F(EntregaDocsTest, TheFirstEightAreTickedAtOpenAndTodosSetsAllTwentyNine)
{
    auto f = nota();
    // The index starts at 1 so that it equals the number in the control's name. The boundary is
    // between 8, ticked, and 9, not ticked.
    for (int n = 1; n <= TF_Book_AvEntregaDocs::kDocumentos; ++n) {
        EXPECT_EQ(f->CB_03[n]->objectName(), u"CB_03_"_s + QString::number(n));
        EXPECT_EQ(f->CB_03[n]->isChecked(), n <= 8) << n;
    }
    // The one extra check box is CB_Todos. A box added to the form without raising kDocumentos
    // fails here, where the loops above and below would miss it.
    EXPECT_EQ(f->findChildren<QCheckBox*>().size(), TF_Book_AvEntregaDocs::kDocumentos + 1);
    EXPECT_EQ(f->findChild<QToolButton*>(u"SB_EMail"_s), nullptr) << "the note is never mailed";
    EXPECT_EQ(pagina(*f)->RL_Docs->lines,
              (QStringList{u"* CERTIFICADO DE ORIGEN"_s, u"* DANFE"_s, u"* DUA"_s, u"* DUS"_s, u"* DUE"_s,
                           u"* CERTIFICADO ITI"_s, u"* B/L (ORIGINAL)"_s, u"* B/L (COPIA)"_s}));

    for (bool todos : {true, false}) {
        f->CB_Todos->click();
        for (int n = 1; n <= TF_Book_AvEntregaDocs::kDocumentos; ++n)
            EXPECT_EQ(f->CB_03[n]->isChecked(), todos) << n;
    }
    EXPECT_TRUE(pagina(*f)->RL_Docs->lines.isEmpty()) << "nothing ticked prints an empty list";
}

TEST_F(EntregaDocsTest, OtrosPrintsWhatWasTypedAfterTheTickedDocuments)
{
    struct Caso {
        QString memo;
        QStringList depois;
    };
    // Two typed lines give two entries after the ticked ones. An empty memo still adds one empty
    // line, so that list has three entries, not two.
    for (const Caso& c : {Caso{u"POLIZA 123\nCARTA DEL BANCO"_s, {u"POLIZA 123"_s, u"CARTA DEL BANCO"_s}},
                          Caso{QString(), {QString()}}}) {
        auto f = nota();
        // The first click ticks everything and the second clears it, which also drops the eight
        // ticked at open. Only 2, 24 and 29 are then set; 29 brings in the memo and prints no
        // starred line of its own.
        f->CB_Todos->click();
        f->CB_Todos->click();
        f->CB_03[2]->setChecked(true);
        f->CB_03[24]->setChecked(true);
        f->CB_03[29]->setChecked(true);
        f->Memo_Outro->setPlainText(c.memo);
        EXPECT_EQ(pagina(*f)->RL_Docs->lines, QStringList({u"* DANFE"_s, u"* NOTA FISCAL"_s}) + c.depois)
            << c.memo.toStdString();
    }
}

TEST_F(EntregaDocsTest, TheHeaderIsTheDestinationBranchAndLaterDocumentsKeepTheirOwn)
{
    // A billing notice of the house, saved as PDF: its header is the branch
    // the profile's selector names.
    conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ) VALUES (1, 501)"_s);
    conn().exec(u"INSERT INTO S_Cobranca (Cob_Codigo, Cob_CodServico, Cob_Numero, Cob_Status, Cob_ValorTotal) "
                u"VALUES (1, 501, '25/00012-T - 1', 'Calculado', 100)"_s);
    reopen(ts.session().serv().qyAdicional, u"SELECT * from S_Adicional where Adc_CodServ = 501"_s);
    reopen(ts.session().serv().qyCobra, u"SELECT * from S_Cobranca where Cob_Codigo = 1"_s);
    const QString cobranca = ts.folder() + u"/cobranca.pdf"_s;
    auto avisoCobranca = [&] {
        // The earlier file goes first: if the second save wrote nothing, the first PDF would be
        // read again and pass for an unchanged header.
        QFile::remove(cobranca);
        ts.screens().add<QFileDialog>([&](QFileDialog& d) { return ui::answerFileDialog(d, cobranca); });
        SalvaAvisoPdf(AvisoEscolhido{});
        EXPECT_EQ(ts.screens().pending(), 0);
        return testsupport::pdfPages(cobranca).join(u'\n');
    };
    ts.session().endereco.CidadeEndereco = u"RIO DE JANEIRO"_s;
    const QString antes = avisoCobranca();
    ASSERT_TRUE(antes.contains(u"AV. RIO BRANCO, 100"_s)) << antes.toStdString();

    auto f = nota();
    const auto pdf = pagina(*f);
    // A newly built TF_Endereco supplies the expected branch texts from its own defaults, apart
    // from the session's object, whose city was changed above.
    const TF_Endereco perfil;
    EXPECT_EQ(pdf->RL_End1->text, perfil.SSZ_End1 + u" - "_s + perfil.SSZ_End2);
    EXPECT_EQ(pdf->RL_End2->text, perfil.SSZ_CGC);
    EXPECT_EQ(pdf->RL_Razao->text, perfil.EditRazao);
    // The comparison is exact, including the two spaces after the 9 and the one at the end. The
    // city is the destination port, not the city set in the session.
    EXPECT_EQ(pdf->RL_Data->text, u"SANTOS, lunes, 9  de marzo de 2026 "_s);
    EXPECT_EQ(pdf->RL_Destino->text, u"SANTOS"_s);

    EXPECT_EQ(ts.session().endereco.CidadeEndereco, u"RIO DE JANEIRO"_s);
    const QString depois = avisoCobranca();
    EXPECT_TRUE(depois.contains(u"AV. RIO BRANCO, 100"_s)) << depois.toStdString();
    EXPECT_FALSE(depois.contains(perfil.SSZ_End1)) << depois.toStdString();

    // Any other port: the main branch.
    conn().exec(u"UPDATE S_TruckDestino SET Det_PortoDesNome = 'LA PAZ'"_s);
    // The same form fills a second page and already sees the new port without posiciona, so the
    // destination is looked up at each fill and not kept from the opening.
    EXPECT_EQ(pagina(*f)->RL_End2->text, perfil.SPO_CGC);
}

TEST_F(EntregaDocsTest, ThePdfIsProposedUnderTheBareReferenceAndReadsAsTheNote)
{
    auto f = nota();
    const QString arquivo = ts.folder() + u"/entrega.pdf"_s;
    // The slash and the hyphen are dropped: 25/00012-T becomes 2500012T.
    EXPECT_EQ(salva(*f, arquivo), u"2500012T.pdf"_s);
    EXPECT_EQ(ts.messages().lastText(), u"Arquivo gerado com sucesso."_s);
    const QString texto = testsupport::pdfPages(arquivo).join(u'\n');
    for (const QString& esperado :
         {u"ENTREGA DE DOCUMENTACION"_s, u"Estamos adjuntando documentación de IMPORTACION TRUCK"_s,
          u"Datos Generales:"_s, u"Importador:"_s, u"ACME"_s, u"Referencia House:"_s, u"25/00012-T"_s,
          u"Peso Bruto:"_s, u"1.234,500"_s, u"Cubicaje:"_s, u"2,250"_s, u"Embarque:"_s, u"27/02/2026"_s,
          u"02/03/2026"_s, u"ARICA"_s, u"MBL-77"_s, u"HBL-12"_s, u"25/00777"_s, u"Documentos Adjuntos:"_s,
          u"* B/L (COPIA)"_s, u"Entréguese a:"_s, u"ACME IMPORTADORA SRL"_s, u"AV. BUSCH 12"_s, u"LA PAZ"_s,
          u"591-2-2222"_s, u"Recepcionado por::"_s, u"Sello:"_s, u"SANTOS, lunes"_s})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    EXPECT_EQ(testsupport::pdfInfo(arquivo).value(u"Creator"_s), u"Kelmora do Brasil"_s);

    // A reference that names folders still proposes a bare name.
    auto g = nota(u"../../25/7-T"_s);
    // The success message of the first save would otherwise be counted in the check that a
    // cancelled save says nothing.
    ts.messages().clear();
    // Dots, slashes and the hyphen all go, so ../../25/7-T becomes 257T and the name cannot lead
    // out of the proposed folder.
    EXPECT_EQ(salva(*g, QString()), u"257T.pdf"_s);
    EXPECT_EQ(ts.messages().count(), 0) << "cancelled: nothing";

    // A master without its dates leaves them empty.
    conn().exec(u"UPDATE S_TruckMaster SET Mat_CarregDt = NULL, Mat_SaidaRealDt = :z"_s,
                {{u"z"_s, QDate(1899, 12, 30)}});
    // The update went past the open master query, so it is reopened first. One date is now NULL
    // and the other the zero date, 30/12/1899; both must come out as empty text.
    posiciona();
    const auto pdf = pagina(*f);
    EXPECT_TRUE(pdf->RL_Embarque->text.isEmpty());
    EXPECT_TRUE(pdf->RL_Llegada->text.isEmpty());
    EXPECT_EQ(historicos(), 0);
}

TEST_F(EntregaDocsTest, PrintGoesThroughTheCopiesDialogAndFailuresSayWhere)
{
    auto f = nota();
    // The first click is cancelled in the copies dialog and must leave no job; the second asks for
    // two copies and must leave exactly two.
    ts.screens().add<TF_CopiasPrint>([](TF_CopiasPrint& d) {
        d.BB_Cancela->click();
        return d.result();
    });
    f->SB_Print->click();
    EXPECT_TRUE(jobs().isEmpty());
    testsupport::respondeCopias(ts.screens(), 2);
    f->SB_Print->click();
    // No print dialog comes up: the copies go straight out.
    EXPECT_EQ(ts.screens().pending(), 0);
    EXPECT_EQ(jobs().size(), 2);
    EXPECT_TRUE(f->SB_Print->isEnabled());
    EXPECT_TRUE(testsupport::pdfPages(jobs().value(0)).join(u'\n').contains(u"ENTREGA DE DOCUMENTACION"_s));
    EXPECT_EQ(historicos(), 0);
    EXPECT_EQ(ts.messages().count(), 0);

    // The page cannot be filled: the PDF says so in the note's Spanish in
    // every language and asks for no file; the print in the user's words.
    ts.session().constantes().EdTraducao = u"2"_s;
    AplicaIdioma();
    // Without this table the destination lookup fails while the page is being filled. That happens
    // before a file is asked for, which is why no file dialog is queued for the click below.
    conn().exec(u"DROP TABLE S_TruckDestino"_s);
    f->SB_PDF->click();
    EXPECT_EQ(ts.screens().pending(), 0);
    EXPECT_EQ(ts.messages().lastText(), u"Error al crear archivo."_s);
    EXPECT_EQ(ts.messages().shown().back().kind, ui::mkError);
    f->SB_Print->click();
    EXPECT_EQ(ts.messages().lastText(), u"Error generating PDF"_s);
    // Still the two jobs from before: the failed print added none, and its button must be enabled
    // again afterwards so the user can retry.
    EXPECT_EQ(jobs().size(), 2);
    EXPECT_TRUE(f->SB_Print->isEnabled());
}

TEST_F(EntregaDocsTest, TheChooserOfTheBolivianEditionOpensTheNote)
{
    // openScreen finds a screen by its name, so both the chooser and the note it leads to are
    // registered before the call.
    const auto avisos = testsupport::registrada<TF_Book_Avisos>("TF_Book_Avisos");
    const auto entrega = testsupport::registrada<TF_Book_AvEntregaDocs>("TF_Book_AvEntregaDocs");
    ts.session().constantes().EdOneCopy = u"TruckVESKBOLIVIA"_s;
    ts.screens().add<TF_Book_Avisos>([](TF_Book_Avisos& f) {
        f.RG_Exp_Particular->item(0)->click();
        f.SB_Confirma->click();
        return f.result();
    });
    // Set inside the handler, because checks in a handler that never ran would pass unnoticed.
    bool aberta = false;
    ts.screens().add<TF_Book_AvEntregaDocs>([&](TF_Book_AvEntregaDocs& f) {
        aberta = true;
        EXPECT_EQ(f.windowTitle(), u"Entrega de Documentacion"_s);
        EXPECT_EQ(f.L_Tipo->text(), u"Entrega de Documentacion"_s);
        EXPECT_EQ(f.L_RefHouse->text(), u"25/00012-T"_s);
        return 0;
    });
    // The reference goes in as the chooser's L_Refer and must arrive in the note's L_RefHouse
    // unchanged.
    openScreen(u"TF_Book_Avisos"_s, {{u"L_Refer"_s, u"25/00012-T"_s}});
    EXPECT_TRUE(aberta);
    EXPECT_EQ(ts.screens().pending(), 0);
}

} // namespace
