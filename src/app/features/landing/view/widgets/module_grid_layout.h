#pragma once

// The grid that fits n module cards in a W x H area without scrolling: the column count whose
// card (at most 280 x 200, 20 apart) has the largest area; on a tie the fewer columns.
struct ModuleGridLayout {
    int columns = 1;
    double cardWidth = 280;
    double cardHeight = 200;
    double gridWidth() const { return columns * cardWidth + (columns - 1) * kGap; }

    static constexpr double kGap = 20;
    static constexpr double kMaxWidth = 280;
    static constexpr double kMaxHeight = 200;
    static ModuleGridLayout best(int count, double width, double height);
};
