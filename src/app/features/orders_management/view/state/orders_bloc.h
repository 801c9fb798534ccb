#pragma once

#include <QHash>
#include <QMetaObject>
#include <chrono>
#include <deque>
#include <memory>

#include "core/dynamic_form/models/remote_options.h"
#include "core/helpers/turn_budget.h"
#include "core/services/logging/dev_log.h"
#include "core/state/bloc.h"
#include "features/orders_management/application/assign_sub_order_driver_use_case.h"
#include "features/orders_management/application/complete_order_use_case.h"
#include "features/orders_management/application/confirm_availability_use_case.h"
#include "features/orders_management/application/create_sub_orders_use_case.h"
#include "features/orders_management/application/fetch_drivers_use_case.h"
#include "features/orders_management/application/fetch_order_detail_use_case.h"
#include "features/orders_management/application/fetch_orders_use_case.h"
#include "features/orders_management/application/get_order_config_use_case.h"
#include "features/orders_management/application/resend_otp_use_case.h"
#include "features/orders_management/application/return_order_use_case.h"
#include "features/orders_management/application/set_order_ready_use_case.h"
#include "features/orders_management/application/set_sub_ready_use_case.h"
#include "features/orders_management/view/state/order_action.h"
#include "features/orders_management/view/state/orders_event.h"
#include "features/orders_management/view/state/orders_state.h"
#include "features/orders_management/view/state/orders_tabs.h"

class DetailRequest;
class OrdersRealtimeService;
struct OrderRealtimeMessage;

// The state holder of one orders page: tabs and pages of three datasets, live changes, order
// operations, the drivers list and the split form's options. Its handlers are grouped by
// concern: orders_nav.cpp (configuration, dataset, tab, view, filters, realtime),
// orders_listing.cpp (tab loading, paging, search, counts, the reload on the link's return), orders_detail.cpp (selection and
// detail), orders_operations.cpp (order operations) and orders_drivers.cpp (drivers and seeds).
// Answers may land in any order: a page joins only the list it was asked for, no copy replaces a
// newer one, and an operation the order no longer offers is not sent.
class OrdersBloc final : public Bloc<OrdersEvent, OrdersState> {
    Q_OBJECT
public:
    struct UseCases {
        std::shared_ptr<GetOrderConfigUseCase> getOrderConfig;
        std::shared_ptr<FetchOrdersUseCase> fetchOrders;
        std::shared_ptr<FetchDriversUseCase> fetchDrivers;
        std::shared_ptr<ConfirmAvailabilityUseCase> confirmAvailability;
        std::shared_ptr<CreateSubOrdersUseCase> createSubOrders;
        std::shared_ptr<CompleteOrderUseCase> completeOrder;
        std::shared_ptr<ResendOtpUseCase> resendOtp;
        std::shared_ptr<ReturnOrderUseCase> returnOrder;
        std::shared_ptr<FetchOrderDetailUseCase> fetchOrderDetail;
        std::shared_ptr<SetOrderReadyUseCase> setOrderReady;
        std::shared_ptr<SetSubReadyUseCase> setSubReady;
        std::shared_ptr<AssignSubOrderDriverUseCase> assignSubOrderDriver;
    };
    // The option sources of the sub-order split form.
    struct SeedFetchers {
        RemoteOptionsFetcher receivingLocations;
        RemoteOptionsFetcher driverCounts;
    };

    static constexpr int kPageSize = 15;
    // Live changes applied in one pass of the event loop, by the realtime service's clock; the
    // rest wait for the next pass, in order, so a burst never holds the screen.
    static constexpr std::chrono::milliseconds kRealtimeTurnBudget{4};

    // Listens to the realtime service at once; the service must outlive the holder or be closed
    // after it.
    OrdersBloc(UseCases useCases, std::shared_ptr<OrdersRealtimeService> realtime, SeedFetchers seeds);
    ~OrdersBloc() override;

    // Stops listening to live changes first, then closes.
    void close() override;

protected:
    QCoro::Task<> onEvent(OrdersEvent event, Emitter emit) override;
    EventMode modeOf(std::size_t alternative) const override;

private:
    // One merged change, kept while first pages are in flight so their answers take it too.
    struct JournalEntry {
        quint64 seq = 0;
        std::optional<QString> oldStatus;
        OrderPtr order;
        std::optional<TabCounts> counts;
        QString type;
        std::optional<int> orderId;
        bool countsOnly = false;  // no order change, the counts below only
        // Then applyStatusCounts with these, when either is set.
        std::optional<TabCounts> orderCounts;
        std::optional<TabCounts> subOrderCounts;
    };
    struct Slot {
        OrderDataset dataset;
        QString tab;
        bool toQuery = false;
    };

