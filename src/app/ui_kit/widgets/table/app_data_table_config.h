#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <chrono>

class AppDataGrid;
class GridController;
class QWidget;

// The grid's own texts in one language.
struct GridTexts {
    QString unfreezeColumn, freezeColumnToStart, freezeColumnToEnd, autoFitColumn, hideColumn, setColumns,
        setFilter, resetFilter, setColumnsTitle, filterColumn, filterType, filterValue, filterAllColumns,
        filterContains, filterEquals, filterStartsWith, filterEndsWith, filterGreaterThan,
        filterGreaterThanOrEqualTo, filterLessThan, filterLessThanOrEqualTo, hour, minute, loadingText;
    QStringList weekdays;  // Sunday first
};

// The one grid configuration every table uses: looks, sizes, filter timing and texts.
struct GridConfiguration {
    double rowHeight = 52;
    double columnHeight = 40;
    double columnFilterHeight = 36;
    double iconSize = 14;
    double cellFontSize = 12;
    double scrollbarThickness = 3;
    double scrollbarThicknessWhileDragging = 8;
    std::chrono::milliseconds filterDebounce{250};
    QColor rowColor, oddRowColor, activatedColor, cellColorInEditState, cellColorInReadOnlyState;
    QColor gridBorderColor, borderColor, iconColor, columnTextColor, cellTextColor;
    bool enableColumnBorderVertical = true;
    bool enableColumnBorderHorizontal = true;
    bool enableCellBorderVertical = true;
    bool enableCellBorderHorizontal = true;
    double gridBorderRadius = 0;
    GridTexts texts;
};

struct AppDataTableConfig {
    static GridConfiguration configuration(const QWidget* context);
    // English texts when the localizations are the English ones, Arabic otherwise.
    static GridTexts texts(bool english);
    // Keeps the grid's text at its own sizes whatever the user's text scale.
    static void noTextScaling(const QWidget* context, AppDataGrid* grid);
    // The load step: no selecting, one tap selects; after the frame the columns are sized
    // to the width and fitted one after the other. A failure here is ignored.
    static void onLoaded(const QWidget* context, GridController* controller);
};
