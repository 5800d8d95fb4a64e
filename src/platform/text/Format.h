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

// The one reading of a number typed, pasted or written as text anywhere in
// the program (bound boxes, plain amount and rate boxes, Field::setAsString).
// Blanks and line ends around the text do not count. The comma is the
// decimal point and dots before it group thousands in threes: "1.234,56",
// "1234,5", "-10,00", ",5". Without a comma, dots in groups of three are
// thousands ("1.200" is 1200, "1.234.567" too); any other single dot is a
// decimal point ("12.50", "0.5", "1234.5"). An exponent
// may follow ("1e-05", "1,5e+20": the program's own texts of tiny or huge
// values). Anything else is no number: a dot after the comma ("1,234.56",
// "1,250.00"), two commas, letters, a currency sign, blanks inside.
// Returns false (leaving *out untouched) then. `decimals`, when given,
// takes the decimal places the value was typed with, trailing zeros not
// counted ("7,100" -> 1, "1.200" -> 0, "1,5e-3" -> 4).
bool parseAmount(const QString& s, double* out, int* decimals = nullptr);

// Whether more keys may still make `s` a number by parseAmount: "", "-",
// ",", "1.", "1.200," may; "R$", "1,2." and "1,2,3" never will.
bool amountPrefix(const QString& s);

// Whether `s` has dots and no comma and parseAmount reads its dots as
// thousands ("5.125", "1.200", "1.234.567"): right in an amount, never meant
// in a box that shows more decimals than the cents.
bool dotsReadAsThousands(const QString& s);

// `s` with its last dot made the decimal comma: the form a text refused by
// dotsReadAsThousands was meant in ("5.125" -> "5,125").
QString commaForm(const QString& s);

// A typed amount for a box that shows `decimals` places (-1: no limit): the
// value, or why it is refused: no number; more decimals than the box shows;
// beyond kLargestAmount (Rounding.h), where the cents typed would be lost;
// in a box showing more than two decimals, dots read as thousands.
enum class AmountTyped { Amount, NotAnAmount, TooManyDecimals, TooLarge, PointForComma };
AmountTyped readTypedAmount(const QString& s, int decimals, double* out);

// A typed rate: any number of decimals, read as a box showing more than two
// reads ("5.125" refused, "5,125" taken).
AmountTyped readTypedRate(const QString& s, double* out);

// The form an amount box takes, for the messages that say what to type:
// 2 places "1.234,56", 0 (or none) "1.234", 6 "1.234,567890".
QString amountForm(int decimals);

// The one reading of a date as a user types it, for every box and every
// text a screen reads a date from: "dd/MM/yyyy" or "d/M/yyyy", or a year of
// two digits, read in the hundred years of twoDigitYear ("15/03/72" is
// 15/03/1972 in 2026, "15/02/27" is 15/02/2027). An invalid QDate on
// anything else; `why`, when given, then tells a year of one, three or more
// than four digits (YearDigits) from any other text (NotADate).
enum class DateRefusal { None, NotADate, YearDigits };
QDate parseDate(const QString& s, DateRefusal* why = nullptr);

// The year two digits (0 to 99) name, as desktop systems read them: the one
// in the hundred years from 80 years before this year to 19 after it (in
// 2026, 1946 to 2045: "72" is 1972, "27" is 2027, "45" is 2045, "46" is 1946).
int twoDigitYear(int digits);
// The first year of those hundred: this year less 80.
int firstTwoDigitYear();
// This year, by the workstation's clock, unless fixed by setThisYear (a test
// fixes it so that the hundred years do not move under it; 0 unfixes it).
int thisYear();
void setThisYear(int year);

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
