/*
 * Offers one factory for text columns and one for number columns, each with an options struct
 * whose defaults leave the optional features off. The short overloads pass those defaults on to
 * the full ones.
 */
#pragma once

#include "ui_kit/widgets/table/grid_column.h"

// The read-only text and number columns of the application's tables: no editing, no hide or
// set-columns menu items, no column drag.
struct CustomDataColumn {
    struct TextOptions {
        bool enableContextMenu = false;
        bool enableDropToResize = false;
        bool enableFilterMenuItem = false;
        bool enableSorting = false;
        double minWidth = 100;
        double width = 150;
    };
    // An empty numberFormat makes cells use the default pattern of formatGridNumber, "#,##0.##".
    struct NumberOptions {
        bool enableContextMenu = false;
        bool enableFilterMenuItem = false;
        bool enableSorting = false;
        std::function<QString(const GridRows&)> footerRenderer{};
        double minWidth = 100;
        QString numberFormat{};
        double width = 150;
    };
    static GridColumn createTextColumn(const QString& field, const QString& title, TextOptions options);
    // The default options are built inside the function body, where the class is complete and
    // their member initializers can be used.
    static GridColumn createTextColumn(const QString& field, const QString& title) {
        return createTextColumn(field, title, TextOptions());
    }
    static GridColumn createNumberColumn(const QString& field, const QString& title, NumberOptions options);
    static GridColumn createNumberColumn(const QString& field, const QString& title) {
        return createNumberColumn(field, title, NumberOptions());
    }
};
