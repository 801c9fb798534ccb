#include "features/orders_management/view/state/orders_reducer.h"

#include <QJsonArray>
#include <QVarLengthArray>
#include <algorithm>

#include "features/orders_management/view/state/orders_tabs.h"

namespace {

const QString kAll = QStringLiteral("all");

struct Change {
    std::optional<QString> oldStatus;
    OrderPtr order;
    std::optional<TabCounts> counts;
    bool isDelete = false;
    OrderType orderType = OrderType::order;
    std::optional<int> id;
};

bool isSubType(const QString& type) { return type.contains(QLatin1String("sub")); }

// The items without the one at `index`. The runs around it are copied whole, not one append at a
// time: lists run to thousands of orders.
QList<OrderPtr> itemsWithout(const QList<OrderPtr>& source, qsizetype index) {
    QList<OrderPtr> items;
    items.reserve(source.size() - 1);
    const auto begin = source.cbegin();
    items.append(begin, begin + index);
    items.append(begin + index + 1, source.cend());
    return items;
}

// The list with the item at `index` dropped; meta and loading-more flag kept.
OrderList without(const OrderList::Loaded& loaded, qsizetype index) {
    return OrderList::loaded(itemsWithout(loaded.items, index), loaded.meta, loaded.isLoadingMore);
}

OrderList withItems(const OrderList::Loaded& loaded, QList<OrderPtr> items) {
    return OrderList::loaded(std::move(items), loaded.meta, loaded.isLoadingMore);
}

// The order first, then the other items without its copy.
struct Upserted {
    QList<OrderPtr> items;
    bool held = false;       // the list held a copy of the order
    bool heldNewer = false;  // that copy is newer than the order
};

// The items are looked through and copied a run of 64 at a time until the copy is found, so an
// order deep in a long list does not fetch every item before it twice (once looking, once
// copying); the items after the copy are copied whole.
Upserted upserted(const QList<OrderPtr>& source, const OrderPtr& order, OrderType type) {
    constexpr qsizetype kRun = 64;
    Upserted out;
    out.items.reserve(source.size() + 1);
    out.items.append(order);
    const auto begin = source.cbegin();
    for (qsizetype start = 0; start < source.size(); start += kRun) {
        const qsizetype end = std::min(source.size(), start + kRun);
        for (qsizetype i = start; i < end; ++i) {
            const OrderEntity& item = *source[i];
            if (item.id != order->id || item.type != type) continue;
            out.held = true;
            out.heldNewer = isOlderCopy(*order, item);
            out.items.append(begin + start, begin + i);
            out.items.append(begin + i + 1, source.cend());
            return out;
        }
        out.items.append(begin + start, begin + end);
    }
    return out;
}

OrderList bumped(const OrderList& list, int delta, OrderType type) {
    const OrderList::Loaded* loaded = list.asLoaded();
    if (!loaded) return list;
    OrderPaginationEntity meta = loaded->meta;
    std::optional<int>& total = type == OrderType::subOrder ? meta.subOrdersTotal : meta.ordersTotal;
    if (!total) return list;
    total = std::max(0, *total + delta);
    return OrderList::loaded(loaded->items, std::move(meta), loaded->isLoadingMore);
}

// The wire statuses a status filter of the scope allows for orders of the type; none without one.
std::optional<QStringList> statusFilterFor(const FilterValues& values, OrderType type) {
    const QJsonValue value = values.value(type == OrderType::subOrder ? QStringLiteral("filters[sub_order_status]")
                                                                       : QStringLiteral("filters[order_status]"));
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    QStringList statuses;
    if (value.isArray()) {
        for (const QJsonValue& entry : value.toArray()) statuses.append(entry.toVariant().toString());
        if (statuses.isEmpty()) return std::nullopt;
    } else {
        statuses.append(value.toVariant().toString());
    }
    return statuses;
}

OrderList applyToQuery(const DatasetScope& scope, const Change& change) {
    const OrderList::Loaded* loaded = scope.queryList.asLoaded();
    if (!loaded) return scope.queryList;
    if (change.isDelete) {
        if (!change.id) return scope.queryList;
        const qsizetype index = indexOfOrder(loaded->items, *change.id, change.orderType);
        return index < 0 ? scope.queryList : without(*loaded, index);
    }
    if (!change.order) return scope.queryList;
    const qsizetype index = indexOfOrder(loaded->items, change.order->id, change.orderType);
    if (index < 0) return scope.queryList;  // a query never gains orders it did not find
    if (isOlderCopy(*change.order, *loaded->items[index])) return scope.queryList;
    const bool inTab = scope.activeTab == kAll || orderTabKeyForStatus(change.order->status) == scope.activeTab;
    const std::optional<QStringList> allowed = statusFilterFor(scope.filterValues, change.orderType);
    const bool inFilter = !allowed || allowed->contains(change.order->status);
    if (!inTab || !inFilter) return without(*loaded, index);
    QList<OrderPtr> items = loaded->items;
    items[index] = change.order;
    return withItems(*loaded, std::move(items));
}

DatasetScope changeScope(const DatasetScope& scope, const Change& change, bool withCounts) {
    DatasetScope next = scope;
    next.queryList = applyToQuery(scope, change);
    if (withCounts && change.counts) next.counts = *change.counts;
    if (change.isDelete ? !change.id : !change.order) return next;

    const auto& entries = scope.tabLists.entries();
    TabLists lists;
    if (change.isDelete) {
        for (const auto& [key, list] : entries) {
            const OrderList::Loaded* loaded = list.asLoaded();
            const qsizetype at = loaded ? indexOfOrder(loaded->items, *change.id, change.orderType) : -1;
            lists.set(key, at < 0 ? list : bumped(without(*loaded, at), -1, change.orderType));
        }
        next.tabLists = std::move(lists);
        if (next.selectedOrderId == change.id && next.selectedOrderType == change.orderType) {
            next.selectedOrderId.reset();
            next.selectedOrderType.reset();
        }
        return next;
    }

    // One pass through each loaded list: "all" and the order's new tab are rebuilt with the order
    // at their head as they are read; the others are searched for the copy they must drop.
    const OrderPtr& order = change.order;
    const QString newKey = orderTabKeyForStatus(order->status);
    struct Step {
        qsizetype at = -1;  // the order's place in the list, -1 when not there
        std::optional<QList<OrderPtr>> upsertedItems;
    };
    QVarLengthArray<Step, 16> steps(entries.size());
    bool leftOtherList = false;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const auto& [key, list] = entries[i];
        const OrderList::Loaded* loaded = list.asLoaded();
        if (!loaded) continue;
        if (key == kAll || key == newKey) {
            Upserted built = upserted(loaded->items, order, change.orderType);
            // A copy newer than the change's order: the change is stale for this scope's lists.
            if (built.heldNewer) return next;
            steps[i].at = built.held ? 0 : -1;
            steps[i].upsertedItems = std::move(built.items);
        } else {
            steps[i].at = indexOfOrder(loaded->items, order->id, change.orderType);
            if (steps[i].at < 0) continue;
            if (isOlderCopy(*order, *loaded->items[steps[i].at])) return next;
            leftOtherList = true;
        }
    }
    const bool isNew = !change.oldStatus || change.oldStatus->isEmpty();
    const bool fromOtherTab = !isNew && orderTabKeyForStatus(*change.oldStatus) != newKey;

