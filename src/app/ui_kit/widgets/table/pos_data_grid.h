#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "ui_kit/widgets/table/grid_column.h"

class AppDataGrid;
class GridController;

// The point of sale's grid modes: whole rows are selected in the order tables, cells elsewhere.
enum class PosGridMode { normal, selectRow };

// The point of sale's configuration of the kit's grid: row height, selection mode and the load step.
struct PosDataTableConfig {
    static constexpr double kDefaultRowHeight = 44;
    static constexpr double kTableRadius = 16;
    static void onLoaded(QWidget* context, AppDataGrid* grid, GridController* controller, PosGridMode mode,
                         double rowHeight);
};

// The kit's grid kept in step with a row list that the owner rebuilds freely: equal rows touch
// nothing, a list that only grew is appended, anything else replaces the rows (then focuses
// `focusRowIndex`). Every cell counts for equality. Footers sum the rows shown after filtering.
class PosDataGrid : public QWidget {
public:
    struct Options {
        PosGridMode mode = PosGridMode::normal;
        // The index among the rows shown now (after sorting and filtering).
        std::function<void(int shownIndex)> onRowDoubleTap{};
        std::optional<int> focusRowIndex{};
        double borderRadius = 0;
        std::optional<double> rowHeight{};
        std::function<void(GridController*)> onStateManager{};
    };

    PosDataGrid(GridColumns columns, GridRows rows, Options options, QWidget* parent = nullptr);

    void setInput(GridColumns columns, GridRows rows);
    // The row shown at this index, read from the source through the proxy.
    std::optional<GridRow> shownRow(int shownIndex) const;
    GridRows shownRows() const;
    int shownCount() const;
    void focusRow(int index);
    // Double-taps the shown row (as a user would).
    void doubleTapShown(int shownIndex);

    AppDataGrid* grid() const { return grid_; }

    // Every (field, value) of every row, in order.
    static quint64 rowsSignature(const GridRows& rows);

private:
    GridColumns wrapFooters(GridColumns columns) const;
    static GridRows keyed(GridRows rows);
    void refreshFooter();

    Options options_;
    AppDataGrid* grid_;
    quint64 signature_ = 0;
};
