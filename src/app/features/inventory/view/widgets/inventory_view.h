#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include "features/inventory/view/state/inventory_state.h"

class AppPaginationScrollController;
class Clock;

// The stock cards of the narrow list: rows as shared handles; a longer list that starts with
// the rows held goes in with one rowsInserted, anything else is one reset. With more to come a
// last row holds the progress indicator.
class InventoryCardsModel : public QAbstractListModel {
public:
    static constexpr int kItemRole = Qt::UserRole + 1;
    static constexpr int kLoaderRole = Qt::UserRole + 2;

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void setItems(const QList<InventoryRow>& items, bool hasMore);
    const QList<InventoryRow>& items() const { return items_; }
    bool hasMore() const { return hasMore_; }
    const InventoryItemEntity* itemAt(int row) const;

private:
    QList<InventoryRow> items_;
    bool hasMore_ = false;
};

// Paints each row as an InventoryItemCard, 8 apart, and the loader row.
class InventoryCardDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The narrow stock list (the name is the system's own); near its end it asks for more.
class InvetoryView : public QListView {
public:
    InvetoryView(std::function<void()> onLoadMore, Clock& clock, QWidget* parent = nullptr);
    ~InvetoryView() override;
    void setItems(const QList<InventoryRow>& items, bool hasMore);
    // A new first page: the paging controller forgets its last offset.
    void resetPaging();
    InventoryCardsModel* cards() const { return model_; }
    AppPaginationScrollController* paging() const { return scroll_; }

private:
    InventoryCardsModel* model_;
    AppPaginationScrollController* scroll_;
};
