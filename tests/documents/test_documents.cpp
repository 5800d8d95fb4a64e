// The steps every document repeats: the copies loop, the PDF save with its
// messages, the company header, and the layout's captions in the user's
// language.
#include "support/FileAccess.h"
#include "support/LaidTexts.h"
#include "support/Pdf.h"
#include "support/TestSession.h"

#include "company/U_Endereco.h"
#include "billing/U_CobrancaPDF.h"
#include "documents/Documents.h"
#include "platform/i18n/Translator.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/ui/FileDialog.h"
#include "processes/U_ReservaPDF.h"
#include "session/Session.h"
#include "session/U_CopiasPrint.h"
#include "trucking/U_TruckCusto_PDF.h"
#include "trucking/U_TruckPDF.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using testsupport::TestSession;

namespace {

// Runs the document helpers against a small report and scripted dialogs, then checks what came
// out: return values, PDF files, messages and the log. The fixture signs a session in and builds a
// report holding a single label, which stays empty until a test fills it. A test queues its dialog
// handlers on the session's screens before making the call that opens those dialogs, because the
// call returns only once they have been answered. Printed jobs land in the folder named by a
// setting, so tests clear or redirect that folder to control what they count.
class DocumentsTest : public ::testing::Test {
protected:
    // The label is created here without text, so a PDF shows the sample reference only if the test
    // filled the layout first.
    DocumentsTest()
    {
        ts.loginStores();
        rep.creator = QStringLiteral("Truck");
        Band& body = rep.titleBand(30);
        valor = &body.label(0, 0);
    }
    using Band = report::Band;

    // The folder setting is read again on each call, so the list follows a test that points
    // printing elsewhere.
    QStringList jobs()
    {
        return report::printedJobs(ts.session().settings().value("printing/testFolder").toString());
    }
    void fillLayout() { valor->text = QStringLiteral("MASTER 25/00123"); }

    // Declared before the report so that the session is constructed first and destroyed last.
    TestSession ts;
    report::Report rep;
    // Points into an element of the report above; it must not be used once that report is gone.
    report::Label* valor = nullptr;
};

// Answers the copies dialog by one of its three buttons.
enum class Answer { Print, Preview, Cancel };

} // namespace

TEST_F(DocumentsTest, CopiesLoopPrintsEachCopyOrPreviewsOnce)
{
    const struct {
        const char* what;
        Answer answer;
        int copies;
        // Expected both as the return value of the copies call and as the number of files in the
        // folder.
        int jobs;
        int previews;
    } cases[] = {
        {"three copies", Answer::Print, 3, 3, 0},
        {"one copy", Answer::Print, 1, 1, 0},
        {"preview", Answer::Preview, 0, 0, 1},
        {"cancel", Answer::Cancel, 0, 0, 0},
    };
    fillLayout();
    const QString folder = ts.session().settings().value("printing/testFolder").toString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the three jobs of the first row would be counted again in the second. The
        // folder itself goes too, so printing must manage without finding it there.
        QDir(folder).removeRecursively();
        ts.screens().clear();
        // The handler holds the row by reference, which is valid because it runs inside the print
        // call of the same iteration.
        ts.screens().add<TF_CopiasPrint>([&](TF_CopiasPrint& d) {
            switch (c.answer) {
            case Answer::Print:
                d.SpinEdit1->setValue(c.copies);
                d.BB_OK->click();
                break;
            case Answer::Preview:
                d.SB_Preview->click();
                break;
            case Answer::Cancel:
                d.BB_Cancela->click();
                break;
            }
            return d.result();
        });
        int previews = 0;
        // Queued only for the row that expects it: a handler nobody consumes would stay pending
        // and fail the check at the end of the loop.
        if (c.previews)
            ts.screens().add<report::Preview>([&](report::Preview& p) {
                ++previews;
                EXPECT_EQ(p.pageCount(), 1);
                return 0;
            });
        EXPECT_EQ(documents::printCopies(rep), c.jobs);
        EXPECT_EQ(jobs().size(), c.jobs);
        EXPECT_EQ(previews, c.previews);
        EXPECT_EQ(ts.screens().pending(), 0);
        EXPECT_EQ(ts.messages().count(), 0);
    }
    // The last row cancelled on a cleared folder, so the single job found below can only come from
    // the next print.
    ASSERT_EQ(jobs().size(), 0);
    // What the printer received is the filled layout.
    ts.screens().add<TF_CopiasPrint>([](TF_CopiasPrint& d) {
        // The number of copies is left untouched, so the one job expected below also pins the
        // dialog's initial count.
        d.BB_OK->click();
        return d.result();
    });
    documents::printCopies(rep);
    ASSERT_EQ(jobs().size(), 1);
    EXPECT_TRUE(testsupport::pdfPages(jobs()[0]).value(0).contains("MASTER 25/00123"));
}

