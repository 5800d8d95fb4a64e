// The message list's workbook: the cells it writes, in the model's terms and
// read back from the saved file with openpyxl.
#include "support/Python.h"
#include "support/TestSession.h"

#include "platform/excel/Workbook.h"
#include "session/Session.h"
#include "session/U_MensagemGeral.h"
#include "session/U_MensagemGeralExcel.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QSettings>
#include <QToolButton>
#include <gtest/gtest.h>

using testsupport::TestSession;

namespace {


// Exports the message list to a workbook and checks it from both ends: what the form shows while
// the export runs, and what the saved file holds when read back. A test fills a form with fill,
// runs ExportaMensagemGeral or clicks the button, then looks in the export folder through saved or
// readBack. The folder set in the constructor is the link between the two sides, as the export
// takes it from the session's settings. Failing exports are covered too, down to the message the
// user sees.
class MensagemGeralExcel : public ::testing::Test {
protected:
    MensagemGeralExcel()
    {
        ts.loginStores();
        folder = ts.folder() + QStringLiteral("/exports");
        ts.session().settings().setValue(QStringLiteral("paths/export"), folder);
        ts.session().settings().setValue(QStringLiteral("excel/open"), false);
    }

    // The list as a cost screen fills it.
    void fill(TF_MensagemGeral& f, const QString& memo)
    {
        f.setWindowTitle(QStringLiteral("Custos do Master"));
        f.GB_Master->setTitle(QStringLiteral("MASTER"));
        f.pRef->setText(QStringLiteral("TRK-0042/25"));
        f.M_Msg->setPlainText(memo);
    }

    // A folder that does not exist yet gives an empty list, so this can be asked before the first
    // export.
    QStringList saved() const
    {
        return QDir(folder).entryList({QStringLiteral("*.xlsx")}, QDir::Files);
    }

    // Only for tests that export once: with no file or several there is no telling which to read.
    // The failure is not fatal, so the caller goes on with an empty object and its own checks fail
    // as well.
    QJsonObject readBack()
    {
        const QStringList files = saved();
        if (files.size() != 1) {
            ADD_FAILURE() << "expected one workbook, found " << files.size();
            return {};
        }
        return testsupport::workbookDump(folder + QLatin1Char('/') + files.first());
    }

    TestSession ts;
    QString folder;
};

TEST_F(MensagemGeralExcel, WritesCaptionReferenceAndOneTextCellPerLine)
{
    TF_MensagemGeral f;
    // The memo mixes the cases that matter: padding on both sides and a trailing tab, which are
    // trimmed, and texts that Excel would otherwise turn into a number or a date.
    fill(f, QStringLiteral("----------------------------\n"
                           "   Custo 1 sem fornecedor   \n"
                           "0012\n"
                           "01/02/2025\t\n"
                           "----------------------------"));
    // The bar runs 0 .. lines while the button is off.
    std::vector<int> steps;
    std::vector<bool> buttonOn;
    int maximum = -1;
    // The bar signals changes only, so its initial 0 is not recorded. The maximum is read at each
    // signal, the last being the return to 0, so the range has to stand until then.
    QObject::connect(f.ProgressBar1, &QProgressBar::valueChanged, [&](int v) {
        steps.push_back(v);
        buttonOn.push_back(f.SB_Excel->isEnabled());
        maximum = f.ProgressBar1->maximum();
    });

    ExportaMensagemGeral(f);

    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 0}));
    EXPECT_EQ(maximum, 5);
    // The last step, the return to 0, is left out, since the button may be on or off at that
    // moment. Adding to i instead of subtracting from size() keeps an empty vector from wrapping
    // round.
    for (std::size_t i = 0; i + 1 < buttonOn.size(); ++i)
        EXPECT_FALSE(buttonOn[i]) << i;
    EXPECT_TRUE(f.SB_Excel->isEnabled());
    EXPECT_EQ(f.ProgressBar1->value(), 0);

    const QJsonObject dump = readBack();
    const QJsonObject cells = dump.value(QStringLiteral("cells")).toObject();
    auto cell = [&](const char* a) { return cells.value(QString::fromLatin1(a)).toObject(); };

    EXPECT_EQ(cell("A1").value("value").toString(), "Custos do Master");
    // Title and reference are joined by two spaces.
    EXPECT_EQ(cell("A2").value("value").toString(), "MASTER  TRK-0042/25");
    const char* lines[] = {"----------------------------", "Custo 1 sem fornecedor", "0012", "01/02/2025",
                           "----------------------------"};
    for (int i = 0; i < 5; ++i) {
        const QString a = QStringLiteral("A%1").arg(4 + i);
        const QJsonObject c = cells.value(a).toObject();
        EXPECT_EQ(c.value("value").toString(), QString::fromLatin1(lines[i])) << a.toStdString();
        EXPECT_EQ(c.value("type").toString(), "str") << a.toStdString(); // "0012" stays text
        // "@" is Excel's text format; without it, editing the cell could turn 0012 into 12.
        EXPECT_EQ(c.value("format").toString(), "@") << a.toStdString();
        EXPECT_EQ(c.value("align").toString(), "left") << a.toStdString();
        EXPECT_FALSE(c.value("bold").toBool()) << a.toStdString();
    }
    EXPECT_FALSE(cells.contains("A9"));
    EXPECT_FALSE(cells.contains("A3"));
    // A1:P2 blue and bold, nothing beyond.
    for (const char* a : {"A1", "A2", "B1", "P1", "P2"}) {
        // B1, P1 and P2 hold no text, yet they are in the dump because the heading's style covers
        // the whole block. So the absence of Q1 and A3 shows that nothing was styled there either.
        EXPECT_EQ(cell(a).value("colour").toString(), "0000FF") << a;
        EXPECT_TRUE(cell(a).value("bold").toBool()) << a;
    }
    EXPECT_FALSE(cells.contains("Q1"));
    EXPECT_FALSE(cells.contains("A3"));
    // Column A fitted to its widest text (the caption or the dashes), far
    // above the default width.
    EXPECT_GT(dump.value("widths").toObject().value("A").toDouble(), 15.0);
}

