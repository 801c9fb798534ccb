// The delivery list page's own work: 1,000 rows (200 of them sub-order groups) made into the
// list's entries and painted in a 1400-wide window, the status counts over 5,000 rows, and one
// realtime change carried to the repaint of its row.
#include <QApplication>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <benchmark/benchmark.h>

#include "../tests/support/driver_payloads.h"
#include "core/helpers/clock.h"
#include "core/services/device/connectivity_monitor.h"
#include "features/orders_delivery/data/models/delivery_models.h"
#include "features/orders_delivery/data/models/to_entity_extension.h"
#include "features/orders_delivery/data/services/delivery_realtime_service.h"
#include "features/orders_delivery/view/state/orders_delivery_bloc.h"
#include "features/orders_delivery/view/widgets/list/delivery_list_model.h"
#include "features/orders_delivery/view/widgets/list/orders_list_view.h"
#include "features/orders_delivery/view/widgets/wide/delivery_status_tabs.h"

namespace {

using namespace delivery;
namespace p = driver_payloads;

// Times the delivery list from a state in memory to painted pixels, with no server behind it.
// lists() fills the two source lists and unifies them into activeOrders; the model and count
// benchmarks work on that state directly, while the painting ones pass it to the view in Page
// through render(). The realtime benchmark feeds each result back in as the next starting state.
// StillConnected gives the bloc the connectivity monitor its constructor takes, with a fixed
// answer.
struct StillConnected final : ConnectivityMonitor {
    bool isConnected() const override { return true; }
};

// `orders` orders and `groups` groups of three sub-orders, every fifth order on site with one
// group of its reference.
OrdersDeliveryState lists(const Clock& clock, int orders, int groups) {
    // The payloads are decoded once and the results copied for each row, so rows differ only in
    // the fields set in the loops below.
    const Order order = toEntity(OrderModelMapper::fromMap(p::order(1)), clock);
    const SubOrder sub = toEntity(SubOrderModelMapper::fromMap(p::subOrder(1)), clock);
    OrdersDeliveryState state;
    for (int i = 0; i < orders; ++i) {
        Order row = order;
        row.id = i + 1;
        row.referenceNumber = QStringLiteral("ORD-%1").arg(i + 1);
        if (i % 5 == 0) row.shippingMethod = QStringLiteral("On Site Delivery");
        state.ordersWithAction.append(row);
    }
    for (int g = 0; g < groups; ++g) {
        // For example, g = 2 gives ORD-11, the order made at i = 10 and on site because 10 % 5 is
        // 0, while g = 3 gives ORD-100003, a reference no order here has.
        const int parent = g % 2 == 0 ? 5 * g + 1 : 100000 + g;  // half of them under listed on-site orders
        SubGroup group{QStringLiteral("ORD-%1").arg(parent), {}};
        for (int k = 0; k < 3; ++k) {
            SubOrder s = sub;
            // Ids advance by three a group, so they stay unique and well above the order ids: g =
            // 1, k = 2 gives 200005.
            s.id = 200000 + g * 3 + k;
            s.orderReferenceNumber = group.referenceNumber;
            group.subOrders.append(s);
        }
        state.ordersWithoutAction.append(group);
    }
    // Built last, because it is derived from both lists; whoever changes them must unify again
    // before rendering.
    state.activeOrders = OrdersListState::loaded(OrdersDeliveryBloc::unify(state.ordersWithAction, state.ordersWithoutAction));
    return state;
}

// A state holder that is only read: no request is ever made.
struct Page {
    Page() : realtime(clock) {
        bloc = std::make_unique<OrdersDeliveryBloc>(OrdersDeliveryBloc::UseCases{}, realtime, connectivity, nullptr, nullptr, clock);
        OrdersListView::Options options;
        options.clock = &clock;
        view = new OrdersListView(*bloc, options, &window);
        // Evaluated left to right in integers: 4200 / 7 is 600 wide, where 3 / 7 taken first would
        // give 0.
        window.resize(1400 * 3 / 7, 900);
        // No layout manages the view, so it is sized by hand, before the benchmarks take their
        // canvas size from its viewport.
        view->resize(window.size());
        window.show();
        QApplication::processEvents();
    }
    // Members are destroyed in reverse order, so the window and its child view go before the bloc,
    // the realtime service and the clock they were built on. Keep this order when adding members.
    ManualClock clock{QDateTime(QDate(2026, 1, 5), QTime(11, 0), Qt::UTC)};
    DeliveryRealtimeService realtime;
    StillConnected connectivity;
    std::unique_ptr<OrdersDeliveryBloc> bloc;
    QWidget window;
    OrdersListView* view = nullptr;
};

void BM_Model1000RowsIn200Groups(benchmark::State& bench) {
    ManualClock clock;
    const OrdersDeliveryState state = lists(clock, 800, 200);
    const QList<BaseOrder> visible = state.activeOrders.listOrEmpty();
    DeliveryListModel model;
    for (auto _ : bench) {
        model.setEntries(DeliveryListModel::entriesOf(visible, state.ordersWithAction, state.ordersWithoutAction));
        benchmark::DoNotOptimize(model.rowCount());
        bench.PauseTiming();
        // Emptied off the clock, so that each pass fills an empty model instead of replacing equal
        // entries.
        model.setEntries({});
        bench.ResumeTiming();
    }
}
BENCHMARK(BM_Model1000RowsIn200Groups)->Unit(benchmark::kMillisecond);

void BM_Paint1000RowsInTheWidePane(benchmark::State& bench) {
    Page page;
    const OrdersDeliveryState state = lists(page.clock, 800, 200);
    // Rendered once before the loop, which leaves only the painting to be timed.
    page.view->render(state);
    QApplication::processEvents();
    QImage canvas(page.view->list()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : bench) {
        QPainter painter(&canvas);
        page.view->list()->viewport()->render(&painter);
    }
}
BENCHMARK(BM_Paint1000RowsInTheWidePane)->Unit(benchmark::kMillisecond);

// A new list into the shown view: its rows, the layout of their heights and the first picture.
void BM_Show1000RowsInTheWidePane(benchmark::State& bench) {
    Page page;
    const OrdersDeliveryState state = lists(page.clock, 800, 200);
    OrdersDeliveryState empty;
    empty.activeOrders = OrdersListState::loading();
    QImage canvas(page.view->list()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : bench) {
        page.view->render(state);
        // Qt may put off an item view's layout until the event loop runs; calling it here brings
        // that work into the measured time.
        page.view->list()->doItemsLayout();
        QPainter painter(&canvas);
        page.view->list()->viewport()->render(&painter);
        bench.PauseTiming();
        // Puts the loading state back untimed, so the next pass again shows the list afresh.
        page.view->render(empty);
        bench.ResumeTiming();
    }
}
BENCHMARK(BM_Show1000RowsInTheWidePane)->Unit(benchmark::kMillisecond);

void BM_Counts5000Rows(benchmark::State& bench) {
    ManualClock clock;
    const OrdersDeliveryState state = lists(clock, 3500, 500);  // 3,500 orders and 1,500 sub-orders
    for (auto _ : bench) benchmark::DoNotOptimize(DeliveryStatusTabs::counts(state.ordersWithAction, state.ordersWithoutAction));
}
BENCHMARK(BM_Counts5000Rows)->Unit(benchmark::kMicrosecond);

void BM_RealtimeChangeToItsRepaintedRow(benchmark::State& bench) {
    Page page;
    OrdersDeliveryState state = lists(page.clock, 800, 200);
    page.view->render(state);
    QApplication::processEvents();
    // Index 1 is the order with id 2; std::get would throw on a group, but lists() puts only
    // orders into ordersWithAction.
    const Order first = std::get<Order>(state.ordersWithAction[1]);
    int n = 0;
    for (auto _ : bench) {
        Order changed = first;
        changed.localizedStatus = LocalizedStatus(QJsonObject{{"en", ++n % 2 ? "holded" : "on the way"}, {"ar", "x"}});
        // Counts from the untouched `first`, so pass 1 is one second newer and \"holded\", pass 2
        // two seconds newer and \"on the way\": each change differs from the row it replaces and
        // is later.
        changed.updatedAt = changed.updatedAt.addSecs(n);
        const DeliveryApplyOrderChange change{changed, OrderChangeType::updated, first.statusKey(), true};
        auto applied = OrdersDeliveryBloc::applyChange(state.ordersWithAction, state.ordersWithoutAction, change);
        if (!applied) continue;
        // The new lists replace the old ones, so the next change is applied on top of this one.
        state.ordersWithAction = std::move(applied->withAction);
        state.ordersWithoutAction = std::move(applied->withoutAction);
        state.activeOrders = OrdersListState::loaded(OrdersDeliveryBloc::unify(state.ordersWithAction, state.ordersWithoutAction));
        page.view->render(state);
        // repaint() paints before it returns, whereas update() would leave the painting to an
        // event loop that does not run here.
        page.view->list()->viewport()->repaint();
    }
}
BENCHMARK(BM_RealtimeChangeToItsRepaintedRow)->Unit(benchmark::kMillisecond);

}  // namespace
