/*
 * Checks that a widget below a host reads the theme, mode, locale and reduced-motion choice from
 * the KitThemeHolder provided on that host, while a widget outside it falls back to the defaults.
 * Each test provides the holder first, then changes it and reads the result back through a child.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>

#include "ui_kit/layout/app_motion.h"
#include "ui_kit/theme/kit_theme_holder.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/overlay_host.h"

namespace {
std::shared_ptr<const AppThemeData> darkTheme() {
    ThemeInputs inputs;
    inputs.dark = true;
    inputs.schemeColors = SchemeColors::builtInDark();
    // Being static, the cache outlives each call and returns the same object for equal inputs. The
    // address comparison in the first test needs that.
    static ThemeCache cache;
    return cache.get(inputs);
}

TEST(KitThemeHolderTest, DescendantsReadWhatTheHolderIsFedAndHearOneChangePerUpdate) {
    QWidget host;
    auto* inner = new QWidget(&host);
    auto* label = new QLabel(inner);
    KitThemeHolder holder;
    holder.provideOn(&host);
    QSignalSpy changed(&holder, &KitThemeHolder::changed);

    EXPECT_FALSE(ctx::isDark(label));
    EXPECT_EQ(overlayHostOf(label), &host);

    const AppTheme dark = AppTheme::defaults().copyWith(ThemeMode::dark);
    holder.update(darkTheme(), dark, QLocale(QStringLiteral("ar")));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(ctx::isDark(label));
    EXPECT_EQ(&ctx::theme(label), darkTheme().get());
    EXPECT_EQ(ctx::themeMode(label), ThemeMode::dark);
    EXPECT_TRUE(ctx::isAr(label));
    EXPECT_EQ(ctx::locale(label), QStringLiteral("ar"));

    holder.update(darkTheme(), dark, QLocale(QStringLiteral("ar")));
    EXPECT_EQ(changed.count(), 1) << "the same values again are no change";

    QWidget outside;
    EXPECT_EQ(&ctx::theme(&outside), &defaultLightTheme());
    EXPECT_EQ(overlayHostOf(&outside), &outside);
}

TEST(KitThemeHolderTest, ItsReduceMotionChoiceWinsOverTheProcessSetting) {
    QWidget host;
    auto* child = new QWidget(&host);
    KitThemeHolder holder;
    holder.provideOn(&host);
    const std::chrono::milliseconds full = AppMotion::medium;
    const bool global = AppMotion::reduceMotion();
    EXPECT_EQ(AppMotion::fromContext(child, full), global ? std::chrono::milliseconds{0} : full);
    // The override is the opposite of the process setting, so the next result can only come from
    // the holder, however the process is set. Passing nullopt afterwards lifts the override again.
    holder.setReduceMotion(!global);
    EXPECT_EQ(AppMotion::fromContext(child, full), !global ? std::chrono::milliseconds{0} : full);
    holder.setReduceMotion(std::nullopt);
    EXPECT_EQ(holder.reduceMotion(), global);
}
}  // namespace
