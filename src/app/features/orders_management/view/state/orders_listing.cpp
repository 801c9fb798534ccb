// Tab loading, paging, search, seeded search and badge counts.
#include <QJsonArray>
#include <QSet>

#include "features/orders_management/view/state/orders_bloc.h"

namespace {

const QString kOrderType = QStringLiteral("order_type");

// Orders and sub-orders are separated by type, not by id: a response holding order 7 and sub-order
// 7 keeps just the sub-order for the subOrders dataset. Null entries are dropped on that path, and
// the all dataset keeps both types.
QList<OrderPtr> ofDataset(const QList<OrderPtr>& orders, OrderDataset dataset) {
    if (dataset == OrderDataset::all) return dedupeOrders(orders);
    const OrderType wanted = dataset == OrderDataset::subOrders ? OrderType::subOrder : OrderType::order;
    QList<OrderPtr> out;
    for (const OrderPtr& order : orders)
        if (order && order->type == wanted) out.append(order);
    return dedupeOrders(out);
}

QString typeOfDataset(OrderDataset dataset) {
    switch (dataset) {
    case OrderDataset::orders: return QStringLiteral("order");
    case OrderDataset::subOrders: return QStringLiteral("sub_order");
    case OrderDataset::all: break;
    }
    return QStringLiteral("all");
}

// A type's cursors move on only if this page was fetched with that type's cursor. Say the list
// holds A for orders and B for sub-orders, and an orders page returns A2 with no sub-order cursor:
// the result is A2 and B. Copying both would lose B and end the sub-order paging early.
OrderPaginationEntity mergeLoadMoreMeta(const OrderPaginationEntity& old, const OrderPaginationEntity& fresh,
                                        bool usedOrders, bool usedSubs) {
    OrderPaginationEntity meta = old;
    if (usedOrders) {
        meta.ordersNext = fresh.ordersNext;
        meta.ordersPrev = fresh.ordersPrev;
    }
    if (usedSubs) {
        meta.subOrdersNext = fresh.subOrdersNext;
        meta.subOrdersPrev = fresh.subOrdersPrev;
    }
    // Totals follow another rule than cursors: a total the page brings is taken for either type,
    // and a missing one keeps the old value.
    if (fresh.ordersTotal) meta.ordersTotal = fresh.ordersTotal;
    if (fresh.subOrdersTotal) meta.subOrdersTotal = fresh.subOrdersTotal;
    return withCursorsChecked(std::move(meta));
}

QString loadLine(const QString& dataset, const QString& tab) { return dataset + u'/' + tab; }

}  // namespace

QList<OrderTabDef> OrdersBloc::tabDefs(OrderDataset dataset) const { return tabDefsFor(state().config, dataset); }

// An empty result means the tab does not narrow by status: paramsFor then sends no status filter,
// and onLoadTab accepts the response's counts for the badges.
QStringList OrdersBloc::statusesFor(OrderDataset dataset, const QString& tab) const {
    return statusesForTab(tabDefs(dataset), tab);
}

// Fixes the target of a load once, so later changes of dataset or tab cannot redirect its answer.
// With orders active on tab "pending" and no query, LoadTab{} gives {orders, "pending", false};
// with a search set the last field is true and the result goes to the query list.
OrdersBloc::Slot OrdersBloc::slotOf(std::optional<OrderDataset> dataset, std::optional<QString> tab, bool ignoreQuery) const {
    const OrderDataset which = dataset.value_or(state().activeDataset);
    const DatasetScope& scope = state().scopeOf(which);
    return Slot{which, tab.value_or(scope.activeTab), scope.isQuerying() && !ignoreQuery};
}

OrderList OrdersBloc::slotList(const DatasetScope& scope, const Slot& slot) {
    return slot.toQuery ? scope.queryList : scope.tabList(slot.tab);
}

// A dataset has a single query list shared by its tabs, so the query key leaves the tab out and a
// query load on one tab supersedes that of another. Tab lists are separate, and so are their
// generations.
QString OrdersBloc::slotKey(const Slot& slot) const {
    return describeOrderDataset(slot.dataset) + (slot.toQuery ? QStringLiteral("|?") : QStringLiteral("|tab:") + slot.tab);
}

// Starts from the state as it is now, so what other handlers changed during an await is kept and
// just this slot's list is replaced.
void OrdersBloc::emitTab(Emitter& emit, const Slot& slot, OrderList list) {
    OrdersState next = state();
    DatasetScope& scope = next.scopeOf(slot.dataset);
    if (slot.toQuery) scope.queryList = std::move(list);
    else scope.tabLists.set(slot.tab, std::move(list));
    emit(std::move(next));
}

