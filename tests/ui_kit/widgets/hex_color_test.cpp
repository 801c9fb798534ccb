/*
 * Checks that six and eight digit hex texts become colours, with or without a leading #, and that
 * missing, short or non-hex text gives nullopt.
 */
#include <gtest/gtest.h>

#include "ui_kit/widgets/hex_color.h"

namespace {
TEST(HexColorTest, SixDigitsAreOpaqueAndEightKeepAlpha) {
    EXPECT_EQ(HexColor::fromHex("#2A82D5"), QColor::fromRgba(0xFF2A82D5));
    EXPECT_EQ(HexColor::fromHex("2A82D5"), QColor::fromRgba(0xFF2A82D5));
    // With eight digits the alpha comes first: 80, then 2A82D5.
    EXPECT_EQ(HexColor::fromHex("802A82D5"), QColor::fromRgba(0x802A82D5));
    EXPECT_EQ(HexColor::tryFromHex(std::nullopt), std::nullopt);
    EXPECT_EQ(HexColor::tryFromHex(QString("#abc")), std::nullopt);
    EXPECT_EQ(HexColor::tryFromHex(QString("zzzzzz")), std::nullopt);
    EXPECT_EQ(HexColor::tryFromHex(QString(" #2A82D5 ")), QColor::fromRgba(0xFF2A82D5));
    EXPECT_EQ(HexColor::tryFromHex(QString("80123456"))->alpha(), 0x80);
}
}  // namespace
