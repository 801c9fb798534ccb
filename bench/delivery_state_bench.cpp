// The delivery state holder's list work: a realtime change applied to a long list with its
// recounts and visible rows, a run of 1,000 realtime changes through the state holder, and a
// search over 5,000 rows. Each prints its target.
// On a quiet machine (load about 1, 15 cores): one change 555 us; the run of 1,000 changes 490 us a change
// in one socket read, 831 us a change one a read (933-1,221 us at load 20-46); the search 0.62 ms.
// The 1,000 of one socket read are applied over passes of the event loop: the longest pass 11 ms at
// load 8-17 (860 us a change), where applying them in one pass held the loop 248-283 ms.
#include <QCoreApplication>
#include <QJsonArray>
#include <benchmark/benchmark.h>
#include <chrono>

#include "../tests/support/driver_payloads.h"
#include "core/helpers/clock.h"
#include "core/services/device/connectivity_monitor.h"
#include "features/orders_delivery/data/models/delivery_models.h"
#include "features/orders_delivery/data/models/to_entity_extension.h"
#include "features/orders_delivery/data/services/delivery_realtime_service.h"
#include "features/orders_delivery/domain/entities/delivery_realtime_message.h"
#include "features/orders_delivery/view/state/orders_delivery_bloc.h"

namespace {

using namespace delivery;
namespace p = driver_payloads;

// 2,000 orders and 500 groups holding 3,000 sub-orders.
OrdersDeliveryState longLists(const Clock& clock) {
    const Order order = toEntity(OrderModelMapper::fromMap(p::order(1)), clock);
    const SubOrder sub = toEntity(SubOrderModelMapper::fromMap(p::subOrder(1)), clock);
    OrdersDeliveryState state;
    for (int i = 0; i < 2000; ++i) {
        Order row = order;
        row.id = i + 1;
        row.referenceNumber = QStringLiteral("ORD-%1").arg(i + 1);
        (i % 3 == 0 ? state.ordersWithoutAction : state.ordersWithAction).append(row);
    }
    for (int g = 0; g < 500; ++g) {
        SubGroup group{QStringLiteral("ORD-%1").arg(10000 + g), {}};
        for (int k = 0; k < 6; ++k) {
            SubOrder s = sub;
            s.id = 100000 + g * 6 + k;
            s.orderReferenceNumber = group.referenceNumber;
            group.subOrders.append(s);
        }
        state.ordersWithAction.append(group);
    }
    return state;
}

void BM_ChangeIntoLongListsWithRecountsAndVisibleRows(benchmark::State& bench) {
    ManualClock clock;
    OrdersDeliveryState state = longLists(clock);
    Order changed = toEntity(OrderModelMapper::fromMap(p::order(1000, "complete")), clock);
    qint64 minute = 0;
    for (auto _ : bench) {
        changed.updatedAt = changed.updatedAt.addSecs(60 * ++minute);
        const DeliveryApplyOrderChange change{changed, OrderChangeType::updated, QStringLiteral("on the way"), false};
        auto applied = OrdersDeliveryBloc::applyChange(state.ordersWithAction, state.ordersWithoutAction, change);
        state.statistics = Statistics::fromLists(applied->withAction, applied->withoutAction);
        state.walletBalance = state.walletBalance.recomputeFromLists(applied->withAction, applied->withoutAction);
        state.ordersWithAction = std::move(applied->withAction);
        state.ordersWithoutAction = std::move(applied->withoutAction);
        benchmark::DoNotOptimize(OrdersDeliveryBloc::visibleOrders(state));
    }
    bench.SetLabel("target: < 1 ms");
}
BENCHMARK(BM_ChangeIntoLongListsWithRecountsAndVisibleRows)->Unit(benchmark::kMicrosecond);

// The long lists as the server's answer; the other driver calls are not made here.
class LongListsServer final : public DriverOrdersRepository {
public:
    explicit LongListsServer(const Clock& clock) : lists_(longLists(clock)) {}
    QCoro::Task<Result<OrderResponseEntity>> activeOrders() override {
        OrderResponseEntity answer;
        answer.allOrdersWithAction = lists_.ordersWithAction;
        answer.allOrdersWithoutAction = lists_.ordersWithoutAction;
        answer.statuses = {QJsonObject{{"en", "on the way"}, {"ar", "في الطريق"}, {"type", "with_action"}},
                           QJsonObject{{"en", "ready for pickup"}, {"ar", "جاهز"}, {"type", "without_action"}}};
        co_return answer;
    }
    QCoro::Task<Result<OrderActionResult>> scanOrder(QString) override { co_return refused<OrderActionResult>(); }
    QCoro::Task<Result<OrderActionResult>> subOrderScan(QString) override { co_return refused<OrderActionResult>(); }
    QCoro::Task<Result<OrderActionResult>> assignSubOrder(qint64) override { co_return refused<OrderActionResult>(); }
    QCoro::Task<Result<OrderActionResult>> uploadSubPOD(OrderUploadPodParams) override { co_return refused<OrderActionResult>(); }
    QCoro::Task<Result<OrderActionResult>> setOnTheWay(qint64) override { co_return refused<OrderActionResult>(); }
    QCoro::Task<Result<OrderActionResult>> completeOrder(CompleteOrderParams) override { co_return refused<OrderActionResult>(); }
    QCoro::Task<Result<OrderActionResult>> deliveryIssue(OrderIssueParam) override { co_return refused<OrderActionResult>(); }
    QCoro::Task<Result<DriverActionResponse>> resendCustomerOTP(qint64) override { co_return refused<DriverActionResponse>(); }

private:
    template <class T>
    static Result<T> refused() {
        return std::unexpected(Failure::of(QStringLiteral("not here"), QStringLiteral("not here")));
    }
    OrdersDeliveryState lists_;
};

struct StillConnected final : ConnectivityMonitor {
    bool isConnected() const override { return true; }
};

// 1,000 realtime changes (700 orders, 300 sub-orders, each a different one, newer each round) into
// the loaded long lists, from the realtime service's signal to the state holder's lists, counts
// and visible rows holding the last of them: the run's time, and per change.
void BM_RunOfAThousandRealtimeChanges(benchmark::State& bench) {
    const bool oneATurn = bench.range(0) == 1;
    ManualClock clock;
    auto server = std::make_shared<LongListsServer>(clock);
    OrdersDeliveryBloc::UseCases useCases;
    useCases.activeOrders = std::make_shared<ActiveOrdersUseCase>(server);
    DeliveryRealtimeService realtime(clock);
    StillConnected connectivity;
    // The holder paces its changes over passes by a running clock.
    SystemClock running;
    OrdersDeliveryBloc bloc(std::move(useCases), realtime, connectivity, nullptr, nullptr, running);
    bloc.add(DeliveryListActiveOrders{});
    while (!bloc.state().activeOrders.asLoaded() || bloc.state().ordersWithAction.isEmpty()) QCoreApplication::processEvents();

    const Order order = toEntity(OrderModelMapper::fromMap(p::order(1)), clock);
    const SubOrder sub = toEntity(SubOrderModelMapper::fromMap(p::subOrder(1)), clock);
    constexpr int kChanges = 1000;
    int round = 0;
    double longestTurn = 0, perChangeUs = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        ++round;
        const QString status = round % 2 ? QStringLiteral("picked up") : QStringLiteral("on the way");
        std::vector<DeliveryRealtimeMessage> messages;
        messages.reserve(kChanges);
        for (int i = 0; i < kChanges; ++i) {
            DeliveryRealtimeMessage message;
            message.type = QStringLiteral("order-updated");
            if (i % 10 < 7) {
                Order changed = order;
                changed.id = 1 + (i * 7919) % 2000;
                changed.referenceNumber = QStringLiteral("ORD-%1").arg(changed.id);
                changed.localizedStatus = LocalizedStatus(QJsonObject{{"en", status}, {"ar", status}});
                changed.updatedAt = order.updatedAt.addSecs(3600 * round);
                message.order = changed;
                message.oldStatus = round % 2 ? QStringLiteral("on the way") : QStringLiteral("picked up");
            } else {
                const int g = (i * 131) % 500;
                SubOrder changed = sub;
                changed.id = 100000 + g * 6 + i % 6;
                changed.orderReferenceNumber = QStringLiteral("ORD-%1").arg(10000 + g);
                changed.localizedStatus = LocalizedStatus(QJsonObject{{"en", status}, {"ar", status}});
                changed.updatedAt = sub.updatedAt.addSecs(3600 * round);
                message.order = changed;
                message.isSubOrder = true;
                message.orderWithAction = true;
            }
            messages.push_back(std::move(message));
        }
        // Whether the visible rows start with the message's change (each goes first into its list).
        const auto shown = [&](const DeliveryRealtimeMessage& message) {
            const OrdersListState::Loaded* rows = bloc.state().activeOrders.asLoaded();
            if (!rows || rows->list.isEmpty()) return false;
            const BaseOrder& row = rows->list.front();
            if (const auto* changed = std::get_if<Order>(&message.order)) {
                const auto* listed = std::get_if<Order>(&row);
                return listed && listed->id == changed->id && listed->updatedAt == changed->updatedAt;
            }
            const SubOrder& changed = std::get<SubOrder>(message.order);
            const auto* group = std::get_if<SubGroup>(&row);
            return group && !group->subOrders.isEmpty() && group->subOrders.front().id == changed.id &&
                   group->subOrders.front().updatedAt == changed.updatedAt;
        };
        bench.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        double longest = 0;
        if (oneATurn) {
            // Each message in a socket read of its own: its change, recounts and rows before the next.
            for (const DeliveryRealtimeMessage& message : messages) {
                const auto turn = std::chrono::steady_clock::now();
                Q_EMIT realtime.messagePublished(message);
                while (!shown(message)) QCoreApplication::processEvents();
                longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - turn).count());
            }
        } else {
            for (const DeliveryRealtimeMessage& message : messages) Q_EMIT realtime.messagePublished(message);
            longest = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        while (!shown(messages.back())) {
            const auto turn = std::chrono::steady_clock::now();
            QCoreApplication::processEvents();
            longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - turn).count());
        }
        const double run = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        bench.SetIterationTime(run);
        perChangeUs += run * 1e6 / kChanges;
        longestTurn = std::max(longestTurn, longest);
    }
    bench.counters["per_change_us"] = benchmark::Counter(perChangeUs, benchmark::Counter::kAvgIterations);
    bench.counters["longest_turn_ms"] = longestTurn * 1000;
    bench.SetLabel("target: < 1 ms a change (per_change_us), no pass over 16 ms (longest_turn_ms)");
}
// 0: the 1,000 arrive in one socket read; 1: each in its own.
BENCHMARK(BM_RunOfAThousandRealtimeChanges)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SearchFiveThousandRows(benchmark::State& bench) {
    ManualClock clock;
    const OrdersDeliveryState state = longLists(clock);
    QList<BaseOrder> rows = OrdersDeliveryBloc::visibleOrders(state);
    while (rows.size() < 5000) rows.append(rows.first());
    for (auto _ : bench) benchmark::DoNotOptimize(OrdersDeliveryBloc::searchRows(rows, QStringLiteral("ord-19")));
    bench.SetLabel("target: < 2 ms");
}
BENCHMARK(BM_SearchFiveThousandRows)->Unit(benchmark::kMicrosecond);

}  // namespace
