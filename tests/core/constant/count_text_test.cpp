/*
 * Checks that a number is followed by the noun form it calls for, with the last argument choosing
 * Arabic over English.
 */
#include "core/constant/count_text.h"

#include <gtest/gtest.h>

namespace {

TEST(CountTextTest, NounTakesTheFormOfItsCount) {
    struct Case {
        qint64 count;
        QString en, ar;
    };
    // The counts sit at the edges of the Arabic forms: 2 is dual, 3 to 10 plural, 11 to 99
    // accusative singular. From 100 on the last two digits decide, so 103 reads like 3 and 100
    // like 0.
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
    // The adjective has to agree along with the noun.
    EXPECT_EQ(countText(12, count_nouns::subOrders, true), u"12 طلبًا فرعيًا"_qs);
}

}  // namespace
