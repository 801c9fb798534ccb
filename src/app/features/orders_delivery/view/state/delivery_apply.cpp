// The apply handlers of the delivery state holder: realtime and operation changes merged into the
// two lists, recounted, the tab rebuilt and the open detail refreshed.
#include <QPointer>

#include "features/orders_delivery/view/state/orders_delivery_bloc.h"

namespace delivery {

namespace {

// What the stale check needs to know of a stored row. When known is false, updatedAt carries no
// meaning and must not be compared.
struct Stored {
    bool withAction = true;
    std::optional<QString> status;
    QDateTime updatedAt;
    bool known = true;
};

qint64 idOf(const ChangedOrder& order) { return std::visit([](const auto& o) { return o.id; }, order); }
// Ids are compared only between items of the same kind throughout this code, since an order and a
// sub-order may carry the same number.
bool isSub(const ChangedOrder& order) { return std::holds_alternative<SubOrder>(order); }
std::optional<QString> statusOf(const ChangedOrder& order) {
    return std::visit([](const auto& o) { return o.localizedStatus.key(); }, order);
}

// The stored copy of the same kind and id: its list, status and time.
std::optional<Stored> storedCopyOf(const QList<BaseOrder>& withAction, const QList<BaseOrder>& withoutAction,
                                   const ChangedOrder& item) {
    // The list with actions is searched first and the first match wins. A sub-order is found by
    // its id in any group, whatever the group's reference number.
    const qint64 id = idOf(item);
    const bool sub = isSub(item);
    for (const QList<BaseOrder>* list : {&withAction, &withoutAction})
        for (const BaseOrder& row : *list) {
            if (const auto* order = std::get_if<Order>(&row)) {
                if (!sub && order->id == id)
                    return Stored{list == &withAction, order->localizedStatus.key(), order->updatedAt, order->updatedAtKnown};
                continue;
            }
            if (!sub) continue;
            for (const SubOrder& s : std::get<SubGroup>(row).subOrders)
                if (s.id == id) return Stored{list == &withAction, s.statusKey(), s.updatedAt, s.updatedAtKnown};
        }
    return std::nullopt;
}

// A change older than the stored copy (or as old, in the same status); an unknown time never wins
// over a known one and never blocks a dated change.
bool isStale(const Stored& stored, const ChangedOrder& item) {
    const auto [time, known] = std::visit([](const auto& o) { return std::pair(o.updatedAt, o.updatedAtKnown); }, item);
    // This test comes first, so an undated stored copy lets through any change, even an undated
    // one. With a dated copy, an undated change is stale. For a copy of 10:00 in status A, a
    // change of 09:59 is stale, one of 10:00 in A is a repeat and stale too, and one of 10:00 in B
    // is applied.
    if (!stored.known) return false;
    if (!known) return true;
    if (time < stored.updatedAt) return true;
    return time == stored.updatedAt && statusOf(item) == stored.status;
}

// Whether a row is or holds the item.
bool holds(const BaseOrder& row, const ChangedOrder& item) {
    if (const auto* order = std::get_if<Order>(&row)) return !isSub(item) && order->id == idOf(item);
    if (!isSub(item)) return false;
    const SubOrder& sub = std::get<SubOrder>(item);
    const SubGroup& group = std::get<SubGroup>(row);
    // The reference number is checked first, so only the group the item names is searched for its
    // id.
    if (group.referenceNumber != sub.orderReferenceNumber) return false;
    return std::any_of(group.subOrders.begin(), group.subOrders.end(), [&sub](const SubOrder& s) { return s.id == sub.id; });
}

QList<BaseOrder> removeFrom(const QList<BaseOrder>& list, const ChangedOrder& item) {
    // A list without the item is kept as it is (shared, not copied).
    if (std::none_of(list.begin(), list.end(), [&item](const BaseOrder& row) { return holds(row, item); })) return list;
    QList<BaseOrder> out;
    out.reserve(list.size());
    if (const auto* order = std::get_if<Order>(&item)) {
        for (const BaseOrder& row : list)
            if (const auto* listed = std::get_if<Order>(&row); !listed || listed->id != order->id) out.append(row);
        return out;
    }
    const SubOrder& sub = std::get<SubOrder>(item);
    for (const BaseOrder& row : list) {
        const auto* group = std::get_if<SubGroup>(&row);
        if (!group || group->referenceNumber != sub.orderReferenceNumber) {
            out.append(row);
            continue;
        }
        QList<SubOrder> kept;
        for (const SubOrder& s : group->subOrders)
            if (s.id != sub.id) kept.append(s);
        // A group that loses its last sub-order disappears with it: taking 5 out of {5, 6} leaves
        // {6}, taking it out of {5} leaves no row.
        if (!kept.isEmpty()) out.append(group->copyWith(std::move(kept)));
    }
    return out;
}

// The changed item goes to the top and its older copy is left out, so upserting order 2 into 1, 2,
// 3 gives 2, 1, 3. At most one row is added, hence the reserved size.
QList<BaseOrder> upsertInto(const QList<BaseOrder>& list, const ChangedOrder& item) {
    QList<BaseOrder> out;
    out.reserve(list.size() + 1);
    if (const auto* order = std::get_if<Order>(&item)) {
        out.append(*order);
        for (const BaseOrder& row : list)
            if (const auto* listed = std::get_if<Order>(&row); !listed || listed->id != order->id) out.append(row);
        return out;
    }
    const SubOrder& sub = std::get<SubOrder>(item);
    qsizetype at = -1;
    for (qsizetype i = 0; i < list.size() && at < 0; ++i)
        if (const auto* group = std::get_if<SubGroup>(&list[i]); group && group->referenceNumber == sub.orderReferenceNumber)
            at = i;
    if (at < 0) {
        // No group has this reference yet, so the sub-order starts one, ahead of the existing
        // rows.
        out.append(SubGroup{sub.orderReferenceNumber, {sub}});
        out.append(list);
        return out;
    }
    const SubGroup& group = std::get<SubGroup>(list[at]);
    // The sub-order leads its group and the group leads the list: with rows {1} and {5, 6}, a new
    // copy of 6 gives {6, 5} and then {1}.
    QList<SubOrder> orders{sub};
    for (const SubOrder& s : group.subOrders)
        if (s.id != sub.id) orders.append(s);
    out.append(group.copyWith(std::move(orders)));
    for (qsizetype i = 0; i < list.size(); ++i)
        if (i != at) out.append(list[i]);
    return out;
}

// Whether a visible row holds a copy of the item (of its kind and id).
bool showsCopyOf(const OrdersListState& visible, const ChangedOrder& item) {
    const auto* loaded = visible.asLoaded();
    // Without a loaded list there are no visible rows to replace.
    if (!loaded) return false;
    const qint64 id = idOf(item);
    for (const BaseOrder& row : loaded->list) {
        if (const auto* order = std::get_if<Order>(&row)) {
            if (!isSub(item) && order->id == id) return true;
            continue;
        }
        if (!isSub(item)) continue;
        for (const SubOrder& s : std::get<SubGroup>(row).subOrders)
            if (s.id == id) return true;
    }
    return false;
}

}  // namespace

// Looks for the word anywhere in the type, with case mattering, and tests "deleted" before
// "created". Anything else, an empty type included, counts as an update.
OrderChangeType OrdersDeliveryBloc::changeTypeFromString(const QString& type) {
    if (type.contains(QLatin1String("deleted"))) return OrderChangeType::deleted;
    if (type.contains(QLatin1String("created"))) return OrderChangeType::created;
    return OrderChangeType::updated;
}

bool OrdersDeliveryBloc::deriveWithAction(const ChangedOrder& order) {
    return std::visit([](const auto& o) { return !o.hasNoAction(); }, order);
}

void OrdersDeliveryBloc::onRealTime(const DeliveryRealTime& event) {
    // The change is queued as its own event and not applied here, so realtime changes also pass
    // the turn budget in onApplyOrderChange().
    add(DeliveryApplyOrderChange{event.order, changeTypeFromString(event.type), event.oldStatus, event.orderWithAction});
}

// Works only on the lists it is given and returns the new pair, or nothing when the change has no
// effect. Creations and updates are treated alike: an update of an item not stored yet inserts it.
std::optional<OrdersDeliveryBloc::Applied> OrdersDeliveryBloc::applyChange(const QList<BaseOrder>& withAction,
                                                                           const QList<BaseOrder>& withoutAction,
                                                                           const DeliveryApplyOrderChange& change) {
    const std::optional<Stored> stored = storedCopyOf(withAction, withoutAction, change.order);
    if (change.type == OrderChangeType::deleted) {
        // A deletion needs a stored copy but is not compared by time, so it takes effect even when
        // it is dated earlier than that copy.
        if (!stored) return std::nullopt;
    } else if (stored && isStale(*stored, change.order)) {
        return std::nullopt;
    }
    if (change.type == OrderChangeType::deleted)
        return Applied{removeFrom(withAction, change.order), removeFrom(withoutAction, change.order)};
    // An order's upsert leaves out its earlier copy in the list it goes to, so that list is made
    // once; a sub-order is taken out of every group of its reference first.
    const bool order = !isSub(change.order);
    const QList<BaseOrder>& into = change.orderWithAction ? withAction : withoutAction;
    const QList<BaseOrder>& other = change.orderWithAction ? withoutAction : withAction;
    QList<BaseOrder> target = upsertInto(order ? into : removeFrom(into, change.order), change.order);
    // Taking the item out of the other list keeps it from standing in both when it moves between
    // them.
    QList<BaseOrder> rest = removeFrom(other, change.order);
    return change.orderWithAction ? Applied{std::move(target), std::move(rest)} : Applied{std::move(rest), std::move(target)};
}

// The event is taken by value because the coroutine may be suspended, and a reference could
// outlive what it refers to. While the turn's budget is spent, the change waits for a later pass.
QCoro::Task<> OrdersDeliveryBloc::onApplyOrderChange(DeliveryApplyOrderChange event, Emitter emit) {
    const quint64 epoch = epoch_;
    QPointer<OrdersDeliveryBloc> self(this);
    while (changeTurns_.spent()) {
        co_await TurnBudget::nextPass();
        // A change from before a session reset is void.
        if (!self || emit.isDone() || epoch != epoch_) co_return;
    }
    applyOrderChange(event, emit);
}

// Builds the complete next state and emits it once, so that lists, statistics and balance change
// together. The visible tab and the open detail follow through events of their own.
void OrdersDeliveryBloc::applyOrderChange(const DeliveryApplyOrderChange& event, const Emitter& emit) {
    const OrdersDeliveryState& current = state();
    std::optional<Applied> applied = applyChange(current.ordersWithAction, current.ordersWithoutAction, event);
    if (!applied) return;
    // Reached only for changes that took effect; stale ones have already returned.
    if (loadsInFlight_ > 0) appliedDuringLoad_.push_back(event);
    OrdersDeliveryState next = current;
    // Statistics and balance must be computed before the lists are moved into the next state
    // below.
    next.statistics = Statistics::fromLists(applied->withAction, applied->withoutAction);
    next.walletBalance = current.walletBalance.recomputeFromLists(applied->withAction, applied->withoutAction);
    next.ordersWithAction = std::move(applied->withAction);
    next.ordersWithoutAction = std::move(applied->withoutAction);

    const QJsonValue tabValue = next.filteredStatus.value(QLatin1String("en"));
    const std::optional<QString> status = statusOf(event.order);
    bool reapply = false;
    if (tabValue.isString()) {
        const QString tab = tabValue.toString();
        // For an item going from A to B, the tab of A has to lose it and the tab of B to gain it,
        // so both the old and the new status count. The "all" tab is affected by each change.
        reapply = tab == QLatin1String("all") || (status && tab == *status) || (event.oldStatus && tab == *event.oldStatus);
    }
    // A visible copy of the item is replaced too, whatever the tab.
    reapply = reapply || showsCopyOf(next.activeOrders, event.order);
    bool selected = false;
    if (next.selectedOrder) {
        const ChangedOrder& open = *next.selectedOrder;
        // Kind and id must both match, or an order could replace an open sub-order that has the
        // same number.
        selected = isSub(open) == isSub(event.order) && idOf(open) == idOf(event.order);
    }
    // Copied now because next is moved away by the emit.
    const StatusEntry tab = next.filteredStatus;
    emit(std::move(next));
    // One re-application of the tab serves every change applied before it runs.
    if (reapply && !tabReapplyQueued_) {
        tabReapplyQueued_ = true;
        add(DeliveryFilteredStatus{tab, false});
    }
    // Selecting the changed item again puts its new data into the open detail.
    if (selected) add(DeliverySelectOrder{event.order});
}

}  // namespace delivery
