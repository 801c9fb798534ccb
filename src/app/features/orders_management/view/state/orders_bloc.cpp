/*
 * Dispatches each orders event to its handler and keeps the journal that lets slow first-page
 * answers catch up with changes merged while they were on their way. modeOf picks how runs of the
 * same event relate, and onEvent routes by the type held in the variant. Order operations are
 * wrapped in closures and handed to runOp with the facts it needs about the order and the action.
 * Changes go through merge, which applies an entry and records it while loads are in flight;
 * replaySince and changedSince then read the journal from a mark, and endLoad empties it after the
 * last load.
 */
#include "features/orders_management/view/state/orders_bloc.h"

#include "features/orders_management/data/services/orders_realtime_service.h"
#include "features/orders_management/view/state/detail_request.h"
#include "features/orders_management/view/state/orders_reducer.h"

namespace {

template <class T, std::size_t I = 0>
constexpr std::size_t indexOfEvent() {
    if constexpr (std::is_same_v<std::variant_alternative_t<I, OrdersEvent>, T>) return I;
    else return indexOfEvent<T, I + 1>();
}

}  // namespace

// A null realtime service is allowed: the holder then has no turn budget and no connection, and
// works from its own requests alone.
OrdersBloc::OrdersBloc(UseCases useCases, std::shared_ptr<OrdersRealtimeService> realtime, SeedFetchers seeds)
    : Bloc(OrdersState{}), useCases_(std::move(useCases)), realtime_(std::move(realtime)), seeds_(std::move(seeds)) {
    if (!realtime_) return;
    // Set before connecting, so the budget already has a value when the first message reaches
    // onRealtimeMessage.
    realtimeTurns_.emplace(realtime_->clock(), kRealtimeTurnBudget);
    realtimeConnection_ = connect(realtime_.get(), &OrdersRealtimeService::messageReceived, this,
                                  [this](const OrderRealtimeMessage& message) { onRealtimeMessage(message); });
}

// The QObject base would drop the connection after this class's members are gone, so it is cut
// here first. After close() this second disconnect does nothing.
OrdersBloc::~OrdersBloc() { disconnect(realtimeConnection_); }

void OrdersBloc::close() {
    disconnect(realtimeConnection_);
    Bloc::close();
}

// The argument is the event's index in the variant. An alternative not listed here, such as each
// of the order operations, falls to sequential, so a new event type needs a case only when it
// wants another mode.
EventMode OrdersBloc::modeOf(std::size_t alternative) const {
    switch (alternative) {
    case indexOfEvent<LoadConfig>():
    case indexOfEvent<SelectOrder>():
    case indexOfEvent<LoadOrderDetail>():
    case indexOfEvent<GetDrivers>():
    case indexOfEvent<ReceivingLocationsRequested>():
    case indexOfEvent<DriverCountsRequested>(): return EventMode::restartable;
    case indexOfEvent<LoadMore>():
    case indexOfEvent<LinkRestored>(): return EventMode::droppable;
    default: return EventMode::sequential;
    }
}

