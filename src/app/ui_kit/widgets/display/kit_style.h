#pragma once

#include <QVBoxLayout>

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>
#include <memory>

#include "ui_kit/theme/app_theme_data.h"

class QPainter;
class QWidget;

// How the kit's display widgets read the theme, the language and the icon set where they stand.
// Every custom-painted widget reads its tokens here at paint time, so a theme change that
// repaints the window shows the new tokens.
struct KitStyle {
    static const AppThemeData& theme(const QWidget* widget);
    static const ColorScheme& scheme(const QWidget* widget) { return theme(widget).colorScheme; }
    static const AppColors& colors(const QWidget* widget) { return theme(widget).colors; }
    static bool isDark(const QWidget* widget) { return theme(widget).isDark(); }
    // Right-to-left reading direction (Arabic).
    static bool isRtl(const QWidget* widget);
    // The UI language is Arabic.
    static bool isArabic(const QWidget* widget);
    static QString text(const QWidget* widget, const QString& en, const QString& ar) {
        return isArabic(widget) ? ar : en;
    }
    // 0xFF1C1D20 in the dark theme, else 0xFFF7FAFC.
    static QColor pageBackground(const QWidget* widget) {
        return isDark(widget) ? QColor(0x1C, 0x1D, 0x20) : QColor(0xF7, 0xFA, 0xFC);
    }
    // The window is at least 920 wide.
    static bool isWide(const QWidget* widget);

    // The font of a text role; weight (100-900) and size override the role's when given.
    static QFont font(const QWidget* widget, TextRole role, int weight = 0, double size = 0);
    static const TextStyle& textStyle(const QWidget* widget, TextRole role) { return theme(widget).textTheme[role]; }

    // A theme used instead of the default one while no settings scope provides it (tests, gallery).
    static void setThemeOverride(std::shared_ptr<const AppThemeData> theme);
};

// Colour c with its opacity replaced by a.
QColor withAlpha(QColor c, double a);

// A zero-spacing column on `owner` holding `child` (when given) inside the margins.
QVBoxLayout* holderLayout(QWidget* owner, QWidget* child, QMarginsF margins);
// c (with its alpha) blended over an opaque base into an opaque colour.
QColor blendOver(const QColor& c, const QColor& base);
// A Qt font weight from a CSS weight (100-900).
QFont::Weight fontWeightOf(int cssWeight);

// The kit's stroke icons (outline glyphs, stroke 1.5, 24-unit box), tinted.
struct KitIcons {
    static void paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color,
                      double strokeWidth = 1.5);
    static QPixmap pixmap(const QString& name, double size, const QColor& color, qreal devicePixelRatio = 1.0);
    // Draws an SVG file of the kit's pictures (":/widgets/images/..."), tinted when a colour is valid.
    static void paintPicture(QPainter& painter, const QRectF& rect, const QString& resource,
                             const QColor& tint = QColor());
    static bool has(const QString& name);
};
