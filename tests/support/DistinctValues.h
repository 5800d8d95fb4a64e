#pragma once
// Values that tell the columns of one row apart, and reading them back: for
// the tests that write every column of a layout and check each one.
#include "platform/db/Layout.h"
#include "platform/db/Query.h"

#include <QDateTime>
#include <QVariant>
#include <gtest/gtest.h>

namespace testsupport {

// A value for column `i` of a layout that no other column of the row holds
// (booleans alternate).
inline QVariant distinctValue(const db::ColumnDef& c, int i)
{
    using db::FieldType;
    switch (c.type) {
    case FieldType::Integer:
        return 1000 + i;
    case FieldType::Float:
        return 1000 + i + 0.25;
    case FieldType::Bool:
        return i % 2 == 0;
    case FieldType::Date:
        return QDate(2024, 1, 1).addDays(i);
    case FieldType::Time:
    case FieldType::DateTime:
        return QDateTime(QDate(2024, 1, 1).addDays(i), QTime(i % 24, i % 60, (i * 7) % 60));
    default: {
        const QString text = QStringLiteral("v%1 ç").arg(i);
        return c.size > 0 ? text.left(c.size) : text;
    }
    }
}

// `f` holds `v`, read as the type of `c`.
inline void expectValue(const db::Field& f, const db::ColumnDef& c, const QVariant& v)
{
    using db::FieldType;
    switch (c.type) {
    case FieldType::Integer:
        EXPECT_EQ(f.asInteger(), v.toInt()) << c.name.toStdString();
        break;
    case FieldType::Float:
        EXPECT_DOUBLE_EQ(f.asFloat(), v.toDouble()) << c.name.toStdString();
        break;
    case FieldType::Bool:
        EXPECT_EQ(f.asBoolean(), v.toBool()) << c.name.toStdString();
        break;
    case FieldType::Date:
        EXPECT_EQ(f.asDate(), v.toDate()) << c.name.toStdString();
        break;
    case FieldType::Time:
    case FieldType::DateTime:
        EXPECT_EQ(f.asDateTime(), v.toDateTime()) << c.name.toStdString();
        break;
    default:
        EXPECT_EQ(f.asString(), v.toString()) << c.name.toStdString();
    }
}

} // namespace testsupport
