/*
 * Tries 1 to count columns and keeps the largest card; a count of 0 returns the defaults.
 */
#include "features/landing/view/widgets/module_grid_layout.h"

#include <algorithm>

ModuleGridLayout ModuleGridLayout::best(int count, double width, double height) {
    ModuleGridLayout best;
    double bestArea = -1;
    for (int c = 1; c <= count; ++c) {
        // Rounds up: 7 cards in 3 columns give (7 + 2) / 3 = 3 rows.
        const int rows = (count + c - 1) / c;
        double w = (width - (c - 1) * kGap) / c;
        double h = (height - (rows - 1) * kGap) / rows;
        if (w <= 0 || h <= 0) continue;
        w = std::min(w, kMaxWidth);
        h = std::min(h, kMaxHeight);
        if (w * h > bestArea) {
            bestArea = w * h;
            best = ModuleGridLayout{c, w, h};
        }
    }
    return best;
}
