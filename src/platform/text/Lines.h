#pragma once
// The lines of a memo's text as the stored memos count them.
#include <QString>
#include <QStringList>

namespace text {

// "\r\n", "\r" and "\n" all end a line; an empty text has no line and a final
// line break opens no further line ("a\nb\n" is two lines, "a\n\nb" three).
QStringList memoLines(QString text);

} // namespace text