    // orders_nav.cpp
    QCoro::Task<> onLoadConfig(Emitter emit);
    void onSelectDataset(SelectDataset event, Emitter emit);
    void onSelectTab(SelectTab event, Emitter emit);
    void onSetView(SetView event, Emitter emit);
    void onSetFilters(SetFilters event, Emitter emit);
    QCoro::Task<> onRealtime(RealtimeChanges event, Emitter emit);
    void onRealtimeMessage(const OrderRealtimeMessage& message);

    // orders_listing.cpp
    void onSearchOrders(SearchOrders event, Emitter emit);
    void onSeedSearched(SeedSearched event, Emitter emit);
    QCoro::Task<> onLoadTab(LoadTab event, Emitter emit);
    QCoro::Task<> onLoadMore(LoadMore event, Emitter emit);
    QCoro::Task<> onLinkRestored(Emitter emit);
    void refreshOrRestore(Emitter& emit);
    Slot slotOf(std::optional<OrderDataset> dataset, std::optional<QString> tab, bool ignoreQuery) const;
    static OrderList slotList(const DatasetScope& scope, const Slot& slot);
    void emitTab(Emitter& emit, const Slot& slot, OrderList list);
    QString slotKey(const Slot& slot) const;
    QList<OrderTabDef> tabDefs(OrderDataset dataset) const;
    QStringList statusesFor(OrderDataset dataset, const QString& tab) const;
    FetchOrdersParams paramsFor(const Slot& slot, const DatasetScope& scope, bool ignoreQuery,
                                std::optional<QString> ordersCursor, std::optional<QString> subOrdersCursor,
                                std::optional<QString> typeOverride) const;
    QString effectiveType(OrderDataset dataset, const DatasetScope& scope) const;
    std::optional<QString> impliedType(const FilterValues& values) const;
    OrdersState withCountsFromResponse(OrdersState state, OrderDataset dataset, const OrderResponseEntity& response) const;
    // The journal: changes merged while first pages load.
    void record(JournalEntry entry);
    OrdersState replaySince(OrdersState state, quint64 mark) const;
    void endLoad();
    bool changedSince(quint64 mark, const OrderKey& key) const;

    // orders_detail.cpp
    QCoro::Task<> onSelectOrder(SelectOrder event, Emitter emit);
    void onClearSelection(Emitter emit);
    QCoro::Task<> onLoadOrderDetail(LoadOrderDetail event, Emitter emit);
    QCoro::Task<Result<OrderDetailEntity>> fetchDetailOnce(int id, QString type);
    QCoro::Task<> runDetailRequest(std::shared_ptr<DetailRequest> request, QString key, int id, QString type);

    // orders_operations.cpp
    using Operation = std::function<QCoro::Task<Result<OrderUpdateResponseEntity>>()>;
    enum class FlowPlace { scope, drivers };
    QCoro::Task<> runOp(Emitter emit, Operation operation, std::optional<QString> oldStatus,
                        std::optional<QString> action, FlowPlace place, std::optional<OrderKey> target,
                        std::optional<OrderAction> required);
    // Whether the held copy of the order still offers the action (true when no copy is held).
    bool stillOffers(const OrderKey& key, OrderAction action) const;
    QCoro::Task<> onResendOtp(ResendOtp event, Emitter emit);

    // orders_drivers.cpp
    QCoro::Task<> onGetDrivers(GetDrivers event, Emitter emit);
    QCoro::Task<> onReceivingLocations(Emitter emit);
    QCoro::Task<> onDriverCounts(Emitter emit);

    // Applies a change to the state and keeps it for the first pages in flight.
    OrdersState merge(const OrdersState& state, JournalEntry entry);
    static OrdersState applyEntry(OrdersState state, const JournalEntry& entry);

    UseCases useCases_;
    std::shared_ptr<OrdersRealtimeService> realtime_;
    SeedFetchers seeds_;
    QMetaObject::Connection realtimeConnection_;
    QHash<QString, std::shared_ptr<DetailRequest>> detailRequests_;
    // Rises with each first-page load of a slot: older next pages are dropped.
    QHash<QString, quint64> generations_;
    std::deque<JournalEntry> journal_;
    quint64 journalSeq_ = 0;
    int loadsInFlight_ = 0;
    // Live changes' passes of the event loop, by the realtime service's clock.
    std::optional<TurnBudget> realtimeTurns_;
    DevChannelLog log_ = DevLog::channel(QStringLiteral("orders"));
};
