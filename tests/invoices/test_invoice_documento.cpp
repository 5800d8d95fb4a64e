// The documents of an issued agent invoice on the engine under test: the
// layout filled from the issuing screen (blank zero cells, the credit note's
// box and sign, the English date, the head-office line), the print and PDF
// buttons through their dialogs, and the worksheet read back.
#include "support/Copias.h"
#include "support/ModuleTest.h"
#include "support/Pdf.h"
#include "support/Python.h"

#include "data/U_DM_Inv.h"
#include "platform/db/Connection.h"
#include "invoices/U_InvoiceTotal.h"
#include "invoices/U_InvoiceTotalExcel.h"
#include "invoices/U_InvoiceTotalPDF.h"
#include "platform/excel/Workbook.h"
#include "platform/report/Output.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSettings>
#include <QToolButton>
#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// One line of the invoice. Zero amounts are stored as given here; turning them into blank cells is
// left to the documents.
struct LinhaInv {
    const char* texto;
    double debito, credito;
};

// The rows are written directly with SQL, then tela() opens the issuing screen on them, and the
// documents are made from that screen, either by its buttons or by calling the filling functions.
class InvoiceDocumentoTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(QDateTime(QDate(2026, 5, 6), QTime(9, 30)));
        QSettings& st = ts.session().settings();
        // E_Ass2 is left unset between the first and third signature lines; the worksheet test
        // counts on that gap. InvoiceEnd3 and InvoiceEnd4 are likewise not set.
        for (const auto& [chave, valor] :
             {std::pair{"company/InvoiceRazao", "TAVRO LOGISTICS LTD"}, {"company/InvoiceEnd1", "RUA DAS FLORES 100"},
              {"company/InvoiceEnd2", "SAO PAULO SP"}, {"company/InvoiceEnd5", "PHONE 55 11 5555"},
              {"company/InvoiceOffice", "False"}, {"company/E_Ass1", "FINANCE DEPARTMENT"},
              {"company/E_Ass3", "ACCOUNTS"}, {"texts/M_InvTotal", "Payment by wire transfer\nThank you"}})
            st.setValue(QLatin1String(chave), QString::fromUtf8(valor));
        // Only the path is set and the folder is not created, because the PDF test checks that
        // saving creates it.
        avisos = ts.folder() + u"/avisos/invoices"_s;
        st.setValue(u"documents/noticesFolder"_s, avisos);
        st.setValue(u"paths/export"_s, ts.folder() + u"/export"_s);
        st.setValue(u"excel/open"_s, false);
        // Currency 1 is the one the invoice below refers to; its USD is expected beside the
        // totals.
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla) VALUES (1, 'USD')"_s);
        // Master 10 supplies the MB-10 that the printed layout shows as its document.
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_RefMaster, Mat_AgenteCod, Mat_NrMaster) "
                    "VALUES (10, '26/00010-T', 1, 'MB-10')"_s);
    }

    // Invoice 50 of master 10, number 25/00012 of 5 March 2025, shown in the
    // issuing screen.
    std::unique_ptr<TF_InvoiceTotal> tela(const QString& nota, double total, const QString& comentario,
                                          const std::vector<LinhaInv>& linhas, const QString& numero = u"25/00012"_s)
    {
        // The key is fixed at 50, so a test that builds a second screen must first empty both
        // tables. The total is passed apart from the lines and is not computed here, so the caller
        // has to keep the two in step.
        conn().exec(u"INSERT INTO S_Invoice (Inv_Codigo, Inv_CodMaster, Inv_TipoMasHou, Inv_NumeroInvoice, "
                    "Inv_DataInvoice, Inv_DebCre, Inv_InvoiceTot, Inv_Moeda, Inv_AgenteFanta, Inv_AgenteLin1, "
                    "Inv_AgenteLin2, Inv_AgenteLin3, Inv_Referencia, Inv_DescriReserva) VALUES (50, 10, 'truck', :n, "
                    ":d, :k, :t, 1, 'AGENTE UM', 'HIGH STREET 1', 'LONDON', 'UNITED KINGDOM', '26/00010-T', :c)"_s,
                    {{u"n"_s, numero.isEmpty() ? QVariant() : QVariant(numero)},
                     {u"d"_s, QDate(2025, 3, 5)},
                     {u"k"_s, nota},
                     {u"t"_s, total},
                     {u"c"_s, comentario}});
        // Each invoice line becomes three numbered columns of the same row: the first adds
        // It_Linha1, It_Debit1 and It_Credit1 bound to :l1, :d1 and :c1. The table has sixteen
        // such groups, so at most sixteen lines fit; those not given stay null.
        QString colunas = u"It_Codigo, It_FaturaCodigo"_s, valores = u"1, 50"_s;
        db::ParamList binds;
        for (std::size_t i = 0; i < linhas.size(); ++i) {
            const int n = int(i) + 1;
            colunas += u", It_Linha%1, It_Debit%1, It_Credit%1"_s.arg(n);
            valores += u", :l%1, :d%1, :c%1"_s.arg(n);
            binds.emplace_back(u"l%1"_s.arg(n), QString::fromUtf8(linhas[i].texto));
            binds.emplace_back(u"d%1"_s.arg(n), linhas[i].debito);
            binds.emplace_back(u"c%1"_s.arg(n), linhas[i].credito);
        }
        conn().exec(u"INSERT INTO S_InvoiceTotal ("_s + colunas + u") VALUES ("_s + valores + u")"_s, binds);
        // The screen works on the session's qyInvoice, so the invoice has to be its current row
        // before FormShow() runs.
        reopen(ts.session().inv().qyInvoice, u"SELECT * from S_Invoice where Inv_Codigo = 50"_s);
        auto t = std::make_unique<TF_InvoiceTotal>();
        // The same word as in the invoice's Inv_TipoMasHou. It is set before FormShow(), which is
        // called directly instead of showing the window.
        t->EditParam->setText(u"truck"_s);
        t->FormShow();
        return t;
    }

    std::unique_ptr<TF_InvoiceTotal> debito()
    {
        // The empty second line keeps a gap between the amounts, so a document that closed up its
        // lines would be noticed. The total is 100 + 50 = 150.
        return tela(u"DEBIT"_s, 150, u"CONTAINER 40HC"_s, {{"FREIGHT", 100, 0}, {"", 0, 0}, {"HANDLING", 50, 0}});
    }
    std::unique_ptr<TF_InvoiceTotal> credito(const QString& comentario = QString())
    {
        // A credit is stored as a positive 70 on its line while the invoice's total is -70; the
        // documents have to keep that difference.
        return tela(u"CREDIT"_s, -70, comentario, {{"REFUND", 0, 70}, {"TAXA", 0, 0}, {"", 0, 0}});
    }

    // The list covers the whole test so far, so a later step is checked by the number not growing.
    QStringList jobs() { return report::printedJobs(ts.session().settings().value("printing/testFolder").toString()); }

    // The worksheet of the screen's "Excel", read back.
    QJsonObject planilha(TF_InvoiceTotal& t)
    {
        // The click does the whole export, and the screen then holds the file's path in
        // ArquivoExcel.
        t.SB_Excel->click();
        EXPECT_TRUE(QFile::exists(t.ArquivoExcel)) << t.ArquivoExcel.toStdString();
        return testsupport::workbookLook(t.ArquivoExcel);
    }

    QString avisos;
};