TEST_F(DocumentsTest, PdfSaveProposesTheNameAndSaysHowItWent)
{
    documents::PdfSave save;
    save.prefix = QStringLiteral("TR_");
    save.reference = QStringLiteral("25/00123");
    // The slash cannot be part of a file name and is dropped: "25/00123" becomes "2500123" between
    // the prefix and the extension.
    EXPECT_EQ(documents::proposedName(save), "TR_2500123.pdf");
    // Control characters pasted into a reference are dropped, and a long one
    // is cut to a file name's 255 bytes without splitting a character.
    save.reference = QStringLiteral("25\r\n001") + QChar(0) + QStringLiteral("23\t");
    EXPECT_EQ(documents::proposedName(save), "TR_2500123.pdf");
    // Each of these characters takes two bytes in UTF-8, 600 in all. The prefix takes 3 bytes and
    // ".pdf" takes 4, leaving 248 for the reference, or 124 whole characters, which gives 255.
    save.reference = QString(300, QChar(0x00E7));
    const QString longo = documents::proposedName(save);
    EXPECT_LE(longo.toUtf8().size(), 255);
    // The lower bound allows for one byte lost where a two-byte character would not fit, but
    // catches a cut made far too early.
    EXPECT_GE(longo.toUtf8().size(), 254);
    EXPECT_TRUE(longo.endsWith(QStringLiteral(".pdf")));
    EXPECT_TRUE(longo.startsWith(QStringLiteral("TR_\u00E7")));
    // The dialog handler below expects the name built from this reference in each row.
    save.reference = QStringLiteral("25/00123");

    const QString folder = ts.folder() + "/pdf";
    QDir().mkpath(folder);
    const QString locked = ts.folder() + "/locked";
    QDir().mkpath(locked);
    // Readable and enterable but not writable, so creating a file inside it fails.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    enum Fill { Fills, Fails };
    const struct {
        const char* what;
        QString answer; // "" cancels the dialog
        Fill fill;
        const char* message; // nullptr: none
        int kind;
        // True means a non-empty returned path and a file on disk; false means neither.
        bool written;
    } cases[] = {
        {"saved", folder + "/TR_2500123.pdf", Fills, "Arquivo gerado com sucesso", ui::mkInformation, true},
        {"cancelled", QString(), Fills, nullptr, 0, false},
        {"folder cannot be written", locked + "/TR_2500123.pdf", Fills, "Erro ao gerar PDF", ui::mkError, false},
        {"layout cannot be filled", folder + "/falha.pdf", Fails, "Erro ao montar arquivo PDF", ui::mkError, false},
    };
    testsupport::OwnerPermissionsOnly asOwner;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ts.messages().clear();
        ts.screens().add<QFileDialog>([&](QFileDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Salvar como");
            EXPECT_EQ(d.nameFilters(), QStringList({"Arquivos PDF (*.PDF *.pdf)"}));
            EXPECT_EQ(d.defaultSuffix(), "pdf");
            // Only the file name is compared, since the folder the dialog starts in is not part of
            // this check.
            EXPECT_EQ(QFileInfo(d.selectedFiles().value(0)).fileName(), "TR_2500123.pdf");
            return ui::answerFileDialog(d, c.answer);
        });
        int fills = 0;
        // The fill step is passed as a callback, so the save decides when it runs. An exception
        // thrown from it must become a message and an empty result instead of reaching the test.
        const QString written = documents::savePdf(rep, save, [&] {
            ++fills;
            if (c.fill == Fails)
                throw std::runtime_error("no master");
            fillLayout();
        });
        // The unwritable folder also counts one fill: the layout is filled before the write is
        // found to fail.
        EXPECT_EQ(fills, c.answer.isEmpty() ? 0 : 1) << "filled only after a path was chosen";
        if (c.message) {
            // An assertion that stops the test, because reading the last message of an empty list
            // would be invalid.
            ASSERT_EQ(ts.messages().count(), 1);
            EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(c.message));
            EXPECT_EQ(ts.messages().shown().back().kind, c.kind);
        } else {
            EXPECT_EQ(ts.messages().count(), 0);
        }
        EXPECT_EQ(written.isEmpty(), !c.written);
        // The cancelled row has no path to look up. For the others, a failed fill or write must
        // leave no file behind.
        if (!c.answer.isEmpty()) {
            EXPECT_EQ(QFileInfo::exists(c.answer), c.written);
        }
    }
    const auto pages = testsupport::pdfPages(folder + "/TR_2500123.pdf");
    EXPECT_TRUE(pages.value(0).contains("MASTER 25/00123"));
    // Entries of a folder cannot be removed while it lacks write permission, so it is given back.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(DocumentsTest, CompanyHeaderComesFromTheCompanyProfile)
{
    // The company's logo as a JPEG picture.
    const QString logo = ts.folder() + "/logo.jpg";
    // Twice the 135 by 75 checked below, in the same proportions, so a header that took its size
    // from the picture's pixels would fail.
    QImage picture(270, 150, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 30));
    ASSERT_TRUE(picture.save(logo, "JPEG"));
    ts.session().settings().setValue("company/ImageEmpresa", logo);
    ts.session().settings().setValue("company/SiteGeral", "www.tavro.com.br");
    report::Report r;
    documents::CompanyHeader header(r.pageHeader(99));
    header.fill();
    // A reference, not a copy: after the second fill further down it shows the new document line.
    const EnderecoVars& v = ts.session().endereco;
    EXPECT_EQ(header.RL_Empre->text, v.CabRazao);
    EXPECT_FALSE(header.RL_Empre->text.isEmpty());
    EXPECT_EQ(header.RL_End1->text, v.CabEndereco);
    EXPECT_EQ(header.RL_End2->text, v.CabFones);
    EXPECT_EQ(header.RL_End3->text, v.CabDocumento);
    EXPECT_EQ(v.CabDocumento, "www.tavro.com.br") << "no document asked: the site";
    ASSERT_FALSE(header.RLImage1->image.isNull());
    EXPECT_EQ(header.RL_Empre->style.points, 16);
    EXPECT_TRUE(header.RL_Empre->style.bold);
    EXPECT_EQ(header.RLImage1->width, 135);
    EXPECT_EQ(header.RLImage1->height, 75);

    const QString pdf = ts.folder() + "/header.pdf";
    ASSERT_TRUE(report::savePdf(r, pdf));
    EXPECT_TRUE(testsupport::pdfPages(pdf).value(0).contains(v.CabRazao));
    EXPECT_EQ(testsupport::pdfImages(pdf).size(), 1);
    // Fills the same header again, which must replace the site in the third line with the tax
    // number.
    header.fill(QStringLiteral("CNPJ"));
    EXPECT_EQ(header.RL_End3->text, v.CabDocumento);
    EXPECT_NE(v.CabDocumento, "www.tavro.com.br") << "a document asked: the tax number";
}

