#include "platform/ui/DateTyping.h"

#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>

namespace ui {

namespace {

constexpr QChar kBlank = u'_';
const int kLength = 10; // "dd/MM/yyyy"

bool isSeparator(int i)
{
    return i == 2 || i == 5;
}

// The first position of the part (day, month, year) holding position i.
int partStart(int i)
{
    return i < 3 ? 0 : i < 6 ? 3 : 6;
}

} // namespace

bool DateTyping::hasShape(const QString& text)
{
    if (text.size() != kLength)
        return false;
    for (int i = 0; i < kLength; ++i) {
        const QChar c = text.at(i);
        if (isSeparator(i) ? c != u'/' : !(c.isDigit() || c == kBlank))
            return false;
    }
    return true;
}

bool DateTyping::key(QChar k, QString& text, int& cursor, int selStart, int selLength)
{
    const int lastDigitAt = lastDigitAt_;
    lastDigitAt_ = -1;
    QString t = text;
    int p = cursor;
    if (!hasShape(t)) {
        t = QStringLiteral("__/__/____");
        p = 0;
        selStart = -1;
    }
    p = qBound(0, p, kLength);
    const bool digit = k.isDigit();
    const bool erase = k == kBackspace || k == kDelete;
    if (!digit && !erase && k != u'/')
        return false;

    bool changed = false;
    if (selStart >= 0 && selLength > 0 && k != u'/') {
        // Typing over a selection first blanks what it covers.
        for (int i = qMax(0, selStart); i < qMin(kLength, selStart + selLength); ++i)
            if (!isSeparator(i) && t.at(i) != kBlank) {
                t[i] = kBlank;
                changed = true;
            }
        p = qBound(0, selStart, kLength);
        if (erase) {
            text = t.count(kBlank) == 8 ? QString() : t;
            cursor = text.isEmpty() ? 0 : p;
            return true;
        }
    }

    if (digit) {
        if (isSeparator(p))
            ++p;
        if (p < kLength) {
            t[p] = k;
            lastDigitAt_ = p;
            ++p;
            // What is left of the part is typed anew: a digit kept there
            // would make another date than the one being typed.
            for (int i = p; i < kLength && !isSeparator(i); ++i)
                t[i] = kBlank;
            // A part whose last digit is typed moves on past its "/".
            if (isSeparator(p))
                ++p;
        } else if (!changed) {
            return false; // no place left
        }
    } else if (k == u'/') {
        if (p == 3 || p == 6)
            return true; // the "/" the cursor already stands after
        if (p >= 6)
            return false; // the year is the last part
        const int start = partStart(p);
        // "5/" is day 5: the lone digit typed at the part's start moves right.
        if (lastDigitAt == start && p == start + 1) {
            t[start + 1] = t.at(start);
            t[start] = u'0';
        }
        p = start + 3;
    } else if (k == kBackspace) {
        int q = p - 1;
        if (isSeparator(q))
            --q;
        if (q < 0)
            return false;
        t[q] = kBlank;
        p = q;
    } else { // Delete
        int q = p;
        if (isSeparator(q))
            ++q;
        if (q >= kLength)
            return false;
        t[q] = kBlank;
        p = q;
    }
    text = t.count(kBlank) == 8 ? QString() : t;
    cursor = text.isEmpty() ? 0 : p;
    return true;
}

void DateTyping::type(QChar k, QLineEdit& line, const std::function<void(const QString&, int)>& show)
{
    QString text = line.text();
    int cursor = line.cursorPosition();
    const int selStart = line.hasSelectedText() ? line.selectionStart() : -1;
    if (key(k, text, cursor, selStart, int(line.selectedText().size())))
        show(text, cursor);
}

void DateTyping::paste(QLineEdit& line, const std::function<void(const QString&, int)>& show)
{
    reset();
    const QString pasted = QApplication::clipboard()->text().trimmed();
    // A day, a month and a year are a date of their own: they go over the
    // whole box wherever its cursor stands, not from the cursor on (from its
    // end nothing would fit, from the middle they would mix with the date).
    static const QRegularExpression wholeDate(QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{1,4}$"));
    if (wholeDate.match(pasted).hasMatch())
        line.selectAll();
    for (const QChar c : pasted)
        type(c, line, show);
    reset();
}

QDate DateTyping::leftDate(const QString& text, text::DateRefusal* why)
{
    QString t = text;
    while (t.endsWith(kBlank))
        t.chop(1);
    if (t.trimmed().isEmpty()) {
        if (why)
            *why = text::DateRefusal::None;
        return QDate();
    }
    return text::parseDate(t, why);
}

bool DateTyping::keyEvent(QKeyEvent& event, QLineEdit& line, const std::function<void(const QString&, int)>& show)
{
    if (event.matches(QKeySequence::Paste)) {
        paste(line, show);
    } else if (event.matches(QKeySequence::Cut)) {
        if (line.hasSelectedText()) {
            QApplication::clipboard()->setText(line.selectedText());
            type(kDelete, line, show);
        }
    } else if (event.key() == Qt::Key_Backspace && !(event.modifiers() & ~Qt::KeypadModifier)) {
        type(kBackspace, line, show);
    } else if (event.key() == Qt::Key_Delete && !(event.modifiers() & ~Qt::KeypadModifier)) {
        type(kDelete, line, show);
    } else {
        const QString typed = event.text();
        const bool plain = !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (!plain || typed.size() != 1 || !typed.at(0).isPrint()) {
            reset();
            return false;
        }
        type(typed.at(0), line, show); // any other character changes nothing
    }
    event.accept();
    return true;
}

namespace {

// The line edit's own "Paste" (named so by newer Qt versions, else known by
// its caption, in the language Qt speaks).
bool isPaste(const QAction& a)
{
    return a.objectName() == QLatin1String("edit-paste") || a.text().section(u'\t', 0, 0) == QLineEdit::tr("&Paste");
}

// Reroutes the "Paste" of each right-click menu the line edit makes: the
// menu is a child of the line edit, whole once it shows.
class MenuPaste : public QObject {
public:
    MenuPaste(QLineEdit& line, std::function<bool()> typed, std::function<void()> paste)
        : QObject(&line), line_(&line), typed_(std::move(typed)), paste_(std::move(paste))
    {
        line.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == line_ && event->type() == QEvent::ChildAdded) {
            static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
        } else if (event->type() == QEvent::Show && watched->parent() == line_) {
            auto* menu = qobject_cast<QMenu*>(watched);
            if (menu && typed_())
                for (QAction* a : menu->actions())
                    if (isPaste(*a)) {
                        a->disconnect();
                        connect(a, &QAction::triggered, this, [this] { paste_(); });
                    }
        }
        return false;
    }

private:
    QObject* line_;
    std::function<bool()> typed_;
    std::function<void()> paste_;
};

} // namespace

void typeMenuPaste(QLineEdit& line, std::function<bool()> typed, std::function<void()> paste)
{
    new MenuPaste(line, std::move(typed), std::move(paste));
}

void tellNotADate(QWidget* box, text::DateRefusal why, std::function<void()> after)
{
    QTimer::singleShot(0, box, [box, why, after = std::move(after)] {
        const int first = text::firstTwoDigitYear();
        const QString text = why == text::DateRefusal::YearDigits
            ? translate(QStringLiteral("Data inválida: o ano tem quatro dígitos, ou dois para %1 a %2."))
                  .arg(first)
                  .arg(first + 99)
            : translate(QStringLiteral("Data inválida."));
        MessageDlg().execute(text, mkError, language(), Buttons::Ok, box->window());
        if (after)
            after();
    });
}

bool focusStaysAround(int reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace ui