// Guesses the type from filters that exist for one type alone. If a key is known to both schemas,
// or to neither, both flags fall and no type is implied; the same happens when order-only and
// sub-order-only keys are mixed.
std::optional<QString> OrdersBloc::impliedType(const FilterValues& values) const {
    if (!state().config) return std::nullopt;
    QSet<QString> orderKeys;
    QSet<QString> subKeys;
    for (const DynamicFilterField& field : state().config->orderFilters()) orderKeys.insert(field.key);
    for (const DynamicFilterField& field : state().config->subOrderFilters()) subKeys.insert(field.key);
    bool any = false;
    bool allOrder = true;
    bool allSub = true;
    for (const auto& [key, value] : values) {
        // The explicit type is read by effectiveType before this guess is made, so it must not
        // count as a filter here.
        if (key == kOrderType) continue;
        any = true;
        allOrder = allOrder && orderKeys.contains(key) && !subKeys.contains(key);
        allSub = allSub && subKeys.contains(key) && !orderKeys.contains(key);
    }
    // Both flags are still true when nothing was examined; without this check an empty filter map
    // would imply "order".
    if (!any) return std::nullopt;
    if (allOrder) return QStringLiteral("order");
    if (allSub) return QStringLiteral("sub_order");
    return std::nullopt;
}

// Order of precedence: a single-type dataset fixes the type, then a non-empty order_type filter,
// then the type implied by the other filters, and "all" when none of these decides.
QString OrdersBloc::effectiveType(OrderDataset dataset, const DatasetScope& scope) const {
    if (dataset != OrderDataset::all) return typeOfDataset(dataset);
    const QJsonValue chosen = scope.filterValues.value(kOrderType);
    if (chosen.isString() && !chosen.toString().isEmpty()) return chosen.toString();
    return impliedType(scope.filterValues).value_or(QStringLiteral("all"));
}

FetchOrdersParams OrdersBloc::paramsFor(const Slot& slot, const DatasetScope& scope, bool ignoreQuery,
                                        std::optional<QString> ordersCursor, std::optional<QString> subOrdersCursor,
                                        std::optional<QString> typeOverride) const {
    FetchOrdersParams params;
    // The override comes from paging, when just one type still has a cursor. With ignoreQuery the
    // filters are not sent, so they must not choose the type either.
    params.type = typeOverride ? *typeOverride
                               : (ignoreQuery ? typeOfDataset(slot.dataset) : effectiveType(slot.dataset, scope));
    params.ordersCursor = std::move(ordersCursor);
    params.subOrdersCursor = std::move(subOrdersCursor);
    if (!ignoreQuery) {
        params.search = scope.search;
        // The order_type value already travels as params.type, so it is kept out of the filters.
        for (const auto& [key, value] : scope.filterValues)
            if (key != kOrderType) params.filters.set(key, value);
    }
    const QStringList statuses = statusesFor(slot.dataset, slot.tab);
    if (!statuses.isEmpty()) params.filters.set(QStringLiteral("status"), QJsonArray::fromStringList(statuses));
    params.perPage = kPageSize;
    return params;
}

// A single-type dataset takes its own counts and ignores the other type's. The all dataset updates
// both scopes and then merges what they hold, so a response with counts for one type still keeps
// the earlier counts of the other.
OrdersState OrdersBloc::withCountsFromResponse(OrdersState state, OrderDataset dataset,
                                               const OrderResponseEntity& response) const {
    const auto orderCounts = countsByTab(response.orderStatusCounts, tabDefs(OrderDataset::orders));
    const auto subCounts = countsByTab(response.subOrderStatusCounts, tabDefs(OrderDataset::subOrders));
    switch (dataset) {
    case OrderDataset::orders:
        if (orderCounts) state.orders.counts = *orderCounts;
        return state;
    case OrderDataset::subOrders:
        if (subCounts) state.subOrders.counts = *subCounts;
        return state;
    case OrderDataset::all: break;
    }
    if (orderCounts) state.orders.counts = *orderCounts;
    if (subCounts) state.subOrders.counts = *subCounts;
    const TabCounts merged = mergeCounts(state.orders.counts, state.subOrders.counts);
    if (!merged.isEmpty()) state.all.counts = merged;
    return state;
}

// The text must be in the state first, because refreshOrRestore decides from the scope whether a
// query is running.
void OrdersBloc::onSearchOrders(SearchOrders event, Emitter emit) {
    const QString query = event.query;
    emit(state().mapScope([query](DatasetScope scope) {
        scope.search = query;
        return scope;
    }));
    refreshOrRestore(emit);
}

