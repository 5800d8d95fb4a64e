#pragma once
// A line edit bound to one field of a data source's current row.
#include "platform/text/Format.h"
#include "platform/ui/DateTyping.h"

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;

namespace db {
class DataSource;
class Query;
} // namespace db

namespace ui {

// Shows the field of the current row and follows the data source: a new row, a
// new value, a state change or a closed dataset show at once. It is read-only
// unless the dataset is being edited or inserted (typing changes nothing until
// the screen calls edit or insert); then each change of its text, typed or set
// by code, goes into the field at once, so a post that follows carries it.
//
// What it shows is what it holds. A number field reads its text as every
// amount box does (text::parseAmount): a key or a paste that makes the text
// no number, or a number beyond the largest the field holds to the cent, is
// refused with a message that says what to type, and the box shows again the
// value it held before the typing began; a key past the decimals the mask
// shows is refused so and the text before it stays (a value that already has
// more decimals, set by the program, shows them all while the row is
// changed, and may be typed down). The keypad's decimal key types the comma.
// Where the mask shows more than two decimals (a rate), dots and no comma
// ("5.125") are refused as a date box refuses a text that is no date, on
// leaving or at a post, naming the form meant ("5,125"); a number left
// half typed is told on leaving and the field's value shown again. A date
// field is typed as every date box is (ui::DateTyping); leaving it reads the
// text as every date box does (a two-digit year by text::twoDigitYear); a text that
// is not a date tells the user so and shows the field's date again. A post of
// the row while the box holds such a text stops before anything is written:
// the user is told, and the focus goes back to the box, which keeps the text
// to mend.
class DBEdit : public QLineEdit {
    Q_OBJECT
public:
    enum CharCase { Normal, Upper, Lower };

    explicit DBEdit(QWidget* parent = nullptr);
    ~DBEdit() override;

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return source_; }
    void setDataField(const QString& name);
    const QString& dataField() const { return field_; }

    // A text::formatFloat mask for numbers, a date pattern for dates, or
    // "true;false" words for booleans (see ui::fieldText).
    void setDisplayFormat(const QString& format);
    const QString& displayFormat() const { return format_; }

    // For an edit the screen keeps read-only: how a stored word reads on the
    // screen (e.g. a stored word in the user's language). The field is not
    // changed; an editable edit ignores it, so a shown word never goes back.
    void setShownAs(std::function<QString(const QString&)> shownAs);

    // Upper or Lower converts whatever goes into the edit, typed or pasted.
    void setCharCase(CharCase c);
    CharCase charCase() const { return case_; }

    // Keeps the edit read-only even while the dataset is edited. It hides
    // QLineEdit::setReadOnly, which the control itself drives from the state.
    void setReadOnly(bool on);

    // The maximum length comes from the field's declared size unless the screen
    // sets one with QLineEdit::setMaxLength.

    // Shows the field's value again, dropping text that did not convert.
    void reset();

    // Never narrower than the field's data (ui::dataWidth): its declared size,
    // its display mask's widest value, a date. Known once the field is (or
    // the mask alone, before the query opens).
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int dataWidth() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    class Validator;

    // The decimals a typed number may have: the mask's, or those of the value
    // shown when it has more; -1 when no mask limits them.
    int allowedDecimals() const;
    // `text` reads as a number with more decimals than allowedDecimals().
    bool tooManyDecimals(const QString& text) const;
    // `text` in a number field cannot become a number by more keys.
    bool neverANumber(const QString& text) const;
    // `text` reads as a number beyond the largest the field holds to the cent.
    bool tooLarge(const QString& text) const;
    // `text` has dots read as thousands in a box showing more than two
    // decimals (a rate): refused once the box is left or the row posted, so
    // that "1.000,5" may still be typed.
    bool pointForComma(const QString& text) const;
    // Why the validator refuses `text` (Amount: it does not).
    text::AmountTyped refusal(const QString& text) const;
    // Tells the user why the last text was refused, once, after putting back
    // the value held before the typing began (but for a key past the
    // decimals, which leaves the text before it).
    void tellRefused(const QString& typed = {});
    // The refusal's words in a message.
    void tell(text::AmountTyped why, const QString& typed);
    // Tells the user once that the rate in the box has dots read as
    // thousands; the box then shows the field's value again unless the focus
    // is back in it.
    void refuseRate();
    // The field back to the value it held when the text was shown.
    void restoreField();
    // ... and the box shows it again.
    void putBack();
    // A number (Float) field.
    bool typesNumbers() const;
    // A date field typed through DateTyping.
    bool typesDates() const;
    // Shows what DateTyping made of a key, as the user's own edit.
    void showTyped(const QString& text, int cursor);
    // Reads a date field's text as the box is left (a two-digit year
    // completed, into the field); false when it is no date.
    bool finishDate();
    // Tells the user once that the text is no date; the box then shows the
    // field's date again unless the focus is back in it.
    void refuseDate();
    // A post begins with a text that is no date in the box: it is stopped.
    void checkBeforePost();
    db::Query* query() const;
    int fieldIndex() const;
    bool editing() const;
    void refresh();
    void display(const QString& text);
    void applyMaxLength(int size);
    void onTextChanged(const QString& text);
    void onTextEdited(const QString& text);
    void onEditingFinished();
    void bind();

    QPointer<db::DataSource> source_;
    QMetaObject::Connection onState_, onData_, onDataSet_, onPost_;
    QString field_;
    QString format_;
    std::function<QString(const QString&)> shownAs_;
    CharCase case_ = Normal;
    bool userReadOnly_ = false;
    int autoMaxLength_ = -1;
    int shownDataWidth_ = 0; // the data width the layout last heard of // the length the field gave, to tell it from one set by the screen

    bool updating_ = false; // the text being shown comes from the field
    bool writing_ = false;  // the field is being set from the text
    bool dirty_ = false;    // the text was changed since it was shown
    bool invalid_ = false;  // ... into something the field does not take
    bool edited_ = false;   // a typed text reached the field before its textChanged
    text::AmountTyped refused_ = text::AmountTyped::Amount; // why an amount was refused, not yet told
    bool refusingDate_ = false;    // the text was refused as no date, not yet told
    bool refusingRate_ = false;    // ... as a rate with dots for its comma
    text::DateRefusal dateRefusal_ = text::DateRefusal::NotADate; // ... why
    int leaving_ = -1;      // the reason of the focus change under way, if any
    Validator* validator_ = nullptr;
    DateTyping typing_;
    QString editedText_;    // ... that text
    QVariant shown_;        // the field's value when the text was shown
    QVariant written_;      // the field's value after the last write from the text
};

// An edit named `name` over `field` of `source`, with an optional display
// format, read-only when `readOnly`.
DBEdit* boundEdit(QWidget* parent, const QString& name, db::DataSource* source, const QString& field,
                  const QString& format = {}, bool readOnly = false);

} // namespace ui
