/*
 * Builds button looks from the colour scheme found at a widget. The presets choose a background, a
 * foreground and a few options, then pass them to resolve(), which fills in the disabled colours,
 * the overlay and the measures. primaryStyle() and secondaryStyle() wrap a preset in a function,
 * so the scheme is read each time a button asks for its style.
 */
#include "ui_kit/widgets/buttons/app_button_styles.h"

#include "ui_kit/layout/app_spacing.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/theme/wcag_contrast.h"

ButtonStyle AppButtonStyles::resolve(const QWidget* context, const QColor& background, const QColor& foreground,
                                     const ResolveOptions& options) {
    const ColorScheme& s = ctx::colorScheme(context);
    ButtonStyle style;
    style.background = background;
    style.foreground = foreground;
    style.borderColor = options.borderColor;
    // Disabled colours come from the scheme's onSurface, not from the caller's colours, so buttons
    // of different accents look alike when disabled unless a disabledBackground is given.
    style.disabledBackground = options.disabledBackground.value_or(withAlpha(s.onSurface, 0.12));
    style.disabledForeground = withAlpha(s.onSurface, 0.38);
    style.disabledBorder = withAlpha(s.onSurface, 0.12);
    // Tinting with the foreground keeps the overlay visible on both light and dark fills.
    style.overlay = withAlpha(foreground, 0.08);
    style.minWidth = options.minWidth;
    style.minHeight = options.minHeight;
    // An explicit padding replaces horizontalPadding entirely. Without one there is no vertical
    // padding, and minHeight gives the button its height.
    style.padding = options.padding.value_or(AppSpacing::symmetric(options.horizontalPadding, 0));
    style.radius = 8;
    style.textRole = options.textRole.value_or(TextRole::labelLarge);
    style.shrinkTapTarget = options.shrinkTapTarget;
    return style;
}

ButtonStyle AppButtonStyles::primary(const QWidget* context, std::optional<QColor> color,
                                     std::optional<QColor> foreground, double horizontalPadding) {
    const ColorScheme& s = ctx::colorScheme(context);
    ResolveOptions options;
    options.horizontalPadding = horizontalPadding;
    // A fill of the caller's own (a fixed accent) takes the on-primary or white, whichever reads
    // better on it: the dark theme's on-primary is a navy made for its lighter primary.
    const QColor fill = color.value_or(s.primary);
    QColor ink = s.onPrimary;
    // With contrasts of 4.8 for white and 3.1 for on-primary, white is chosen; a tie keeps
    // on-primary. The theme's own primary skips this test, and a foreground from the caller
    // overrides the result.
    if (color && WcagContrast::ratio(Qt::white, fill) > WcagContrast::ratio(ink, fill)) ink = Qt::white;
    return resolve(context, fill, foreground.value_or(ink), options);
}

ButtonStyle AppButtonStyles::secondary(const QWidget* context, std::optional<QColor> color,
                                       std::optional<QColor> foreground) {
    const ColorScheme& s = ctx::colorScheme(context);
    const QColor base = color.value_or(s.primary);
    ResolveOptions options;
    // The border is stronger on a dark theme, 0.25 against 0.1.
    options.borderColor = withAlpha(base, ctx::isDark(context) ? 0.25 : 0.1);
    options.disabledBackground = withAlpha(s.onSurface, 0.04);
    return resolve(context, withAlpha(base, 0.02), foreground.value_or(s.outline), options);
}

ButtonStyle AppButtonStyles::pill(const QWidget* context, bool filled) {
    const ColorScheme& s = ctx::colorScheme(context);
    ResolveOptions options;
    // A filled pill sets no border colour, so borderFor() gives it none in either state.
    if (!filled) options.borderColor = withAlpha(s.outlineVariant, 0.5);
    options.minHeight = 58;
    options.minWidth = 50;
    options.padding = AppSpacing::symmetric(14, 10);
    options.textRole = TextRole::labelMedium;
    options.shrinkTapTarget = true;
    return resolve(context, filled ? s.primary : QColor(Qt::transparent), filled ? s.onPrimary : s.outline, options);
}

ButtonStyleFn AppButtonStyles::primaryStyle(std::optional<QColor> color, std::optional<QColor> foreground,
                                            double horizontalPadding) {
    // The colours and padding are captured by copy, so the function can outlive this call's
    // arguments.
    return [=](const QWidget* w) { return primary(w, color, foreground, horizontalPadding); };
}

ButtonStyleFn AppButtonStyles::secondaryStyle(std::optional<QColor> color, std::optional<QColor> foreground) {
    return [=](const QWidget* w) { return secondary(w, color, foreground); };
}