void OrdersBloc::refreshOrRestore(Emitter& emit) {
    if (state().scope().isQuerying()) {
        // Forced refresh: the query list may still be loaded with the results of the previous
        // search or filters, and a plain load would stop there.
        add(LoadTab{std::nullopt, std::nullopt, true, false});
        return;
    }
    // The query is gone, so its results are dropped. The tab's own list was kept apart all along
    // and is fetched only if it was not loaded.
    emit(state().mapScope([](DatasetScope scope) {
        scope.queryList = OrderList::idle();
        return scope;
    }));
    const DatasetScope& scope = state().scope();
    if (!scope.tabList(scope.activeTab).isLoaded()) add(LoadTab{});
}

// Shows results that were already fetched elsewhere: they go straight into the query list, and no
// request is made.
void OrdersBloc::onSeedSearched(SeedSearched event, Emitter emit) {
    const QString query = event.query;
    emit(state().mapScope([query](DatasetScope scope) {
        scope.search = query;
        return scope;
    }));
    const OrderDataset dataset = state().activeDataset;
    const Slot slot{dataset, state().scope().activeTab, true};
    OrdersState next = state();
    next.scopeOf(dataset).queryList =
        OrderList::loaded(ofDataset(event.response.orders, dataset), event.response.pagination, false);
    if (statusesFor(dataset, slot.tab).isEmpty() && next.scopeOf(dataset).filterValues.isEmpty())
        next = withCountsFromResponse(std::move(next), dataset, event.response);
    emit(std::move(next));
}

QCoro::Task<> OrdersBloc::onLoadTab(LoadTab event, Emitter emit) {
    const Slot slot = slotOf(event.dataset, event.tab, event.ignoreQuery);
    // A copy, not a reference: the emits below replace the state, while the request must keep to
    // the scope it was started for.
    const DatasetScope scope = state().scopeOf(slot.dataset);
    if (!event.refresh && slotList(scope, slot).isLoaded()) co_return;
    const QString where = loadLine(describeOrderDataset(slot.dataset), slot.tab);
    log_(QStringLiteral("→ load ") + where + (slot.toQuery ? QStringLiteral(" (query)") : QString()) +
         (event.refresh ? QStringLiteral(" (refresh)") : QString()));

    const QString key = slotKey(slot);
    // Outdates earlier requests for this slot, load-more pages included. If two refreshes run as
    // generations 1 and 2, the answer to the first finds 2 and is dropped, whichever arrives
    // first.
    const quint64 generation = ++generations_[key];
    const QString queryKey = scope.queryKey();
    const FetchOrdersParams params = paramsFor(slot, scope, event.ignoreQuery, std::nullopt, std::nullopt, std::nullopt);
    // Remembers the journal position before the request leaves, so changes merged during the wait
    // can be replayed over a page that may predate them.
    const quint64 mark = journalSeq_;
    // Must be matched by endLoad once the answer is in, including for failed and outdated answers.
    ++loadsInFlight_;
    emitTab(emit, slot, OrderList::loading());

    const auto useCase = useCases_.fetchOrders;
    // Becomes null if the object is destroyed during the await; it has to be checked before any
    // member is touched again.
    QPointer<OrdersBloc> self(this);
    Result<OrderResponseEntity> result = co_await (*useCase)(params);
    if (!self) co_return;
    const DatasetScope& now = state().scopeOf(slot.dataset);
    // The generation alone is not enough for a query: new search text may be in the state before
    // its own load has started. The query key catches that gap. An outdated failure is dropped as
    // well, so it cannot replace a newer list.
    const bool current = generations_.value(key) == generation &&
                         (!slot.toQuery || (now.isQuerying() && now.queryKey() == queryKey));
    if (current) {
        if (!result) {
            log_(QStringLiteral("✗ load ") + where + QStringLiteral(" failed: ") + result.error().en);
            emitTab(emit, slot, OrderList::error(result.error()));
        } else {
            OrdersState next = state();
            const OrderList list = OrderList::loaded(ofDataset(result->orders, slot.dataset), result->pagination, false);
            // Points into next, so it has to be used before next is moved into
            // withCountsFromResponse.
            DatasetScope& target = next.scopeOf(slot.dataset);
            if (slot.toQuery) target.queryList = list;
            else target.tabLists.set(slot.tab, list);
            // Counts are taken just from a tab load without statuses; a query or a narrowed tab
            // leaves the badges as they were.
            if (!slot.toQuery && statusesFor(slot.dataset, slot.tab).isEmpty())
                next = withCountsFromResponse(std::move(next), slot.dataset, *result);
            // Changes merged while the page was on its way apply to it too.
            emit(replaySince(std::move(next), mark));
        }
    }
    endLoad();
}

