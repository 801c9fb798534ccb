#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <memory>

#include "ui_kit/theme/app_theme.h"
#include "ui_kit/layout/app_colors.h"
#include "ui_kit/layout/app_density.h"
#include "ui_kit/layout/device_class.h"
#include "ui_kit/layout/input_kind.h"
#include "ui_kit/theme/color_scheme.h"
#include "ui_kit/theme/text_theme.h"

// What a theme is built from; equal inputs give the same cached theme.
struct ThemeInputs {
    SchemeColors schemeColors = SchemeColors::builtInLight();
    bool dark = false;
    DensityPreference density = DensityPreference::comfortable;
    DeviceClass deviceClass = DeviceClass::desktop;
    InputKind inputKind = InputKind::pointer;
    bool arabic = false;
    // The factor every text size is multiplied by: the platform's text scale, clamped for the window.
    double textScale = 1.0;

    // The font family for the script: Almarai for Arabic, Poppins otherwise, each the other's fallback.
    QString fontFamily() const;
    QStringList fallbackFonts() const;

    bool operator==(const ThemeInputs&) const = default;
};

// A complete theme: colour roles, type scale, tokens, and what Qt applies of it.
struct AppThemeData {
    ThemeInputs inputs;
    ColorScheme colorScheme;
    TextTheme textTheme;
    AppDensity density;
    AppColors colors;
    QColor dialogSurface;
    QColor scaffoldBackground;  // transparent in the dark theme: the page gradient shows through
    double toolbarHeight = 48;
    QPalette palette;
    QString styleSheet;

    bool isDark() const { return inputs.dark; }
    // The page background: 0xFF1C1D20 in the dark theme, else 0xFFF7FAFC.
    QColor pageBackground() const { return QColor::fromRgba(colorScheme.dark ? 0xFF1C1D20 : 0xFFF7FAFC); }
    QFont font(TextRole role) const { return textTheme[role].toFont(); }
    // The body font every widget starts from.
    QFont baseFont() const { return font(TextRole::bodyMedium); }
};

// Builds the light or dark theme (no cache).
std::shared_ptr<const AppThemeData> buildLightTheme(ThemeInputs inputs);
std::shared_ptr<const AppThemeData> buildDarkTheme(ThemeInputs inputs);
std::shared_ptr<const AppThemeData> buildTheme(const ThemeInputs& inputs);

// Themes kept by their inputs, so switching back and forth builds each once.
class ThemeCache {
public:
    std::shared_ptr<const AppThemeData> get(const ThemeInputs& inputs);
    int size() const { return static_cast<int>(entries_.size()); }
    void clear() { entries_.clear(); }

private:
    std::vector<std::shared_ptr<const AppThemeData>> entries_;
};

// The default theme of a widget outside any settings scope: light, desktop, pointer, comfortable.
const AppThemeData& defaultLightTheme();

QPalette generatePalette(const AppThemeData& theme);
