#pragma once
// How keys change the text of a date box, as in a desktop date field: the
// text is "dd/MM/yyyy" with '_' for a digit not typed yet; a digit goes into
// the place at the cursor (over the selection, which it first blanks) and the
// cursor skips the "/", and what is left of the part after it is blanked,
// so a part typed into is typed whole ("2" over the year 2026 leaves
// "2___"); Backspace and Delete blank a digit and go on across the "/"; a
// "/" after a lone digit makes it "0d" and moves to the next part. The text
// left in the box is read by text::parseDate, blanks after the last digit
// dropped: a year of two digits is one of the hundred years of
// text::twoDigitYear ("15/03/72__" is 15/03/1972 in 2026).
// Both the plain date box (ui::DateEdit) and an edit bound to a date field
// (ui::DBEdit) type through it, so every date box takes a date alike.
#include "platform/text/Format.h"

#include <QChar>
#include <QDate>
#include <QString>

#include <functional>

class QKeyEvent;
class QLineEdit;
class QMenu;
class QWidget;

namespace ui {

class DateTyping {
public:
    static constexpr QChar kBackspace = QChar(0x08);
    static constexpr QChar kDelete = QChar(0x7f);

    // Applies key `k` (a digit, '/', kBackspace or kDelete) to a box showing
    // `text` with its cursor at `cursor` and `selLength` characters selected
    // from `selStart` (-1: none). A text that is not of the "dd/MM/yyyy" shape
    // (an empty box) counts as all blank. On return `text` is what the box
    // must show ("" once every digit is blank) and `cursor` where its cursor
    // goes. Returns false for a key that changes nothing (no place left, any
    // other character): the box stays as it was.
    bool key(QChar k, QString& text, int& cursor, int selStart, int selLength);

    // Another key or a click: the next "/" is not the one after a digit.
    void reset() { lastDigitAt_ = -1; }

    // The text has the box's shape: two, two and four digits or '_' between "/".
    static bool hasShape(const QString& text);

    // Runs a key event of the box `line` through key(): a digit, "/",
    // Backspace, Delete, Cut, or Paste (its text typed character after
    // character); any other printable character is refused. `show` puts the
    // new text ("" for all blank) and cursor in the box. Returns false for a
    // key that is no typing (arrows, Tab, Return, shortcuts), which the box
    // handles itself.
    bool keyEvent(QKeyEvent& event, QLineEdit& line, const std::function<void(const QString&, int)>& show);

    // Types the clipboard's text into `line` character after character, as
    // Ctrl+V does; a text of a day, a month and a year ("15/03/2026",
    // "5/3/72") is typed over the whole box, wherever its cursor stands.
    void paste(QLineEdit& line, const std::function<void(const QString&, int)>& show);

    // The date a box's text gives once the box is left: the blanks after the
    // last digit typed are dropped and the rest read by text::parseDate
    // (`why` tells a refusal). An empty box is no date and no refusal.
    static QDate leftDate(const QString& text, text::DateRefusal* why = nullptr);

private:
    // Applies key `k` to the box `line` and shows the result.
    void type(QChar k, QLineEdit& line, const std::function<void(const QString&, int)>& show);

    int lastDigitAt_ = -1; // where the previous key put its digit
};

// The "Paste" of the right-click menu of `line` runs `paste` (which types the
// clipboard) instead of the line edit's own, while `typed` says the box types
// dates; otherwise the line edit pastes as usual.
void typeMenuPaste(QLineEdit& line, std::function<bool()> typed, std::function<void()> paste);

// Tells the user, once the focus has moved, that the text left in `box` was
// no date ("Data inválida.", or, when `why` is YearDigits, that the year
// takes four digits or two for the hundred years two digits name), then
// runs `after`.
void tellNotADate(QWidget* box, text::DateRefusal why, std::function<void()> after = {});

// Focus that goes to another window (a message of the screen, another
// program) or to a pop-up: the user has not left the box.
bool focusStaysAround(int reason);

} // namespace ui
