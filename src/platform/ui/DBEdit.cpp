#include "platform/ui/DBEdit.h"

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/AmountTyping.h"
#include "platform/ui/FieldText.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QValidator>

#include <algorithm>

namespace ui {

namespace {

// QLineEdit's own maximum, i.e. no limit set.
constexpr int kNoLimit = 32767;

class Flag {
public:
    explicit Flag(bool& f) : f_(f) { f_ = true; }
    ~Flag() { f_ = false; }

private:
    bool& f_;
};

} // namespace

// Converts the case of everything that enters the edit, and refuses, in a
// number field, a text no more keys can make a number ("R$ 2.000,00",
// "1,234.56"), an amount beyond the largest the field holds to the cent and
// an amount with more decimals than the edit may take: the line edit then
// keeps the text it had, for a key, a paste or a drop alike (and the refusal
// puts back what it should show). Any other text passes (the field decides
// on it, and a half-typed number left in the edit is told on leaving), so
// editingFinished is never held back.
class DBEdit::Validator : public QValidator {
public:
    explicit Validator(DBEdit* edit) : QValidator(edit), edit_(edit) {}
    DBEdit::CharCase charCase = DBEdit::Normal;

    State validate(QString& input, int&) const override
    {
        if (charCase != DBEdit::Normal)
            input = charCase == DBEdit::Upper ? input.toUpper() : input.toLower();
        const text::AmountTyped why = edit_->refusal(input);
        if (why == text::AmountTyped::Amount)
            return Acceptable;
        edit_->refused_ = why;
        return Invalid;
    }

    // A text the program set past the rule gives way to the value held when
    // the user leaves the edit.
    void fixup(QString& input) const override
    {
        const int fi = edit_->fieldIndex();
        if (fi >= 0 && edit_->tooManyDecimals(input))
            input = editText(edit_->shown_, edit_->query()->fieldDefs()[size_t(fi)].type, edit_->format_);
    }

private:
    DBEdit* edit_;
};

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), validator_(new Validator(this))
{
    QLineEdit::setReadOnly(true);
    setValidator(validator_);
    // A refusal outside a key press (a paste from the menu, a drop) is told
    // once the line edit is done with it.
    connect(
        this, &QLineEdit::inputRejected, this, [this] { tellRefused(); }, Qt::QueuedConnection);
    // A typed key reaches the field before the screen hears of it: the line
    // edit tells textEdited first, and a screen that writes the row then
    // (a stamp, a suggestion) refreshes this edit, which must already find
    // the key in the field rather than show the old value over it.
    connect(this, &QLineEdit::textEdited, this, &DBEdit::onTextEdited);
    connect(this, &QLineEdit::textChanged, this, &DBEdit::onTextChanged);
    connect(this, &QLineEdit::editingFinished, this, &DBEdit::onEditingFinished);
    typeMenuPaste(
        *this, [this] { return !isReadOnly() && typesDates(); },
        [this] { typing_.paste(*this, [this](const QString& text, int cursor) { showTyped(text, cursor); }); });
}

DBEdit::~DBEdit() = default;

void DBEdit::setDataSource(db::DataSource* source)
{
    if (source_ == source)
        return;
    source_ = source;
    bind();
}

void DBEdit::setDataField(const QString& name)
{
    field_ = name;
    reset();
}

void DBEdit::setDisplayFormat(const QString& format)
{
    format_ = format;
    reset();
}

void DBEdit::setShownAs(std::function<QString(const QString&)> shownAs)
{
    shownAs_ = std::move(shownAs);
    reset();
}

void DBEdit::setCharCase(CharCase c)
{
    case_ = c;
    validator_->charCase = c;
}

void DBEdit::setReadOnly(bool on)
{
    userReadOnly_ = on;
    refresh();
}

void DBEdit::reset()
{
    dirty_ = invalid_ = false;
    refresh();
}

void DBEdit::bind()
{
    disconnect(onState_);
    disconnect(onData_);
    disconnect(onDataSet_);
    disconnect(onPost_);
    if (source_) {
        onState_ = connect(source_, &db::DataSource::stateChanged, this, &DBEdit::refresh);
        onData_ = connect(source_, &db::DataSource::dataChanged, this, &DBEdit::refresh);
        onDataSet_ = connect(source_, &db::DataSource::dataSetChanged, this, &DBEdit::refresh);
        onPost_ = connect(source_, &db::DataSource::aboutToPost, this, &DBEdit::checkBeforePost);
    }
    reset();
}

db::Query* DBEdit::query() const
{
    return source_ ? source_->dataSet() : nullptr;
}

int DBEdit::fieldIndex() const
{
    const db::Query* q = query();
    return q && q->active() && !field_.isEmpty() ? q->fieldIndex(field_) : -1;
}