// What was broadcast while the link was down never comes: the list the screen shows is read
// again, once. A list never asked for, or on its way, is left to its own load.
QCoro::Task<> OrdersBloc::onLinkRestored(Emitter emit) {
    const bool kitchen = state().scope().view == OrderView::kitchen;
    // The kitchen view shows its own tab of the all dataset, outside any query. The other views
    // reread what the active scope shows. Both force a refresh, since the shown list is normally
    // loaded.
    const LoadTab load = kitchen ? LoadTab{OrderDataset::all, kKitchenTab, true, true} : LoadTab{std::nullopt, std::nullopt, true, false};
    const Slot slot = slotOf(load.dataset, load.tab, load.ignoreQuery);
    // A list whose last load failed is neither idle nor loading, so a restored link retries it.
    const OrderList shown = slotList(state().scopeOf(slot.dataset), slot);
    if (shown.isIdle() || shown.isLoading()) co_return;
    co_await onLoadTab(load, std::move(emit));
}

QCoro::Task<> OrdersBloc::onLoadMore(LoadMore event, Emitter emit) {
    const Slot slot = slotOf(event.dataset, event.tab, event.ignoreQuery);
    const DatasetScope scope = state().scopeOf(slot.dataset);
    // Held by value because loaded and meta point into it and are still used after the state has
    // been replaced.
    const OrderList list = slotList(scope, slot);
    const OrderList::Loaded* loaded = list.asLoaded();
    // The loading-more flag set below makes a second request for the same page stop here.
    if (!loaded || !loaded->meta.hasMore || loaded->isLoadingMore) co_return;
    const OrderPaginationEntity& meta = loaded->meta;

    bool useOrders = false;
    bool useSubs = false;
    std::optional<QString> typeOverride;
    const QString type = event.ignoreQuery ? typeOfDataset(slot.dataset) : effectiveType(slot.dataset, scope);
    if (slot.dataset == OrderDataset::all) {
        // A type the filters fix pages on with that type's cursor only.
        useOrders = meta.ordersNext.has_value() && type != u"sub_order";
        useSubs = meta.subOrdersNext.has_value() && type != u"order";
        // With both cursors the type stays as it is. With one, the request is limited to that
        // type, because a request without a cursor is how onLoadTab asks for the first page, and
        // the other type would start over. With neither, the value does not matter: the handler
        // returns below.
        if (!(useOrders && useSubs)) typeOverride = useSubs ? QStringLiteral("sub_order") : QStringLiteral("order");
    } else {
        const bool subKey = type == u"sub_order";
        useOrders = !subKey && meta.cursorFor(QStringLiteral("orders")).has_value();
        useSubs = subKey && meta.cursorFor(QStringLiteral("subOrders")).has_value();
    }
    if (!useOrders && !useSubs) co_return;

    const QString key = slotKey(slot);
    // Read but not raised: a page belongs to the load that filled the list. A refresh during the
    // wait raises it, and the page is then dropped instead of being added to the new list.
    const quint64 generation = generations_.value(key);
    const QString queryKey = scope.queryKey();
    const FetchOrdersParams params =
        paramsFor(slot, scope, event.ignoreQuery, useOrders ? meta.ordersNext : std::nullopt,
                  useSubs ? meta.subOrdersNext : std::nullopt, typeOverride);
    log_(QStringLiteral("→ load ") + loadLine(describeOrderDataset(slot.dataset), slot.tab) + QStringLiteral(" (more)"));
    const quint64 mark = journalSeq_;
    ++loadsInFlight_;
    emitTab(emit, slot, list.withLoadingMore(true));

    const auto useCase = useCases_.fetchOrders;
    QPointer<OrdersBloc> self(this);
    Result<OrderResponseEntity> result = co_await (*useCase)(params);
    if (!self) co_return;
    // The page joins the list as it is now, and only the list it was asked for.
    const DatasetScope& now = state().scopeOf(slot.dataset);
    const OrderList current = slotList(now, slot);
    const OrderList::Loaded* held = current.asLoaded();
    const bool sameList = held && generations_.value(key) == generation &&
                          (!slot.toQuery || (now.isQuerying() && now.queryKey() == queryKey));
    if (sameList) {
        if (!result) {
            // Items and cursors stay as they were, so the same page can be asked for again; the
            // failure itself is not shown in the list.
            emitTab(emit, slot, current.withLoadingMore(false));
        } else {
            // A copy older than a change merged meanwhile stays out.
            QList<OrderPtr> items = appendNewOrders(held->items, ofDataset(result->orders, slot.dataset),
                                                    [this, mark](const OrderKey& key) { return changedSince(mark, key); });
            // Merges into the meta held now, moving just the cursors that were used, and clears
            // the loading-more flag.
            emitTab(emit, slot,
                    OrderList::loaded(std::move(items), mergeLoadMoreMeta(held->meta, result->pagination, useOrders, useSubs),
                                      false));
        }
    }
    endLoad();
}
