#pragma once
// The weekday and the month of a date in words, in the language index of the
// documents (1 Portuguese, 2 English, 3 Spanish; any other reads as
// Portuguese), as text::longDate writes them. An invalid date gives "".
#include <QDate>
#include <QString>

namespace text {

QString weekdayName(const QDate& date, int language);
QString monthName(const QDate& date, int language);
// The word between the day, the month and the year of a date in words: "of"
// in English, "de" in Portuguese and Spanish.
QString dateConnective(int language);

} // namespace text
