#pragma once
// The one formatting module. Dates, times and numbers look the same in every
// language of the program: dates "dd/MM/yyyy", times "HH:mm:ss", numbers with
// "," as the decimal separator and "." between thousands.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace text {

// An invalid (or null) value gives "".
QString formatDate(const QDate& date);         // "dd/MM/yyyy"
QString formatTime(const QTime& time);         // "HH:mm:ss"
QString formatDateTime(const QDateTime& when); // "dd/MM/yyyy HH:mm:ss"

// Formats `v` by a picture mask, e.g. "###,###,##0.00",
// "#,##0", "0.000000":
//   '0'  a digit always written; '#' a digit written only when significant
//        (in the decimals: only when not a trailing zero);
//   ','  anywhere in the whole part: thousands are grouped;
//   '.'  the decimal point;
//   ';'  separates the sections for positive, negative and zero values (a
//        negative value in its own section is written without its sign);
//   text before and after the digits is copied ("..." or '...' quote it).
// The output always uses "," for the decimal point and "." between thousands.
// The value is rounded on its decimal digits (15 significant, as typed),
// halves away from zero: 1.0005 with "0.000" -> "1,001". A mask with two
// decimals (an amount) first rounds the value as the sums do, halves to even
// (roundHalfEven): 2.675 -> "2,68", 1.005 -> "1,00", 512.345 -> "512,34".
// A value that rounds to zero has no sign: -0.004 -> "0,00".
QString formatFloat(const QString& mask, double v);

QString formatAmount(double v); // "###,###,##0.00"
QString formatRate(double v);   // "###,###,##0.000000"

// Reads an amount as the user types it: "1.234,56", "1234,56", "-10",
// " 12,5 ". Dots group thousands (in threes), the comma is the decimal
// point. Returns false (leaving *out untouched) on anything else.
bool parseAmount(const QString& s, double* out);

// The one reading of a date as a user types it, for every box and every
// text a screen reads a date from: "dd/MM/yyyy" or "d/M/yyyy", or a year of
// two digits, read as 2000 to 2099 ("15/02/27" is 15/02/2027). An invalid
// QDate on anything else; `why`, when given, then tells a year of one, three
// or more than four digits (YearDigits) from any other text (NotADate).
enum class DateRefusal { None, NotADate, YearDigits };
QDate parseDate(const QString& s, DateRefusal* why = nullptr);

// The long date of letters and documents: the weekday, ", ", the day without
// a leading zero, two blanks, the connecting word, the month, the connecting
// word, the year and a trailing blank ("segunda-feira, 3  de março de 2025 ",
// "Monday, 3  of March of 2025 "), with the names and words of the language
// index (1 Portuguese, 2 English, 3 Spanish; any other reads as Portuguese).
// An invalid date gives "".
QString longDate(const QDate& date, int language);
// The same without the weekday and the blanks around: "3  de março de 2025".
QString dayMonthYear(const QDate& date, int language);
// The weekday's and the month's full names in the language index's words.
QString weekdayName(const QDate& date, int language);
QString monthName(const QDate& date, int language);

// The place-and-date line of a document: the place, the separator and the
// date; with no place (a user without a city), the date alone.
QString placeAndDate(const QString& place, const QString& date, const QString& separator = QStringLiteral(", "));

// Capitals as documents print them: every letter, accented ones too, in the
// user's locale ("março" -> "MARÇO").
QString capitals(const QString& s);

} // namespace text
