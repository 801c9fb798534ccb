#pragma once

#include <QAbstractListModel>
#include <QList>
#include <optional>

#include "features/orders_management/view/state/order_list.h"

// The orders of a list view, one row per order, with the selected order (by id and type).
class OrdersListModel : public QAbstractListModel {
public:
    static constexpr int kOrderRole = Qt::UserRole + 1;

    explicit OrdersListModel(QObject* parent = nullptr);

    // Keeps rows of unchanged orders; resets when the list changed otherwise.
    void setOrders(QList<OrderPtr> orders);
    const QList<OrderPtr>& orders() const { return orders_; }
    void setSelected(std::optional<OrderKey> key);
    std::optional<OrderKey> selected() const { return selected_; }
    bool isSelected(const OrderEntity& order) const { return selected_ && *selected_ == keyOf(order); }

    // The order of a row of this model (or of a proxy over it); none for other indexes.
    static const OrderEntity* orderAt(const QModelIndex& index);

    int rowCount(const QModelIndex& parent = {}) const override;
    // The reference as the display text; the order itself under kOrderRole.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<OrderPtr> orders_;
    std::optional<OrderKey> selected_;
};
