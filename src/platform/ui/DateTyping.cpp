#include "platform/ui/DateTyping.h"

#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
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

bool DateTyping::keyEvent(QKeyEvent& event, QLineEdit& line, const std::function<void(const QString&, int)>& show)
{
    const auto type = [&](QChar k) {
        QString text = line.text();
        int cursor = line.cursorPosition();
        const int selStart = line.hasSelectedText() ? line.selectionStart() : -1;
        if (key(k, text, cursor, selStart, int(line.selectedText().size())))
            show(text, cursor);
    };
    if (event.matches(QKeySequence::Paste)) {
        reset();
        for (const QChar c : QApplication::clipboard()->text().trimmed())
            type(c);
        reset();
    } else if (event.matches(QKeySequence::Cut)) {
        if (line.hasSelectedText()) {
            QApplication::clipboard()->setText(line.selectedText());
            type(kDelete);
        }
    } else if (event.key() == Qt::Key_Backspace && !(event.modifiers() & ~Qt::KeypadModifier)) {
        type(kBackspace);
    } else if (event.key() == Qt::Key_Delete && !(event.modifiers() & ~Qt::KeypadModifier)) {
        type(kDelete);
    } else {
        const QString typed = event.text();
        const bool plain = !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (!plain || typed.size() != 1 || !typed.at(0).isPrint()) {
            reset();
            return false;
        }
        type(typed.at(0)); // any other character changes nothing
    }
    event.accept();
    return true;
}

void tellNotADate(QWidget* box)
{
    QTimer::singleShot(0, box, [box] {
        MessageDlg().execute(translate(QStringLiteral("Data inválida.")), mkError, language(), Buttons::Ok,
                             box->window());
    });
}

bool focusStaysAround(int reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace ui
