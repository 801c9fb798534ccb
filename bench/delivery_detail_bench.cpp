// The delivery detail screens' reading of the lists on each state change: the on-site order of
// the selection, its sub-orders (each id once, by id) and the signature the pages compare, over
// 5,000 listed rows.
#include <benchmark/benchmark.h>

#include "../tests/support/driver_payloads.h"
#include "core/helpers/clock.h"
#include "features/orders_delivery/data/models/delivery_models.h"
#include "features/orders_delivery/data/models/to_entity_extension.h"
#include "features/orders_delivery/view/widgets/detail/delivery_order_detail_pane.h"
#include "features/orders_delivery/view/widgets/detail/on_site_group.h"

namespace {

using namespace delivery;
namespace p = driver_payloads;

OrdersDeliveryState listedState(const Clock& clock) {
    OrdersDeliveryState state;
    for (int i = 0; i < 2500; ++i) {
        QJsonObject order = p::order(i + 1);
        if (i % 10 == 0) order["shipping_method"] = QStringLiteral("On Site Delivery");
        state.ordersWithAction.append(toEntity(OrderModelMapper::fromMap(order), clock));
        SubGroup group{QStringLiteral("ORD-%1").arg(i + 1), {}};
        for (int s = 0; s < 3; ++s)
            group.subOrders.append(toEntity(SubOrderModelMapper::fromMap(p::subOrder((i + 1) * 10 + s, i + 1)), clock));
        (i % 2 ? state.ordersWithoutAction : state.ordersWithAction).append(group);
    }
    return state;
}

void BM_ResolveTheOnSiteOrderOf5000Rows(benchmark::State& bench) {
    ManualClock clock(QDateTime(QDate(2026, 1, 5), QTime(11, 0), Qt::UTC));
    OrdersDeliveryState state = listedState(clock);
    // The last on-site order's last sub-order: the walk goes through both lists.
    state.selectedOrder = toEntity(SubOrderModelMapper::fromMap(p::subOrder(24912, 2491)), clock);
    for (auto _ : bench) {
        const std::optional<Order> main = resolveOnSiteMain(state);
        const QList<SubOrder> subs = subOrdersFor(state, main->referenceNumber);
        benchmark::DoNotOptimize(onSiteSignature(main, subs));
    }
}
BENCHMARK(BM_ResolveTheOnSiteOrderOf5000Rows)->Unit(benchmark::kMicrosecond);

void BM_ResolveThePaneViewOf5000Rows(benchmark::State& bench) {
    ManualClock clock(QDateTime(QDate(2026, 1, 5), QTime(11, 0), Qt::UTC));
    OrdersDeliveryState state = listedState(clock);
    state.selectedOrder = toEntity(SubOrderModelMapper::fromMap(p::subOrder(24912, 2491)), clock);
    for (auto _ : bench) benchmark::DoNotOptimize(DeliveryOrderDetailPane::resolve(state));
}
BENCHMARK(BM_ResolveThePaneViewOf5000Rows)->Unit(benchmark::kMicrosecond);

}  // namespace
