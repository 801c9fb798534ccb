// The mobile orders list: one scroll frame over 2,000 compact cards grouped by day (the scroll
// step, the throttle check and the repaint of the visible rows), and the grouping of the list.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListView>
#include <QScrollBar>

#include "core/helpers/clock.h"
#include "features/orders_management/data/services/orders_realtime_service.h"
#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/utils/order_flag_ticker.h"
#include "features/orders_management/view/widgets/shell/orders_mobile_shell.h"

namespace {

const QDateTime kNow(QDate(2026, 3, 5), QTime(15, 0));

QList<OrderPtr> makeOrders(int count) {
    QList<OrderPtr> orders;
    for (int i = 0; i < count; ++i) {
        auto order = std::make_shared<OrderEntity>();
        order->id = i + 1;
        order->status = i % 3 ? QStringLiteral("processing") : QStringLiteral("pending");
        order->createdAt = kNow.addSecs(-60 * 20 * i);  // about 70 a day
        MainOrderDetails details;
        details.paymentMethod = QStringLiteral("Cash On Delivery");
        details.shippingMethod = QStringLiteral("Home Delivery");
        details.totalPrice = QStringLiteral("115.00");
        order->details = details;
        for (int j = 0; j < 3; ++j) {
            OrderItemEntity item;
            item.id = j + 1;
            item.quantity = 2;
            order->items.append(item);
        }
        orders.append(order);
    }
    return orders;
}

struct MobileWorld {
    ManualClock clock{kNow.toUTC()};
    OrderFlagTicker ticker{clock};
    OrdersBloc bloc{OrdersBloc::UseCases{}, std::make_shared<OrdersRealtimeService>(clock), OrdersBloc::SeedFetchers{}};
};

// One frame of scrolling 2,000 orders: a 40 px step (a wheel notch), its end check and the
// repaint of what it brings into view. 60 frames a second leaves 16 ms for it.
void BM_MobileListScrollFrame(benchmark::State& bench) {
    MobileWorld world;
    orders_mobile::MobileScrollableList list(world.bloc, world.clock, world.ticker, [] {}, [](OrderPtr) {});
    list.resize(400, 700);
    list.show();
    list.setOrders(makeOrders(2000), false);
    QApplication::processEvents();
    QScrollBar* bar = list.view()->verticalScrollBar();
    // The layout of every row is done once, before the frames.
    bar->setValue(bar->maximum());
    bar->setValue(0);
    QApplication::processEvents();
    int step = 40;
    for (auto _ : bench) {
        int next = bar->value() + step;
        if (next > bar->maximum() || next < 0) {
            step = -step;
            next = bar->value() + step;
        }
        bar->setValue(next);
        list.view()->viewport()->repaint();
        world.clock.advance(std::chrono::milliseconds(16));
    }
    bench.counters["rows"] = list.model()->rowCount();
}
BENCHMARK(BM_MobileListScrollFrame)->Unit(benchmark::kMillisecond);

// The rows of 2,000 orders grouped by day, as a new current list gives them.
void BM_MobileListGroupRows(benchmark::State& bench) {
    const QList<OrderPtr> orders = makeOrders(2000);
    for (auto _ : bench) benchmark::DoNotOptimize(orders_mobile::MobileOrdersModel::entriesFor(orders, false, kNow));
}
BENCHMARK(BM_MobileListGroupRows)->Unit(benchmark::kMillisecond);

}  // namespace
