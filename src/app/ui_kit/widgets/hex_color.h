#pragma once

#include <QColor>
#include <QString>
#include <optional>

// Colours from hexadecimal text: six digits (with or without "#") are opaque, eight keep their alpha.
struct HexColor {
    static QColor fromHex(const QString& text);
    static std::optional<QColor> tryFromHex(const std::optional<QString>& text);
};