QJsonObject celula(const QJsonObject& look, const QString& endereco)
{
    // A cell that is not in the sheet gives an empty object instead of an error.
    return look.value(u"cells"_s).toObject().value(endereco).toObject();
}

QString valorCelula(const QJsonObject& look, const QString& endereco)
{
    // An absent cell and a blank one both come back as an empty text, so comparing with QString()
    // accepts either.
    return celula(look, endereco).value(u"value"_s).toString();
}

} // namespace

TEST_F(InvoiceDocumentoTest, NotesPrintTheirBoxSignedTotalAndBlankZeroCells)
{
    const struct {
        const char* nota;
        const char* total;
        const char* somaDebito;
        const char* somaCredito;
        const char* obs;
    } casos[] = {
        {"DEBIT", "150,00", "150,00", "", "Please find below details about this debit note"},
        {"CREDIT", "-70,00", "", "70,00", "Please find below details about this credit note"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nota);
        // Both passes use invoice 50, so the previous one has to be removed; its line row has the
        // fixed key 1 and would clash as well.
        conn().exec(u"DELETE FROM S_InvoiceTotal"_s);
        conn().exec(u"DELETE FROM S_Invoice"_s);
        const bool debitNote = QLatin1String(c.nota) == QLatin1String("DEBIT");
        auto t = debitNote ? debito() : credito();
        TF_InvoiceTotalPDF pdf;
        // Fills the layout from the screen without printing, so the labels can be read directly.
        MontaInvoicePDF(*t, pdf);
        EXPECT_EQ(pdf.PDF_DebCre->text, QString::fromUtf8(c.nota));
        EXPECT_EQ(pdf.PDF_Total->text, QString::fromUtf8(c.total));
        EXPECT_EQ(pdf.PDF_TotDebit->text, QString::fromUtf8(c.somaDebito));
        EXPECT_EQ(pdf.PDF_TotCredit->text, QString::fromUtf8(c.somaCredito));
        EXPECT_EQ(pdf.PDF_Obs->text, QString::fromUtf8(c.obs));
        // Only the amounts of the note's own side print; every zero is blank.
        for (std::size_t i = 0; i < 16; ++i) {
            EXPECT_EQ(pdf.PDF_Credit[i]->visible, !debitNote && i == 0) << i;
            // Indexes 0 and 2 are FREIGHT and HANDLING; the empty line between them keeps its
            // place but its amount is hidden.
            EXPECT_EQ(pdf.PDF_Debit[i]->visible, debitNote && (i == 0 || i == 2)) << i;
        }
        // There are two spaces before the day here, while the worksheet writes the same date with
        // one; the two texts are not interchangeable.
        EXPECT_EQ(pdf.PDF_Data->text, u"Mar  5,  2025"_s);
        EXPECT_EQ(pdf.PDF_LabMoedaTot->text, u"USD"_s);
        EXPECT_EQ(pdf.RLL_Doc->text, u"MB-10"_s);
        // The line break in the stored text separates the two lines of the box.
        EXPECT_EQ(pdf.RL_EndTexto->lines, (QStringList{u"Payment by wire transfer"_s, u"Thank you"_s}));
    }
}