TEST_F(MensagemGeralExcel, EmptyMemoWritesOnlyTheHeading)
{
    TF_MensagemGeral f;
    fill(f, QString());
    // With no title A2 still begins with the two joining spaces.
    f.GB_Master->setTitle(QString());
    ExportaMensagemGeral(f);

    const QJsonObject cells = readBack().value(QStringLiteral("cells")).toObject();
    // Styled but empty heading cells are in the dump too, so keys are kept only where there is a
    // value.
    QStringList withValue;
    for (auto it = cells.begin(); it != cells.end(); ++it)
        if (!it.value().toObject().value("value").isNull())
            withValue << it.key();
    withValue.sort();
    EXPECT_EQ(withValue, (QStringList{"A1", "A2"}));
    EXPECT_EQ(cells.value("A2").toObject().value("value").toString(), "  TRK-0042/25");
    // No lines leave the bar with the range 0 to 0.
    EXPECT_EQ(f.ProgressBar1->maximum(), 0);
}

TEST_F(MensagemGeralExcel, LinesAsTheMemoCountsThem)
{
    // A line break ends a line and does not open another: "a\nb\n" is two lines and "\n" a single
    // empty one, while a blank line in the middle counts.
    const struct {
        const char* memo;
        int rows;
    } cases[] = {{"a\nb\n", 2}, {"a\n\nb", 3}, {"one", 1}, {"\n", 1}};
    for (const auto& c : cases) {
        TF_MensagemGeral f;
        fill(f, QString::fromLatin1(c.memo));
        // Starts below any real range, so an export that never moved the bar would fail the
        // comparison.
        int maximum = -1;
        QObject::connect(f.ProgressBar1, &QProgressBar::valueChanged,
                         [&](int) { maximum = std::max(maximum, f.ProgressBar1->maximum()); });
        ExportaMensagemGeral(f);
        EXPECT_EQ(maximum, c.rows) << c.memo;
    }
    EXPECT_EQ(saved().size(), 4); // one new file per export, none replaced
}

TEST_F(MensagemGeralExcel, FailureGivesTheButtonAndTheBarBack)
{
    // The export folder's place is taken by a file: the folder cannot be made.
    QFile blocker(folder);
    // Opening for writing creates the file, which then holds the path the export wants for its
    // folder.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TF_MensagemGeral f;
    fill(f, QStringLiteral("x\ny"));
    // The exception passes through to the caller, so the button and the bar have to be restored on
    // the way out as well as on success.
    EXPECT_THROW(ExportaMensagemGeral(f), excel::Error);
    EXPECT_TRUE(f.SB_Excel->isEnabled());
    EXPECT_EQ(f.ProgressBar1->value(), 0);
}

TEST_F(MensagemGeralExcel, ExcelButtonExportsAndShowsFailures)
{
    TF_MensagemGeral f;
    fill(f, QStringLiteral("linha"));
    // Goes through the button's signal, so the form's own wiring is tested along with the export.
    f.SB_Excel->click();
    EXPECT_EQ(saved().size(), 1);
    EXPECT_EQ(ts.messages().count(), 0);

    // A failure reaches the user as an error box, and the button works again.
    const QString blocked = ts.folder() + QStringLiteral("/blocked");
    QFile blocker(blocked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The folder asked for lies below a plain file, so it cannot be made. The setting is read anew
    // at this second click, on the same form.
    ts.session().settings().setValue(QStringLiteral("paths/export"), blocked + QStringLiteral("/sub"));
    f.SB_Excel->click();
    EXPECT_EQ(ts.messages().count(), 1);
    EXPECT_EQ(ts.messages().lastText(), QStringLiteral("Erro ao gerar EXCEL\rUm arquivo ocupa o nome da pasta.\r") + blocked + QStringLiteral("/sub"));
    EXPECT_TRUE(f.SB_Excel->isEnabled());
}

} // namespace
