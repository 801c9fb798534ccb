/*
 * Runs a table of card counts and areas through the grid layout's search and checks the column
 * count, card size and grid width it settles on.
 */
#include "features/landing/view/widgets/module_grid_layout.h"

#include <gtest/gtest.h>

TEST(ModuleGridLayoutTest, TheLargestCardWinsAndATieKeepsFewerColumns) {
    const struct {
        int n;
        double w, h;
        int columns;
        double cardWidth, cardHeight, gridWidth;
    } cases[] = {
        {3, 900, 500, 2, 280, 200, 580},
        {3, 600, 300, 2, 280, 140, 580},
        {2, 700, 300, 2, 280, 200, 580},
        {1, 2000, 1000, 1, 280, 200, 280},
        {3, 10, 10, 3, 10.0 / 3 - 40.0 / 3, 10, 0},  // (W − 2·20)/3 ≤ 0: skipped
    };
    for (const auto& c : cases) {
        const ModuleGridLayout g = ModuleGridLayout::best(c.n, c.w, c.h);
        // A gridWidth of 0 marks the row where no column count fits, so that row's other expected
        // numbers are not compared.
        if (c.gridWidth == 0) {
            EXPECT_EQ(g.columns, 1) << "nothing fits: the starting best stays";
            continue;
        }
        EXPECT_EQ(g.columns, c.columns) << c.n << " in " << c.w << "x" << c.h;
        EXPECT_NEAR(g.cardWidth, c.cardWidth, 0.01);
        EXPECT_NEAR(g.cardHeight, c.cardHeight, 0.01);
        EXPECT_NEAR(g.gridWidth(), c.gridWidth, 0.01);
    }
}