// The event is taken by value, so the coroutine frame owns it and the pointers from get_if stay
// valid across each co_await. Handlers that return void finish without suspending; the others are
// awaited, which keeps this run open until they end.
QCoro::Task<> OrdersBloc::onEvent(OrdersEvent event, Emitter emit) {
    if (std::holds_alternative<LoadConfig>(event)) co_return co_await onLoadConfig(emit);
    if (auto* e = std::get_if<SelectDataset>(&event)) co_return onSelectDataset(*e, emit);
    if (auto* e = std::get_if<SelectTab>(&event)) co_return onSelectTab(*e, emit);
    if (auto* e = std::get_if<SetView>(&event)) co_return onSetView(*e, emit);
    if (auto* e = std::get_if<LoadTab>(&event)) co_return co_await onLoadTab(*e, emit);
    if (auto* e = std::get_if<LoadMore>(&event)) co_return co_await onLoadMore(*e, emit);
    if (auto* e = std::get_if<SearchOrders>(&event)) co_return onSearchOrders(*e, emit);
    if (auto* e = std::get_if<SeedSearched>(&event)) co_return onSeedSearched(*e, emit);
    if (auto* e = std::get_if<SetFilters>(&event)) co_return onSetFilters(*e, emit);
    if (auto* e = std::get_if<SelectOrder>(&event)) co_return co_await onSelectOrder(*e, emit);
    if (std::holds_alternative<ClearSelection>(event)) co_return onClearSelection(emit);
    if (auto* e = std::get_if<LoadOrderDetail>(&event)) co_return co_await onLoadOrderDetail(*e, emit);
    if (auto* e = std::get_if<RealtimeChanges>(&event)) co_return co_await onRealtime(*e, emit);
    if (std::holds_alternative<LinkRestored>(event)) co_return co_await onLinkRestored(emit);
    if (auto* e = std::get_if<ResendOtp>(&event)) co_return co_await onResendOtp(*e, emit);
    if (auto* e = std::get_if<GetDrivers>(&event)) co_return co_await onGetDrivers(*e, emit);
    if (std::holds_alternative<ReceivingLocationsRequested>(event)) co_return co_await onReceivingLocations(emit);
    if (std::holds_alternative<DriverCountsRequested>(event)) co_return co_await onDriverCounts(emit);

    // The order operations.
    const auto cases = useCases_;
    if (auto* e = std::get_if<ConfirmAvailability>(&event)) {
        const ConfirmAvailabilityParams params = e->params;
        // Nothing is sent yet: the closure gives runOp the chance to check the order before the
        // call starts.
        Operation op = [cases, params] { return (*cases.confirmAvailability)(params); };
        // The key and the action at the end name what the held copy must still offer for the
        // operation to go out.
        co_return co_await runOp(emit, std::move(op), e->oldStatus, QStringLiteral("check_availability"), FlowPlace::scope,
                                 OrderKey{params.orderId, OrderType::order}, OrderAction::checkAvailability);
    }
    if (auto* e = std::get_if<CreateSubOrders>(&event)) {
        const CreateSubOrdersParams params = e->params;
        Operation op = [cases, params] { return (*cases.createSubOrders)(params); };
        // With no key and no required action there is nothing to compare with a held copy for this
        // operation.
        co_return co_await runOp(emit, std::move(op), e->oldStatus, QStringLiteral("create_sub_orders"), FlowPlace::scope,
                                 std::nullopt, std::nullopt);
    }
    if (auto* e = std::get_if<SetOrderReadyForPickup>(&event)) {
        const int id = e->orderId;
        Operation op = [cases, id] { return (*cases.setOrderReady)(id); };
        co_return co_await runOp(emit, std::move(op), e->oldStatus, QStringLiteral("ready_for_pickup"), FlowPlace::scope,
                                 OrderKey{id, OrderType::order}, OrderAction::readyForPickup);
    }
    if (auto* e = std::get_if<SetSubOrderReadyForPickup>(&event)) {
        const int id = e->orderId;
        Operation op = [cases, id] { return (*cases.setSubReady)(id); };
        // The action text is the same as for a main order; the key's type is what tells sub-order
        // 7 from order 7.
        co_return co_await runOp(emit, std::move(op), e->oldStatus, QStringLiteral("ready_for_pickup"), FlowPlace::scope,
                                 OrderKey{id, OrderType::subOrder}, OrderAction::readyForPickup);
    }
    if (auto* e = std::get_if<CompleteOrder>(&event)) {
        const CompleteOrderParams params = e->params;
        Operation op = [cases, params] { return (*cases.completeOrder)(params); };
        co_return co_await runOp(emit, std::move(op), e->oldStatus, QStringLiteral("complete"), FlowPlace::scope,
                                 OrderKey{params.orderId, OrderType::order}, OrderAction::complete);
    }
    if (auto* e = std::get_if<ReturnOrder>(&event)) {
        const int id = e->orderId;
        Operation op = [cases, id] { return (*cases.returnOrder)(id); };
        co_return co_await runOp(emit, std::move(op), e->oldStatus, QStringLiteral("return_order"), FlowPlace::scope,
                                 OrderKey{id, OrderType::order}, OrderAction::returnOrder);
    }
    if (auto* e = std::get_if<AssignDriver>(&event)) {
        const AssignDriverParams params = e->params;
        // The id is read back from the request body, and a missing key yields 0.
        const int subOrderId = params.body.value(QStringLiteral("sub_order_id")).toInt();
        Operation op = [cases, params] { return (*cases.assignSubOrderDriver)(params); };
        // Passes no action text and puts the flow under drivers, unlike the operations above,
        // which use the scope.
        co_return co_await runOp(emit, std::move(op), e->oldStatus, std::nullopt, FlowPlace::drivers,
                                 OrderKey{subOrderId, OrderType::subOrder}, OrderAction::assignDriver);
    }
}

