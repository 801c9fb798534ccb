#pragma once

#include <QRectF>

// Where a drop-down panel opens under or over its field.
struct PanelPlacement {
    bool upwards = false;
    double maxHeight = 120;
    double width = 260;
    QPointF anchor;  // downwards: the panel's top-left; upwards: its bottom-left
    bool operator==(const PanelPlacement&) const = default;
};

// The field's rectangle in the window (none when it cannot be measured: 0 top, 48 high, the
// default width), the window height, the keyboard's height at the bottom and the top safe inset.
// Opens upwards when less than 220 is free below and more is free above; the height is the free
// space on that side, clamped to 120..320.
PanelPlacement placePanel(const QRectF* field, double windowHeight, double bottomInset, double topInset,
                          double defaultWidth = 260);
