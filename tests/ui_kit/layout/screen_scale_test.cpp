/*
 * Checks how lengths and fonts scale from a design size to the real window, and how the text
 * factor of the platform is limited. The scale is the window's size divided by the design's, taken
 * for each axis. A screen finds the design size through the scope above it and the window's size
 * through its top-level widget, and a scale read again after a resize has the new size.
 */
#include "ui_kit/layout/screen_scale.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "core/state/scope.h"
#include "ui_kit/layout/text_scale.h"

namespace {

TEST(ScreenScaleTest, LengthsScaleFromTheDesignSizeAndFontsFromTheWidth) {
    // w goes by the width, h by the height, r by the smaller of the two ratios and sp by the width
    // alone. For a tablet window of 1400x950 the ratios are about 1.71 and 0.81, so r(100) is
    // about 80.5 while sp(16) is about 27.3.
    const struct {
        bool tablet;
        QSizeF window;
        double w100, h100, r100, sp16;
    } cases[] = {
        {false, {3024, 1964}, 100, 100, 100, 16},
        {false, {1512, 982}, 50, 50, 50, 8},
        {false, {1400, 950}, 100 * 1400.0 / 3024, 100 * 950.0 / 1964, 100 * 1400.0 / 3024, 16 * 1400.0 / 3024},
        {true, {820, 1180}, 100, 100, 100, 16},
        {true, {1640, 1180}, 200, 100, 100, 32},  // wider than designed: lengths by the height
        {true, {1400, 950}, 100 * 1400.0 / 820, 100 * 950.0 / 1180, 100 * 950.0 / 1180, 16 * 1400.0 / 820},
    };
    for (const auto& c : cases) {
        const ScreenScale scale{QSizeF(ScreenDesign::forTablet(c.tablet).size), c.window};
        EXPECT_DOUBLE_EQ(scale.w(100), c.w100) << c.tablet << " " << c.window.width();
        EXPECT_DOUBLE_EQ(scale.h(100), c.h100) << c.tablet << " " << c.window.width();
        EXPECT_DOUBLE_EQ(scale.r(100), c.r100) << c.tablet << " " << c.window.width();
        EXPECT_DOUBLE_EQ(scale.sp(16), c.sp16) << c.tablet << " " << c.window.width();
        // Shares of the window do not depend on the design size.
        EXPECT_DOUBLE_EQ(scale.sw(0.5), c.window.width() / 2);
        EXPECT_DOUBLE_EQ(scale.sh(0.25), c.window.height() / 4);
    }
}

TEST(ScreenScaleTest, ScreensReadTheDesignSizeTheRootProvidesOverTheirWindow) {
    QWidget root;
    root.resize(1640, 1180);
    QWidget screen(&root);
    EXPECT_EQ(ScreenScale::of(&screen).design, QSizeF(3024, 1964));  // none provided: the desktop's
    ScreenDesign tablet = ScreenDesign::forTablet(true);
    Scope::provide<ScreenDesign>(&root, &tablet);
    const ScreenScale scale = ScreenScale::of(&screen);
    EXPECT_EQ(scale.design, QSizeF(820, 1180));
    EXPECT_EQ(scale.window, QSizeF(1640, 1180));
    root.resize(820, 590);  // follows the window
    // The height ratio 590/1180 is 0.5 and the width ratio is 1, so the smaller one makes 10 into
    // 5.
    EXPECT_DOUBLE_EQ(ScreenScale::of(&screen).r(10), 5);
}

TEST(TextScaleTest, ThePlatformFactorIsClampedIntoTheWindowsRange) {
    // The factor is held at both ends: at a width of 1400, 1.25 drops to 1.2 and 0.8 rises to 1.0.
    // Within the range it passes unchanged, as 1.1 does at 500.
    const struct {
        double width, platform, clamped;
    } cases[] = {
        {400, 1.5, 1.4}, {640, 1.4, 1.4}, {700, 1.35, 1.3}, {839.5, 1.25, 1.2},
        {1400, 1.25, 1.2}, {1400, 0.8, 1.0}, {500, 1.1, 1.1}, {1400, 1.0, 1.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TextScale::forWidth(c.width).clamp(c.platform), c.clamped) << c.width << " " << c.platform;
    // The value depends on the machine that runs the test, so only its sign can be checked.
    EXPECT_GT(TextScale::platformFactor(), 0);
}

}  // namespace
