// The order detail and its flows: the pane's body for a large order, an order's action buttons,
// the split of a 300-line order and a scroll through 1,000 drivers.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QJsonValue>
#include <QListView>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "features/orders_management/view/utils/order_flag_ticker.h"
#include "features/orders_management/view/widgets/detail/orders_detail_pane.h"
#include "features/orders_management/view/widgets/overlays/assign_driver_drawer.h"
#include "features/orders_management/view/widgets/overlays/create_sub_orders_modal.h"
#include "features/orders_management/view/widgets/overlays/split_flow_state.h"
#include "features/orders_management/view/widgets/shared/order_action_buttons.h"
#include "ui_kit/theme/kit_theme_holder.h"
#include "ui_kit/widgets/kit_caches.h"

namespace {

// Times the detail body, the action buttons, the split modal and the driver grid over orders made
// in memory. The builders below feed the benchmarks, with dates counted back from one fixed
// instant so that runs are alike. A benchmark with widgets first builds a Window, then its data,
// and deletes its widgets before that Window goes. No event loop runs during the timed loops, so
// layout requests are delivered by hand or a repaint is forced where that cost belongs in the
// figure.
const QDateTime kNow(QDate(2026, 3, 5), QTime(15, 0));

// The id decides what varies: 6 gives quantity 1 + 6 % 4 = 3 and Dairy, 7 gives quantity 4 and
// Drinks. Quantities stay within 1 to 4.
OrderItemEntity line(int id) {
    OrderItemEntity item;
    item.id = id;
    item.name = BilingualMessage{QStringLiteral("Item %1").arg(id), QStringLiteral("صنف %1").arg(id)};
    item.quantity = 1 + id % 4;
    item.type = id % 2 ? QStringLiteral("Drinks") : QStringLiteral("Dairy");
    item.sku = QStringLiteral("SKU-%1").arg(id);
    item.price = QStringLiteral("50.00");
    item.total = QStringLiteral("115");
    item.rowTotalInclTax = QStringLiteral("57.50");
    return item;
}

// Sub-order 503 is created 503 % 5 = 3 days before kNow and holds one line with id 5030, clear of
// the main order's line ids, which start at 1.
std::shared_ptr<OrderEntity> subOrder(int id) {
    auto order = std::make_shared<OrderEntity>();
    order->id = id;
    order->type = OrderType::subOrder;
    order->status = QStringLiteral("pending");
    order->createdAt = kNow.addDays(-(id % 5));
    SubOrderDetails details;
    details.source.name = BilingualMessage{QStringLiteral("Riyadh Store"), QStringLiteral("متجر الرياض")};
    details.destination.name = BilingualMessage{QStringLiteral("Jeddah Hub"), QStringLiteral("مركز جدة")};
    order->details = details;
    order->items = {line(id * 10)};
    return order;
}

std::shared_ptr<OrderEntity> mainOrder(int items, int subOrders, const QString& status = QStringLiteral("processing")) {
    auto order = std::make_shared<OrderEntity>();
    order->id = 1042;
    order->status = status;
    order->createdAt = kNow.addSecs(-3600);
    MainOrderDetails details;
    details.customer.fullName = QStringLiteral("Sara Ali");
    details.customer.phoneNumber = QStringLiteral("+966500000001");
    details.paymentMethod = QStringLiteral("Cash On Delivery");
    details.shippingMethod = QStringLiteral("On Site Delivery");
    details.totalPrice = QStringLiteral("115.00");
    details.responsibleLocation.name = BilingualMessage{QStringLiteral("Riyadh Store"), QStringLiteral("متجر الرياض")};
    details.pickupLocation.name = BilingualMessage{QStringLiteral("Olaya Pickup"), QStringLiteral("استلام العليا")};
    details.pickupLocation.id = 7;
    // The two locations need distinct ids. The split benchmark picks its responsible location by
    // this 5.
    details.responsibleLocation.id = 5;
    for (int i = 0; i < subOrders; ++i) details.subOrders.append(subOrder(500 + i));
    order->details = details;
    for (int i = 0; i < items; ++i) order->items.append(line(i + 1));
    order->qrData = QStringLiteral("ORD-1042");
    return order;
}

// A themed window of a width, as the orders page stands in.
struct Window {
    // The theme and the caches are provided on the window before it is shown or given children.
    // Handling the events of the show here keeps them out of the first timed round.
    explicit Window(int width, int height = 900) {
        holder.provideOn(&window);
        caches.provideOn(&window);
        column = new QVBoxLayout(&window);
        window.resize(width, height);
        window.show();
        QApplication::processEvents();
    }
    // Declared first and so destroyed last, after the caches and the holder. Widgets that use
    // those must be deleted before the struct goes.
    QWidget window;
    KitThemeHolder holder;
    KitCaches caches;  // the window root's, as the program has
    QVBoxLayout* column;
};

// The pane's body for an order of 200 items and 30 sub-orders, built and laid out in a wide window.
void BM_DetailBodyFor200ItemsAnd30SubOrders(benchmark::State& state) {
    Window w(1400);
    ManualClock clock(kNow.toUTC());
    OrderFlagTicker ticker(clock);
    OrdersDetailPaneDeps deps;
    // The deps hold plain pointers to locals, which is sound because every body is deleted inside
    // the loop.
    deps.actions.clock = &clock;
    deps.ticker = &ticker;
    const OrderPtr order = mainOrder(200, 30);
    for (auto _ : state) {
        auto* body = new DetailBody(order, std::nullopt, deps, {}, &w.window);
        w.column->addWidget(body);
        // Lays the column out now instead of at the next event turn.
        w.column->activate();
        body->show();
        // Delivers just the posted layout requests, so that nested relayouts count in the time
        // while other events stay out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        benchmark::DoNotOptimize(body->sections().size());
        state.PauseTiming();
        delete body;
        // An explicit flush, since no event loop is there to run the deferred deletes; otherwise
        // such objects would pile up from round to round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DetailBodyFor200ItemsAnd30SubOrders)->Unit(benchmark::kMillisecond);

// The buttons of one order: the list of what it offers, then the widgets.
void BM_OrderActionButtonSpecs(benchmark::State& state) {
    const OrderPtr order = mainOrder(3, 0, QStringLiteral("processing"));
    const OperationFlow flow;
    // Computes the list alone. With the same kind of order as the next benchmark, the gap between
    // the two figures is roughly the cost of the widgets.
    for (auto _ : state) benchmark::DoNotOptimize(orderActionButtonSpecs(false, *order, false, false, flow));
}
BENCHMARK(BM_OrderActionButtonSpecs)->Unit(benchmark::kMicrosecond);

void BM_OrderActionButtons(benchmark::State& state) {
    Window w(1400);
    const OrderPtr order = mainOrder(3, 0, QStringLiteral("processing"));
    const OperationFlow flow;
    const OrderActionDeps deps;
    for (auto _ : state) {
        QList<QWidget*> buttons = orderActionButtons(&w.window, order, false, false, flow, {}, deps);
        benchmark::DoNotOptimize(buttons.size());
        state.PauseTiming();
        // Untimed, and needed in each round so that the window does not gather buttons.
        qDeleteAll(buttons);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OrderActionButtons)->Unit(benchmark::kMicrosecond);

// A 300-line split: every step the modal takes (the state and its shown form).
enum class SplitStep { toggleAll, addDraft, removeDraft };

// One modal lives through the whole loop, so a round starts from what the last one left. Adding
// and removing therefore restore their own starting point with the timer paused.
void splitStep(benchmark::State& state, SplitStep step) {
    Window w(1400, 1000);
    const OrderPtr order = mainOrder(300, 0, QStringLiteral("placed"));
    OrderActionDeps deps;
    auto* modal = new CreateSubOrdersModal(order, deps, &w.window);
    w.column->addWidget(modal);
    QApplication::processEvents();
    modal->chooseResponsible(QJsonValue(5));
    for (auto _ : state) {
        switch (step) {
        case SplitStep::toggleAll:
            modal->toggleAll();
            break;
        case SplitStep::addDraft:
            state.PauseTiming();
            // Drops the draft of the round before; the first round has none.
            if (!modal->flow().drafts().isEmpty()) modal->removeDraft(0);
            for (int i = 0; i < 150; ++i) modal->flow().toggleItem(i);
            state.ResumeTiming();
            modal->createDraft();
            break;
        case SplitStep::removeDraft:
            state.PauseTiming();
            // The timed removal takes the draft away, so it is made again here before the next
            // one.
            if (modal->flow().drafts().isEmpty()) {
                for (int i = 0; i < 150; ++i) modal->flow().toggleItem(i);
                modal->createDraft();
            }
            state.ResumeTiming();
            modal->removeDraft(0);
            break;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    // Deleted by hand while the order and the deps still exist; left to the window, it would
    // outlive them.
    delete modal;
}
void BM_Split300LinesToggleAll(benchmark::State& state) { splitStep(state, SplitStep::toggleAll); }
void BM_Split300LinesAddDraft(benchmark::State& state) { splitStep(state, SplitStep::addDraft); }
void BM_Split300LinesRemoveDraft(benchmark::State& state) { splitStep(state, SplitStep::removeDraft); }
BENCHMARK(BM_Split300LinesToggleAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Split300LinesAddDraft)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Split300LinesRemoveDraft)->Unit(benchmark::kMillisecond);

// One frame of a scroll through 1,000 drivers: the grid moves 40 px and repaints.
void BM_DriverGridScrollFrame(benchmark::State& state) {
    Window w(1400, 900);
    ManualClock clock(kNow.toUTC());
    auto* drawer = new AssignDriverDrawer({}, false, &clock, &w.window);
    w.column->addWidget(drawer);
    QList<DriverEntity> drivers;
    // Driver 42 gets 142 as its second number, and a phone number ending in 00042, as the index is
    // padded to five digits.
    for (int i = 1; i <= 1000; ++i)
        drivers.append(DriverEntity{i, 100 + i, QStringLiteral("Driver %1").arg(i), QStringLiteral("05500%1").arg(i, 5, 10, QLatin1Char('0')),
                                    {}, {}, {}});
    DriversSection section;
    section.list = DriverList::loaded(drivers, PageMeta{});
    drawer->setSection(section);
    // Lets the grid lay itself out, so that the scroll bar has its range before maximum() is read.
    QApplication::processEvents();
    QScrollBar* bar = drawer->grid()->verticalScrollBar();
    int step = 40;
    for (auto _ : state) {
        // Turns round before an end is passed. With a maximum of 1000 and the bar at 980, 1020 is
        // too far, so the step becomes -40 and the bar goes to 940. No frame is cut short by
        // clamping.
        if (bar->value() + step > bar->maximum() || bar->value() + step < 0) step = -step;
        bar->setValue(bar->value() + step);
        // repaint() paints at once, where update() would leave the painting to a later event
        // outside the loop.
        drawer->grid()->viewport()->repaint();
    }
    state.counters["rows"] = double(drawer->grid()->model()->rowCount());
    // The drawer points at the clock, which is destroyed before the window, so it has to go first.
    delete drawer;
}
BENCHMARK(BM_DriverGridScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace
