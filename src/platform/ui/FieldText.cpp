/*
 * Turns field values into text for display and for editing, and works out how many pixels a
 * field's data needs. Display text uses the field's format when the value's own type suits it, and
 * db::Field::toText otherwise. Editing text goes the same way, but first widens a number mask that
 * would hide decimals the value has. Both the widening and the width of numbers rest on one scan
 * of the mask's first section.
 */
#include "platform/ui/FieldText.h"

#include "platform/db/Query.h"
#include "platform/text/Format.h"

#include <QDate>
#include <QDateTime>
#include <QFontMetrics>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

bool isNumber(int metaType)
{
    switch (metaType) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

QString fieldText(const QVariant& value, db::FieldType type, const QString& format)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const int id = value.metaType().id();

    // The format counts only if the variant really holds a matching type; a Float field holding a
    // string, for one, breaks out to toText below.
    if (!format.isEmpty()) {
        switch (type) {
        case db::FieldType::Float:
        case db::FieldType::Integer:
            if (isNumber(id))
                return text::formatFloat(format, value.toDouble());
            break;
        case db::FieldType::Date:
        case db::FieldType::DateTime:
        case db::FieldType::Time:
            if (id == QMetaType::QDate)
                return value.toDate().toString(format);
            if (id == QMetaType::QDateTime)
                return value.toDateTime().toString(format);
            break;
        case db::FieldType::Bool:
            if (id == QMetaType::Bool) {
                // The format is "true word;false word". Without a ";" a false value gives an empty
                // text, as value(1) is then out of range.
                const QStringList words = format.split(QLatin1Char(';'));
                return value.toBool() ? words.value(0) : words.value(1);
            }
            break;
        default:
            break;
        }
    }

    return db::Field::toText(value, type);
}

namespace {

// The digit places of a number mask's first section (the one positive values
// take), read past quoted text.
struct MaskPlaces {
    int whole = 0;
    int decimals = 0;
    bool point = false;
    int lastPlace = -1; // index in the mask of the last '0' or '#'
};

// For "#,##0.00" this gives whole 4, decimals 2 and lastPlace 7; the comma counts as no place.
MaskPlaces maskPlaces(const QString& mask)
{
    MaskPlaces m;
    QChar quote;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'')
            quote = c;
        else if (c == u';')
            break;
        else if (c == u'.')
            m.point = true;
        else if (c == u'0' || c == u'#') {
            ++(m.point ? m.decimals : m.whole);
            m.lastPlace = i;
        }
    }
    return m;
}

// The largest value a number mask writes in full: as many nines as the first
// section has digit places, whole and decimal.
double widestMaskValue(const QString& mask)
{
    const MaskPlaces m = maskPlaces(mask);
    // "#,##0.00" gives 10000 - 0.01 = 9999.99. The caps keep the nines within what a double can
    // hold.
    const int whole = std::min(m.whole, 15);
    return std::pow(10.0, whole) - std::pow(10.0, -std::min(m.decimals, 6));
}

QString nines(const QString& pattern)
{
    QString s = pattern;
    for (QChar& c : s)
        if (c.isLetter())
            c = u'9';
    return s;
}

} // namespace

int maskDecimals(const QString& mask)
{
    const MaskPlaces m = maskPlaces(mask);
    // -1 means a mask with no digit place, which editText leaves alone; 0 means whole numbers
    // only.
    return m.lastPlace < 0 ? -1 : m.decimals;
}

int decimalsOf(double v)
{
    if (!std::isfinite(v) || v == 0)
        return 0;
    // As the masks read a value: on its first 15 significant digits.
    const double a = std::fabs(v);
    // Digits before the point use up part of the 15: 1234.5 has 4, so it is written with 11
    // decimals and trimmed to "1234.5", giving 1. Binary noise such as that of 0.1 + 0.2 rounds
    // away.
    const int whole = a < 1 ? 1 : int(std::floor(std::log10(a))) + 1;
    QString s = QString::number(a, 'f', std::max(0, 15 - whole));
    if (!s.contains(u'.'))
        return 0;
    while (s.endsWith(u'0'))
        s.chop(1);
    return int(s.size() - s.indexOf(u'.') - 1);
}

QString editText(const QVariant& value, db::FieldType type, const QString& format)
{
    const int places = format.isEmpty() || type != db::FieldType::Float ? -1 : maskDecimals(format);
    if (places < 0 || !value.isValid() || value.isNull())
        return fieldText(value, type, format);
    const int needed = decimalsOf(value.toDouble());
    if (needed <= places)
        return fieldText(value, type, format);
    // The mask with as many more optional decimal places as the value has.
    const MaskPlaces m = maskPlaces(format);
    QString extra(needed - places, u'#');
    if (!m.point)
        extra.prepend(u'.');
    // The new places go right after the last digit place, so a suffix or further sections stay
    // behind them: 1.234 under "0.00" uses "0.00#", and 2.5 under "0" uses "0.#".
    const QString wider = format.left(m.lastPlace + 1) + extra + format.mid(m.lastPlace + 1);
    return fieldText(value, type, wider);
}

int dataWidth(const QFontMetrics& fm, db::FieldType type, int size, const QString& format)
{
    using T = db::FieldType;
    switch (type) {
    case T::Text:
    case T::Memo:
        // 0 means that no width can be told from the field; long texts count as 40 characters.
        return size > 0 ? fm.averageCharWidth() * std::min(size, 40) : 0;
    case T::Float:
    case T::Integer: {
        if (format.isEmpty())
            return 0;
        const double v = widestMaskValue(format);
        // The negative may be wider, through its sign or a section of its own.
        return std::max(fm.horizontalAdvance(text::formatFloat(format, v)),
                        fm.horizontalAdvance(text::formatFloat(format, -v)));
    }
    case T::Date:
        return fm.horizontalAdvance(format.isEmpty() ? QStringLiteral("99/99/9999") : nines(format));
    case T::DateTime:
        return fm.horizontalAdvance(format.isEmpty() ? QStringLiteral("99/99/9999 99:99:99") : nines(format));
    case T::Time:
        return fm.horizontalAdvance(format.isEmpty() ? QStringLiteral("99:99:99") : nines(format));
    default:
        return 0;
    }
}

} // namespace ui
