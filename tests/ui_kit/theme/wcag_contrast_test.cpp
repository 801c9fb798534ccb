#include <gtest/gtest.h>

#include "ui_kit/theme/wcag_contrast.h"

namespace {

// Chip and button inks of the Parts on their grounds: moved only as far as 3.5:1 needs, the same
// hue, darker on a light ground and lighter on a dark one.
TEST(WcagContrastTest, ReadableOnMovesAnInkOnlyAsFarAsTheRatioNeeds) {
    const struct {
        QColor ink, ground;
        bool moves, darker;
    } cases[] = {
        {QColor(0xC9, 0x8A, 0x1B), QColor(0xFB, 0xF3, 0xE2), true, true},    // amber on its pale fill, 2.6:1
        {QColor(0x10, 0xB9, 0x81), QColor(Qt::white), true, true},           // the brand green behind white
        {QColor(Qt::white), QColor(0xA0, 0xC8, 0xF8), true, true},           // white on the dark theme's primary
        {QColor(0x7C, 0x3A, 0xED), QColor(0x38, 0x18, 0x20), true, false},   // violet on a dark chip
        {QColor(0x33, 0x33, 0x33), QColor(Qt::white), false, false},        // already readable
    };
    for (const auto& c : cases) {
        const QColor shown = WcagContrast::readableOn(c.ink, c.ground, 3.5);
        EXPECT_GE(WcagContrast::ratio(shown, c.ground), 3.5) << c.ink.name().toStdString() << " on " << c.ground.name().toStdString();
        EXPECT_EQ(shown != c.ink, c.moves) << c.ink.name().toStdString();
        if (!c.moves) continue;
        EXPECT_EQ(shown.lightnessF() < c.ink.lightnessF(), c.darker) << c.ink.name().toStdString();
        if (c.ink.saturation() > 0) {
            EXPECT_NEAR(shown.hslHueF(), c.ink.hslHueF(), 0.02) << c.ink.name().toStdString();
        }
        // It moved because the ink itself read below the ratio.
        EXPECT_LT(WcagContrast::ratio(c.ink, c.ground), 3.5);
    }
}

}  // namespace
