#pragma once
// The date edit of the filter and entry screens: "dd/MM/yyyy" in every
// language, a calendar drop-down, and an empty date, which a plain QDateEdit
// cannot hold. The empty date is kept as the earliest date the edit accepts
// (01/01/1900, the program's "no date") and shows as a blank.
#include "platform/db/Sql.h"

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

    bool isEmpty() const;
    // The date, or a null QDate when empty.
    QDate value() const;
    // A null or invalid date empties the edit.
    void setValue(const QDate& date);

    // The date as "dd/MM/yyyy", or "" when empty; the form in which the
    // period routines read and write it.
    QString dateText() const;
    // A text that is not a date empties the edit.
    void setDateText(const QString& text);

    void clear() override;

    static QDate emptyDate() { return db::emptyDate(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // An empty edit shows its calendar at this month, not at the "no date".
    void calendarAtTodayWhenEmpty();

    // The last digit filled its section and the edit moved to the next.
    bool movedOn_ = false;
};

} // namespace ui
