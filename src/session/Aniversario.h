#pragma once
// The birthday of a user or a contact, chosen in two lists (day and month,
// each with an empty first item) and stored as a date of which only the day
// and the month matter.
#include <QDate>

#include <optional>

class QComboBox;

// Fills the day list ("", "1" to "31") and the month list ("", "JAN" to "DEZ").
void ListasAniversario(QComboBox* dia, QComboBox* mes);

// The date of day `dia` and month `mes` (list indexes, 0: none) in the
// workstation's current year; February's 30 and 31 become 29, and 29 February
// is taken in 2004 so that it always exists. None without a day or a month,
// or for a day the month lacks (31 April).
std::optional<QDate> DataAniversario(int dia, int mes);

// Shows a stored birthday in the lists (both empty without one).
void MostraListasAniversario(QComboBox* dia, QComboBox* mes, const QDate& data);
