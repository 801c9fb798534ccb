// 200 realtime order messages arriving in one socket read on an orders page whose lists are
// loaded ("all" of 5,000 and five status tabs of 1,000): the longest event-loop turn and the time
// until the last change is in the state holder's lists.
// Targets: no turn over 16 ms, the last change applied within 100 ms. Figures at load 10 to 20 on
// 15 cores: the longest turn 5.6-6.8 ms, the last applied at 22.7-26 ms, with the allocator's
// sizes raised or not (its lists stay in the heap between changes either way). The reducer is the
// largest part (perf: about 40 % of the samples in its list copies and their release).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <chrono>

#include "../tests/support/order_payloads.h"
#include "core/helpers/clock.h"
#include "features/orders_management/application/fetch_orders_use_case.h"
#include "features/orders_management/application/get_order_config_use_case.h"
#include "features/orders_management/data/services/orders_realtime_service.h"
#include "features/orders_management/domain/repositories/orders_config_repository.h"
#include "features/orders_management/domain/repositories/orders_repository.h"
#include "features/orders_management/view/state/orders_bloc.h"

namespace {

// Feeds 200 order messages to the realtime service in one go, then turns the event loop until the
// last of them heads the "all" list. Two in-memory repositories answer the setup, which loads the
// configuration and then the tabs of both datasets before any timing. Each round moves the same
// 200 orders between "pending" and "processing", so the lists keep their size from round to round.
// The time reported is measured by hand, along with the longest single turn.
const QStringList kStatuses{QStringLiteral("pending"), QStringLiteral("processing"), QStringLiteral("ready for pickup"),
                            QStringLiteral("complete"), QStringLiteral("canceled")};
// Keys of the tabs, not statuses: "ready" and "delivered" stand where the statuses read "ready for
// pickup" and "complete". The setup waits for a loaded list under each key, so a key that never
// loads would keep it waiting for good.
const QStringList kTabs{QStringLiteral("pending"), QStringLiteral("processing"), QStringLiteral("ready"),
                        QStringLiteral("delivered"), QStringLiteral("canceled")};

// Updated at 08:00, before the 09:01 of the first round's messages.
OrderPtr listOrder(int id, const QString& status) {
    auto order = std::make_shared<OrderEntity>();
    order->id = id;
    order->status = status;
    order->createdAt = QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);
    order->updatedAt = order->createdAt;
    order->details = MainOrderDetails{};
    return order;
}

// The tenant's pages at once: every order of the statuses asked (all without a status).
class LoadedOrders final : public OrdersRepository {
public:
    LoadedOrders() {
        // The statuses take turns, which gives 1,000 orders each. Pending ones have the ids 1, 6,
        // 11 and so on up to 4996; the message ids below rely on this.
        for (int i = 0; i < 5000; ++i) orders_.append(listOrder(i + 1, kStatuses[i % kStatuses.size()]));
    }
    QCoro::Task<Result<OrderResponseEntity>> fetchOrders(FetchOrdersParams params) override {
        QStringList statuses;
        // Without a status filter the array is empty, and the test below then lets all 5,000
        // orders through.
        for (const QJsonValue& v : params.filters.value(QStringLiteral("status")).toArray()) statuses.append(v.toString());
        OrderResponseEntity page;
        for (const OrderPtr& order : orders_)
            if (statuses.isEmpty() || statuses.contains(order->status)) page.orders.append(order);
        page.pagination = OrderPaginationEntity::of(QStringLiteral("next"), std::nullopt, std::nullopt, std::nullopt,
                                                    int(page.orders.size()), std::nullopt);
        co_return page;
    }
    // The benchmark wires up the configuration and the fetching of orders alone, so this override
    // and those after it just refuse.
    QCoro::Task<Result<OrderDetailEntity>> fetchOrderDetail(int, QString) override { co_return refused<OrderDetailEntity>(); }
    QCoro::Task<Result<Paginated<DriverEntity>>> fetchDrivers(PageRequest) override { co_return refused<Paginated<DriverEntity>>(); }
    QCoro::Task<Result<OrderUpdateResponseEntity>> completeOrder(CompleteOrderParams) override { co_return refused<OrderUpdateResponseEntity>(); }
    QCoro::Task<Result<OrderUpdateResponseEntity>> resendOtp(int) override { co_return refused<OrderUpdateResponseEntity>(); }
    QCoro::Task<Result<OrderUpdateResponseEntity>> confirmAvailability(ConfirmAvailabilityParams) override {
        co_return refused<OrderUpdateResponseEntity>();
    }
    QCoro::Task<Result<OrderUpdateResponseEntity>> createSubOrders(CreateSubOrdersParams) override { co_return refused<OrderUpdateResponseEntity>(); }
    QCoro::Task<Result<OrderUpdateResponseEntity>> assignSubOrderDriver(AssignDriverParams) override {
        co_return refused<OrderUpdateResponseEntity>();
    }
    QCoro::Task<Result<OrderUpdateResponseEntity>> setOrderReady(int) override { co_return refused<OrderUpdateResponseEntity>(); }
    QCoro::Task<Result<OrderUpdateResponseEntity>> setSubOrderReady(int) override { co_return refused<OrderUpdateResponseEntity>(); }
    QCoro::Task<Result<OrderUpdateResponseEntity>> returnOrder(int) override { co_return refused<OrderUpdateResponseEntity>(); }

private:
    // A template because the overrides differ in their result type while the failure is the same.
    template <class T>
    static Result<T> refused() {
        return std::unexpected(Failure::of(QStringLiteral("not here"), QStringLiteral("not here")));
    }
    QList<OrderPtr> orders_;
};

