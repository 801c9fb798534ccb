/*
 * Builds complete themes from a ThemeInputs value and keeps them for reuse. ThemeCache::get looks
 * for equal inputs and otherwise goes through buildTheme to the light or dark builder. Both
 * builders fill colours, text and density first and derive the palette and style sheet last, so a
 * field changed after that would not reach those two. Finished themes are handed out shared and
 * const.
 */
#include "ui_kit/theme/app_theme_data.h"

#include <algorithm>

#include "ui_kit/theme/theme_style_sheet.h"

QString ThemeInputs::fontFamily() const { return arabic ? QStringLiteral("Almarai") : QStringLiteral("Poppins"); }

QStringList ThemeInputs::fallbackFonts() const {
    return {arabic ? QStringLiteral("Poppins") : QStringLiteral("Almarai")};
}

namespace {
std::shared_ptr<AppThemeData> buildBase(const ThemeInputs& inputs) {
    auto theme = std::make_shared<AppThemeData>();
    theme->inputs = inputs;
    theme->density = AppDensity::of(inputs.deviceClass, inputs.inputKind, inputs.density);
    theme->textTheme = buildTextTheme(inputs.deviceClass, inputs.fontFamily(), inputs.fallbackFonts(), inputs.arabic);
    // Applied once the type scale is built, so a size of 14 at a factor of 1.25 becomes 17.5.
    for (TextStyle& style : theme->textTheme.styles) style.size *= inputs.textScale;
    theme->colorScheme = ColorScheme::fromSchemeColors(inputs.schemeColors, inputs.dark);
    theme->colors = inputs.dark ? AppColors::dark() : AppColors::light();
    theme->dialogSurface = inputs.dark ? QColor::fromRgba(0xFF1E1E1E) : QColor(Qt::white);
    theme->scaffoldBackground = theme->colorScheme.surface;
    theme->toolbarHeight = inputs.inputKind == InputKind::touch ? 56 : 48;
    return theme;
}

// Must run last: generatePalette reads the colour fields, and generateStyleSheet is given the
// theme with its palette already set.
std::shared_ptr<const AppThemeData> finish(std::shared_ptr<AppThemeData> theme) {
    theme->palette = generatePalette(*theme);
    theme->styleSheet = generateStyleSheet(*theme);
    return theme;
}
}  // namespace

std::shared_ptr<const AppThemeData> buildLightTheme(ThemeInputs inputs) {
    // The theme stores these inputs, so the flag has to be right before buildBase for isDark() and
    // the cache comparison to match what was built.
    inputs.dark = false;
    return finish(buildBase(inputs));
}

std::shared_ptr<const AppThemeData> buildDarkTheme(ThemeInputs inputs) {
    inputs.dark = true;
    auto theme = buildBase(inputs);
    // Set before finish(), so generateStyleSheet is given the transparent value.
    theme->scaffoldBackground = Qt::transparent;
    return finish(std::move(theme));
}

std::shared_ptr<const AppThemeData> buildTheme(const ThemeInputs& inputs) {
    return inputs.dark ? buildDarkTheme(inputs) : buildLightTheme(inputs);
}

std::shared_ptr<const AppThemeData> ThemeCache::get(const ThemeInputs& inputs) {
    // A linear search by exact equality, textScale included: 1.0 and 1.01 make two entries.
    // Nothing is dropped until clear(), and a theme already handed out outlives that through its
    // shared_ptr.
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const auto& theme) { return theme->inputs == inputs; });
    if (it != entries_.end()) return *it;
    auto theme = buildTheme(inputs);
    entries_.push_back(theme);
    return theme;
}

const AppThemeData& defaultLightTheme() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const std::shared_ptr<const AppThemeData> theme = buildLightTheme(ThemeInputs{});
    return *theme;
}

QPalette generatePalette(const AppThemeData& theme) {
    const ColorScheme& s = theme.colorScheme;
    QPalette p;
    const QColor window = theme.isDark() ? s.surface : theme.pageBackground();
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, s.onSurface);
    p.setColor(QPalette::Base, theme.isDark() ? s.surfaceContainerLow : QColor(Qt::white));
    p.setColor(QPalette::AlternateBase, s.surfaceContainer);
    p.setColor(QPalette::ToolTipBase, s.inverseSurface);
    p.setColor(QPalette::ToolTipText, s.onInverseSurface);
    p.setColor(QPalette::PlaceholderText, s.onSurfaceVariant);
    p.setColor(QPalette::Text, s.onSurface);
    p.setColor(QPalette::Button, s.surfaceContainerHigh);
    p.setColor(QPalette::ButtonText, s.onSurface);
    p.setColor(QPalette::BrightText, s.onError);
    p.setColor(QPalette::Light, s.surfaceContainerLowest);
    p.setColor(QPalette::Midlight, s.surfaceContainerLow);
    p.setColor(QPalette::Mid, s.outlineVariant);
    p.setColor(QPalette::Dark, s.outline);
    p.setColor(QPalette::Shadow, s.shadow);
    p.setColor(QPalette::Highlight, s.primary);
    p.setColor(QPalette::HighlightedText, s.onPrimary);
    p.setColor(QPalette::Link, s.primary);
    p.setColor(QPalette::LinkVisited, s.tertiary);
    // These overrides must follow the calls above, because setColor without a group writes every
    // group, Disabled included.
    QColor disabledText = s.onSurface;
    disabledText.setAlphaF(0.38f);
    p.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    return p;
}
