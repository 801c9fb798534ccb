// The orders screens' presentation: day labels of a long list, a flag tick over visible cards,
// the items of a large order, a long QR payload and the first page of a long PDF.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QListView>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>

#include "core/helpers/clock.h"
#include "core/helpers/qr_matrix.h"
#include "features/orders_management/view/utils/order_format.h"
#include "features/orders_management/view/widgets/detail/detail_items_section.h"
#include "features/orders_management/view/widgets/list/order_card_delegate.h"
#include "features/orders_management/view/widgets/list/orders_list_model.h"

namespace {

// Times separate pieces of presentation work, from label text to a rendered PDF page, on input
// made before each loop. makeOrder, manyItems and pdfOf supply that input. Order ages count back
// from this fixed instant, which also serves as the current time, so the labels do not depend on
// the day of the run. The card benchmark shows a real view because its tick concerns visible rows,
// while the items section is built in a window that is never shown.
const QDateTime kNow(QDate(2026, 3, 5), QTime(15, 0));

OrderPtr makeOrder(int id, int minutesAgo) {
    auto order = std::make_shared<OrderEntity>();
    order->id = id;
    order->status = QStringLiteral("processing");
    order->createdAt = kNow.addSecs(-60 * minutesAgo);
    MainOrderDetails details;
    details.paymentMethod = QStringLiteral("Cash On Delivery");
    details.shippingMethod = QStringLiteral("Home Delivery");
    details.totalPrice = QStringLiteral("115.00");
    order->details = details;
    for (int i = 0; i < 3; ++i) {
        OrderItemEntity item;
        item.id = i + 1;
        item.quantity = 2;
        order->items.append(item);
    }
    return order;
}

// The labels of the day groups of 1,000 orders, spread over ten days.
void BM_DayGroupLabels(benchmark::State& bench) {
    std::vector<OrderPtr> orders;
    // Newest first, 96 orders to a day. Order i = 60 lies 900 minutes back, at midnight of kNow's
    // day, and i = 61 is the first of the day before.
    for (int i = 0; i < 1000; ++i) orders.push_back(makeOrder(i + 1, i * 15));
    for (auto _ : bench) {
        QString last;
        int groups = 0;
        for (const OrderPtr& order : orders) {
            QString label = order_format::orderDayLabel(false, order->createdAt, kNow);
            // Comparing with the previous label alone is enough because the orders are sorted by
            // time, so equal labels stand together.
            if (label != last) {
                ++groups;
                last = std::move(label);
            }
        }
        benchmark::DoNotOptimize(groups);
    }
}
BENCHMARK(BM_DayGroupLabels)->Unit(benchmark::kMicrosecond);

// One minute tick over a list view showing 100 desktop cards.
void BM_FlagTickOverVisibleCards(benchmark::State& bench) {
    ManualClock clock(kNow.toUTC());
    OrderFlagTicker ticker(clock);
    OrdersListModel model;
    QList<OrderPtr> orders;
    // Every order has the same age and content, so the height of the first card holds for all of
    // them.
    for (int i = 0; i < 300; ++i) orders.append(makeOrder(i + 1, 10));
    model.setOrders(orders);
    QListView view;
    view.setModel(&model);
    OrderCardDelegate delegate(ticker, OrderCardPainter::Form::desktop);
    delegate.attach(&view);
    // Measured at 600 px, the width the view gets below. With the gap added, a hundred times this
    // height makes room for 100 of the 300 cards.
    const int card = OrderCardPainter::heightFor(*orders.front(), OrderCardPainter::Form::desktop, 600, &view) + OrderCardDelegate::kGap;
    view.resize(600, card * 100);
    view.show();
    // Layout and first paint happen here, before the ticks.
    QApplication::processEvents();
    for (auto _ : bench) {
        // Moving the clock is what is timed. No events are run in the loop, so paints posted for
        // later are not part of the figure.
        clock.advance(std::chrono::seconds(60));
        benchmark::DoNotOptimize(delegate.lastTickRepaints());
    }
    bench.counters["repainted"] = delegate.lastTickRepaints();
}
BENCHMARK(BM_FlagTickOverVisibleCards)->Unit(benchmark::kMicrosecond);

// At i = 5 the item has id 6, quantity 1 + 5 % 4 = 2 and SKU-5: ids and names count from 1, the
// SKU from 0.
QList<OrderItemEntity> manyItems(int count) {
    QList<OrderItemEntity> items;
    for (int i = 0; i < count; ++i) {
        OrderItemEntity item;
        item.id = i + 1;
        item.name = BilingualMessage{QStringLiteral("Item %1").arg(i + 1), {}};
        item.quantity = 1 + i % 4;
        item.type = QStringLiteral("Drinks");
        item.sku = QStringLiteral("SKU-%1").arg(i);
        item.total = QStringLiteral("12.50");
        items.append(item);
    }
    return items;
}

// The items section of a 200-item order built in a wide window, read-only.
void BM_ItemsSectionBuild200(benchmark::State& bench) {
    QWidget window;
    window.resize(1400, 900);
    const QList<OrderItemEntity> items = manyItems(200);
    for (auto _ : bench) {
        auto* section = new DetailItemsSection(items, false, {}, {}, &window);
        benchmark::DoNotOptimize(section);
        // The deletion is timed together with the building.
        delete section;
    }
}
BENCHMARK(BM_ItemsSectionBuild200)->Unit(benchmark::kMillisecond);

void BM_ItemsSectionToggleAll200(benchmark::State& bench) {
    QWidget window;
    window.resize(1400, 900);
    int reports = 0;
    // A stack object with a parent: declared after the window, it is destroyed first and leaves
    // the window's children. The other way round, the window would delete it.
    DetailItemsSection section(manyItems(200), true, [&](const QList<ItemAvailability>&) { ++reports; }, {}, &window);
    for (auto _ : bench) section.toggleAll();
    benchmark::DoNotOptimize(reports);
}
BENCHMARK(BM_ItemsSectionToggleAll200)->Unit(benchmark::kMillisecond);

void BM_QrOf1000Bytes(benchmark::State& bench) {
    // Plain ASCII, so 1,000 characters are also 1,000 bytes in UTF-8.
    const QString payload = QString(1000, QLatin1Char('a'));
    for (auto _ : bench) benchmark::DoNotOptimize(QrMatrix::encode(payload).size());
}
BENCHMARK(BM_QrOf1000Bytes)->Unit(benchmark::kMicrosecond);

QByteArray pdfOf(int pages) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter p(&writer);
    for (int i = 0; i < pages; ++i) {
        // The writer starts on its first page, so 20 pages take 19 calls.
        if (i > 0) writer.newPage();
        p.drawText(QRect(0, 0, writer.width(), writer.height() / 4), Qt::AlignCenter, QStringLiteral("Page %1").arg(i + 1));
        for (int row = 0; row < 40; ++row) p.drawLine(0, 1000 + row * 200, writer.width(), 1000 + row * 200);
    }
    // Ending the painter completes the PDF; bytes returned before that would lack the document's
    // closing part.
    p.end();
    return bytes;
}

// From the bytes of a 20-page PDF to its first page drawn at the viewer's width.
void BM_FirstPageOf20PagePdf(benchmark::State& bench) {
    const QByteArray bytes = pdfOf(20);
    for (auto _ : bench) {
        // QBuffer needs an array it may modify, and the copy is cheap because QByteArray shares
        // its data.
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        // Declared after the buffer, as it reads from it and must be destroyed first.
        QPdfDocument document;
        document.load(&buffer);
        const QSizeF points = document.pagePointSize(0);
        // Scales the page to 540 px wide and keeps its proportions: 595 by 842 points become 540
        // by 764.
        const QImage page = document.render(0, (points * (540.0 / points.width())).toSize());
        benchmark::DoNotOptimize(page.constBits());
    }
}
BENCHMARK(BM_FirstPageOf20PagePdf)->Unit(benchmark::kMillisecond);

}  // namespace