TEST_F(InvoiceDocumentoTest, HeadOfficeLineOnlyWhenTheProfileSaysTrue)
{
    // The setting is compared with its exact spelling, so "true" gives the same empty line as
    // "False".
    for (const auto& [office, linha] : {std::pair{"True", "ISSUED AT TAVRO LOGISTICS LTD HEAD OFFICE - BRAZIL"},
                                        {"False", ""}, {"true", ""}}) {
        SCOPED_TRACE(office);
        // Changed before the screen and the layout are built, so both see the new value.
        ts.session().settings().setValue(u"company/InvoiceOffice"_s, QString::fromUtf8(office));
        conn().exec(u"DELETE FROM S_InvoiceTotal"_s);
        conn().exec(u"DELETE FROM S_Invoice"_s);
        auto t = debito();
        TF_InvoiceTotalPDF pdf;
        MontaInvoicePDF(*t, pdf);
        EXPECT_EQ(pdf.PDF_AssMontada->text, QString::fromUtf8(linha));
    }
}

TEST_F(InvoiceDocumentoTest, PdfProposesTheNumberWithoutSlashInTheNoticesFolder)
{
    auto t = debito();
    // Without this check, finding the folder afterwards would not prove that saving created it.
    ASSERT_FALSE(QDir(avisos).exists());
    // The slash cannot be part of a file name, so 25/00012 becomes 2500012. The helper answers the
    // save dialog and returns the text of the PDF.
    const QString texto = testsupport::salvaPdf(ts, t->SB_PDF, u"Invoice_2500012.pdf"_s);
    EXPECT_TRUE(QDir(avisos).exists()) << "created when missing";
    for (const char* esperado : {"Please find below details about this debit note", "TAVRO LOGISTICS LTD",
                                 "RUA DAS FLORES 100", "AGENTE UM", "HIGH STREET 1", "25/00012", "FREIGHT", "HANDLING",
                                 "100,00", "150,00", "INVOICE NUMBER:", "Against presentation", "FINANCE DEPARTMENT"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}

TEST_F(InvoiceDocumentoTest, CancellingTheSaveWritesNothing)
{
    auto t = debito();
    testsupport::cancelaSalvar(ts, t->SB_PDF);
    // A folder that does not exist lists no files either, so this holds whether or not the
    // cancelled save created it.
    EXPECT_TRUE(QDir(avisos).entryList(QDir::Files).isEmpty());
}

TEST_F(InvoiceDocumentoTest, PrintGoesThroughTheCopiesDialog)
{
    auto t = debito();
    // The answer is queued before the click because the dialog opens and is closed while click()
    // is still running.
    testsupport::respondeCopias(ts.screens(), 2);
    t->SB_Print->click();
    // Nothing left in the queue means the dialog really appeared and took its answer.
    EXPECT_EQ(ts.screens().pending(), 0);
    const QStringList feitos = jobs();
    // Two copies arrive as two separate jobs, not as one job of double length.
    ASSERT_EQ(feitos.size(), 2);
    const QString texto = testsupport::pdfPages(feitos.value(0)).value(0);
    for (const char* esperado : {"Please find below details about this debit note", "TAVRO LOGISTICS LTD", "AGENTE UM",
                                 "25/00012", "FREIGHT"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
    // The button must be usable again after a print, and likewise after the cancelled one below.
    EXPECT_TRUE(t->SB_Print->isEnabled());

    ts.screens().add<TF_CopiasPrint>([](TF_CopiasPrint& d) {
        d.BB_Cancela->click();
        return d.result();
    });
    t->SB_Print->click();
    EXPECT_EQ(ts.screens().pending(), 0);
    EXPECT_EQ(jobs().size(), 2) << "cancelled: nothing printed";
    EXPECT_TRUE(t->SB_Print->isEnabled());

    testsupport::previewUmaVez(ts, t->SB_Print);
    // A preview leaves the number of jobs as it was.
    EXPECT_EQ(jobs().size(), 2);
}

TEST_F(InvoiceDocumentoTest, ButtonsOnlyForANumberedInvoice)
{
    // The empty number is stored as null, which is how an invoice without a number looks to the
    // screen.
    auto t = tela(u"DEBIT"_s, 100, QString(), {{"FREIGHT", 100, 0}}, QString());
    for (QToolButton* b : {t->SB_Print, t->SB_PDF, t->SB_Excel})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // The first screen is destroyed before its rows are deleted and the second is built on the
    // same query.
    t.reset();
    conn().exec(u"DELETE FROM S_InvoiceTotal"_s);
    conn().exec(u"DELETE FROM S_Invoice"_s);
    t = debito();
    for (QToolButton* b : {t->SB_Print, t->SB_PDF, t->SB_Excel})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_F(InvoiceDocumentoTest, WorksheetOfAThreeLineCommentMovesTheBlocksDown)
{
    auto t = tela(u"DEBIT"_s, 150, u"CONTAINER 40HC\nSANTOS - ROTTERDAM\nVESSEL X"_s,
                  {{"FREIGHT", 100, 0}, {"", 0, 0}, {"HANDLING", 50, 0}});
    // The comment starts on row 23, so its third line is on 25 and the box on 26. Without a
    // comment, as in the credit note's test, the box is on 23, the first line on 30 and the total
    // on 49; here each is three rows lower: 26, 33 and 52.
    const QJsonObject look = planilha(*t);
    EXPECT_EQ(valorCelula(look, u"A1"_s), u"TAVRO LOGISTICS LTD"_s);
    EXPECT_EQ(valorCelula(look, u"I9"_s), u"25/00012"_s);
    // "@" is the spreadsheet's text format; it keeps 25/00012 from being taken for a number or a
    // date.
    EXPECT_EQ(celula(look, u"I9"_s).value(u"format"_s).toString(), u"@"_s);
    EXPECT_EQ(valorCelula(look, u"I10"_s), u"Mar 5,  2025"_s);
    EXPECT_EQ(valorCelula(look, u"H20"_s), u"26/00010-T"_s);
    EXPECT_EQ(valorCelula(look, u"A25"_s), u"VESSEL X"_s);
    EXPECT_EQ(valorCelula(look, u"H26"_s), u"DEBIT"_s);
    EXPECT_EQ(valorCelula(look, u"A27"_s), u"Please find below details about this debit note"_s);
    // Line 1 on row 33; the sub-totals on 50; the total on 52.
    EXPECT_EQ(valorCelula(look, u"B33"_s), u"FREIGHT"_s);
    EXPECT_EQ(valorCelula(look, u"G33"_s), u"100,00"_s);
    // The sub-totals stand 17 rows below the first line, 33 + 17 = 50, though only three lines
    // were given: the block keeps its height.
    EXPECT_EQ(valorCelula(look, u"G50"_s), u"150,00"_s);
    EXPECT_EQ(valorCelula(look, u"J50"_s), QString()) << "no credits: a blank sub-total";
    EXPECT_EQ(valorCelula(look, u"B52"_s), u"USD  TOTAL"_s);
    EXPECT_EQ(valorCelula(look, u"G52"_s), u"150,00"_s);
    EXPECT_TRUE(celula(look, u"G52"_s).value(u"bold"_s).toBool());
    EXPECT_EQ(valorCelula(look, u"A56"_s), u"FINANCE DEPARTMENT"_s);
    // Row 57 belongs to the unset second signature.
    EXPECT_EQ(valorCelula(look, u"A58"_s), u"ACCOUNTS"_s) << "an empty signature line keeps its row";
    // The ranges are read from the saved file, and only their presence is checked; other merged
    // ranges may exist.
    const QJsonArray merged = testsupport::mergedRanges(t->ArquivoExcel);
    for (const char* m : {"H26:J27", "B30:E31", "G30:H30", "G31:H31", "B50:E50", "G50:H50", "B52:E52", "G52:J52"})
        EXPECT_TRUE(merged.contains(QString::fromUtf8(m))) << m;
}

TEST_F(InvoiceDocumentoTest, WorksheetOfACreditNoteWithoutComment)
{
    auto t = credito();
    const QJsonObject look = planilha(*t);
    EXPECT_EQ(valorCelula(look, u"H23"_s), u"CREDIT"_s);
    // The same box as H26:J27 in the previous test, three rows higher because there is no comment.
    EXPECT_TRUE(testsupport::mergedRanges(t->ArquivoExcel).contains(u"H23:J24"_s));
    EXPECT_EQ(valorCelula(look, u"G49"_s), u"-70,00"_s);
    // Line 2 carries a text and two zeros; line 3 is empty but framed.
    EXPECT_EQ(valorCelula(look, u"B31"_s), u"TAXA"_s);
    // Both amounts of this line are 0 and must come out blank, although the line has a text.
    EXPECT_EQ(valorCelula(look, u"G31"_s), QString());
    EXPECT_EQ(valorCelula(look, u"J31"_s), QString());
    EXPECT_EQ(valorCelula(look, u"J30"_s), u"70,00"_s);
    EXPECT_EQ(valorCelula(look, u"B32"_s), QString());
    EXPECT_TRUE(celula(look, u"B32"_s).value(u"borders"_s).toString().contains(u'l'));
    EXPECT_TRUE(celula(look, u"E32"_s).value(u"borders"_s).toString().contains(u'r'));
    EXPECT_FALSE(look.value(u"grid"_s).toBool());
    // The file keeps each width with the cell's padding, rounded to whole pixels.
    const QJsonObject larguras = look.value(u"widths"_s).toObject();
    // The tolerance of 0.8 allows for that padding and rounding.
    for (const auto& [coluna, largura] : {std::pair{"A", 0.5}, {"B", 8.5}, {"C", 19.0}, {"D", 6.0}, {"E", 22.0},
                                          {"F", 0.5}, {"G", 3.5}, {"H", 8.0}, {"I", 0.5}, {"J", 11.5}, {"K", 0.5}})
        EXPECT_NEAR(larguras.value(QLatin1String(coluna)).toDouble(), largura, 0.8) << coluna;
    const QJsonObject alturas = look.value(u"heights"_s).toObject();
    // Heights are compared exactly, unlike the widths. Rows 47 and 49 are the sub-totals and the
    // total of a sheet without comment lines.
    for (const auto& [linha, altura] : {std::pair{"2", 4.0}, {"4", 9.75}, {"47", 22.0}, {"49", 22.0}})
        EXPECT_EQ(alturas.value(QLatin1String(linha)).toDouble(), altura) << linha;
}

TEST_F(InvoiceDocumentoTest, WorksheetSheetIsNamedInvoice)
{
    auto t = credito();
    excel::Workbook book;
    // This goes past the button: the data is read from the screen and laid out in a workbook in
    // memory, so no file is involved. Sheets are counted from 1.
    MontaInvoiceExcel(book, CarregaDadosInvoice(*t));
    EXPECT_EQ(book.sheet(1).name(), u"Invoice"_s);
    EXPECT_FALSE(book.sheet(1).showGridlines());
}

TEST_F(InvoiceDocumentoTest, MexicoRefusesTheWorksheet)
{
    // The country is set before the screen is built, so the refusal does not depend on when the
    // screen reads it.
    ts.session().constantes().EdLocPais = u"Mexico"_s;
    auto t = debito();
    t->SB_Excel->click();
    EXPECT_EQ(ts.messages().lastText(), u"Opção Inválida Para Mexico"_s);
    EXPECT_TRUE(t->ArquivoExcel.isEmpty());
    // Holds when the export folder is missing and also when it exists but is empty; only a file in
    // it would fail.
    EXPECT_FALSE(QDir(ts.folder() + u"/export"_s).exists() && !QDir(ts.folder() + u"/export"_s).isEmpty());
}

TEST_F(InvoiceDocumentoTest, AFailedWorksheetGivesTheButtonBack)
{
    // The export folder is a file: the workbook cannot be saved.
    const QString bloqueio = ts.folder() + u"/bloqueio"_s;
    QFile f(bloqueio);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The fixture's export path is replaced before the click, so the export runs into the file
    // where it needs a folder.
    ts.session().settings().setValue(u"paths/export"_s, bloqueio);
    auto t = debito();
    t->SB_Excel->click();
    // At least one message is asked for, not an exact number or wording, since the text of a
    // failed save depends on the system.
    EXPECT_GE(ts.messages().count(), 1);
    // The path must stay empty after a failure, so nothing can take it for a finished worksheet.
    EXPECT_TRUE(t->ArquivoExcel.isEmpty());
    EXPECT_TRUE(t->SB_Excel->isEnabled());
}