// Builds the configuration from kStatuses. A status serves as its own name in both languages, and
// its tab key comes from orderTabKeyForStatus.
class FiveStatuses final : public OrdersConfigRepository {
public:
    QCoro::Task<Result<OrderConfigEntity>> getConfig() override {
        QList<OrderStatusDef> statuses;
        for (const QString& s : kStatuses) statuses.append(OrderStatusDef{s, {s, s}, orderTabKeyForStatus(s)});
        co_return OrderConfigEntity({}, statuses, {}, {});
    }
};

// Has no limit on turns: the condition must come true in the end, or the benchmark never gets past
// its setup.
template <class Done>
void spinUntil(Done done) {
    while (!done()) QCoreApplication::processEvents();
}

void BM_TwoHundredRealtimeOrdersOnLoadedLists(benchmark::State& state) {
    SystemClock clock;  // the service's turns end by the wall clock
    auto repository = std::make_shared<LoadedOrders>();
    OrdersBloc::UseCases cases;
    cases.getOrderConfig = std::make_shared<GetOrderConfigUseCase>(std::make_shared<FiveStatuses>());
    cases.fetchOrders = std::make_shared<FetchOrdersUseCase>(repository);
    auto realtime = std::make_shared<OrdersRealtimeService>(clock);
    OrdersBloc bloc(cases, realtime, {});
    bloc.add(LoadConfig{});
    // The tabs are asked for once the configuration is in.
    spinUntil([&] { return bloc.state().configStatus == SchemaStatus::loaded; });
    // Six lists for each of the two datasets, twelve in all, are loaded before the first message.
    for (const OrderDataset dataset : {OrderDataset::all, OrderDataset::orders}) {
        bloc.add(LoadTab{dataset, QStringLiteral("all"), true});
        for (const QString& tab : kTabs) bloc.add(LoadTab{dataset, tab, true});
        spinUntil([&] {
            const DatasetScope& scope = bloc.state().scopeOf(dataset);
            if (!scope.tabLists.value(QStringLiteral("all")).isLoaded()) return false;
            for (const QString& tab : kTabs)
                if (!scope.tabLists.value(tab).isLoaded()) return false;
            return true;
        });
    }

    // Orders deep in "pending" move to "processing", one message each, newer each round.
    int round = 0;
    // The worst turn over all rounds; longest, inside the loop, covers one round.
    double longestTurn = 0;
    for (auto _ : state) {
        // Building the messages is left out of the CPU time. The reported time does not depend on
        // this, as it is set by hand below.
        state.PauseTiming();
        ++round;
        QList<QJsonObject> frames;
        for (int i = 0; i < 200; ++i) {
            // From 4001 to 4996 in steps of five, the length of the status cycle, so these are the
            // last 200 of the pending orders.
            const int id = 4001 + 5 * i;  // pending ones
            // Odd rounds move the orders to "processing" and even rounds bring them back, so every
            // message is a real change.
            QJsonObject payload = order_payloads::mainOrder(id, 1, 0, round % 2 ? QStringLiteral("processing") : QStringLiteral("pending"));
            payload.insert(QStringLiteral("type"), QStringLiteral("order-updated"));
            payload.insert(QStringLiteral("old_status"), round % 2 ? QStringLiteral("pending") : QStringLiteral("processing"));
            // One minute later per round, 09:01 and then 09:02, so a message is newer than the
            // order it replaces.
            payload.insert(QStringLiteral("updated_at"),
                           QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC).addSecs(round * 60).toString(Qt::ISODate));
            frames.append(order_payloads::frame(QStringLiteral("order-management"), payload));
        }
        const QString wanted = round % 2 ? QStringLiteral("processing") : QStringLiteral("pending");
        const int lastId = 4001 + 5 * 199;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (const QJsonObject& frame : frames) realtime->ingestOrder(frame);  // the socket read's turn
        // Taking the messages in counts as the first turn, so a slow intake shows in the longest
        // turn too.
        double longest = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (;;) {
            const OrderList all = bloc.state().all.tabLists.value(QStringLiteral("all"));
            const QList<OrderPtr> items = all.itemsOrEmpty();
            // The id alone would not do: from the second round on, order 4996 may still be in
            // front from the round before, with the other status.
            if (!items.isEmpty() && items.front()->id == lastId && items.front()->status == wanted) break;
            const auto turn = std::chrono::steady_clock::now();
            // Timed by itself, so that reading the list above counts in the round's total but not
            // in the length of a turn.
            QCoreApplication::processEvents();
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - turn).count();
            longest = std::max(longest, took);
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        longestTurn = std::max(longestTurn, longest);
    }
    // From seconds to milliseconds: 0.006 becomes 6.
    state.counters["longest_turn_ms"] = longestTurn * 1000;
    state.SetLabel("targets: no turn over 16 ms, last applied within 100 ms");
}
// Manual time makes the library report the value given to SetIterationTime instead of its own
// timer.
BENCHMARK(BM_TwoHundredRealtimeOrdersOnLoadedLists)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
