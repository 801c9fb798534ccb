#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <QSet>
#include <QStyledItemDelegate>
#include <optional>

#include "features/inventory/view/state/inventory_bloc.h"
#include "features/inventory/view/state/inventory_state.h"

#include "features/inventory/view/widgets/add_product_tile.h"
class AppPaginationScrollController;
class Clock;

// The source catalog's results: collapsed tiles are painted, 12 apart; the open tile is a real
// AddProductTile on its row. A last row holds the progress indicator while a page loads.
class AddProductResultModel : public QAbstractListModel {
public:
    static constexpr int kLoaderRole = Qt::UserRole + 2;
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void setRows(const QList<InventoryRow>& items, QSet<qint64> adding, bool loadingMore);
    const InventoryItemEntity* itemAt(int row) const;
    bool isAdding(qint64 itemId) const { return adding_.contains(itemId); }
    int rowOf(qint64 itemId) const;

private:
    QList<InventoryRow> items_;
    QSet<qint64> adding_;
    bool loadingMore_ = false;
};

class AddProductResultList : public QListView {
public:
    AddProductResultList(InventoryBloc& bloc, Clock& clock, QWidget* parent = nullptr);
    ~AddProductResultList() override;

    void setRows(const QList<InventoryRow>& items, QSet<qint64> adding, bool loadingMore);
    AddProductResultModel* results() const { return model_; }
    std::optional<qint64> expandedItem() const { return expanded_; }
    AddProductTile* expandedTile() const { return tile_; }
    // A tap on a row: opens it (closing the open one) or closes it; rows being added stay.
    void toggleRow(int row);
    AppPaginationScrollController* paging() const { return scroll_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void placeTile();
    // The open tile over its row (a child of the viewport, moved with the rows).
    void positionTile();

    QPointer<InventoryBloc> bloc_;
    AddProductResultModel* model_;
    AppPaginationScrollController* scroll_;
    std::optional<qint64> expanded_;
    QPointer<AddProductTile> tile_;
};