bool DBEdit::editing() const
{
    const db::Query* q = query();
    return q && (q->state() == db::DsState::Edit || q->state() == db::DsState::Insert);
}

void DBEdit::display(const QString& text)
{
    // Every change to the row refreshes every edit on it: one showing the same
    // text keeps its cursor and selection.
    if (text == this->text())
        return;
    Flag f(updating_);
    setText(text);
    setCursorPosition(0);
}

void DBEdit::applyMaxLength(int size)
{
    // A length the screen set stays; only ours follows the field.
    const int current = maxLength();
    if (current != kNoLimit && current != autoMaxLength_)
        return;
    const int wanted = size > 0 ? size : kNoLimit;
    if (wanted != current) {
        Flag f(updating_);
        setMaxLength(wanted);
    }
    autoMaxLength_ = wanted;
}

int DBEdit::dataWidth() const
{
    const int fi = fieldIndex();
    if (fi >= 0) {
        const db::FieldDef& d = query()->fieldDefs()[size_t(fi)];
        return ui::dataWidth(fontMetrics(), d.type, d.size, format_);
    }
    // Before the query opens, a number mask or a date pattern already tells
    // the width.
    if (format_.contains(u'0') || format_.contains(u'#'))
        return ui::dataWidth(fontMetrics(), db::FieldType::Float, 0, format_);
    for (const char* part : {"dd", "yy", "HH", "mm"})
        if (format_.contains(QLatin1String(part)))
            return ui::dataWidth(fontMetrics(), db::FieldType::Date, 0, format_);
    return 0;
}

namespace {

// The data width plus what the edit puts around its text (frame, margins),
// taken from the line edit's own hint, which is 17 'x' wide.
int withFrame(const QLineEdit& e, int hintWidth, int text)
{
    return hintWidth - e.fontMetrics().horizontalAdvance(QLatin1Char('x')) * 17 + text;
}

} // namespace

QSize DBEdit::sizeHint() const
{
    const QSize s = QLineEdit::sizeHint();
    const int w = dataWidth();
    return w > 0 ? QSize(std::max(s.width(), withFrame(*this, s.width(), w)), s.height()) : s;
}

QSize DBEdit::minimumSizeHint() const
{
    const QSize s = QLineEdit::minimumSizeHint();
    const int w = dataWidth();
    return w > 0 ? QSize(std::max(s.width(), withFrame(*this, QLineEdit::sizeHint().width(), w)), s.height()) : s;
}

void DBEdit::refresh()
{
    if (writing_)
        return; // our own write coming back through the data source
    db::Query* q = query();
    const int fi = fieldIndex();
    const bool edits = editing();
    QLineEdit::setReadOnly(userReadOnly_ || !edits || fi < 0);

    if (fi >= 0)
        applyMaxLength(q->fieldDefs()[size_t(fi)].size);
    if (const int w = dataWidth(); w != shownDataWidth_) {
        shownDataWidth_ = w;
        updateGeometry();
    }
    const bool hasRow = fi >= 0 && (edits || q->recNo() >= 0);
    if (!hasRow) {
        display(QString());
        shown_ = written_ = QVariant();
        dirty_ = invalid_ = false;
        return;
    }
    const db::Field f = q->field(fi);
    const QVariant v = f.value();
    // Another field of the row changed: text being typed here stays as typed
    // (with its own punctuation) while the field still holds what it gave.
    if (edits && dirty_ && v == written_)
        return;
    // While the row is changed the edit shows all the value holds (an amount
    // with more decimals than its mask shows them).
    const QString text = edits && !userReadOnly_ ? editText(v, f.type(), format_) : fieldText(v, f.type(), format_);
    display(shownAs_ && userReadOnly_ ? shownAs_(text) : text);
    shown_ = written_ = v;
    dirty_ = invalid_ = false;
}

void DBEdit::onTextEdited(const QString& text)
{
    // Only what the edit shows now was typed; a stale or foreign text passed
    // with the signal changes nothing.
    if (text != QLineEdit::text())
        return;
    onTextChanged(text);
    edited_ = true;
    editedText_ = text;
}

