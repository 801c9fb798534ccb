#pragma once

#include <QColor>
#include <QMarginsF>
#include <functional>
#include <optional>

#include "ui_kit/theme/text_theme.h"

class QWidget;

// The look of a filled button in each state.
struct ButtonStyle {
    QColor background;
    QColor foreground;
    std::optional<QColor> borderColor;
    QColor disabledBackground;
    QColor disabledForeground;
    QColor disabledBorder;
    QColor overlay;  // hover, focus and press
    double minWidth = 0;
    double minHeight = 56;
    QMarginsF padding;
    double radius = 8;
    TextRole textRole = TextRole::labelLarge;
    bool shrinkTapTarget = false;

    QColor backgroundFor(bool enabled) const { return enabled ? background : disabledBackground; }
    QColor foregroundFor(bool enabled) const { return enabled ? foreground : disabledForeground; }
    // No border without a border colour, in any state.
    std::optional<QColor> borderFor(bool enabled) const {
        if (!borderColor) return std::nullopt;
        return enabled ? *borderColor : disabledBorder;
    }
};

// A style read from the theme where the button stands, so it follows theme changes.
using ButtonStyleFn = std::function<ButtonStyle(const QWidget*)>;

struct AppButtonStyles {
    struct ResolveOptions {
        std::optional<QColor> borderColor;
        std::optional<QColor> disabledBackground;
        double horizontalPadding = 20;
        double minHeight = 56;
        double minWidth = 0;
        std::optional<QMarginsF> padding;
        bool shrinkTapTarget = false;
        std::optional<TextRole> textRole;
    };
    static ButtonStyle resolve(const QWidget* context, const QColor& background, const QColor& foreground,
                               const ResolveOptions& options);
    // Background primary (or `color`), foreground on-primary (or `foreground`), no border.
    static ButtonStyle primary(const QWidget* context, std::optional<QColor> color = {},
                               std::optional<QColor> foreground = {}, double horizontalPadding = 20);
    // A faint tint of `color` (primary) with a border of the same hue and neutral text.
    static ButtonStyle secondary(const QWidget* context, std::optional<QColor> color = {},
                                 std::optional<QColor> foreground = {});
    // The pill button: filled primary, or outlined.
    static ButtonStyle pill(const QWidget* context, bool filled);

    static ButtonStyleFn primaryStyle(std::optional<QColor> color = {}, std::optional<QColor> foreground = {},
                                      double horizontalPadding = 20);
    static ButtonStyleFn secondaryStyle(std::optional<QColor> color = {}, std::optional<QColor> foreground = {});
};
