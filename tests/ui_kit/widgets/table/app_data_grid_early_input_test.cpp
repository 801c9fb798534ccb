#include <gtest/gtest.h>

#include <QApplication>

#include "ui_kit/widgets/table/app_data_grid.h"
#include "ui_kit/widgets/table/custom_data_column.h"
#include "ui_kit/widgets/table/grid_row_model.h"

namespace {

// Rows handed over in the frame that builds the grid, before it has loaded, reach the model.
TEST(AppDataGridEarlyInputTest, RowsGivenBeforeTheGridLoadsAreShown) {
    QWidget window;
    const GridColumns columns{CustomDataColumn::createTextColumn("name", "Name")};
    auto* grid = new AppDataGrid(columns, {}, {}, &window);
    grid->setInput(columns, GridRows{GridRow{{"name", "a"}}, GridRow{{"name", "b"}}});
    window.show();
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
    ASSERT_EQ(grid->model()->rows().size(), 2);
    EXPECT_EQ(grid->model()->rows()[1].value("name").toString(), QStringLiteral("b"));
}

}  // namespace
