// The listing handlers of the delivery state holder: initialize, loading, search, tab, filters
// and selection.
#include <QHash>

#include "core/helpers/clock.h"
#include "features/orders_delivery/view/state/orders_delivery_bloc.h"

namespace delivery {

namespace {

// The tab key is the English text of the status entry. A missing or non-string value gives
// nullopt, which tabMatches reads as no restriction, the same as "all".
std::optional<QString> tabOf(const OrdersDeliveryState& state) {
    const QJsonValue en = state.filteredStatus.value(QLatin1String("en"));
    if (!en.isString()) return std::nullopt;
    return en.toString();
}

// The comparison is exact, case included. A row without a status passes only when there is no tab
// or the tab is "all"; under "ready for pickup" it is hidden.
bool tabMatches(const std::optional<QString>& tab, const std::optional<QString>& status) {
    return !tab || *tab == QLatin1String("all") || (status && *tab == *status);
}

// Two independent tests that must both pass, where an empty set lets every row through. Each
// location pointer is dereferenced only once its own set is non-empty, so a shipping needs a
// drop-off or pickup location only while that filter is in use. Pickup ids are compared as decimal
// text: id 7 matches "7".
bool pointMatches(const OrderFilters& filters, const Shipping& shipping) {
    if (!filters.locations.isEmpty() && !filters.locations.contains(destinationKeyOf(*shipping.dropoffLocation)))
        return false;
    return filters.responsibleLocations.isEmpty() ||
           filters.responsibleLocations.contains(QString::number(shipping.pickupLocation->id));
}

bool statusMatches(const OrderFilters& filters, const std::optional<QString>& status) {
    return filters.statuses.isEmpty() || (status && filters.statuses.contains(*status));
}

// An order is either cash on delivery or prepaid, so choosing both payment kinds has the same
// effect as choosing neither. The order's shipping is dereferenced without a check and must be
// set.
bool orderMatches(const OrderFilters& filters, const Order& order) {
    if (!filters.payments.isEmpty()) {
        const bool cod = order.isCodOrder();
        if (!(cod && filters.payments.contains(OrderPaymentFilter::cod)) &&
            !(!cod && filters.payments.contains(OrderPaymentFilter::prepaid)))
            return false;
    }
    return pointMatches(filters, *order.shipping) && statusMatches(filters, order.localizedStatus.key());
}

// There is no payment test here because visibleOrders skips whole groups as soon as a payment
// filter is set.
bool subOrderMatches(const OrderFilters& filters, const SubOrder& sub, const std::optional<QString>& tab) {
    return tabMatches(tab, sub.statusKey()) && statusMatches(filters, sub.statusKey()) && pointMatches(filters, *sub.shipping);
}

}  // namespace

// Joins the two buckets into one list, rows with action first, and folds groups with the same
// reference number together. With action: group R1 {1, 2}; without: group R1 {3} and order R2; the
// result is R1 {1, 2, 3}, R2. Sub-orders are appended as they come, so one present in both buckets
// would be listed twice.
QList<BaseOrder> OrdersDeliveryBloc::unify(const QList<BaseOrder>& withAction, const QList<BaseOrder>& withoutAction) {
    if (withoutAction.isEmpty()) return withAction;  // shared, not copied
    QList<BaseOrder> rows;
    rows.reserve(withAction.size() + withoutAction.size());
    rows.append(withAction);
    // Maps a group's reference number to its position in rows. The positions stay valid because
    // rows only grows at the end from here on.
    QHash<QString, qsizetype> groups;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (const auto* group = std::get_if<SubGroup>(&rows[i])) groups.insert(group->referenceNumber, i);
    for (const BaseOrder& row : withoutAction) {
        const auto* group = std::get_if<SubGroup>(&row);
        if (!group) {
            rows.append(row);
            continue;
        }
        const auto at = groups.constFind(group->referenceNumber);
        if (at == groups.constEnd()) {
            // The size before the append is the index the new row gets, so this must come before
            // the append. A later group with the same reference then merges into it.
            groups.insert(group->referenceNumber, rows.size());
            rows.append(row);
            continue;
        }
        SubGroup& listed = std::get<SubGroup>(rows[*at]);
        QList<SubOrder> merged = listed.subOrders;
        merged.append(group->subOrders);
        listed = listed.copyWith(std::move(merged));
    }
    return rows;
}

// Computes the rows for the current tab and filters from the two buckets, never from activeOrders,
// so a narrowed or searched list can always be widened again without asking the server.
QList<BaseOrder> OrdersDeliveryBloc::visibleOrders(const OrdersDeliveryState& state) {
    const std::optional<QString> tab = tabOf(state);
    const OrderFilters& filters = state.filters;
    // Every row shows (a group without sub-orders aside): the merged list as it is.
    if (!filters.isActive() && (!tab || *tab == QLatin1String("all"))) {
        QList<BaseOrder> rows = unify(state.ordersWithAction, state.ordersWithoutAction);
        const auto empty = [](const BaseOrder& row) {
            const auto* group = std::get_if<SubGroup>(&row);
            return group && group->subOrders.isEmpty();
        };
        // Returning before removeIf keeps the list's data shared with the state in the usual case;
        // only a list that really holds an empty group is changed.
        if (std::none_of(rows.cbegin(), rows.cend(), empty)) return rows;
        rows.removeIf(empty);
        return rows;
    }
    QList<BaseOrder> out;
    for (const BaseOrder& row : unify(state.ordersWithAction, state.ordersWithoutAction)) {
        if (const auto* order = std::get_if<Order>(&row)) {
            if ((filters.kinds.isEmpty() || filters.kinds.contains(OrderKind::order)) &&
                tabMatches(tab, order->localizedStatus.key()) && orderMatches(filters, *order))
                out.append(row);
            continue;
        }
        // A payment filter hides all groups, even when the kind filter asks for sub-orders.
        if (!(filters.kinds.isEmpty() || filters.kinds.contains(OrderKind::sub)) || !filters.payments.isEmpty()) continue;
        const SubGroup& group = std::get<SubGroup>(row);
        QList<SubOrder> kept;
        for (const SubOrder& sub : group.subOrders)
            if (subOrderMatches(filters, sub, tab)) kept.append(sub);
        // A group is cut down to its matching sub-orders and vanishes when none is left: with
        // three sub-orders of which one fits the tab, the row shows that one alone.
        if (!kept.isEmpty()) out.append(group.copyWith(std::move(kept)));
    }
    return out;
}

// Orders match on customer name or reference number. A group matches whole on its reference
// number, otherwise only with the sub-orders whose id contains the query: "12" keeps 112 and 120
// but drops 21. Row order is kept.
QList<BaseOrder> OrdersDeliveryBloc::searchRows(const QList<BaseOrder>& rows, const QString& query) {
    QList<BaseOrder> out;
    QSet<QString> taken;
    for (const BaseOrder& row : rows) {
        std::optional<BaseOrder> match;
        if (const auto* order = std::get_if<Order>(&row)) {
            const bool byName = order->customer && order->customer->name.contains(query, Qt::CaseInsensitive);
            if (byName || order->referenceNumber.contains(query, Qt::CaseInsensitive)) match = row;
        } else {
            const SubGroup& group = std::get<SubGroup>(row);
            if (group.referenceNumber.contains(query, Qt::CaseInsensitive)) {
                match = row;
            } else {
                QList<SubOrder> kept;
                for (const SubOrder& sub : group.subOrders)
                    if (QString::number(sub.id).contains(query)) kept.append(sub);
                if (!kept.isEmpty()) match = BaseOrder(group.copyWith(std::move(kept)));
            }
        }
        if (!match) continue;
        const QString reference = referenceNumberOf(*match);
        // Only the first match for a reference number is listed; later rows with the same one are
        // dropped, not merged.
        if (taken.contains(reference)) continue;
        taken.insert(reference);
        out.append(std::move(*match));
    }
    return out;
}

// Target `all` wins over `selectedStatus` and replaces the whole state, with filters, wallet and
// stored code; `selectedStatus` only moves the tab back to all. Raising the generation first makes
// a search still in its pause give up instead of overwriting the result.
void OrdersDeliveryBloc::onInitialize(const DeliveryInitialize& event, const Emitter& emit) {
    ++searchGeneration_;
    if (event.target.contains(OrderTarget::all)) {
        OrdersDeliveryState next;
        if (!event.showLoading) next.activeOrders = state().activeOrders;
        // An operation still running keeps its progress shown.
        if (opsRunning_ > 0) next.action = OperationFlow::loading();
        emit(std::move(next));
        return;
    }
    if (event.target.contains(OrderTarget::selectedStatus)) {
        OrdersDeliveryState next = state();
        next.filteredStatus = allStatusEntry();
        emit(std::move(next));
        // The state just emitted has the new tab but still the old rows; this queued event
        // rebuilds them.
        add(DeliveryFilteredStatus{allStatusEntry(), false});
    }
}

QCoro::Task<> OrdersDeliveryBloc::onListActiveOrders(Emitter emit) {
    // Compared after the wait: a session reset raises epoch_, so an answer asked for under the
    // previous session is dropped.
    const quint64 epoch = epoch_;
    // Loading is shown only for the first read. A later reload leaves the present rows in place
    // until the answer arrives.
    if (state().activeOrders.isInitial()) {
        OrdersDeliveryState next = state();
        next.activeOrders = OrdersListState::loading();
        emit(std::move(next));
    }
    // A restarted load can overlap the one before it, and both share the log of changes. Only the
    // first clears it: A starts (0 to 1, cleared), a change is logged, B starts (1 to 2, kept), so
    // B's answer still gets that change.
    if (loadsInFlight_++ == 0) appliedDuringLoad_.clear();
    QPointer<OrdersDeliveryBloc> self(this);
    const auto useCase = useCases_.activeOrders;
    Result<OrderResponseEntity> result = co_await (*useCase)(ApiPaginationParams{});
    if (!self) co_return;
    // Must come before the early returns below, or a cancelled load would stay counted and the log
    // would not be cleared again.
    --loadsInFlight_;
    // Changes applied while the answer was on its way are applied again on top of it.
    std::vector<DeliveryApplyOrderChange> replay = appliedDuringLoad_;
    if (loadsInFlight_ == 0) appliedDuringLoad_.clear();
    if (emit.isDone() || epoch != epoch_) co_return;
    // Read after the wait, so that whatever other handlers changed meanwhile is kept.
    OrdersDeliveryState next = state();
    if (!result) {
        next.activeOrders = OrdersListState::error(std::move(result.error()));
        emit(std::move(next));
        co_return;
    }
    OrderResponseEntity& answer = *result;
    QList<BaseOrder> withAction = std::move(answer.allOrdersWithAction);
    QList<BaseOrder> withoutAction = std::move(answer.allOrdersWithoutAction);
    bool replayed = false;
    // Replayed in the order they were applied, each on the lists the previous one left. A change
    // that yields nullopt leaves the lists alone and does not count as replayed.
    for (const DeliveryApplyOrderChange& change : replay)
        if (std::optional<Applied> applied = applyChange(withAction, withoutAction, change)) {
            withAction = std::move(applied->withAction);
            withoutAction = std::move(applied->withoutAction);
            replayed = true;
        }
    next.activeOrders = OrdersListState::loaded(unify(withAction, withoutAction));
    next.activeSearch = false;
    // The server's figures describe the lists as it sent them. Once a replayed change has altered
    // those lists, statistics and wallet balance are worked out from the lists instead, so that
    // numbers and rows agree.
    next.statistics = answer.statistics && !replayed ? *answer.statistics : Statistics::fromLists(withAction, withoutAction);
    next.walletBalance = replayed ? answer.walletBalance.recomputeFromLists(withAction, withoutAction) : answer.walletBalance;
    next.ordersWithAction = std::move(withAction);
    next.ordersWithoutAction = std::move(withoutAction);
    next.statuses = std::move(answer.statuses);
    // Copied before next is moved away. The rows emitted here are unfiltered, and the queued event
    // narrows them to the tab again.
    const StatusEntry tab = next.filteredStatus;
    emit(std::move(next));
    add(DeliveryFilteredStatus{tab, false});
}

QCoro::Task<> OrdersDeliveryBloc::onSearchOrder(DeliverySearchOrder event, Emitter emit) {
    const QString query = event.query.trimmed().toLower();
    if (query.isEmpty()) {
        add(DeliveryReturnLocalList{});
        co_return;
    }
    // Ties this search to its number. If it gets 5 and a tab change during the pause raises the
    // counter to 6, the check after the sleep fails and the tab's rows stay.
    const quint64 generation = ++searchGeneration_;
    OrdersDeliveryState loading = state();
    loading.activeOrders = OrdersListState::loading();
    emit(std::move(loading));
    QPointer<OrdersDeliveryBloc> self(this);
    co_await clock_.sleep(kSearchPause);
    if (!self || emit.isDone() || generation != searchGeneration_) co_return;
    OrdersDeliveryState next = state();
    // Searches what the tab and filters let through. activeOrders cannot serve as the source,
    // since it was set to loading above.
    next.activeOrders = OrdersListState::loaded(searchRows(visibleOrders(next), query));
    next.activeSearch = true;
    emit(std::move(next));
}

// The raised generation stops a search still in its pause from replacing the local list after the
// user has left the search.
void OrdersDeliveryBloc::onReturnLocalList(const Emitter& emit) {
    ++searchGeneration_;
    OrdersDeliveryState next = state();
    next.activeOrders = OrdersListState::loaded(visibleOrders(next));
    next.activeSearch = false;
    emit(std::move(next));
}

void OrdersDeliveryBloc::onFilteredStatus(const DeliveryFilteredStatus& event, const Emitter& emit) {
    tabReapplyQueued_ = false;
    ++searchGeneration_;
    OrdersDeliveryState next = state();
    // A tab and the status filters both narrow by status, so choosing a tab drops the filters;
    // kinds, payments and locations stay.
    next.filters.statuses.clear();
    next.filteredStatus = event.status;
    next.activeSearch = false;
    next.activeOrders = OrdersListState::loaded(visibleOrders(next));
    emit(std::move(next));
}

void OrdersDeliveryBloc::onApplyFilters(const DeliveryApplyFilters& event, const Emitter& emit) {
    ++searchGeneration_;
    OrdersDeliveryState next = state();
    next.filters = event.filters;
    // A row must pass both tab and status filters. Without the move to "all", a tab of one status
    // and a filter for another would leave an empty list.
    if (!event.filters.statuses.isEmpty()) next.filteredStatus = allStatusEntry();
    next.activeSearch = false;
    next.activeOrders = OrdersListState::loaded(visibleOrders(next));
    emit(std::move(next));
}

void OrdersDeliveryBloc::onSelectOrder(const DeliverySelectOrder& event, const Emitter& emit) {
    OrdersDeliveryState next = state();
    next.selectedOrder = event.order;
    // Selecting asks for nothing: orderSelect goes straight to a loaded, empty list and the order
    // itself is in selectedOrder.
    next.orderSelect = OrdersListState::loaded({});
    emit(std::move(next));
}

}  // namespace delivery
