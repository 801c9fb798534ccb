// Selection and order detail.
#include <QCoroSignal>

#include "core/constant/order_status.h"
#include "features/orders_management/view/state/detail_request.h"
#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/state/orders_reducer.h"

namespace {

// Prefers the English message, then the exception's own description, and gives an empty text when
// there is neither. The result goes to the log.
QString detailFailureText(const Failure& failure) {
    if (!failure.en.isEmpty()) return failure.en;
    return failure.exception ? failure.exception->describe() : QString();
}

// True for a main order that is still pending or placed and whose shipping method is fulfilled on
// site. An order without main details needs no seeds.
bool needsSplitSeeds(const OrderEntity& order) {
    const MainOrderDetails* main = order.mainDetails();
    if (!main) return false;
    const OrderStatus status = order.wireStatus();
    if (status != OrderStatus::pending && status != OrderStatus::placed) return false;
    return fulfillmentFor(main->shippingMethod) == Fulfillment::onSite;
}

}  // namespace

// Callers asking for the same id and type while a fetch is running share it: id 7 with type
// "order" gives the key "7:order". The first caller starts the request and later ones wait for its
// result.
QCoro::Task<Result<OrderDetailEntity>> OrdersBloc::fetchDetailOnce(int id, QString type) {
    const QString key = QString::number(id) + u':' + type;
    std::shared_ptr<DetailRequest> request = detailRequests_.value(key);
    if (!request) {
        request = std::make_shared<DetailRequest>();
        // Registered before the run starts, because the run removes the key itself. Inserting
        // afterwards could leave a request that finished at once in the map, and later calls would
        // get its old answer.
        detailRequests_.insert(key, request);
        // Not awaited, so the fetch is not tied to the caller that happened to start it.
        runDetailRequest(request, key, id, type);
    }
    // If the result is already there, the signal has fired and waiting for it would not end.
    if (!request->result) co_await qCoro(request.get(), &DetailRequest::finished);
    co_return *request->result;
}

// Holds its own copies of the request and the use case, so waiters get their answer even when the
// holder is destroyed during the fetch; self guards the one access to a member after the wait.
QCoro::Task<> OrdersBloc::runDetailRequest(std::shared_ptr<DetailRequest> request, QString key, int id, QString type) {
    const auto useCase = useCases_.fetchOrderDetail;
    QPointer<OrdersBloc> self(this);
    Result<OrderDetailEntity> result = co_await (*useCase)(OrderDetailParams{id, type});
    // Removed before the waiters wake, so one that asks again starts a new fetch. The comparison
    // keeps a newer request under the same key in place.
    if (self && detailRequests_.value(key) == request) detailRequests_.remove(key);
    // Stored before the signal, since woken waiters read the result straight away.
    request->result = std::move(result);
    Q_EMIT request->finished();
}

// Marks the order as selected at once, then fetches its detail and patches it into the dataset
// that was active at the start, even if another is active by then.
QCoro::Task<> OrdersBloc::onSelectOrder(SelectOrder event, Emitter emit) {
    const OrderPtr order = event.order;
    if (!order) co_return;
    log_(QStringLiteral("select #") + QString::number(order->id));
    const OrderDataset dataset = state().activeDataset;
    const int id = order->id;
    const OrderType type = order->type;
    emit(state().mapScope([id, type](DatasetScope scope) {
        scope.selectedOrderId = id;
        scope.selectedOrderType = type;
        return scope;
    }));
    // The seeds are requested as separate events, so the detail fetch below does not wait for
    // them.
    if (needsSplitSeeds(*order)) {
        add(DriverCountsRequested{true});
        add(ReceivingLocationsRequested{false});
    }
    QPointer<OrdersBloc> self(this);
    Result<OrderDetailEntity> result = co_await fetchDetailOnce(id, orderTypeText(type));
    if (!self) co_return;
    if (!result || !result->order) {
        if (!result) log_(QStringLiteral("✗ detail #") + QString::number(id) + u' ' + detailFailureText(result.error()));
        co_return;
    }
    const OrderPtr fetched = result->order;
    const DatasetScope& scope = state().scopeOf(dataset);
    // The selection may have moved during the wait: if 9 is selected when the answer for 7
    // arrives, the answer is dropped.
    if (scope.selectedOrderId != fetched->id || fetched->type != type) co_return;
    log_(QStringLiteral("← detail #%1 (%2 items)").arg(fetched->id).arg(fetched->items.size()));
    emit(state().withScope(dataset, patchOrderInScope(scope, fetched)));
}

void OrdersBloc::onClearSelection(Emitter emit) {
    emit(state().mapScope([](DatasetScope scope) {
        scope.selectedOrderId.reset();
        scope.selectedOrderType.reset();
        return scope;
    }));
}

QCoro::Task<> OrdersBloc::onLoadOrderDetail(LoadOrderDetail event, Emitter emit) {
    const OrderPtr current = state().detail.order;
    const bool matches = current && current->id == event.orderId && orderTypeText(current->type) == event.orderType;
    // Chooses the copy to show first: the seed, unless it is missing or partial and the order on
    // show is the same one.
    OrderPtr shown = event.seed;
    if ((!shown || !shown->isFull) && matches) shown = current;
    // A seed older than the copy on show gives way to it.
    if (shown && matches && shown != current && isOlderCopy(*shown, *current)) shown = current;
    OrdersState next = state();
    // A full copy needs no fetch, so the run ends here.
    if (shown && shown->isFull) {
        next.detail = OrderDetailSection{shown, false, std::nullopt};
        emit(std::move(next));
        co_return;
    }
    // Shows the partial copy, or nothing, as loading while the fetch runs.
    next.detail = OrderDetailSection{shown, true, std::nullopt};
    emit(std::move(next));
    QPointer<OrdersBloc> self(this);
    Result<OrderDetailEntity> result = co_await fetchDetailOnce(event.orderId, event.orderType);
    if (!self) co_return;
    // Read again after the wait; reusing the earlier state would undo what other handlers emitted
    // meanwhile.
    OrdersState after = state();
    if (result && result->order) {
        const OrderPtr held = after.detail.order;
        // A realtime copy that came in meanwhile and is newer stays.
        const bool keepHeld = held && held->id == result->order->id && held->type == result->order->type &&
                              isOlderCopy(*result->order, *held);
        after.detail = OrderDetailSection{keepHeld ? held : result->order, false, std::nullopt};
        log_(QStringLiteral("← detail #%1 (%2 items)").arg(result->order->id).arg(result->order->items.size()));
    } else {
        if (!result) log_(QStringLiteral("✗ detail #") + QString::number(event.orderId) + u' ' + detailFailureText(result.error()));
        // Also reached when the answer holds no order, which is not logged. The order on show
        // stays.
        after.detail = OrderDetailSection{after.detail.order, false, QString()};
    }
    emit(std::move(after));
}
