/*
 * Gives the three settings states their text form and reads the locale or theme out of a state
 * without the caller knowing which one it holds.
 */
#include "app_setup/settings/settings_state.h"

#include "app_setup/settings/settings_event.h"

namespace {

QString describeLocale(const std::optional<QLocale>& locale) {
    return locale ? localeLanguageCode(*locale) : QStringLiteral("null");
}

QString describeTheme(const std::optional<AppTheme>& theme) {
    return theme ? theme->describe() : QStringLiteral("null");
}

QString describeValues(const QString& kind, const std::optional<QLocale>& locale,
                       const std::optional<AppTheme>& theme) {
    // One arg call with several strings fills the places in a single pass, so a "%2" inside a
    // value stays as text.
    return QStringLiteral("SettingsState.%1(locale: %2, appTheme: %3)")
        .arg(kind, describeLocale(locale), describeTheme(theme));
}

}  // namespace

QString SettingsIdle::describe() const { return describeValues(QStringLiteral("idle"), locale, appTheme); }

QString SettingsProcessing::describe() const {
    return describeValues(QStringLiteral("processing"), locale, appTheme);
}

QString SettingsError::describe() const {
    return QStringLiteral("SettingsState.error(cause: %1, locale: %2, appTheme: %3)")
        .arg(cause.describe(), describeLocale(locale), describeTheme(appTheme));
}

std::optional<QLocale> localeOf(const SettingsState& state) {
    // The generic lambda compiles only while every alternative has a member `locale` of the same
    // type, so a new state must carry it too.
    return std::visit([](const auto& s) { return s.locale; }, state);
}

std::optional<AppTheme> appThemeOf(const SettingsState& state) {
    return std::visit([](const auto& s) { return s.appTheme; }, state);
}
