#pragma once

#include <QLocale>
#include <QString>
#include <optional>
#include <variant>

#include "core/helpers/failure.h"
#include "ui_kit/theme/app_theme.h"

// Every state carries the locale (absent: the default locale) and the theme (absent: the
// default theme).

// Nothing is being written.
struct SettingsIdle {
    std::optional<QLocale> locale;
    std::optional<AppTheme> appTheme;
    bool operator==(const SettingsIdle&) const = default;
    QString describe() const;  // "SettingsState.idle(locale: ar, appTheme: ...)"
};

// A change is being written; the values are still the old ones.
struct SettingsProcessing {
    std::optional<QLocale> locale;
    std::optional<AppTheme> appTheme;
    bool operator==(const SettingsProcessing&) const = default;
    QString describe() const;
};

// The last write failed with `cause` (its message in both languages); the values are the old ones.
struct SettingsError {
    Failure cause;
    std::optional<QLocale> locale;
    std::optional<AppTheme> appTheme;
    bool operator==(const SettingsError&) const = default;
    QString describe() const;  // "SettingsState.error(cause: ..., locale: ..., appTheme: ...)"
};

using SettingsState = std::variant<SettingsIdle, SettingsProcessing, SettingsError>;

std::optional<QLocale> localeOf(const SettingsState& state);
std::optional<AppTheme> appThemeOf(const SettingsState& state);
