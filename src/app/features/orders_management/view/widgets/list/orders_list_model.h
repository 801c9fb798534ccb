#pragma once

#include <QAbstractListModel>
#include <QList>
#include <optional>

#include "features/orders_management/view/state/order_list.h"
#include "features/orders_management/view/widgets/list/order_list_entry.h"

// The rows of an orders list view: order cards, and day dividers when given entries, with the
// selected order (by id and type).
class OrdersListModel : public QAbstractListModel {
public:
    static constexpr int kOrderRole = Qt::UserRole + 1;
    static constexpr int kDividerRole = Qt::UserRole + 2;  // a divider row's label

    explicit OrdersListModel(QObject* parent = nullptr);

    // One card row per order. Keeps rows of unchanged orders; resets when the list changed otherwise.
    void setOrders(QList<OrderPtr> orders);
    // Divider and card rows; unchanged rows are kept as with setOrders.
    void setEntries(QList<OrderListEntry> entries);
    // The orders of the card rows, in order.
    const QList<OrderPtr>& orders() const { return orders_; }
    const QList<OrderListEntry>& entries() const { return entries_; }
    void setSelected(std::optional<OrderKey> key);
    std::optional<OrderKey> selected() const { return selected_; }
    bool isSelected(const OrderEntity& order) const { return selected_ && *selected_ == keyOf(order); }

    // The order of a row of this model (or of a proxy over it); none for other indexes.
    static const OrderEntity* orderAt(const QModelIndex& index);
    // The shared order of a card row of this model; none for dividers and other indexes.
    OrderPtr orderPtrAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    // The reference (a divider: its label) as the display text; the order itself under kOrderRole.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<OrderListEntry> entries_;
    QList<OrderPtr> orders_;
    std::optional<OrderKey> selected_;
};