void DBEdit::onTextChanged(const QString& text)
{
    // A text the program set past the validator (setText validates but is
    // not refused) is no refusal to tell the user about.
    if (refused_ != text::AmountTyped::Amount && refusal(text) != text::AmountTyped::Amount)
        refused_ = text::AmountTyped::Amount;
    const bool written = edited_ && text == editedText_; // by onTextEdited
    edited_ = false;
    if (written)
        return;
    if (updating_ || !editing())
        return;
    const int fi = fieldIndex();
    if (fi < 0)
        return;
    db::Query* q = query();
    const db::Field f = q->field(fi);
    dirty_ = true;
    Flag w(writing_);
    try {
        // An amount the edit would show with fewer decimals is not taken
        // (the program set it: a user's key never gets this far), nor a rate
        // whose dots would make it a thousand times over.
        if (tooManyDecimals(text) || pointForComma(text))
            throw db::DbError(QString());
        // The field reads a number as the validator did (text::parseAmount).
        f.setAsString(text);
        written_ = f.value();
        invalid_ = false;
    } catch (const db::DbError&) {
        // A text that is no number or date (yet) never reaches the row: the
        // field keeps the value it had when the text was shown, so a post now
        // saves that, and leaving the edit shows it again (see
        // onEditingFinished). A user who types "12/13/2024" sees the old date
        // come back rather than a half-typed value saved or an error raised
        // from a key press.
        invalid_ = true;
        restoreField();
    }
}

void DBEdit::restoreField()
{
    const int fi = fieldIndex();
    if (fi < 0 || !editing())
        return;
    const db::Field f = query()->field(fi);
    Flag w(writing_);
    try {
        if (f.value() != shown_)
            f.setValue(shown_);
    } catch (const db::DbError&) {
    }
    written_ = shown_;
}

void DBEdit::putBack()
{
    restoreField();
    reset();
}

void DBEdit::onEditingFinished()
{
    if (!dirty_)
        return;
    if (invalid_ && typesDates()) {
        // A message of the screen or another window took the focus: the
        // text waits for the user to come back (and stops a post meanwhile).
        if (focusStaysAround(leaving_))
            return;
        // A text that is no date is shown until the user has been told, so
        // that a post the screen runs right after leaving is stopped.
        if (!finishDate()) {
            refuseDate();
            return;
        }
    }
    if (invalid_ && pointForComma(text())) {
        if (!focusStaysAround(leaving_))
            refuseRate();
        return;
    }
    // A number field left with a number half typed ("-", "1.") is told so.
    if (invalid_ && typesNumbers() && !focusStaysAround(leaving_))
        refused_ = text::AmountTyped::NotAnAmount;
    // Show the value as the field holds it: a bad text goes back to the value
    // before it; a good one takes its display form ("1234,5" -> "1.234,50").
    reset();
    if (refused_ != text::AmountTyped::Amount)
        QMetaObject::invokeMethod(this, [this] { tellRefused(); }, Qt::QueuedConnection);
}

void DBEdit::refuseRate()
{
    if (refusingRate_)
        return;
    refusingRate_ = true;
    QTimer::singleShot(0, this, [this, typed = text()] {
        tell(text::AmountTyped::PointForComma, typed);
        refusingRate_ = false;
        // As a date box does: left for another box, it shows the field's
        // value again; after a post it stopped, the text stays to mend.
        if (window()->focusWidget() != this)
            putBack();
    });
}

bool DBEdit::finishDate()
{
    const QDate date = DateTyping::leftDate(text(), &dateRefusal_);
    if (!date.isValid())
        return false;
    setText(text::formatDate(date)); // into the field, as typed
    return !invalid_;
}

void DBEdit::refuseDate()
{
    if (refusingDate_)
        return;
    refusingDate_ = true;
    tellNotADate(this, dateRefusal_, [this] {
        refusingDate_ = false;
        // Left for another box, it shows the field's date again; after a
        // post it stopped, the focus is back here and the text stays.
        if (window()->focusWidget() != this)
            reset();
    });
}

void DBEdit::checkBeforePost()
{
    if (!dirty_ || !invalid_ || !editing())
        return;
    if (pointForComma(text())) {
        query()->refusePost();
        setFocus(Qt::OtherFocusReason);
        refuseRate();
        return;
    }
    if (!typesDates())
        return;
    // Not left yet: read as leaving would.
    if (!refusingDate_ && finishDate())
        return;
    query()->refusePost();
    setFocus(Qt::OtherFocusReason);
    refuseDate();
}

void DBEdit::focusOutEvent(QFocusEvent* event)
{
    typing_.reset();
    leaving_ = event->reason();
    QLineEdit::focusOutEvent(event);
    // The line edit tells editingFinished once a change: a date left waiting
    // while another window or a menu had the keys is read now the box is left.
    if (typesDates() && !focusStaysAround(leaving_))
        onEditingFinished();
    leaving_ = -1;
}

void DBEdit::mousePressEvent(QMouseEvent* event)
{
    typing_.reset();
    QLineEdit::mousePressEvent(event);
}

void DBEdit::showTyped(const QString& text, int cursor)
{
    if (text != this->text()) {
        // As the user's own edit: textEdited, then the field.
        selectAll();
        insert(text);
    }
    setCursorPosition(cursor);
}