    for (qsizetype i = 0; i < entries.size(); ++i) {
        const auto& [key, list] = entries[i];
        const OrderList::Loaded* loaded = list.asLoaded();
        Step& step = steps[i];
        if (!loaded) {
            lists.set(key, list);
        } else if (step.upsertedItems) {
            OrderList updated = withItems(*loaded, std::move(*step.upsertedItems));
            const bool grows = key == kAll ? isNew : (isNew || fromOtherTab || leftOtherList);
            lists.set(key, step.at < 0 && grows ? bumped(updated, +1, change.orderType) : std::move(updated));
        } else {
            lists.set(key, step.at < 0 ? list : bumped(without(*loaded, step.at), -1, change.orderType));
        }
    }
    next.tabLists = std::move(lists);
    return next;
}

}  // namespace

OrdersState applyOrderChange(const OrdersState& state, const std::optional<QString>& oldStatus, const OrderPtr& order,
                             const std::optional<TabCounts>& counts, const QString& type, std::optional<int> orderId) {
    const bool isSub = isSubType(type);
    Change change{oldStatus, order, counts, type.contains(QLatin1String("delete")),
                  isSub ? OrderType::subOrder : OrderType::order, orderId};
    if (!change.id && order) change.id = order->id;
    const OrderDataset dataset = isSub ? OrderDataset::subOrders : OrderDataset::orders;

    OrdersState next = state;
    next.scopeOf(dataset) = changeScope(state.scopeOf(dataset), change, true);
    next.all = changeScope(state.all, change, false);
    next.all.counts = mergeCounts(next.orders.counts, next.subOrders.counts);
    if (order && next.detail.order && next.detail.order->id == order->id && next.detail.order->type == order->type &&
        !isOlderCopy(*order, *next.detail.order))
        next.detail.order = order;
    return next;
}

OrdersState applyStatusCounts(const OrdersState& state, const std::optional<TabCounts>& orderCounts,
                              const std::optional<TabCounts>& subOrderCounts) {
    OrdersState next = state;
    if (orderCounts) next.orders.counts = *orderCounts;
    if (subOrderCounts) next.subOrders.counts = *subOrderCounts;
    next.all.counts = mergeCounts(next.orders.counts, next.subOrders.counts);
    return next;
}

DatasetScope patchOrderInScope(const DatasetScope& scope, const OrderPtr& order) {
    if (!order) return scope;
    auto patched = [&order](const OrderList& list) {
        const OrderList::Loaded* loaded = list.asLoaded();
        if (!loaded) return list;
        const qsizetype index = indexOfOrder(loaded->items, order->id, order->type);
        if (index < 0 || isOlderCopy(*order, *loaded->items[index])) return list;
        QList<OrderPtr> items = loaded->items;
        items[index] = order;
        return withItems(*loaded, std::move(items));
    };
    DatasetScope next = scope;
    TabLists lists;
    for (const auto& [key, list] : scope.tabLists) lists.set(key, patched(list));
    next.tabLists = std::move(lists);
    next.queryList = patched(scope.queryList);
    return next;
}
