#pragma once
// How data-aware controls show a field's value: the edit, the grid and the
// labels that follow them must agree on every type.
#include "platform/db/Layout.h"

#include <QString>
#include <QVariant>

class QFontMetrics;

namespace ui {

// The text of `value` (a value as the query holds it) of a field of `type`.
// Without a format it is what Field::asString reads: "" for NULL, "True"/"False",
// dates "dd/MM/yyyy" (a date-time with its time when it has one), floats with ","
// as the decimal point. A display format is set as:
//   Float, Integer  a text::formatFloat mask ("###,###,##0.00");
//   Date, DateTime, Time  a date/time pattern in Qt's letters ("MM/yyyy");
//   Bool  "true text;false text" ("Sim;Não").
// A text or memo field ignores the format.
QString fieldText(const QVariant& value, db::FieldType type, const QString& format = {});

// The decimal places of a number mask ("###,###,##0.00" -> 2, "#,##0" -> 0),
// or -1 for a format that is no number mask.
int maskDecimals(const QString& mask);

// The decimal places `v` has, read on its first 15 significant digits as the
// masks read it (150.0015 -> 4, 0.1 -> 1, 12 -> 0).
int decimalsOf(double v);

// The text of a value in an edit being changed: as fieldText, but a number
// with more decimals than its mask shows them all ("150,0015" where the mask
// alone shows "150,00"), so the edit shows the value it holds.
QString editText(const QVariant& value, db::FieldType type, const QString& format = {});

// The width, in pixels of `fm`, of the widest text a field shows, so that a
// control is never narrower than its data: a text of declared size n takes
// min(n, 40) average characters; a number shown through a mask the widest
// value the mask writes ("###,###,##0.00" -> "999.999.999,99"); a date
// "99/99/9999" (or its pattern with nines), a time "99:99:99". 0 where no rule
// applies (a text without a size, a number without a mask).
int dataWidth(const QFontMetrics& fm, db::FieldType type, int size, const QString& format = {});

} // namespace ui
