/*
 * Turns a field, a title and a small set of options into a GridColumn, with one helper filling
 * what text and number columns have in common.
 */
#include "ui_kit/widgets/table/custom_data_column.h"

namespace {
// Read-only comes from GridColumn's own defaults, which this leaves alone. The three switches and
// the two widths are passed by position, so swapped arguments would still compile.
GridColumn readOnlyColumn(const QString& field, const QString& title, GridColumnType type, bool contextMenu,
                          bool filterMenuItem, bool sorting, double minWidth, double width) {
    GridColumn c;
    c.title = title;
    c.field = field;
    c.type = type;
    c.enableContextMenu = contextMenu;
    c.enableFilterMenuItem = filterMenuItem;
    c.enableSorting = sorting;
    c.minWidth = minWidth;
    c.width = width;
    return c;
}
}  // namespace

GridColumn CustomDataColumn::createTextColumn(const QString& field, const QString& title, TextOptions o) {
    GridColumn c = readOnlyColumn(field, title, GridColumnType::text, o.enableContextMenu, o.enableFilterMenuItem,
                                  o.enableSorting, o.minWidth, o.width);
    c.enableDropToResize = o.enableDropToResize;
    return c;
}

GridColumn CustomDataColumn::createNumberColumn(const QString& field, const QString& title, NumberOptions o) {
    GridColumn c = readOnlyColumn(field, title, GridColumnType::number, o.enableContextMenu, o.enableFilterMenuItem,
                                  o.enableSorting, o.minWidth, o.width);
    c.numberFormat = o.numberFormat;
    // The options were taken by value, so the renderer can be moved out without touching the
    // caller's copy.
    c.footerRenderer = std::move(o.footerRenderer);
    return c;
}
