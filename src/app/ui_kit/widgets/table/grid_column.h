#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "ui_kit/widgets/table/grid_row.h"

enum class GridColumnType { text, number };
enum class GridColumnFreeze { none, start, end };

// One grid column: its title, the field its cells come from, how a cell reads, and the
// switches of its menu, filter, sizing and sorting.
struct GridColumn {
    QString title;
    QString field;
    GridColumnType type = GridColumnType::text;
    QString numberFormat{};  // "#,##0.00", "#,##0"; the grid's default when empty
    // The cell's text; the formatted value when absent.
    std::function<QString(const GridRow& row)> renderer{};
    // The footer's text under this column, from all rows.
    std::function<QString(const GridRows& rows)> footerRenderer{};
    bool hidden = false;
    bool readOnly = true;
    bool enableEditing = false;
    bool enableContextMenu = false;
    bool enableFilterMenuItem = false;
    bool enableHideColumnMenuItem = false;
    bool enableSetColumnsMenuItem = false;
    bool enableDropToResize = false;
    bool enableColumnDrag = false;
    bool enableSorting = false;
    double width = 150;
    double minWidth = 100;
    GridColumnFreeze frozen = GridColumnFreeze::none;
};
using GridColumns = QList<GridColumn>;

// A number in a pattern of the "#,##0.00" kind: grouped thousands and the pattern's decimals.
QString formatGridNumber(double value, const QString& pattern);
// A cell value as the column shows it.
QString gridCellText(const GridColumn& column, const GridRow& row);
