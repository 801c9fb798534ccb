/*
 * Holds the display settings for a widget subtree and announces changes to them. Each setter
 * returns early on an equal value and stores before it emits, so a slot on `changed` already reads
 * the new state and a repeated call stays silent.
 */
#include "ui_kit/theme/kit_theme_holder.h"

#include "core/state/scope.h"
#include "ui_kit/layout/app_motion.h"

KitThemeHolder::KitThemeHolder(QObject* parent) : QObject(parent) {}

void KitThemeHolder::provideOn(QWidget* host) {
    host_ = host;
    Scope::provide<KitThemeHolder>(host, this);
}

KitThemeHolder* KitThemeHolder::maybeOf(const QWidget* widget) { return Scope::maybeOf<KitThemeHolder>(widget); }

const AppThemeData& KitThemeHolder::theme() const { return theme_ ? *theme_ : defaultLightTheme(); }

// An explicit false counts as a choice too; only an empty optional falls through to the
// process-wide setting.
bool KitThemeHolder::reduceMotion() const { return reduceMotion_.value_or(AppMotion::reduceMotion()); }

void KitThemeHolder::update(std::shared_ptr<const AppThemeData> theme, const AppTheme& appTheme,
                            const QLocale& locale) {
    // Themes compare by pointer, so an equal theme in a new object still emits.
    if (theme == theme_ && appTheme == appTheme_ && locale == locale_) return;
    theme_ = std::move(theme);
    appTheme_ = appTheme;
    locale_ = locale;
    Q_EMIT changed();
}

void KitThemeHolder::setTheme(std::shared_ptr<const AppThemeData> theme) {
    if (theme == theme_) return;
    theme_ = std::move(theme);
    Q_EMIT changed();
}

void KitThemeHolder::setAppTheme(const AppTheme& appTheme) {
    if (appTheme == appTheme_) return;
    appTheme_ = appTheme;
    Q_EMIT changed();
}

void KitThemeHolder::setLocale(const QLocale& locale) {
    if (locale == locale_) return;
    locale_ = locale;
    Q_EMIT changed();
}

void KitThemeHolder::setReduceMotion(std::optional<bool> reduce) {
    if (reduce == reduceMotion_) return;
    reduceMotion_ = reduce;
    Q_EMIT changed();
}
