/*
 * Computes the side, size and anchor of a drop-down from plain numbers, keeping 6 to the field and
 * 8 to the window's edge.
 */
#include "core/dynamic_form/widgets/filter_fields/panel_placement.h"

#include <algorithm>

PanelPlacement placePanel(const QRectF* field, double windowHeight, double bottomInset, double topInset,
                          double defaultWidth) {
    constexpr double kGap = 6;
    constexpr double kMargin = 8;
    const double width = field ? field->width() : defaultWidth;
    const double top = field ? field->top() : 0;
    const double height = field ? field->height() : 48;
    const double left = field ? field->left() : 0;
    const double below = windowHeight - bottomInset - (top + height) - kGap - kMargin;
    const double above = top - topInset - kGap - kMargin;
    PanelPlacement placement;
    // With a window of 600, no insets and a field at top 500, height 48, below is 38 and above
    // 486: the panel opens upwards, 320 high at most, anchored at y 494.
    placement.upwards = below < 220 && above > below;
    placement.maxHeight = std::clamp(placement.upwards ? above : below, 120.0, 320.0);
    placement.width = width;
    placement.anchor = placement.upwards ? QPointF(left, top - kGap) : QPointF(left, top + height + kGap);
    return placement;
}
