#include <gtest/gtest.h>

#include "core/constant/count_text.h"
#include "core/constant/display_date.h"
#include "core/constant/wire_label.h"

namespace {

bool hasEasternDigit(const QString& text) {
    for (const QChar c : text)
        if ((c.unicode() >= 0x0660 && c.unicode() <= 0x0669) || (c.unicode() >= 0x06F0 && c.unicode() <= 0x06F9)) return true;
    return false;
}

TEST(DisplayDateTest, EachLanguageHasOneFormWithWesternDigits) {
    const QDateTime afternoon(QDate(2026, 3, 5), QTime(14, 7));
    const QDateTime morning(QDate(2026, 12, 1), QTime(5, 0));
    struct Case {
        QDateTime value;
        bool arabic;
        QString clock, date, monthDayClock;
    };
    const std::vector<Case> cases = {
        {afternoon, false, "2:07 PM", "Mar 5, 2026", "Mar 5, 2:07 PM"},
        {afternoon, true, u"2:07 م"_qs, u"5 مارس 2026"_qs, u"5 مارس، 2:07 م"_qs},
        {morning, false, "5:00 AM", "Dec 1, 2026", "Dec 1, 5:00 AM"},
        {morning, true, u"5:00 ص"_qs, u"1 ديسمبر 2026"_qs, u"1 ديسمبر، 5:00 ص"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock.toStdString());
        EXPECT_EQ(display_date::clock(c.value.time(), c.arabic), c.clock);
        EXPECT_EQ(display_date::date(c.value.date(), c.arabic), c.date);
        EXPECT_EQ(display_date::monthDayClock(c.value, c.arabic), c.monthDayClock);
    }
}

TEST(DisplayDateTest, PatternsNeverGiveArabicIndicDigitsOrLatinMarkersInArabic) {
    const QDateTime value(QDate(2025, 11, 28), QTime(23, 59, 58));
    for (const QString& pattern : {u"d-M-yyyy"_qs, u"ddd d MMM yyyy"_qs, u"dddd"_qs, u"MMMM yyyy"_qs, u"hh:mm:ss AP"_qs,
                                   u"h:mm ap"_qs, u"yyyy/MM/dd"_qs}) {
        const QString ar = display_date::format(value, pattern, true);
        EXPECT_FALSE(hasEasternDigit(ar)) << ar.toStdString();
        EXPECT_FALSE(ar.contains(u"PM"_qs, Qt::CaseInsensitive)) << ar.toStdString();
        const QString en = display_date::format(value, pattern, false);
        EXPECT_FALSE(hasEasternDigit(en)) << en.toStdString();
    }
    EXPECT_EQ(display_date::format(value.date(), u"d-M-yyyy"_qs, true), u"28-11-2025"_qs);
    EXPECT_EQ(display_date::format(value.date(), u"ddd"_qs, true), u"الجمعة"_qs);
    EXPECT_EQ(display_date::westernDigits(u"٠١٢٣٤٥٦٧٨٩ ۴۵ ١٫٥"_qs), u"0123456789 45 1.5"_qs);
}

TEST(CountTextTest, NounTakesTheFormOfItsCount) {
    struct Case {
        qint64 count;
        QString en, ar;
    };
    const std::vector<Case> cases = {
        {0, "0 Items", u"0 عنصر"_qs},       {1, "1 Item", u"1 عنصر"_qs},       {2, "2 Items", u"2 عنصران"_qs},
        {3, "3 Items", u"3 عناصر"_qs},      {10, "10 Items", u"10 عناصر"_qs},  {11, "11 Items", u"11 عنصرًا"_qs},
        {99, "99 Items", u"99 عنصرًا"_qs},  {100, "100 Items", u"100 عنصر"_qs}, {103, "103 Items", u"103 عناصر"_qs},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(countText(c.count, count_nouns::items, false), c.en);
        EXPECT_EQ(countText(c.count, count_nouns::items, true), c.ar);
    }
    EXPECT_EQ(countText(1, count_nouns::lowerItems, false), u"1 item"_qs);
    EXPECT_EQ(countText(1, count_nouns::lowerItems, true), u"1 صنف"_qs);
    EXPECT_EQ(countText(4, count_nouns::lowerItems, true), u"4 أصناف"_qs);
    EXPECT_EQ(countText(1, count_nouns::orders, false), u"1 Order"_qs);
    EXPECT_EQ(countText(7, count_nouns::orders, true), u"7 طلبات"_qs);
    EXPECT_EQ(countText(2, count_nouns::subOrders, false), u"2 Sub Orders"_qs);
    EXPECT_EQ(countText(2, count_nouns::subOrders, true), u"2 طلبان فرعيان"_qs);
    EXPECT_EQ(countText(12, count_nouns::subOrders, true), u"12 طلبًا فرعيًا"_qs);
}

TEST(WireLabelTest, KnownValuesHaveBothLabelsAndUnknownOnesShowAsTheyCame) {
    constexpr WireLabel table[] = {{u"open", u"Open", u"مفتوحة"}, {u"on time", u"On Time", u"في الوقت"}};
    EXPECT_EQ(wireLabel(table, u"open"_qs, false), u"Open"_qs);
    EXPECT_EQ(wireLabel(table, u" OPEN "_qs, true), u"مفتوحة"_qs);
    EXPECT_EQ(wireLabel(table, u"on time"_qs, true), u"في الوقت"_qs);
    EXPECT_EQ(wireLabel(table, u"reopened"_qs, true), u"reopened"_qs);
    EXPECT_EQ(wireLabel(table, QString(), false), QString());
    EXPECT_TRUE(isKnownWire(table, u"Open"_qs));
    EXPECT_FALSE(isKnownWire(table, u"closed"_qs));
}

}  // namespace
