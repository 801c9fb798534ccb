#pragma once

#include <chrono>

// The sizes and rules of the phone layout whose content sits behind a draggable bottom sheet.
struct DraggableSheetMetrics {
    double initialSize = 0.58;  // fractions of the available height
    double maxSize = 0.98;
    double minSize = 0.57;
    double borderRadius = 30;       // the sheet's top corners
    double contentRadius = 35;      // the content's top corners
    double tapStripHeight = 25;
    double contentTopPadding = 20;
    std::chrono::milliseconds toggleDuration{300};

    static bool isExpandedAt(double fraction) { return fraction >= 0.58; }
    // Moving down by more than a thousandth takes the keyboard focus away.
    static bool movesDown(double previous, double next) { return next < previous - 0.001; }
    // Where a toggle animates to from the current expanded flag.
    double toggleTarget(bool expanded) const { return expanded ? minSize : maxSize; }
};
