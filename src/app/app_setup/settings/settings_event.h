#pragma once

#include <QLocale>
#include <QString>
#include <variant>

#include "ui_kit/theme/app_theme.h"

// Store and apply a new theme.
struct SettingsUpdateTheme {
    AppTheme appTheme;
    bool operator==(const SettingsUpdateTheme&) const = default;
    QString describe() const;  // "SettingsEvent.updateTheme(appTheme: ...)"
};

// Store and apply a new locale (only its language code is kept).
struct SettingsUpdateLocale {
    QLocale locale;
    bool operator==(const SettingsUpdateLocale&) const = default;
    QString describe() const;  // "SettingsEvent.updateLocale(locale: ar)"
};

using SettingsEvent = std::variant<SettingsUpdateTheme, SettingsUpdateLocale>;

// The language code of a locale ("ar", "en"), as stored and logged.
QString localeLanguageCode(const QLocale& locale);
