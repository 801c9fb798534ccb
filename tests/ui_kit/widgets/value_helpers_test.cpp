/*
 * Pins the small value helpers behind the widgets: hex colours, initials, text checks, seeded
 * colours, localized texts and icon sources. Most cases compare a result with a literal, including
 * blank or malformed input. The icon tests go further, rendering a glyph to pixels and building
 * widgets to see which kind comes back.
 */
#include <gtest/gtest.h>

#include <QJsonObject>
#include <QLabel>

#include "ui_kit/widgets/icon_glyph.h"
#include "ui_kit/widgets/icon_helper.h"
#include "ui_kit/widgets/localized_text_model.h"
#include "ui_kit/widgets/value_helpers.h"

namespace {
TEST(HexColorTest, SixDigitsAreOpaqueAndEightKeepAlpha) {
    EXPECT_EQ(HexColor::fromHex("#2A82D5"), QColor::fromRgba(0xFF2A82D5));
    EXPECT_EQ(HexColor::fromHex("2A82D5"), QColor::fromRgba(0xFF2A82D5));
    // With eight digits the alpha comes first: 80 is the alpha and 2A82D5 the colour.
    EXPECT_EQ(HexColor::fromHex("802A82D5"), QColor::fromRgba(0x802A82D5));
    EXPECT_EQ(HexColor::tryFromHex(std::nullopt), std::nullopt);
    // The three-digit short form is refused, not expanded.
    EXPECT_EQ(HexColor::tryFromHex(QString("#abc")), std::nullopt);
    EXPECT_EQ(HexColor::tryFromHex(QString("zzzzzz")), std::nullopt);
    EXPECT_EQ(HexColor::tryFromHex(QString(" #2A82D5 ")), QColor::fromRgba(0xFF2A82D5));
    EXPECT_EQ(HexColor::tryFromHex(QString("80123456"))->alpha(), 0x80);
}

TEST(StringUtilsTest, InitialsOfTheFirstTwoWords) {
    EXPECT_EQ(StringUtils::getNameInitials(""), "");
    EXPECT_EQ(StringUtils::getNameInitials("   "), "");
    // Runs of spaces yield no empty words, and the third word is ignored: "sara" and "al" give
    // "SA".
    EXPECT_EQ(StringUtils::getNameInitials("  sara   al  noor "), "SA");
    EXPECT_EQ(StringUtils::getNameInitials("omar"), "O");
}

TEST(StringExtensionTest, EmailShapeAndLimit) {
    EXPECT_TRUE(isValidEmail("a.b@shop.com"));
    // The pattern is not anchored at the end, so text after a valid address still passes.
    EXPECT_TRUE(isValidEmail("a@shop.com trailing text"));
    EXPECT_TRUE(isValidEmail("a,b@shop.com"));  // the +-/ range admits the comma
    EXPECT_FALSE(isValidEmail("a@shopcom"));
    EXPECT_FALSE(isValidEmail("a@.shop.com"));
    EXPECT_EQ(limitText("abcdef", 3), "abc");
    EXPECT_EQ(limitText("abcdef", 10), "abcdef");
}

// Fixed hash values are checked as well as repeated calls, since two calls in one process could
// agree even if the hash were seeded anew at each start, as Qt's qHash is by default.
TEST(SeededColorTest, SameTextSameColourOnEveryRun) {
    EXPECT_EQ(stableHash("SA"), stableHash("SA"));
    EXPECT_EQ(stableHash(""), 2166136261u);
    EXPECT_EQ(stableHash("a"), 0xE40C292Cu);  // FNV-1a reference value
    const QColor light = seededLightColor("SA", false);
    EXPECT_EQ(light, seededLightColor("SA", false));
    EXPECT_NEAR(light.lightnessF(), 0.8, 0.01);
    EXPECT_NEAR(light.hslSaturationF(), 0.5, 0.02);
    EXPECT_NEAR(seededLightColor("SA", true).lightnessF(), 0.3, 0.01);
    EXPECT_NE(seededLightColor("SA", false), seededLightColor("OM", false));
}

TEST(LocalizedTextModelTest, PicksTheLanguageWithCleanedFallbacks) {
    // The literal text "null" counts as missing, so Arabic falls back to the English text.
    EXPECT_EQ(LocalizedTextModel({"Hello", "null"}).valueFor("ar"), "Hello");
    EXPECT_EQ(LocalizedTextModel({" ", ""}).valueFor("ar"), std::nullopt);
    EXPECT_EQ(LocalizedTextModel({"Hello", "مرحبا"}).valueFor("ar"), "مرحبا");
    // The fallback works in the other direction too, and the text it returns is trimmed.
    EXPECT_EQ(LocalizedTextModel({std::nullopt, " مرحبا "}).valueFor("en"), "مرحبا");
    const LocalizedTextModel model = LocalizedTextModelMapper::fromJson(QJsonObject{{"en", "Hi"}});
    EXPECT_EQ(model, LocalizedTextModel({"Hi", std::nullopt}));
    // A missing language is left out of the JSON instead of being written as null.
    EXPECT_EQ(LocalizedTextModelMapper::toJson(model), QJsonObject({{"en", "Hi"}}));
}

TEST(IconHelperTest, KindsByEndingAndAddress) {
    // The ending is judged without the query: "logo.svg?x=.json" is an SVG although the whole text
    // ends in ".json". An http or https address selects the network kind.
    const std::pair<QString, IconKind> cases[] = {
        {"assets/animations/empty.json", IconKind::lottie},
        {"https://cdn.example/a.json?v=2", IconKind::networkLottie},
        {":/icons/tabler/search.svg", IconKind::svg},
        {"http://cdn.example/logo.svg?x=.json", IconKind::networkSvg},
        {"assets/logo.png", IconKind::fallback},
    };
    for (const auto& [text, kind] : cases) EXPECT_EQ(IconHelper::kindOf(IconSource(text)), kind) << text.toStdString();
    EXPECT_EQ(IconHelper::kindOf(IconSource(QIcon())), IconKind::iconData);
    EXPECT_EQ(IconHelper::kindOf(IconSource(IconGlyph::tabler("search"))), IconKind::glyph);
    EXPECT_EQ(IconHelper::kindOf(IconSource(IconGlyph{})), IconKind::fallback);
}

TEST(IconHelperTest, GlyphsRenderInTheirColourAndUnknownTextsShowTheFallback) {
    const IconGlyph search = IconGlyph::tabler("search");
    ASSERT_FALSE(search.isEmpty());
    const QImage image = search.render(24, QColor(Qt::red)).toImage();
    int red = 0;
    // Counts pixels that are both strongly red and nearly opaque, so the transparent background
    // and faint edges don't count as drawn strokes.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixelColor(x, y)).red() > 200 && image.pixelColor(x, y).alpha() > 200) ++red;
    EXPECT_GT(red, 10);
    // The test takes ownership of the returned widget, which was given no parent here.
    std::unique_ptr<QWidget> fallback(IconHelper::getIconWidget(QString("nothing.bmp"), 24));
    EXPECT_EQ(fallback->objectName(), "iconFallback");
    EXPECT_EQ(fallback->size(), QSize(24, 24));
    std::unique_ptr<QWidget> svg(IconHelper::getIconWidget(QString(":/icons/tabler/bell.svg"), 20, QColor(Qt::blue)));
    EXPECT_EQ(svg->objectName(), "iconSvg");
}
}  // namespace
