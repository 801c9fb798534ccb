#include "features/orders_management/view/widgets/list/orders_list_model.h"

#include "features/orders_management/view/utils/order_format.h"

OrdersListModel::OrdersListModel(QObject* parent) : QAbstractListModel(parent) {}

void OrdersListModel::setOrders(QList<OrderPtr> orders) {
    if (orders.size() == orders_.size()) {
        // Same rows: only the changed copies repaint.
        bool sameKeys = true;
        for (qsizetype i = 0; i < orders.size() && sameKeys; ++i) sameKeys = keyOf(*orders[i]) == keyOf(*orders_[i]);
        if (sameKeys) {
            for (qsizetype i = 0; i < orders.size(); ++i) {
                if (orders[i] == orders_[i]) continue;
                orders_[i] = orders[i];
                const QModelIndex changed = index(int(i));
                Q_EMIT dataChanged(changed, changed);
            }
            return;
        }
    }
    beginResetModel();
    orders_ = std::move(orders);
    endResetModel();
}

void OrdersListModel::setSelected(std::optional<OrderKey> key) {
    if (key == selected_) return;
    const std::optional<OrderKey> old = selected_;
    selected_ = key;
    for (qsizetype i = 0; i < orders_.size(); ++i) {
        const OrderKey rowKey = keyOf(*orders_[i]);
        if ((old && *old == rowKey) || (key && *key == rowKey)) {
            const QModelIndex changed = index(int(i));
            Q_EMIT dataChanged(changed, changed);
        }
    }
}

const OrderEntity* OrdersListModel::orderAt(const QModelIndex& index) {
    if (!index.isValid()) return nullptr;
    const QVariant value = index.data(kOrderRole);
    return value.isValid() ? static_cast<const OrderEntity*>(value.value<const void*>()) : nullptr;
}

int OrdersListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(orders_.size()); }

QVariant OrdersListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= orders_.size()) return {};
    const OrderEntity& order = *orders_[index.row()];
    if (role == kOrderRole) return QVariant::fromValue(static_cast<const void*>(&order));
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return order_format::orderRef(false, order);
    return {};
}
