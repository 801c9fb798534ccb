/*
 * Pins down how loose the e-mail check is: text after the address passes, a domain without an
 * inner dot fails. limitText() shortens only longer text.
 */
#include <gtest/gtest.h>

#include "ui_kit/widgets/string_extension.h"

namespace {
TEST(StringExtensionTest, EmailShapeAndLimit) {
    EXPECT_TRUE(isValidEmail("a.b@shop.com"));
    EXPECT_TRUE(isValidEmail("a@shop.com trailing text"));
    EXPECT_TRUE(isValidEmail("a,b@shop.com"));  // the +-/ range admits the comma
    EXPECT_FALSE(isValidEmail("a@shopcom"));
    EXPECT_FALSE(isValidEmail("a@.shop.com"));
    EXPECT_EQ(limitText("abcdef", 3), "abc");
    EXPECT_EQ(limitText("abcdef", 10), "abcdef");
}
}  // namespace
