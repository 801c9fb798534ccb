#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <array>

#include "ui_kit/layout/device_class.h"

// The fifteen text roles of the type scale.
enum class TextRole {
    displayLarge, displayMedium, displaySmall,
    headlineLarge, headlineMedium, headlineSmall,
    titleLarge, titleMedium, titleSmall,
    bodyLarge, bodyMedium, bodySmall,
    labelLarge, labelMedium, labelSmall,
};
inline constexpr int kTextRoleCount = 15;
QString textRoleName(TextRole role);

// One text style: size in logical pixels, weight 100-900, line height as a factor of the size.
struct TextStyle {
    double size = 14;
    int weight = 400;
    double height = 1.43;
    double letterSpacing = 0;
    QString family;
    QStringList fallbacks;

    QFont toFont() const;
    bool operator==(const TextStyle&) const = default;
};

// A Qt font weight from a CSS weight (100-900).
QFont::Weight fontWeightOf(int cssWeight);

struct TextTheme {
    std::array<TextStyle, kTextRoleCount> styles;
    const TextStyle& operator[](TextRole role) const { return styles[static_cast<int>(role)]; }
    bool operator==(const TextTheme&) const = default;
};

// The type scale for a device class and script; Arabic script has its own sizes and weights.
TextTheme buildTextTheme(DeviceClass deviceClass, const QString& family, const QStringList& fallbacks, bool arabic);
