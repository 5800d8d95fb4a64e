#pragma once
// The date edit of the filter and entry screens: "dd/MM/yyyy" in every
// language, a calendar drop-down, and an empty date, which a plain QDateEdit
// cannot hold. The empty date is kept as the earliest date the edit accepts
// (01/01/1900, the program's "no date") and shows as a blank.
//
// Typing goes as in a desktop date field (ui::DateTyping): over a selection,
// over the whole text, or after Backspace or Delete, the digits typed make the
// date typed. The date held changes whenever the text is a whole date; while
// it is not ("15/__/____", "31/11/2026") the edit holds no date. Leaving it
// reads the text (a two-digit year by text::twoDigitYear); a text that is no
// date tells the user so and the edit holds the date it held before the
// typing began again. Tab and Shift+Tab leave the edit, as any other box,
// and entering it by either selects the day, so a whole date typed on
// entering is the date typed.
#include "platform/db/Sql.h"
#include "platform/ui/DateTyping.h"

#include <QDate>
#include <QDateEdit>
#include <QString>

class QKeyEvent;
class QMouseEvent;

namespace ui {

class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    // No date: the empty date, or a typed text that is not a date.
    bool isEmpty() const;
    // The date, or a null QDate when there is none.
    QDate value() const;
    // A null or invalid date empties the edit.
    void setValue(const QDate& date);

    // The date as "dd/MM/yyyy", or "" when empty; the form in which the
    // period routines read and write it. A typed text that is not a date
    // reads as shown, so the screen's own check refuses it.
    QString dateText() const;
    // A text that is not a date empties the edit.
    void setDateText(const QString& text);

    void clear() override;

    static QDate emptyDate() { return db::emptyDate(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // An empty edit shows its calendar at this month, not at the "no date".
    void calendarAtTodayWhenEmpty();
    // The text shown is not the date held (a date being typed).
    bool typing() const;
    QString heldText() const;
    // Shows what DateTyping made of a key.
    void showTyped(const QString& text, int cursor);

    DateTyping typing_;
    bool typed_ = false; // a key changed the text since the date was set or the edit left
    QDate before_;       // ... the date held before that key
};

} // namespace ui
