#pragma once

#include <QModelIndex>
#include <QObject>
#include <QPointer>

#include "ui_kit/widgets/table/grid_column.h"
#include "ui_kit/widgets/table/grid_filter_proxy.h"

class AppDataGrid;
class GridRowModel;
class QTableView;

// The grid's state manager: its full column list with the hidden and frozen flags, the
// current cell, filters and column sizing. Owned by its grid; a new grid has a new one.
class GridController : public QObject {
    Q_OBJECT
public:
    GridController(AppDataGrid* grid, QTableView* view, GridRowModel* model, GridFilterProxy* proxy);

    // Every column, hidden ones included, in the model's order.
    const GridColumns& columns() const;
    bool isHidden(const QString& field) const;
    void hideColumn(const QString& field, bool hide);
    void freezeColumn(const QString& field, GridColumnFreeze freeze);
    GridColumnFreeze frozen(const QString& field) const;
    void autoFitColumn(const QString& field);
    // Scales the shown columns to the width the grid has.
    void fitColumnsToWidth();
    void setFilter(const QString& field, GridFilterProxy::Filter filter);
    void resetFilter(const QString& field);
    std::optional<GridFilterProxy::Filter> filterOf(const QString& field) const { return proxy_->filterOf(field); }
    // Number columns filter by "greater than or equal to", others by "contains".
    GridFilterType defaultFilterType(const QString& field) const;

    void setSelectingNone();
    bool hasFocus() const;
    QModelIndex currentCell() const;
    void clearCurrentCell();
    bool isMounted() const { return !grid_.isNull(); }
    AppDataGrid* grid() const;

Q_SIGNALS:
    void changed();

private:
    int section(const QString& field) const;
    QPointer<AppDataGrid> grid_;
    QTableView* view_;
    GridRowModel* model_;
    GridFilterProxy* proxy_;
};
