/*
 * Pins the theme's tokens to literal values: density, colours, text sizes, built themes, motion,
 * gradients and spacing. Most tests call a builder or a static table directly and compare the
 * result, so a deliberate change of a token has to be made here as well. The tests of defaults and
 * motion go through the context lookup instead, with a widget or a null context that has no holder
 * above it.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "ui_kit/layout/app_colors.h"
#include "ui_kit/layout/app_density.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/layout/app_spacing.h"
#include "ui_kit/layout/brand_gradients.h"
#include "ui_kit/theme/app_theme_data.h"
#include "ui_kit/widgets/context_extension.h"
#include "support/kit_settings_guard.h"

namespace {
// Takes one value for both sides and one for top and bottom, so it suits symmetric margins only.
// The tolerance is there because values such as 25.2 have no exact binary form.
void expectMargins(const QMarginsF& m, double h, double v, const char* what) {
    EXPECT_NEAR(m.left(), h, 1e-9) << what;
    EXPECT_NEAR(m.right(), h, 1e-9) << what;
    EXPECT_NEAR(m.top(), v, 1e-9) << what;
    EXPECT_NEAR(m.bottom(), v, 1e-9) << what;
}

TEST(AppDensityTest, TableHoldsForEachTierInputAndPreference) {
    // In these rows the tap target follows the input kind alone: 48 for touch and 32 for pointer,
    // even where the preference is compact.
    struct Case {
        DeviceClass deviceClass;
        InputKind input;
        DensityPreference preference;
        double card, buttonH, buttonV, inputV, tap;
    };
    const Case cases[] = {
        {DeviceClass::desktop, InputKind::pointer, DensityPreference::comfortable, 28, 25.2, 22.4, 25.2, 32},
        {DeviceClass::mobile, InputKind::touch, DensityPreference::compact, 11.2, 9.6, 9.6, 12.8, 48},
        {DeviceClass::handheld, InputKind::touch, DensityPreference::spacious, 20.4, 30.6, 27.2, 30.6, 48},
        {DeviceClass::largeDesktop, InputKind::pointer, DensityPreference::compact, 19.2, 14.4, 12.8, 14.4, 32},
    };
    for (const Case& c : cases) {
        const AppDensity d = AppDensity::of(c.deviceClass, c.input, c.preference);
        expectMargins(d.cardPadding, c.card, c.card, "card");
        expectMargins(d.listTileContentPadding, c.card, 0, "list tile");
        // The section adds a flat 4 to the card value after the preference has been applied: 28 +
        // 4 = 32 for the first row and 11.2 + 4 = 15.2 for the second.
        expectMargins(d.sectionPadding, c.card + 4, c.card + 4, "section");
        expectMargins(d.buttonPadding, c.buttonH, c.buttonV, "button");
        // The side padding of an input stays 16 in each row, and only its top and bottom vary.
        expectMargins(d.inputContentPadding, 16, c.inputV, "input");
        EXPECT_EQ(d.minTapTarget, c.tap);
        EXPECT_EQ(d.tapSpacing, 8);
    }
}

TEST(AppDensityTest, LerpInterpolatesEverySide) {
    AppDensity a = AppDensity::of(DeviceClass::desktop, InputKind::pointer);
    // Starting from a copy keeps the two sets equal except for the fields changed below. Halfway,
    // the card goes from 16 and 24 to 20, and the tap target from the desktop's 32 and 48 to 40.
    AppDensity b = a;
    a.cardPadding = QMarginsF(16, 16, 16, 16);
    b.cardPadding = QMarginsF(24, 24, 24, 24);
    b.minTapTarget = 48;
    const AppDensity half = a.lerp(&b, 0.5);
    expectMargins(half.cardPadding, 20, 20, "card");
    EXPECT_EQ(half.minTapTarget, 40);
    // Without another set there is nothing to blend with, so the result equals the starting one
    // whatever the fraction.
    EXPECT_EQ(a.lerp(nullptr, 0.5), a);
}

TEST(AppColorsTest, LerpEndsAtBothSetsAndKeepsThisWithoutOther) {
    const AppColors& light = AppColors::light();
    const AppColors& dark = AppColors::dark();
    EXPECT_EQ(light.lerp(&dark, 0), light);
    EXPECT_EQ(light.lerp(&dark, 1), dark);
    EXPECT_EQ(light.lerp(nullptr, 0.3), light);
    const AppColors mid = light.lerp(&dark, 0.5);
    // The alphas are 153 and 204, whose midpoint is 178.5. The added 1 makes the integer division
    // round up: 358 / 2 = 179.
    EXPECT_EQ(mid.scrim, QColor(0, 0, 0, (0x99 + 0xCC + 1) / 2));
    EXPECT_EQ(mid.chartPalette.size(), 8u);
    EXPECT_EQ(light.success, QColor::fromRgba(0xFF15803D));
    EXPECT_EQ(dark.chartPalette[7], QColor::fromRgba(0xFFFFB57A));
}

TEST(TextThemeTest, ScriptAndTierPickSizesWeightsAndHeights) {
    // The two themes differ in both tier and script, so a difference in size or weight between
    // them cannot be put down to one of the two alone.
    const TextTheme arabicMobile = buildTextTheme(DeviceClass::mobile, "Almarai", {"Poppins"}, true);
    const TextTheme latinDesktop = buildTextTheme(DeviceClass::desktop, "Poppins", {"Almarai"}, false);
    EXPECT_EQ(arabicMobile[TextRole::headlineLarge].size, 26);
    EXPECT_EQ(arabicMobile[TextRole::headlineLarge].weight, 700);
    EXPECT_EQ(latinDesktop[TextRole::headlineLarge].size, 32);
    EXPECT_EQ(latinDesktop[TextRole::headlineLarge].weight, 600);
    EXPECT_EQ(arabicMobile[TextRole::bodyMedium].height, 1.0);
    EXPECT_EQ(latinDesktop[TextRole::bodyMedium].height, 1.43);
    EXPECT_EQ(latinDesktop[TextRole::displayLarge].letterSpacing, -0.25);
    const QFont font = arabicMobile[TextRole::titleSmall].toFont();
    // The order matters, since Qt tries the families from first to last: the main family leads and
    // the fallback follows.
    EXPECT_EQ(font.families(), QStringList({"Almarai", "Poppins"}));
    EXPECT_EQ(font.pixelSize(), 13);
}

TEST(AppThemeDataTest, BuildersAttachTokensAndTheDarkScaffoldIsTransparent) {
    // Both builders get the same inputs, so the choice of the light or dark set comes from the
    // builder called.
    ThemeInputs inputs;
    const auto light = buildLightTheme(inputs);
    const auto dark = buildDarkTheme(inputs);
    EXPECT_EQ(light->colors, AppColors::light());
    EXPECT_EQ(dark->colors, AppColors::dark());
    EXPECT_EQ(dark->scaffoldBackground.alpha(), 0);
    EXPECT_EQ(light->scaffoldBackground, light->colorScheme.surface);
    EXPECT_EQ(dark->dialogSurface, QColor::fromRgba(0xFF1E1E1E));
    EXPECT_EQ(light->toolbarHeight, 48);
    EXPECT_EQ(light->palette.color(QPalette::Highlight), light->colorScheme.primary);
    EXPECT_TRUE(light->styleSheet.contains("QPushButton"));
    EXPECT_TRUE(dark->styleSheet.contains("QLabel[textRole=\"titleMedium\"]"));
    inputs.arabic = true;
    EXPECT_EQ(buildLightTheme(inputs)->textTheme[TextRole::bodySmall].family, "Almarai");
}

TEST(AppThemeDataTest, CacheGivesTheSameThemeForTheSameInputs) {
    ThemeInputs light;
    ThemeInputs dark = light;
    dark.dark = true;
    dark.schemeColors = SchemeColors::builtInDark();
    ThemeCache cache;
    const auto first = cache.get(light);
    const auto other = cache.get(dark);
    // These compare shared pointers, so equal content in a new object would fail. Both themes are
    // fetched before either is asked for again, which shows that the second entry does not push
    // out the first.
    EXPECT_EQ(cache.get(light), first);
    EXPECT_EQ(cache.get(dark), other);
    EXPECT_NE(first, other);
}

TEST(ContextDefaultsTest, WidgetOutsideAnyScopeGetsTheDesktopLightDefaults) {
    QWidget lonely;
    EXPECT_EQ(ctx::density(&lonely), AppDensity::of(DeviceClass::desktop, InputKind::pointer));
    EXPECT_EQ(ctx::colors(&lonely), AppColors::light());
    EXPECT_FALSE(ctx::isDark(&lonely));
    EXPECT_EQ(ctx::pageBackground(&lonely), QColor::fromRgba(0xFFF7FAFC));
    EXPECT_EQ(ctx::themeMode(&lonely), ThemeMode::system);
}

TEST(AppMotionTest, ReduceMotionZeroesEveryToken) {
    using namespace std::chrono_literals;
    {
        // The braces end this guard before the next one is made, so the two settings never
        // overlap.
        ReduceMotionGuard motion(true);
        for (auto d : {AppMotion::fast, AppMotion::shortDuration, AppMotion::medium, AppMotion::longDuration})
            EXPECT_EQ(AppMotion::fromContext(nullptr, d), 0ms);
    }
    ReduceMotionGuard motion(false);
    EXPECT_EQ(AppMotion::fromContext(nullptr, AppMotion::medium), 300ms);
    EXPECT_EQ(AppMotion::longDuration, 450ms);
}

TEST(BrandGradientsTest, FixedColours) {
    EXPECT_EQ(StaticVantoTheme::gredDef(), QList<QColor>({QColor::fromRgba(0xFF2A82D5), QColor::fromRgba(0xFF0D0134)}));
    const QColor mixed = StaticVantoTheme::gredLight().front();
    // Each channel moves 87 % of the way from the first gredDef colour to white, then rounds. Red
    // gives 42 + 213 * 0.87 = 227.31, so 227; green gives 238.75, so 239; blue gives 249.54, so
    // 250.
    EXPECT_EQ(mixed, QColor(qRound(0x2A + (255 - 0x2A) * 0.87), qRound(0x82 + (255 - 0x82) * 0.87),
                            qRound(0xD5 + (255 - 0xD5) * 0.87)));
    EXPECT_EQ(StaticVantoTheme::gredLight().back(), QColor(Qt::white));
    EXPECT_EQ(StaticVantoTheme::gredScaffoldDark().front(), QColor::fromRgba(0xFF031120));
}

TEST(AppSpacingTest, OnlyFollowsTheReadingDirection) {
    EXPECT_EQ(AppSpacing::only(), QMarginsF(16, 8, 4, 0));
    // The arguments are start, top, end and bottom. Read from right to left, the start value 16
    // lands on the right and the end value 4 on the left.
    EXPECT_EQ(AppSpacing::only(16, 8, 4, 0, Qt::RightToLeft), QMarginsF(4, 8, 16, 0));
    EXPECT_EQ(AppSpacing::symmetric(12), QMarginsF(12, 0, 12, 0));
    EXPECT_EQ(AppSpacing::all(), QMarginsF(8, 8, 8, 8));
}
}  // namespace
