/*
 * Converts between a field's RTF and the formatted document on screen. refresh loads the field
 * into the document, and onChanged writes the document back after an edit. shown_ holds the RTF
 * last loaded or written, so both can tell a real change from an echo, while updating_ blocks the
 * signals that their own changes raise.
 */
#include "platform/ui/DBRichEdit.h"

#include "platform/db/Query.h"
#include "platform/text/Rtf.h"

#include <utility>

namespace ui {

DBRichEdit::DBRichEdit(QWidget* parent) : QTextEdit(parent)
{
    QTextEdit::setReadOnly(true);
    setAcceptRichText(false); // pasted text takes the box's formats, as typed text does
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(this, &QTextEdit::textChanged, this, &DBRichEdit::onChanged);
}

void DBRichEdit::setDataSource(db::DataSource* source)
{
    link_.setDataSource(source);
    refresh();
}

void DBRichEdit::setDataField(const QString& name)
{
    link_.setField(name);
    // Forces the next refresh to load the document even if the new field holds the same text as
    // the old one.
    hasShown_ = false;
    refresh();
}

void DBRichEdit::setReadOnly(bool on)
{
    userReadOnly_ = on;
    refresh();
}

void DBRichEdit::refresh()
{
    if (updating_)
        return;
    const int fi = link_.fieldIndex();
    const QString stored = link_.hasRow() ? link_.query()->field(fi).asString() : QString();
    QTextEdit::setReadOnly(userReadOnly_ || !link_.editing() || fi < 0);
    // The stored text is compared with shown_ and not with the document, since RTF converted back
    // from a document need not match its source letter for letter. Skipping the reload also keeps
    // the cursor in place.
    if (hasShown_ && stored == shown_)
        return;
    updating_ = true;
    rtf::toDocument(stored, *document());
    document()->setModified(false);
    updating_ = false;
    shown_ = stored;
    hasShown_ = true;
}

void DBRichEdit::onChanged()
{
    if (updating_)
        return;
    const int fi = link_.fieldIndex();
    if (fi < 0 || !link_.editing() || userReadOnly_)
        return;
    const QString rtfText = rtf::fromDocument(*document());
    if (rtfText == shown_)
        return;
    updating_ = true;
    try {
        link_.query()->field(fi).setAsString(rtfText);
    } catch (...) {
        updating_ = false;
        throw;
    }
    updating_ = false;
    // Set only after the write succeeded; a later refresh that reads this text back then leaves
    // the document alone.
    shown_ = rtfText;
}

} // namespace ui
