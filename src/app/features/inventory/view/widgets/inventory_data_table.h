#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "core/networking/paging/pagination_model.h"
#include "features/inventory/domain/entities/inventory_item_entity.h"
#include "ui_kit/widgets/table/grid_column.h"

class GridController;
class InventoryTablePaginator;
class PosDataGrid;
class QStyledItemDelegate;

// One page of the location's stock as a table of twelve columns over the point of sale's grid,
// with the paginator under it. A language switch builds a new grid (new titles), which hands
// its state manager over again.
class InventoryDataTable : public QWidget {
public:
    struct Options {
        QList<int> pageSizes{10, 25, 50, 100};
        std::function<void(int page)> onPageChanged{};
        std::function<void(int pageSize)> onPageSizeChanged{};
        std::function<void(GridController*)> onStateManager{};
    };
    InventoryDataTable(QList<InventoryItemEntity> items, PaginationEntity pagination, QList<ItemTypeEntity> types,
                       Options options, QWidget* parent = nullptr);

    // A rebuild with the body's new state: the same grid takes the new rows.
    void setInput(QList<InventoryItemEntity> items, PaginationEntity pagination, QList<ItemTypeEntity> types);
    PosDataGrid* grid() const { return grid_; }
    InventoryTablePaginator* paginator() const { return paginator_; }
    GridColumns columns() const;
    GridRows rows() const;
    const InventoryItemEntity* itemOf(qint64 itemId) const;
    int totalPages() const;

    // "—" for no type; the type's name in the language, else the value itself.
    static QString typeLabel(const std::optional<QString>& type, const QList<ItemTypeEntity>& types, const QWidget* context);

private:
    void buildGrid();
    void gridLoaded(GridController* controller);
    void installThumbs();
    void syncPaginator();

    QList<InventoryItemEntity> items_;
    QHash<qint64, int> byId_;
    PaginationEntity pagination_;
    QList<ItemTypeEntity> types_;
    Options options_;
    QString gridLanguage_;
    PosDataGrid* grid_ = nullptr;
    QStyledItemDelegate* delegate_ = nullptr;
    InventoryTablePaginator* paginator_ = nullptr;
    class QVBoxLayout* column_;
};
