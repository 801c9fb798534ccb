/*
 * Checks the conversion between ARGB colours and hue, chroma and tone, then the palettes and the
 * colour scheme built on it. Known colours fix the forward direction, and round trips tie the
 * reverse direction to it. The palette and scheme tests measure lightness with lstarFromArgb on
 * the finished colours. Tolerances are needed throughout because a colour is rounded to 8 bits for
 * each channel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "ui_kit/theme/color_scheme.h"
#include "ui_kit/theme/hct.h"

namespace {
// The largest difference in red, green or blue; alpha is left out. The channels become int before
// the subtraction, since unsigned values would wrap below zero. For 0xFF102030 and 0xFF112E30 the
// differences are 1, 14 and 0, so the result is 14.
int channelDistance(quint32 a, quint32 b) {
    int worst = 0;
    for (int shift : {16, 8, 0}) worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}

TEST(HctTest, KnownColoursHaveTheirPublishedCoordinates) {
    struct Case {
        quint32 argb;
        double hue, chroma, tone;
    };
    const Case cases[] = {
        {0xFFFF0000, 27.41, 113.36, 53.24},
        {0xFF00FF00, 142.14, 108.41, 87.74},
        {0xFF0000FF, 282.79, 87.23, 32.30},
        {0xFFFFFFFF, 209.49, 2.87, 100.0},
        {0xFF000000, 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        const Hct hct = Hct::fromArgb(c.argb);
        // Close to grey the hue means little and swings with tiny rounding differences, so it is
        // not compared for white and black.
        if (c.chroma > 5) {
            EXPECT_NEAR(hct.hue(), c.hue, 0.1) << std::hex << c.argb;
        }
        EXPECT_NEAR(hct.chroma(), c.chroma, 0.1) << std::hex << c.argb;
        EXPECT_NEAR(hct.tone(), c.tone, 0.05) << std::hex << c.argb;
    }
}

TEST(HctTest, ColoursRoundTripThroughTheirCoordinates) {
    for (quint32 argb : {0xFF2A82D5u, 0xFF6100EDu, 0xFF00DAC5u, 0xFF8D0000u, 0xFFF44336u, 0xFF2900FFu, 0xFF808080u,
                         0xFFFF0000u, 0xFF0000FFu, 0xFF123456u, 0xFFFEDCBAu}) {
        const Hct hct = Hct::fromArgb(argb);
        const quint32 back = Hct::from(hct.hue(), hct.chroma(), hct.tone()).toArgb();
        // One step in a channel is the rounding allowed on the way back.
        EXPECT_LE(channelDistance(argb, back), 1) << std::hex << argb << " -> " << back;
    }
}

TEST(HctTest, OutOfGamutRequestsKeepHueAndToneAndLoseChroma) {
    // A chroma of 200 is far beyond what sRGB can show; pure blue, with the same hue, reaches
    // 87.23.
    const Hct hct = Hct::from(282.79, 200, 50);
    EXPECT_NEAR(hct.tone(), 50, 0.5);
    EXPECT_NEAR(hct.hue(), 282.79, 2.0);
    EXPECT_LT(hct.chroma(), 200);
    // The lower bound catches a result that keeps the tone by falling back to grey.
    EXPECT_GT(hct.chroma(), 40);
}

TEST(TonalPaletteTest, TonesHaveTheirLightnessAndEnds) {
    const TonalPalette palette = TonalPalette::fromArgb(0xFF2A82D5);
    // The ends are exact black and white whatever the hue of the palette, so they are compared
    // without a tolerance.
    EXPECT_EQ(palette.tone(0), 0xFF000000u);
    EXPECT_EQ(palette.tone(100), 0xFFFFFFFFu);
    for (int tone : {4, 6, 10, 12, 17, 22, 24, 30, 40, 50, 60, 80, 87, 90, 92, 94, 96, 98})
        EXPECT_NEAR(lstarFromArgb(palette.tone(tone)), tone, 0.6) << tone;
    EXPECT_NEAR(Hct::fromArgb(palette.tone(40)).hue(), palette.hue(), 2.0);
}

TEST(ColorSchemeTest, RolesComeFromTheirTones) {
    const ColorScheme light = ColorScheme::fromSchemeColors(SchemeColors::builtInLight(), false);
    const ColorScheme dark = ColorScheme::fromSchemeColors(SchemeColors::builtInDark(), true);
    // Each role is paired with the tone it should have. The same role moves between the schemes:
    // primary is 40 in the light one and 80 in the dark one, whose inversePrimary is 40 again.
    const std::tuple<const char*, QColor, double> cases[] = {
        {"light primary", light.primary, 40},           {"light onPrimary", light.onPrimary, 100},
        {"light tertiary", light.tertiary, 30},         {"light secondaryContainer", light.secondaryContainer, 95},
        {"light surface", light.surface, 98},           {"light surfaceDim", light.surfaceDim, 87},
        {"light outlineVariant", light.outlineVariant, 80}, {"dark primary", dark.primary, 80},
        {"dark surface", dark.surface, 6},              {"dark surfaceBright", dark.surfaceBright, 24},
        {"dark containerHighest", dark.surfaceContainerHighest, 22}, {"dark inversePrimary", dark.inversePrimary, 40},
    };
    for (const auto& [name, color, tone] : cases) EXPECT_NEAR(lstarFromArgb(color.rgba()), tone, 0.6) << name;
    // The primary hue is the brand's.
    EXPECT_NEAR(Hct::fromArgb(light.primary.rgba()).hue(), Hct::fromArgb(0xFF2A82D5).hue(), 2.0);
    // The dark error comes from the dark error colour, the light one from the light one.
    EXPECT_NE(light.error, dark.error);
}
}  // namespace
