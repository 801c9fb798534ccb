// The kitchen board over 300 cards: one order's new copy laid out again, and the 30-second
// repaint of every card's time waiting and tone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

#include "core/helpers/clock.h"
#include "features/orders_management/view/widgets/kitchen/kitchen_board.h"

namespace {

const QDateTime kNow(QDate(2026, 3, 5), QTime(15, 0), Qt::UTC);

OrderPtr makeOrder(int id, int items, int minutesAgo) {
    auto order = std::make_shared<OrderEntity>();
    order->id = id;
    order->status = QStringLiteral("processing");
    order->createdAt = kNow.addSecs(-60 * minutesAgo);
    order->details = MainOrderDetails{};
    for (int i = 0; i < items; ++i) {
        OrderItemEntity item;
        item.id = i + 1;
        item.quantity = i + 1;
        item.name = BilingualMessage{QStringLiteral("Chicken shawarma plate %1").arg(i), QStringLiteral("صحن شاورما %1").arg(i)};
        order->items.append(item);
    }
    return order;
}

struct Board {
    ManualClock clock{kNow};
    QScrollArea area;
    KitchenBoard* board;
    QList<OrderPtr> orders;
    Board() {
        board = new KitchenBoard(KitchenCard::Deps{&clock, {}, {}});
        area.setWidgetResizable(false);
        area.setWidget(board);
        area.resize(1400, 900);
        area.show();
        for (int i = 0; i < 300; ++i) orders.append(makeOrder(i + 1, 1 + i % 5, i % 45));
        board->setOrders(orders);
        board->resize(1400, board->relayout(1400));
        QApplication::processEvents();
    }
};

// A realtime upsert: one order comes again with another line; its card is updated in place and
// the board laid out again.
void BM_KitchenUpsertRelayout(benchmark::State& bench) {
    Board b;
    int round = 0;
    for (auto _ : bench) {
        const int at = (round * 37) % 300;
        b.orders[at] = makeOrder(at + 1, 1 + (round % 6), at % 45);
        b.board->setOrders(b.orders);
        b.board->resize(1400, b.board->contentHeight());
        ++round;
    }
}
BENCHMARK(BM_KitchenUpsertRelayout)->Unit(benchmark::kMicrosecond);

// The 30-second beat: every card takes its time and tone again and the window's view repaints.
void BM_KitchenRepaint(benchmark::State& bench) {
    Board b;
    for (auto _ : bench) {
        b.clock.advance(std::chrono::seconds(30));
        b.board->repaintCards();
        b.area.viewport()->repaint();
    }
}
BENCHMARK(BM_KitchenRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
