#include "ui_kit/widgets/table/custom_data_column.h"

GridColumn CustomDataColumn::createTextColumn(const QString& field, const QString& title, TextOptions o) {
    GridColumn c;
    c.title = title;
    c.field = field;
    c.type = GridColumnType::text;
    c.enableContextMenu = o.enableContextMenu;
    c.enableDropToResize = o.enableDropToResize;
    c.enableFilterMenuItem = o.enableFilterMenuItem;
    c.enableSorting = o.enableSorting;
    c.minWidth = o.minWidth;
    c.width = o.width;
    return c;
}

GridColumn CustomDataColumn::createNumberColumn(const QString& field, const QString& title, NumberOptions o) {
    GridColumn c;
    c.title = title;
    c.field = field;
    c.type = GridColumnType::number;
    c.numberFormat = o.numberFormat;
    c.footerRenderer = std::move(o.footerRenderer);
    c.enableContextMenu = o.enableContextMenu;
    c.enableFilterMenuItem = o.enableFilterMenuItem;
    c.enableSorting = o.enableSorting;
    c.minWidth = o.minWidth;
    c.width = o.width;
    return c;
}
