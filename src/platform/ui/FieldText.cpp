#include "platform/ui/FieldText.h"

#include "platform/db/Query.h"
#include "platform/text/Format.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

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

    return db::Field::toText(value, type);
}

} // namespace ui
