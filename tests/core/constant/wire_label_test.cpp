/*
 * Checks the lookup of a wire value in a table of English and Arabic labels, where a value the
 * table lacks comes back unchanged.
 */
#include "core/constant/wire_label.h"

#include <gtest/gtest.h>

namespace {

TEST(WireLabelTest, KnownValuesHaveBothLabelsAndUnknownOnesShowAsTheyCame) {
    constexpr WireLabel table[] = {{u"open", u"Open", u"مفتوحة"}, {u"on time", u"On Time", u"في الوقت"}};
    EXPECT_EQ(wireLabel(table, u"open"_qs, false), u"Open"_qs);
    // Outer spaces and case are ignored, so " OPEN " finds the "open" row.
    EXPECT_EQ(wireLabel(table, u" OPEN "_qs, true), u"مفتوحة"_qs);
    EXPECT_EQ(wireLabel(table, u"on time"_qs, true), u"في الوقت"_qs);
    EXPECT_EQ(wireLabel(table, u"reopened"_qs, true), u"reopened"_qs);
    EXPECT_EQ(wireLabel(table, QString(), false), QString());
    EXPECT_TRUE(isKnownWire(table, u"Open"_qs));
    EXPECT_FALSE(isKnownWire(table, u"closed"_qs));
}

}  // namespace
