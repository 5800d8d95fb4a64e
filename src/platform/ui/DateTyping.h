#pragma once
// How keys change the text of a date box, as in a desktop date field: the
// text is "dd/MM/yyyy" with '_' for a digit not typed yet; a digit goes into
// the place at the cursor (over the selection, which it first blanks) and the
// cursor skips the "/"; Backspace and Delete blank a digit and go on across
// the "/"; a "/" after a lone digit makes it "0d" and moves to the next part.
// Both the plain date box (ui::DateEdit) and an edit bound to a date field
// (ui::DBEdit) type through it, so every date box takes a date alike.
#include <QChar>
#include <QString>

#include <functional>

class QKeyEvent;
class QLineEdit;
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

private:
    int lastDigitAt_ = -1; // where the previous key put its digit
};

// Tells the user, once the focus has moved, that the text left in `box` was
// no date ("Data inválida."); the box shows the date it held again.
void tellNotADate(QWidget* box);

// Focus that goes to another window (a message of the screen, another
// program) or to a pop-up: the user has not left the box.
bool focusStaysAround(int reason);

} // namespace ui
