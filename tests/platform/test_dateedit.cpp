// The date edit: "dd/MM/yyyy" and the empty date.
#include "platform/ui/DateEdit.h"

#include <gtest/gtest.h>

TEST(DateEdit, EmptyDateAndDateTexts)
{
    ui::DateEdit e;
    EXPECT_TRUE(e.isEmpty()) << "a new edit holds no date";
    EXPECT_EQ(e.dateText(), QString());
    EXPECT_TRUE(e.value().isNull());
    EXPECT_EQ(e.displayFormat(), QStringLiteral("dd/MM/yyyy"));

    const struct { const char* set; const char* text; } cases[] = {
        {"15/03/2025", "15/03/2025"},
        {"1/2/2024", "01/02/2024"},
        {"29/02/2024", "29/02/2024"},
        {"", ""},
        {"31/02/2025", ""},
        {"2025-03-15", ""},
        {"01/01/1900", ""}, // the program's "no date"
        {"02/01/1900", "02/01/1900"},
    };
    for (const auto& c : cases) {
        e.setDateText(QStringLiteral("10/10/2010"));
        e.setDateText(QString::fromLatin1(c.set));
        EXPECT_EQ(e.dateText(), QString::fromLatin1(c.text)) << c.set;
        EXPECT_EQ(e.isEmpty(), *c.text == '\0') << c.set;
    }

    e.setValue(QDate(2025, 3, 15));
    EXPECT_EQ(e.value(), QDate(2025, 3, 15));
    EXPECT_EQ(e.text(), QStringLiteral("15/03/2025"));
    e.clear();
    EXPECT_TRUE(e.isEmpty());
    EXPECT_EQ(e.text().trimmed(), QString());
    e.setValue(QDate());
    EXPECT_TRUE(e.isEmpty());
}
