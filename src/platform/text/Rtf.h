#pragma once
// Rich text stored as RTF (the notes columns the sibling programs share) to
// and from Qt's rich text: paragraphs and their alignment, font name and size,
// bold, italic, underline, colour and escaped characters. Groups it does not
// know are skipped, never shown as text.
#include <QString>

class QTextDocument;

namespace rtf {

// Fills `doc` from stored text: RTF (starting "{\rtf"), or plain text as it is.
void toDocument(const QString& stored, QTextDocument& doc);
// The document as RTF, the form the notes are stored in.
QString fromDocument(const QTextDocument& doc);

} // namespace rtf
