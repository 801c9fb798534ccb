// The orders reducer on large loaded lists, and a next page joining a long list. Targets are printed
// beside the figures.
//
// applyOrderChange on "all" of 5,000 and five tabs of 1,000 in the all and orders scopes, one order
// moving from "pending" to "processing" (CPU time; the machine is shared, load 13 to 30 on 15 cores):
//   129 us on a quiet machine, 158-181 us here -> 72-80 us (target 100). Where it went (perf):
//   1. The allocator handed the result's lists (80 KB for "all", 16 KB a tab, two scopes) back to
//      the system at every free and faulted them in again: 30 % of the samples in the kernel ->
//      none; the program and every benchmark start with larger allocator sizes (tuneAllocator),
//      for the same resident memory at start (87 MB) and in the bootstrap (255 MB against 252 MB
//      answering at once, 298 against 325 MB over loopback).
//   2. "all" and the new tab looked through for the order, then copied: every order before it
//      fetched twice -> looked through and copied a run of 64 at a time until it is found, the
//      rest copied whole (75 -> 71-72 us at best, side by side; an order near the head, the usual
//      case, costs what it did: the 200 realtime messages 22.7 against 23.0 ms at best).
//   3. Tried and not kept: looking through every list to its end to drop any second copy (lists
//      hold one copy of an order): an order near the head then paid a look through the whole list.
//   What is left is the lists themselves: the 7,000 shared pointers of the three lists each scope
//   rebuilds, each copy an atomic count increment (about 45 % of the samples, the look inside it),
//   each released when the state is let go (30 %), and the look through the other tabs (10 %).
// On the last state, as the state holder makes changes: 77-80 us -> 75-78 us. Comparing the result
// and the old state 0.016 us (target 20), a next page of 15 onto 5,000 39 us (target 300).
#include <benchmark/benchmark.h>

#include <QDateTime>

#include "features/orders_management/view/state/orders_reducer.h"

namespace {

const QStringList kTabs{QStringLiteral("pending"), QStringLiteral("processing"), QStringLiteral("ready"),
                        QStringLiteral("delivered"), QStringLiteral("canceled")};
const QStringList kStatuses{QStringLiteral("pending"), QStringLiteral("processing"), QStringLiteral("ready for pickup"),
                            QStringLiteral("complete"), QStringLiteral("canceled")};

OrderPtr makeOrder(int id, const QString& status, int minute) {
    auto order = std::make_shared<OrderEntity>();
    order->id = id;
    order->status = status;
    order->updatedAt = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC).addSecs(minute * 60);
    order->details = MainOrderDetails{};
    return order;
}

OrderPaginationEntity totals(int n) {
    return OrderPaginationEntity::of(QStringLiteral("next"), std::nullopt, std::nullopt, std::nullopt, n, std::nullopt);
}

// "all" of 5,000 and five tabs of 1,000 in the all and orders scopes.
OrdersState bigState() {
    OrdersState state;
    QList<OrderPtr> all;
    QList<QList<OrderPtr>> tabs(kTabs.size());
    for (int i = 0; i < 5000; ++i) {
        const int tab = i % 5;
        OrderPtr order = makeOrder(i + 1, kStatuses[tab], 0);
        all.append(order);
        tabs[tab].append(order);
    }
    for (DatasetScope* scope : {&state.all, &state.orders}) {
        scope->tabLists.set(QStringLiteral("all"), OrderList::loaded(all, totals(5000)));
        for (int t = 0; t < kTabs.size(); ++t) scope->tabLists.set(kTabs[t], OrderList::loaded(tabs[t], totals(1000)));
    }
    return state;
}

void BM_ApplyOrderChange(benchmark::State& bench) {
    const OrdersState state = bigState();
    // An order deep in "pending" moves to "processing".
    const OrderPtr moved = makeOrder(4996, QStringLiteral("processing"), 5);
    for (auto _ : bench) {
        OrdersState next = applyOrderChange(state, QStringLiteral("pending"), moved, std::nullopt,
                                            QStringLiteral("order-updated"));
        benchmark::DoNotOptimize(next);
    }
    bench.SetLabel("target: < 100 us");
}
BENCHMARK(BM_ApplyOrderChange)->Unit(benchmark::kMicrosecond);

// The same change as the state holder makes it: each on the state the one before produced, the
// older state let go as the new one takes its place (the benchmark above keeps one input state,
// so every result is fresh memory the allocator hands back to the system when it is freed). Each
// change moves the deepest pending order to "processing"; the lists are built again every 64
// changes, so the order is always within the last 64 pending ones (of 1,000) and the last 320
// of "all" (of 5,000).
void BM_ApplyOrderChangeOnTheLastState(benchmark::State& bench) {
    OrdersState state = bigState();
    int changes = 0;
    int minute = 5;
    for (auto _ : bench) {
        if (++changes % 64 == 0) {
            bench.PauseTiming();
            state = bigState();
            bench.ResumeTiming();
        }
        const QList<OrderPtr> pending = state.orders.tabList(kTabs[0]).itemsOrEmpty();
        const OrderPtr moved = makeOrder(pending.back()->id, QStringLiteral("processing"), ++minute);
        state = applyOrderChange(state, QStringLiteral("pending"), moved, std::nullopt, QStringLiteral("order-updated"));
        benchmark::DoNotOptimize(state);
    }
    bench.SetLabel("target: < 100 us");
}
BENCHMARK(BM_ApplyOrderChangeOnTheLastState)->Unit(benchmark::kMicrosecond);

void BM_CompareChangedState(benchmark::State& bench) {
    const OrdersState state = bigState();
    const OrdersState next = applyOrderChange(state, QStringLiteral("pending"), makeOrder(4996, QStringLiteral("processing"), 5),
                                              std::nullopt, QStringLiteral("order-updated"));
    for (auto _ : bench) benchmark::DoNotOptimize(next == state);
    bench.SetLabel("target: < 20 us");
}
BENCHMARK(BM_CompareChangedState)->Unit(benchmark::kMicrosecond);

void BM_NextPageOntoALongList(benchmark::State& bench) {
    QList<OrderPtr> held;
    for (int i = 0; i < 5000; ++i) held.append(makeOrder(i + 1, QStringLiteral("pending"), 0));
    QList<OrderPtr> page;
    for (int i = 0; i < 15; ++i) page.append(makeOrder(5001 + i, QStringLiteral("pending"), 0));
    for (auto _ : bench) benchmark::DoNotOptimize(appendNewOrders(held, page));
    bench.SetLabel("target: < 0.3 ms");
}
BENCHMARK(BM_NextPageOntoALongList)->Unit(benchmark::kMicrosecond);

}  // namespace
