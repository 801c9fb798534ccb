/*
 * Holds the rows of an orders list as divider or card entries and tells the views what changed.
 * New rows come in through setEntries, which setOrders also uses after wrapping its orders. There
 * they are compared by identity with the present rows, and either single rows are updated or the
 * whole model is reset. The selection is a key kept apart from the rows, so it outlives both kinds
 * of change.
 */
#include "features/orders_management/view/widgets/list/orders_list_model.h"

#include "features/orders_management/view/utils/order_format.h"

namespace {

// Rows of the same kind and order (or label) keep their place.
bool sameRow(const OrderListEntry& a, const OrderListEntry& b) {
    // Both must hold the same alternative before the std::get calls below, which throw on the
    // wrong one.
    if (a.index() != b.index()) return false;
    if (const auto* divider = std::get_if<DayDividerEntry>(&a)) return *divider == std::get<DayDividerEntry>(b);
    return keyOf(*std::get<OrderCardEntry>(a).order) == keyOf(*std::get<OrderCardEntry>(b).order);
}

}  // namespace

OrdersListModel::OrdersListModel(QObject* parent) : QAbstractListModel(parent) {}

void OrdersListModel::setOrders(QList<OrderPtr> orders) {
    QList<OrderListEntry> entries;
    entries.reserve(orders.size());
    for (OrderPtr& order : orders)
        if (order) entries.append(OrderCardEntry{std::move(order)});
    setEntries(std::move(entries));
}

void OrdersListModel::setEntries(QList<OrderListEntry> entries) {
    // Dividers are left out here, so a position in this list is not a row number once a divider is
    // present. Each card entry must hold an order, because sameRow, setSelected and data
    // dereference it unchecked.
    QList<OrderPtr> orders;
    orders.reserve(entries.size());
    for (const OrderListEntry& entry : entries)
        if (const auto* card = std::get_if<OrderCardEntry>(&entry)) orders.append(card->order);
    if (entries.size() == entries_.size()) {
        // Same rows: only the changed copies repaint.
        bool same = true;
        for (qsizetype i = 0; i < entries.size() && same; ++i) same = sameRow(entries[i], entries_[i]);
        if (same) {
            for (qsizetype i = 0; i < entries.size(); ++i) {
                if (entries[i] == entries_[i]) continue;
                entries_[i] = entries[i];
                const QModelIndex changed = index(int(i));
                Q_EMIT dataChanged(changed, changed);
            }
            orders_ = std::move(orders);
            return;
        }
    }
    // Any other row count, or one row with another key, ends here: 5 rows becoming 6 reset the
    // model even if the first 5 are the same.
    beginResetModel();
    entries_ = std::move(entries);
    orders_ = std::move(orders);
    endResetModel();
}

void OrdersListModel::setSelected(std::optional<OrderKey> key) {
    if (key == selected_) return;
    const std::optional<OrderKey> old = selected_;
    selected_ = key;
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        const auto* card = std::get_if<OrderCardEntry>(&entries_[i]);
        if (!card) continue;
        const OrderKey rowKey = keyOf(*card->order);
        // Repaints the row that loses the mark and the row that gains it. A key without a row
        // emits nothing but stays selected for rows that come later.
        if ((old && *old == rowKey) || (key && *key == rowKey)) {
            const QModelIndex changed = index(int(i));
            Q_EMIT dataChanged(changed, changed);
        }
    }
}

const OrderEntity* OrdersListModel::orderAt(const QModelIndex& index) {
    if (!index.isValid()) return nullptr;
    // Asking by role instead of reading the row lets a proxy forward the call. The raw pointer is
    // good only while the model still holds that entry.
    const QVariant value = index.data(kOrderRole);
    return value.isValid() ? static_cast<const OrderEntity*>(value.value<const void*>()) : nullptr;
}

OrderPtr OrdersListModel::orderPtrAt(int row) const {
    if (row < 0 || row >= entries_.size()) return {};
    const auto* card = std::get_if<OrderCardEntry>(&entries_[row]);
    return card ? card->order : OrderPtr{};
}

int OrdersListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(entries_.size()); }

QVariant OrdersListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= entries_.size()) return {};
    const OrderListEntry& entry = entries_[index.row()];
    if (const auto* divider = std::get_if<DayDividerEntry>(&entry)) {
        if (role == kDividerRole || role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return divider->label;
        return {};
    }
    const OrderEntity& order = *std::get<OrderCardEntry>(entry).order;
    if (role == kOrderRole) return QVariant::fromValue(static_cast<const void*>(&order));
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return order_format::orderRef(false, order);
    return {};
}
