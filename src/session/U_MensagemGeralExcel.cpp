#include "session/U_MensagemGeralExcel.h"

#include "platform/excel/Workbook.h"
#include "platform/text/Lines.h"
#include "session/Session.h"
#include "session/U_MensagemGeral.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStringList>
#include <QToolButton>

namespace {

// Blanks and control characters (every code up to the space) off both ends.
QString trimBlanks(const QString& s)
{
    int b = 0;
    int e = s.size();
    while (b < e && s.at(b).unicode() <= ' ')
        ++b;
    while (e > b && s.at(e - 1).unicode() <= ' ')
        --e;
    return s.mid(b, e - b);
}

// Gives the button and the bar back however the export ends.
class Busy {
public:
    explicit Busy(TF_MensagemGeral& f) : f_(f) { f_.SB_Excel->setEnabled(false); }
    ~Busy()
    {
        f_.ProgressBar1->setValue(0);
        f_.SB_Excel->setEnabled(true);
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    TF_MensagemGeral& f_;
};

constexpr int kBlue = 16711680; // Windows order: pure blue
constexpr int kLastColumn = 16; // P

} // namespace

void ExportaMensagemGeral(TF_MensagemGeral& f)
{
    Busy busy(f);
    const QStringList lines = text::memoLines(f.M_Msg->toPlainText());
    f.ProgressBar1->setRange(0, int(lines.size()));
    f.ProgressBar1->setValue(0);

    excel::Workbook book;
    excel::Sheet& sheet = book.activeSheet();
    sheet.cell(1, 1).setValue(f.windowTitle());
    sheet.cell(2, 1).setValue(f.GB_Master->title() + QStringLiteral("  ") + f.pRef->text());

    int row = 3;
    for (const QString& line : lines) {
        ++row;
        // Text format first, so a line that looks like a number or a date
        // stays as written.
        sheet.cell(row, 1).setNumberFormat(QStringLiteral("@")).setHorizontalAlignment(excel::AlignLeft)
            .setValue(trimBlanks(line));
        f.ProgressBar1->setValue(f.ProgressBar1->value() + 1);
    }
    const int lastWritten = lines.isEmpty() ? 2 : row;

    sheet.range(1, 1, 2, kLastColumn).setFontColorBgr(kBlue).setBold(true);
    sheet.range(1, 1, lastWritten + 2, kLastColumn).autoFitColumns();

    book.saveAndOpen(session().settings(), f.windowTitle());
}
