#pragma once

#include <QAbstractListModel>
#include <QList>
#include <optional>

#include "features/orders_delivery/domain/entities/delivery_order.h"

namespace delivery {

// One row of the delivery list, worked out once per list: an order (with an on-site order's
// sub-orders), a sub-order group (with its on-site parent, listed or not) or the space after
// the last card.
struct DeliveryListEntry {
    enum class Kind { order, group, space };
    Kind kind = Kind::order;
    std::optional<Order> order;
    QList<SubOrder> sections;  // an on-site order's sub-orders, by ascending id
    bool onSite = false;
    std::optional<SubGroup> group;
    std::optional<Order> parent;  // a group's on-site parent in the full lists

    // Also the status and payment maps, which an order's own equality leaves out: a change at the
    // same instant in another status repaints its row.
    bool operator==(const DeliveryListEntry& other) const;
};

// The kind and id of the selected order or sub-order.
struct DeliverySelection {
    OrderKind kind = OrderKind::order;
    qint64 id = 0;
    bool operator==(const DeliverySelection&) const = default;
    static std::optional<DeliverySelection> of(const std::optional<ChangedOrder>& selected);
};

// The rows of the delivery list view. A new list of the same rows in the same places changes
// only the rows that differ, so a realtime change repaints its row alone.
class DeliveryListModel : public QAbstractListModel {
public:
    explicit DeliveryListModel(QObject* parent = nullptr);

    // The rows of a visible list: on-site orders carry the sub-orders of every group of their
    // reference in the full lists (each id once, ascending) and hide those groups; the rest in
    // list order; then the closing space.
    static QList<DeliveryListEntry> entriesOf(const QList<BaseOrder>& visible, const QList<BaseOrder>& withAction,
                                              const QList<BaseOrder>& withoutAction);

    void setEntries(QList<DeliveryListEntry> entries);
    const QList<DeliveryListEntry>& entries() const { return entries_; }
    // Cards only, without the closing space.
    int cardCount() const;
    void setSelection(std::optional<DeliverySelection> selection);
    const std::optional<DeliverySelection>& selection() const { return selection_; }
    const DeliveryListEntry* entryAt(int row) const;
    // The row of the order (or of the group holding the sub-order) of this selection; -1 when none.
    int rowOf(const DeliverySelection& key) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    // The reference as the display text.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    bool sameShape(const QList<DeliveryListEntry>& next) const;
    QList<DeliveryListEntry> entries_;
    std::optional<DeliverySelection> selection_;
};

}  // namespace delivery
