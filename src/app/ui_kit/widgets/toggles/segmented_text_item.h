#pragma once

#include <QColor>
#include <QString>
#include <optional>

// One segment of a segmented text toggle.
struct SegmentedTextItem {
    QString value;
    QString label;
    std::optional<int> count{};
    QColor selectedColor = QColor::fromRgba(0xFF0F172A);
    QColor unselectedColor = QColor::fromRgba(0xFF94A3B8);
    double fontSize = 13;
};
