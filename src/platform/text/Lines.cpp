/*
 * Splits a text into lines once every line ending has become a single newline.
 */
#include "platform/text/Lines.h"

namespace text {

QStringList memoLines(QString text)
{
    // Pairs go first; otherwise "\r\n" would count as two line ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.isEmpty())
        return {};
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

} // namespace text