TEST_F(DocumentsTest, FixedCaptionsAreTranslatedWhenTheLayoutIsBuilt)
{
    // Set before the captions are created, since a caption takes its translated text at that
    // moment.
    ts.session().translator().setLanguage(1); // English
    report::Report r;
    report::Band& band = r.titleBand(20);
    EXPECT_EQ(band.caption(0, 0, QStringLiteral("Salvar como")).text, "Save as");
    EXPECT_EQ(band.label(0, 0, QStringLiteral("Salvar como")).text, "Salvar como") << "values are data";
    ts.session().translator().setLanguage(0);
}

// Every layout of captions and values, in each language, its values filled:
// no text is cut and none prints over another.
TEST_F(DocumentsTest, NoCaptionOrValueOfALayoutPrintsOverAnotherInAnyLanguage)
{
    const struct {
        const char* nome;
        // Builds a layout, hands its report to the given function and destroys it afterwards. The
        // layouts are separate classes, so wrapping each in a function lets one table hold them
        // all.
        std::function<void(const std::function<void(report::Report&)>&)> monta;
    } layouts[] = {
        {"notice", [](const auto& f) { TF_CobrancaPDF l; f(l.RLReport1); }},
        {"process sheet", [](const auto& f) { TF_ReservaPDF l; f(l.RLReport1); }},
        {"quotation sheet", [](const auto& f) { TF_ReservaCotacaoPDF l; f(l.RLReport1); }},
        {"trucking house", [](const auto& f) { TF_TruckPDF l; f(l.RLReport1); }},
        {"trucking costs", [](const auto& f) { TF_TruckCusto_PDF l; f(l.RLReport1); }},
    };
    for (int idioma : {0, 1, 2})
        for (const auto& l : layouts) {
            SCOPED_TRACE(testing::Message() << l.nome << ", language " << idioma);
            // Must come before the layout is built: each pass constructs a new one, so its
            // captions are in this language.
            ts.session().translator().setLanguage(idioma);
            l.monta([](report::Report& r) {
                for (const auto& band : r.bands())
                    for (const auto& e : band->elements())
                        if (auto* valor = dynamic_cast<report::Label*>(e.get()); valor && valor->text.isEmpty())
                            valor->text = QStringLiteral("SAO PAULO");
                EXPECT_EQ(testsupport::textosSobrepostos(r), QStringList());
            });
        }
    ts.session().translator().setLanguage(0);
}

