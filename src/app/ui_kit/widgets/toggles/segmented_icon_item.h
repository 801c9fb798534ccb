#pragma once

#include <QColor>
#include <QString>
#include <QVariant>
#include <optional>

// One segment of a segmented icon toggle; an absent active background is the card surface
// (white, or the high surface container in the dark theme).
struct SegmentedIconItem {
    QVariant value;
    QString icon;  // kit glyph name
    QString tooltip{};
    std::optional<QColor> activeColor{};  // the primary colour when absent
    std::optional<QColor> activeBackground{};
    QColor inactiveColor = QColor::fromRgba(0xFF94A3B8);
    double iconSize = 17;
    double width = 36;
    double height = 35;
};
