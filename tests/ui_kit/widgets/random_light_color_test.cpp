/*
 * Pins the text hash to fixed values and checks that a colour seeded from a text repeats, differs
 * between two texts and is light or dark as asked.
 */
#include <gtest/gtest.h>

#include "ui_kit/widgets/random_light_color.h"

namespace {
TEST(SeededColorTest, SameTextSameColourOnEveryRun) {
    // FNV-1a reference values, over the UTF-8 of the text.
    EXPECT_EQ(stableHash("SA"), 0x580284D9u);
    EXPECT_EQ(stableHash(QStringLiteral("سارة")), 0xE9A15CB1u);
    EXPECT_EQ(stableHash(""), 2166136261u);
    EXPECT_EQ(stableHash("a"), 0xE40C292Cu);
    const QColor light = seededLightColor("SA", false);
    EXPECT_EQ(light, seededLightColor("SA", false));
    EXPECT_NEAR(light.lightnessF(), 0.8, 0.01);
    EXPECT_NEAR(light.hslSaturationF(), 0.5, 0.02);
    // The flag lowers the lightness from 0.8 to 0.3.
    EXPECT_NEAR(seededLightColor("SA", true).lightnessF(), 0.3, 0.01);
    EXPECT_NE(seededLightColor("SA", false), seededLightColor("OM", false));
}
}  // namespace
