/*
 * Ties the delivery orders state to its sources: user events, realtime messages, connectivity and
 * session changes all become events through add(), and onEvent hands each to its handler under the
 * mode modeOf chooses. Handlers copy state(), change the copy and emit it whole, reading the state
 * afresh after a wait. Three members guard the waits: epoch_ discards answers from before a
 * session reset, searchGeneration_ discards overtaken searches, and runningOps_ holds the keys of
 * operations in progress so that repeats are ignored.
 */
#include "features/orders_delivery/view/state/orders_delivery_bloc.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/services/device/connectivity_monitor.h"
#include "features/orders_delivery/data/services/delivery_realtime_service.h"

namespace delivery {

OrdersDeliveryBloc::OrdersDeliveryBloc(UseCases useCases, DeliveryRealtimeService& realtime,
                                       ConnectivityMonitor& connectivity, std::shared_ptr<DeliveryFeedback> feedback,
                                       std::shared_ptr<AppSessionBloc> session, Clock& clock, QObject* parent)
    : Bloc(OrdersDeliveryState{}, parent), useCases_(std::move(useCases)), feedback_(std::move(feedback)),
      session_(std::move(session)), clock_(clock), changeTurns_(clock, kChangeTurnBudget) {
    if (session_) session_->registerResettable(this);
    realtimeConnection_ = connect(&realtime, &DeliveryRealtimeService::messagePublished, this,
                                  [this](const DeliveryRealtimeMessage& message) { onRealtimeMessage(message); });
    connectivityConnection_ =
        connect(&connectivity, &ConnectivityMonitor::statusChanged, this, [this](bool connected) { onConnectivity(connected); });
}

// Repeats the steps of close() for a bloc destroyed without it. After close() session_ is null and
// disconnecting a second time does nothing.
OrdersDeliveryBloc::~OrdersDeliveryBloc() {
    if (session_) session_->unregisterResettable(this);
    disconnect(realtimeConnection_);
    disconnect(connectivityConnection_);
}

// The sources are cut off before the base class closes, so none of them can add an event to a
// closed bloc. Resetting session_ keeps the destructor from unregistering twice.
void OrdersDeliveryBloc::close() {
    disconnect(realtimeConnection_);
    disconnect(connectivityConnection_);
    if (session_) session_->unregisterResettable(this);
    session_.reset();
    Bloc::close();
}

void OrdersDeliveryBloc::followLinkRestored(const LinkRestoredSource& source) {
    if (source) source(this, [this] { add(DeliveryLinkRestored{}); });
}

// Each type is recognised by the index of a sample event, so reordering the variant's alternatives
// does not break the mapping. List loads and searches are restartable because only the latest
// answer matters.
EventMode OrdersDeliveryBloc::modeOf(std::size_t alternative) const {
    if (alternative == OrdersDeliveryEvent(DeliveryListActiveOrders{}).index()) return EventMode::restartable;
    if (alternative == OrdersDeliveryEvent(DeliveryLinkRestored{}).index()) return EventMode::droppable;
    if (alternative == OrdersDeliveryEvent(DeliverySearchOrder{}).index()) return EventMode::restartable;
    // Started at once, so a repeat for an order whose operation runs finds it running and is ignored.
    for (const OrdersDeliveryEvent& closing :
         {OrdersDeliveryEvent(DeliveryCompleteOrder{}), OrdersDeliveryEvent(DeliveryUploadPartialOrderPod{}),
          OrdersDeliveryEvent(DeliveryDeliveryIssue{}), OrdersDeliveryEvent(DeliveryAssignPartialOrder{}),
          OrdersDeliveryEvent(DeliveryTransferWallet{})})
        if (alternative == closing.index()) return EventMode::concurrent;
    return EventMode::sequential;
}

void OrdersDeliveryBloc::onRealtimeMessage(const DeliveryRealtimeMessage& message) {
    DeliveryRealTime event{message.oldStatus.isEmpty() ? std::nullopt : std::optional<QString>(message.oldStatus),
                           message.orderWithAction, message.order, message.type};
    if (!message.isSubOrder) {
        // An order's old status "ready for pickup" does not travel; its bucket comes from the state.
        if (event.oldStatus == QStringLiteral("ready for pickup")) event.oldStatus.reset();
        // std::get throws if the message holds something else, so a message not marked as a
        // sub-order must carry an Order. Sub-order messages keep the old status and bucket they
        // came with.
        event.orderWithAction = state().isWithActionStatus(std::get<Order>(message.order).statusKey());
    }
    add(std::move(event));
}

// Acts only on the change from lost to connected: false then true queues a reset and a load, a
// second true queues nothing. The reset goes first, so that the load fills a fresh state.
void OrdersDeliveryBloc::onConnectivity(bool connected) {
    if (connected && lostConnection_) {
        add(DeliveryInitialize{true, {OrderTarget::all}});
        add(DeliveryListActiveOrders{});
    }
    lostConnection_ = !connected;
}

void OrdersDeliveryBloc::onSessionReset(bool hasActiveSession) {
    // Lists asked for before the change are read again for the new session.
    const bool listed = !state().activeOrders.isInitial();
    // Raised at once rather than in the queued event, so an answer arriving in between is already
    // recognised as stale. The change log is emptied with it, or old changes would be replayed
    // onto the new session's lists.
    ++epoch_;
    ++searchGeneration_;
    appliedDuringLoad_.clear();
    add(DeliveryInitialize{true, {OrderTarget::all}});
    // Without an active session the state is only cleared and nothing is requested.
    if (hasActiveSession && listed) add(DeliveryListActiveOrders{});
}

// The epoch to pass is the one read before waiting; a reset since then makes this do nothing.
void OrdersDeliveryBloc::emitIn(const Emitter& emit, quint64 epoch, OrdersDeliveryState next) const {
    if (epoch != epoch_) return;
    emit(std::move(next));
}

// The event is taken by value and lives in the coroutine frame, so the pointers from get_if stay
// valid across the waits in the handlers.
QCoro::Task<> OrdersDeliveryBloc::onEvent(OrdersDeliveryEvent event, Emitter emit) {
    if (auto* e = std::get_if<DeliveryInitialize>(&event)) onInitialize(*e, emit);
    else if (std::holds_alternative<DeliveryListActiveOrders>(event)) co_await onListActiveOrders(emit);
    else if (auto* e = std::get_if<DeliverySearchOrder>(&event)) co_await onSearchOrder(*e, emit);
    else if (std::holds_alternative<DeliveryReturnLocalList>(event)) onReturnLocalList(emit);
    else if (auto* e = std::get_if<DeliveryRealTime>(&event)) onRealTime(*e);
    else if (auto* e = std::get_if<DeliveryApplyOrderChange>(&event)) co_await onApplyOrderChange(*e, emit);
    else if (auto* e = std::get_if<DeliverySelectOrder>(&event)) onSelectOrder(*e, emit);
    else if (auto* e = std::get_if<DeliveryFilteredStatus>(&event)) onFilteredStatus(*e, emit);
    else if (auto* e = std::get_if<DeliveryApplyFilters>(&event)) onApplyFilters(*e, emit);
    else if (auto* e = std::get_if<DeliveryScanOrder>(&event)) {
        // Scans pass an empty key and are therefore not checked for repeats, and no previous
        // status is known for the merge.
        auto call = (*useCases_.scanOrder)(e->orderId);
        co_await runOp(emit, std::move(call), QString(), std::nullopt, false, false, false);
    } else if (auto* e = std::get_if<DeliveryScanSubOrder>(&event)) {
        auto call = (*useCases_.scanSubOrder)(e->orderId);
        co_await runOp(emit, std::move(call), QString(), std::nullopt, false, false, false);
    } else if (auto* e = std::get_if<DeliverySetOnTheWay>(&event)) {
        auto call = (*useCases_.setOnTheWay)(e->orderId);
        co_await runOp(emit, std::move(call), QString(), e->previousStatus, false, true, false);
    } else if (auto* e = std::get_if<DeliveryCompleteOrder>(&event)) {
        co_await onCompleteOrder(*e, emit);
    } else if (auto* e = std::get_if<DeliveryDeliveryIssue>(&event)) {
        const QString key = QStringLiteral("order:") + e->params.orderId;
        bool isNumber = false;
        const qint64 id = e->params.orderId.toLongLong(&isNumber);
        // An id that is not a number cannot be looked up in the lists; then only the running key
        // holds a repeat back.
        if (ignored(key, isNumber ? std::optional<qint64>(id) : std::nullopt, std::nullopt)) co_return;
        auto call = (*useCases_.reportDeliveryIssue)(e->params);
        co_await runOp(emit, std::move(call), key, e->previousStatus, true, false, true);
    } else if (auto* e = std::get_if<DeliveryAssignPartialOrder>(&event)) {
        // The prefix keeps sub-order 9 apart from order 9. Assigning and uploading share the key,
        // so one waits out the other by being ignored.
        const QString key = QStringLiteral("sub:%1").arg(e->orderId);
        if (ignored(key, std::nullopt, e->orderId)) co_return;
        auto call = (*useCases_.assignPartialOrder)(e->orderId);
        co_await runOp(emit, std::move(call), key, std::nullopt, false, false, false);
    } else if (auto* e = std::get_if<DeliveryUploadPartialOrderPod>(&event)) {
        const QString key = QStringLiteral("sub:%1").arg(e->params.id);
        if (ignored(key, std::nullopt, e->params.id)) co_return;
        auto call = (*useCases_.partialOrderUploadPod)(e->params);
        // Here the event decides whether to go back to the dashboard. Unlike assigning, this is a
        // closing step, so a lost answer reloads the lists.
        co_await runOp(emit, std::move(call), key, e->previousStatus, e->returnToDashboard, false, true);
    } else if (auto* e = std::get_if<DeliverySendOtp>(&event)) {
        OrdersDeliveryState next = state();
        // Kept for onCompleteOrder, which prefers it to the event's code and clears it after
        // success.
        next.customerOtp = e->otp;
        emit(std::move(next));
    } else if (auto* e = std::get_if<DeliveryResendCustomerOtp>(&event)) {
        co_await onResendCustomerOtp(*e, emit);
    } else if (std::holds_alternative<DeliveryReInitialize>(event)) {
        OrdersDeliveryState next = state();
        // Only the outcome of the last operation is cleared; lists, tab and filters stay.
        next.action = OperationFlow::idle();
        emit(std::move(next));
    } else if (std::holds_alternative<DeliveryLoadWallet>(event)) {
        co_await loadWallet(emit, PageMode::refresh);
    } else if (std::holds_alternative<DeliveryLoadMoreWallet>(event)) {
        co_await loadWallet(emit, PageMode::loadMore);
    } else if (auto* e = std::get_if<DeliveryTransferWallet>(&event)) {
        co_await onTransferWallet(*e, emit);
    } else if (std::holds_alternative<DeliveryLinkRestored>(event)) {
        co_await onLinkRestored(emit);
    }
}

}  // namespace delivery