TEST_F(DocumentsTest, APrintJobThePrinterRefusesStopsTheCopiesAndSaysSo)
{
    const QString locked = ts.folder() + "/locked-printer";
    QDir().mkpath(locked);
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Redirects printing to the folder that refuses new files, which stands for a printer that
    // rejects the job.
    ts.session().settings().setValue("printing/testFolder", locked);
    // The reason goes to the program's log, kept in the test's folder.
    const QByteArray savedState = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", (ts.folder() + "/state").toUtf8());
    ts.screens().add<TF_CopiasPrint>([](TF_CopiasPrint& d) {
        // More than one copy is needed to tell stopping at the first failure from reporting each:
        // three attempts would give three messages.
        d.SpinEdit1->setValue(3);
        d.BB_OK->click();
        return d.result();
    });
    {
        testsupport::OwnerPermissionsOnly asOwner;
        EXPECT_EQ(documents::printCopies(rep), 0);
    }
    ASSERT_EQ(ts.messages().count(), 1) << "once, not once per copy";
    EXPECT_EQ(ts.messages().lastText(), "Erro ao imprimir");
    EXPECT_EQ(ts.messages().shown().back().kind, ui::mkError);
    EXPECT_TRUE(report::printedJobs(locked).isEmpty());
    QFile log(ts.folder() + "/state/truck/truck.log");
    EXPECT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("printing failed: "));
    // A null value means the variable was not set at all, so it is removed again instead of being
    // left behind as an empty one.
    if (savedState.isNull())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", savedState);
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
