#include "platform/ui/FieldText.h"

#include "platform/text/Format.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

namespace ui {

namespace {

// Field::asString's own float form: 15 significant digits, "," for the point.
QString plainFloat(double d)
{
    QString s = QString::number(d, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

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
                const QStringList words = format.split(QLatin1Char(';'));
                return value.toBool() ? words.value(0) : words.value(1);
            }
            break;
        default:
            break;
        }
    }

    switch (id) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (type == db::FieldType::Time)
            return dt.time().toString(QStringLiteral("HH:mm:ss"));
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return plainFloat(value.toDouble());
    default:
        return value.toString();
    }
}

} // namespace ui
