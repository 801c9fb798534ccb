/*
 * Checks that initials come from at most two words, in capitals, with surplus spaces skipped and
 * blank names giving nothing.
 */
#include <gtest/gtest.h>

#include "ui_kit/widgets/string_utils.h"

namespace {
TEST(StringUtilsTest, InitialsOfTheFirstTwoWords) {
    EXPECT_EQ(StringUtils::getNameInitials(""), "");
    EXPECT_EQ(StringUtils::getNameInitials("   "), "");
    EXPECT_EQ(StringUtils::getNameInitials("  sara   al  noor "), "SA");
    EXPECT_EQ(StringUtils::getNameInitials("omar"), "O");
}
}  // namespace