// Both live merging and replay use this function, so a replayed entry has the same effect as the
// first time. The order change goes first and the separate status counts after it, so those counts
// have the last word.
OrdersState OrdersBloc::applyEntry(OrdersState state, const JournalEntry& entry) {
    if (!entry.countsOnly)
        state = applyOrderChange(state, entry.oldStatus, entry.order, entry.counts, entry.type, entry.orderId);
    if (entry.orderCounts || entry.subOrderCounts) state = applyStatusCounts(state, entry.orderCounts, entry.subOrderCounts);
    return state;
}

// Applies before recording, because record takes the entry by move. The new state is returned, not
// emitted; that is left to the caller.
OrdersState OrdersBloc::merge(const OrdersState& state, JournalEntry entry) {
    OrdersState next = applyEntry(state, entry);
    record(std::move(entry));
    return next;
}

// With no load in flight no answer will need the entry, so it is dropped. Numbers start at 1 and
// rise by one for each entry kept.
void OrdersBloc::record(JournalEntry entry) {
    if (loadsInFlight_ == 0) return;
    entry.seq = ++journalSeq_;
    journal_.push_back(std::move(entry));
}

// Applies later entries in the order they were recorded: with entries 3 to 6 and mark 4, entries 5
// and 6 are applied and the first two are skipped.
OrdersState OrdersBloc::replaySince(OrdersState state, quint64 mark) const {
    for (const JournalEntry& entry : journal_)
        if (entry.seq > mark) state = applyEntry(std::move(state), entry);
    return state;
}

// Tells whether an order change after the mark touched this order; entries with counts only do not
// count. The explicit orderId wins over the id in the order, and -1 stands for neither. A type
// containing "sub" means a sub-order, so an entry of type "sub_order" with id 7 matches sub-order
// 7 but not order 7.
bool OrdersBloc::changedSince(quint64 mark, const OrderKey& key) const {
    for (const JournalEntry& entry : journal_) {
        if (entry.seq <= mark || entry.countsOnly) continue;
        const bool isSub = entry.type.contains(QLatin1String("sub"));
        const int id = entry.orderId ? *entry.orderId : (entry.order ? entry.order->id : -1);
        if (id == key.id && (isSub ? OrderType::subOrder : OrderType::order) == key.type) return true;
    }
    return false;
}

// Must be called once for each load counted in. The journal stays until the last one ends, since
// an earlier finisher cannot know what the others still need. The count is held at 0, because
// record would take a negative one for a load in flight. journalSeq_ is not reset, so marks stay
// comparable.
void OrdersBloc::endLoad() {
    if (--loadsInFlight_ <= 0) {
        loadsInFlight_ = 0;
        journal_.clear();
    }
}
