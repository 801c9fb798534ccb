// The delivery state holder's list work: a realtime change applied to a long list with its
// recounts and visible rows, and a search over 5,000 rows.
#include <QJsonArray>
#include <benchmark/benchmark.h>

#include "../tests/support/driver_payloads.h"
#include "core/helpers/clock.h"
#include "features/orders_delivery/data/models/delivery_models.h"
#include "features/orders_delivery/data/models/to_entity_extension.h"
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
}
BENCHMARK(BM_ChangeIntoLongListsWithRecountsAndVisibleRows)->Unit(benchmark::kMicrosecond);

void BM_SearchFiveThousandRows(benchmark::State& bench) {
    ManualClock clock;
    const OrdersDeliveryState state = longLists(clock);
    QList<BaseOrder> rows = OrdersDeliveryBloc::visibleOrders(state);
    while (rows.size() < 5000) rows.append(rows.first());
    for (auto _ : bench) benchmark::DoNotOptimize(OrdersDeliveryBloc::searchRows(rows, QStringLiteral("ord-19")));
}
BENCHMARK(BM_SearchFiveThousandRows)->Unit(benchmark::kMicrosecond);

}  // namespace
