#pragma once

#include <QColor>
#include <QString>
#include <optional>

class QWidget;

// Colours from hexadecimal text: six digits (with or without "#") are opaque, eight keep their alpha.
struct HexColor {
    static QColor fromHex(const QString& text);
    static std::optional<QColor> tryFromHex(const std::optional<QString>& text);
};

struct StringUtils {
    // The upper-case first letters of the first two words ("" for a blank name).
    static QString getNameInitials(const QString& name);
};

// The text begins with something shaped like an e-mail address.
bool isValidEmail(const QString& text);
// The first `count` characters when the text is longer.
QString limitText(const QString& text, int count);

// A stable hash of a text (FNV-1a over its UTF-8), the same on every run and platform.
quint32 stableHash(const QString& text);
// A colour chosen by a text: hue from a generator seeded with the text's stable hash,
// saturation 0.5, lightness 0.3 in a dark theme and 0.8 in a light one; opaque.
QColor seededLightColor(const QString& text, bool dark);
QColor getRandomLightColor(const QWidget* widget, const QString& text);