bool DBEdit::typesDates() const
{
    const int fi = fieldIndex();
    return fi >= 0 && query()->fieldDefs()[size_t(fi)].type == db::FieldType::Date
        && (format_.isEmpty() || format_ == QLatin1String("dd/MM/yyyy"));
}

int DBEdit::allowedDecimals() const
{
    const int places = maskDecimals(format_);
    if (places < 0 || !shown_.isValid() || shown_.isNull())
        return places;
    return std::max(places, decimalsOf(shown_.toDouble()));
}

bool DBEdit::typesNumbers() const
{
    const int fi = fieldIndex();
    return fi >= 0 && query()->fieldDefs()[size_t(fi)].type == db::FieldType::Float;
}

bool DBEdit::neverANumber(const QString& text) const
{
    return !updating_ && typesNumbers() && !text::amountPrefix(text);
}

bool DBEdit::tooLarge(const QString& text) const
{
    return !updating_ && typesNumbers() && text::readTypedAmount(text, -1, nullptr) == text::AmountTyped::TooLarge;
}

bool DBEdit::pointForComma(const QString& text) const
{
    return !updating_ && typesNumbers() && maskDecimals(format_) > 2 && text::dotsReadAsThousands(text);
}

text::AmountTyped DBEdit::refusal(const QString& text) const
{
    if (neverANumber(text))
        return text::AmountTyped::NotAnAmount;
    if (tooLarge(text))
        return text::AmountTyped::TooLarge;
    if (tooManyDecimals(text))
        return text::AmountTyped::TooManyDecimals;
    return text::AmountTyped::Amount;
}

bool DBEdit::tooManyDecimals(const QString& text) const
{
    if (updating_ || !typesNumbers())
        return false;
    const int allowed = allowedDecimals();
    int places = 0;
    // No number (yet): the field decides.
    return allowed >= 0 && text::parseAmount(text, nullptr, &places) && places > allowed;
}

void DBEdit::tellRefused(const QString& typed)
{
    const text::AmountTyped why = refused_;
    if (why == text::AmountTyped::Amount)
        return;
    refused_ = text::AmountTyped::Amount;
    // Past the decimals the box shows, the text typed before the key stays;
    // any other refusal puts back the value held before the typing began, so
    // that no prefix of what was refused is saved.
    if (why != text::AmountTyped::TooManyDecimals)
        putBack();
    tell(why, typed);
}

void DBEdit::tell(text::AmountTyped why, const QString& typed)
{
    const QString words = typesNumbers() ? amountRefusedText(why, allowedDecimals(), typed)
                                         : translate(QStringLiteral("Valor inválido.")) + QLatin1Char(' ') + wholeNumberHint();
    MessageDlg().execute(words, mkError, language(), Buttons::Ok, window());
}

void DBEdit::keyPressEvent(QKeyEvent* event)
{
    if (!isReadOnly() && typesDates()
        && typing_.keyEvent(*event, *this, [this](const QString& text, int cursor) { showTyped(text, cursor); }))
        return;
    if (!isReadOnly() && typesNumbers() && typeKeypadDecimal(*this, *event))
        return;
    // A number field takes only what can make a number: any other printable
    // key is refused in words, never dropped so that the keys around it make
    // another number ("(5)" is not 5); shortcuts and control keys pass.
    const QString typed = event->text();
    const int fi = fieldIndex();
    if (fi >= 0 && !typed.isEmpty() && typed.at(0).isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        const db::FieldType t = query()->fieldDefs()[size_t(fi)].type;
        const QString allowed = t == db::FieldType::Integer ? QStringLiteral("0123456789+-")
            : t == db::FieldType::Float                      ? QStringLiteral("0123456789+-,.eE")
                                                             : QString();
        if (!allowed.isEmpty()) {
            for (const QChar c : typed) {
                if (!allowed.contains(c)) {
                    event->accept();
                    if (!isReadOnly()) {
                        refused_ = text::AmountTyped::NotAnAmount;
                        tellRefused();
                    }
                    return;
                }
            }
        }
    }
    QLineEdit::keyPressEvent(event);
    // Told after the key, once the line edit has put its text back.
    tellRefused();
}

DBEdit* boundEdit(QWidget* parent, const QString& name, db::DataSource* source, const QString& field,
                  const QString& format, bool readOnly)
{
    auto* e = new DBEdit(parent);
    e->setObjectName(name);
    e->setDataSource(source);
    e->setDataField(field);
    if (!format.isEmpty())
        e->setDisplayFormat(format);
    if (readOnly)
        e->setReadOnly(true);
    return e;
}

} // namespace ui
