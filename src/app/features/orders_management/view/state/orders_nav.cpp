// Configuration, dataset, tab, view, filters and live changes.
#include <QJsonArray>
#include <QPointer>

#include "core/helpers/clock.h"
#include "features/orders_management/data/services/orders_realtime_service.h"
#include "features/orders_management/view/state/orders_bloc.h"

namespace {

const QString kOrderStatusKey = QStringLiteral("filters[order_status]");
const QString kSubOrderStatusKey = QStringLiteral("filters[sub_order_status]");

// A key being present is not enough: null and an empty array count as no filter, while ["pending"]
// or a single value counts as one.
bool holdsStatusFilter(const FilterValues& values, const QString& key) {
    if (!values.contains(key)) return false;
    const QJsonValue value = values.value(key);
    if (value.isArray()) return !value.toArray().isEmpty();
    return !value.isNull() && !value.isUndefined();
}


// Falls back to the exception's description when there is no English text, and to an empty string
// when there is neither.
QString failureText(const Failure& failure) {
    if (!failure.en.isEmpty()) return failure.en;
    return failure.exception ? failure.exception->describe() : QString();
}

}  // namespace

QCoro::Task<> OrdersBloc::onLoadConfig(Emitter emit) {
    OrdersState loading = state();
    loading.configStatus = SchemaStatus::loading;
    emit(std::move(loading));
    const auto useCase = useCases_.getOrderConfig;
    QPointer<OrdersBloc> self(this);
    Result<OrderConfigEntity> result = co_await (*useCase)(NoParams{});
    if (!self) co_return;
    // Read again after the await, so changes made while the configuration loaded are not
    // overwritten. On failure a configuration loaded earlier stays in use; just the status turns
    // to error.
    OrdersState next = state();
    if (result) {
        next.config = *result;
        next.configStatus = SchemaStatus::loaded;
    } else {
        next.configStatus = SchemaStatus::error;
        log_(QStringLiteral("✗ config load failed: ") + failureText(result.error()));
    }
    emit(std::move(next));
}

void OrdersBloc::onSelectDataset(SelectDataset event, Emitter emit) {
    log_(QStringLiteral("dataset → ") + describeOrderDataset(event.dataset));
    OrdersState next = state();
    next.activeDataset = event.dataset;
    emit(std::move(next));
    const DatasetScope& scope = state().scope();
    // Evaluated on the newly active dataset, since the state was emitted above. A list loaded on
    // an earlier visit is shown as it is, without a request.
    const bool needsLoad = scope.isQuerying() ? !scope.queryList.isLoaded() : !scope.tabList(scope.activeTab).isLoaded();
    if (needsLoad) add(LoadTab{});
}

void OrdersBloc::onSelectTab(SelectTab event, Emitter emit) {
    log_(QStringLiteral("tab → ") + event.tab);
    const QString tab = event.tab;
    emit(state().mapScope([tab](DatasetScope scope) {
        scope.activeTab = tab;
        // A status filter belongs to the "all" tab, where onSetFilters puts it. Kept here, it
        // would be sent together with the new tab's own statuses and narrow the list twice.
        scope.filterValues.remove(kOrderStatusKey);
        scope.filterValues.remove(kSubOrderStatusKey);
        return scope;
    }));
    const DatasetScope& scope = state().scope();
    // The tabs share one query list, so it still holds the previous tab's results and has to be
    // reloaded even when loaded. Tab lists are separate and can be reused.
    if (scope.isQuerying()) add(LoadTab{std::nullopt, std::nullopt, true, false});
    else if (!scope.tabList(tab).isLoaded()) add(LoadTab{});
}

void OrdersBloc::onSetView(SetView event, Emitter emit) {
    log_(QStringLiteral("view → ") + describeOrderView(event.view));
    const OrderView view = event.view;
    emit(state().mapScope([view](DatasetScope scope) {
        scope.view = view;
        return scope;
    }));
}

void OrdersBloc::onSetFilters(SetFilters event, Emitter emit) {
    const bool statusFilter =
        holdsStatusFilter(event.values, kOrderStatusKey) || holdsStatusFilter(event.values, kSubOrderStatusKey);
    const FilterValues values = event.values;
    emit(state().mapScope([values, statusFilter](DatasetScope scope) {
        scope.filterValues = values;
        // The opposite of onSelectTab: the filter now chooses the statuses, so the tab must not
        // add its own.
        if (statusFilter) scope.activeTab = QStringLiteral("all");
        return scope;
    }));
    refreshOrRestore(emit);
}

QCoro::Task<> OrdersBloc::onRealtime(RealtimeChanges event, Emitter emit) {
    QPointer<OrdersBloc> self(this);
    // Spreads a burst of live changes over several passes. The budget is tested again after each
    // wait, as other changes may have used it up in the meantime.
    while (realtimeTurns_ && realtimeTurns_->spent()) {
        co_await TurnBudget::nextPass();
        if (!self || emit.isDone()) co_return;
    }
    const bool isSub = event.type.contains(QLatin1String("sub"));
    JournalEntry entry;
    entry.oldStatus = event.oldStatus;
    entry.order = event.order;
    // Counts arrive by status and are grouped into tabs by the definitions of the change's own
    // type.
    entry.counts = countsByTab(event.statusCounts, tabDefs(isSub ? OrderDataset::subOrders : OrderDataset::orders));
    entry.type = event.type;
    entry.orderId = event.orderId;
    // The state is read here, after the waits, so the change is merged into the latest lists.
    emit(merge(state(), std::move(entry)));
}

// Queued as an event rather than merged on the spot, so the change passes through onRealtime and
// its turn budget.
void OrdersBloc::onRealtimeMessage(const OrderRealtimeMessage& message) {
    add(RealtimeChanges{message.type, message.order, message.orderId, message.oldStatus, message.statusCounts});
}
