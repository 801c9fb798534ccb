// Order operations and the resend of the customer's code.
#include "features/orders_management/view/state/orders_bloc.h"

namespace {

// The driver flow is shared by the whole state, while the other flows belong to the dataset the
// operation was started in.
OrdersState withFlow(OrdersState state, OrderDataset dataset, bool drivers, OperationFlow flow) {
    if (drivers) state.drivers.assign = std::move(flow);
    else state.scopeOf(dataset).action = std::move(flow);
    return state;
}

ApiResponse messageOf(const BilingualMessage& message) {
    ApiResponse response;
    response.message = message.toJson();
    return response;
}

}  // namespace

// An order can sit in several tabs, in the query list and in the detail, with copies of different
// age. The newest one decides, so an old list cannot allow an action the order has passed, nor
// block one it has gained.
bool OrdersBloc::stillOffers(const OrderKey& key, OrderAction action) const {
    // The newest copy the state holds: the detail's, else the lists'.
    OrderPtr held;
    auto consider = [&held, &key](const OrderPtr& order) {
        if (!order || order->id != key.id || order->type != key.type) return;
        // The first match is taken; a later one replaces it only when the held copy is older, so
        // on a tie the detail's copy wins.
        if (!held || isOlderCopy(*held, *order)) held = order;
    };
    consider(state().detail.order);
    for (const DatasetScope* scope : {&state().all, &state().orders, &state().subOrders}) {
        for (const auto& [tab, list] : scope->tabLists) {
            const OrderList::Loaded* loaded = list.asLoaded();
            if (!loaded) continue;
            const qsizetype index = indexOfOrder(loaded->items, key.id, key.type);
            if (index >= 0) consider(loaded->items[index]);
        }
        if (const OrderList::Loaded* loaded = scope->queryList.asLoaded()) {
            const qsizetype index = indexOfOrder(loaded->items, key.id, key.type);
            if (index >= 0) consider(loaded->items[index]);
        }
    }
    // An order the state does not hold cannot be judged here, so the request goes ahead.
    if (!held) return true;
    return orderActionsFor(*held).contains(action);
}

QCoro::Task<> OrdersBloc::runOp(Emitter emit, Operation operation, std::optional<QString> oldStatus,
                                std::optional<QString> action, FlowPlace place, std::optional<OrderKey> target,
                                std::optional<OrderAction> required) {
    // A second tap, or a stale screen, may ask for what the order has outgrown.
    if (target && required && !stillOffers(*target, *required)) {
        log_(QStringLiteral("✗ action '%1' skipped: #%2 no longer offers it")
                 .arg(action.value_or(QStringLiteral("op")))
                 .arg(target->id));
        co_return;
    }
    const bool drivers = place == FlowPlace::drivers;
    // Every step writes to the scope that was active when the operation started.
    const OrderDataset dataset = state().activeDataset;
    emit(withFlow(state(), dataset, drivers, OperationFlow::loading(action)));

    QPointer<OrdersBloc> self(this);
    Result<OrderUpdateResponseEntity> result = co_await operation();
    if (!self) co_return;
    if (!result) {
        log_(QStringLiteral("✗ action '%1' failed: %2").arg(action.value_or(QStringLiteral("op")), result.error().en));
        emit(withFlow(state(), dataset, drivers, OperationFlow::failure(result.error(), action)));
        co_return;
    }
    const OrderUpdateResponseEntity& response = *result;
    // The finished flow and the changed order leave in one emit, so no state shows the operation
    // as done with the order still unchanged.
    OrdersState next =
        withFlow(state(), dataset, drivers, OperationFlow::loaded(messageOf(response.message), response.order, action));
    const auto orderCounts = countsByTab(response.orderStatusCounts, tabDefs(OrderDataset::orders));
    const auto subCounts = countsByTab(response.subOrderStatusCounts, tabDefs(OrderDataset::subOrders));
    JournalEntry entry;
    if (response.order) {
        const bool isSub = response.order->type == OrderType::subOrder;
        entry.oldStatus = oldStatus;
        entry.order = response.order;
        entry.counts = isSub ? subCounts : orderCounts;
        // The same kind of type text as a live change: "sub" selects the sub-order scope, and the
        // absence of "delete" makes it an update.
        entry.type = isSub ? QStringLiteral("flutter-suborder-updated") : QStringLiteral("flutter-order-updated");
        // An operation may change the badges of both types. The order's own counts travel with the
        // change, and the other type's are carried beside it.
        if (isSub) entry.orderCounts = orderCounts;
        else entry.subOrderCounts = subCounts;
    } else {
        // Without an order in the answer there is nothing to put into the lists, so the entry
        // updates the badges alone.
        entry.countsOnly = true;
        entry.orderCounts = orderCounts;
        entry.subOrderCounts = subCounts;
    }
    emit(merge(next, std::move(entry)));
}

// Uses a flow of its own and adds nothing to the journal: resending leaves the order, the lists
// and the counts untouched, and it can run beside another operation without overwriting its
// progress.
QCoro::Task<> OrdersBloc::onResendOtp(ResendOtp event, Emitter emit) {
    OrdersState loading = state();
    loading.resendFlow = OperationFlow::loading(QStringLiteral("resend_otp"));
    emit(std::move(loading));
    const auto useCase = useCases_.resendOtp;
    QPointer<OrdersBloc> self(this);
    Result<OrderUpdateResponseEntity> result = co_await (*useCase)(event.orderId);
    if (!self) co_return;
    OrdersState next = state();
    if (result) {
        next.resendFlow = OperationFlow::loaded(messageOf(result->message), nullptr, std::nullopt);
    } else {
        log_(QStringLiteral("✗ action 'resend_otp' failed: ") + result.error().en);
        next.resendFlow = OperationFlow::failure(result.error());
    }
    emit(std::move(next));
}
