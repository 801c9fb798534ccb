// The delivery list's cards and photos: 200 cards painted, one beat over 40 shown count-down
// pills, and a 12 MP proof photo checked, copied and scaled for its preview.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <benchmark/benchmark.h>

#include "../tests/support/driver_payloads.h"
#include "core/helpers/clock.h"
#include "features/orders_delivery/data/models/delivery_models.h"
#include "features/orders_delivery/data/models/to_entity_extension.h"
#include "features/orders_delivery/view/widgets/list/order_card.h"
#include "features/orders_delivery/view/widgets/overlays/proof_photo_source.h"
#include "features/orders_delivery/view/widgets/shared/delivery_ticker.h"

namespace {

using namespace delivery;
namespace p = driver_payloads;

void BM_Paint200OrderCards(benchmark::State& bench) {
    ManualClock clock(QDateTime(QDate(2026, 1, 5), QTime(11, 0), Qt::UTC));
    QWidget host;
    const CardLook look = CardLook::of(&host);
    std::vector<Order> orders;
    for (int i = 0; i < 200; ++i) orders.push_back(toEntity(OrderModelMapper::fromMap(p::order(i + 1)), clock));
    QImage canvas(420, 260, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : bench) {
        QPainter painter(&canvas);
        for (const Order& o : orders) {
            const OrderCardPainter::OrderInput input{&o, nullptr, false};
            const int h = OrderCardPainter::height(input, 420, look);
            OrderCardPainter::paint(painter, QRect(0, 0, 420, h), input, look, clock);
        }
    }
}
BENCHMARK(BM_Paint200OrderCards)->Unit(benchmark::kMillisecond);

void BM_BeatOver40ShownPills(benchmark::State& bench) {
    ManualClock clock(QDateTime(QDate(2026, 1, 5), QTime(11, 0), Qt::UTC));
    DeliveryTicker ticker(clock);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    for (int i = 0; i < 40; ++i)
        column->addWidget(new OrderCard(toEntity(OrderModelMapper::fromMap(p::order(i + 1)), clock), {}, ticker));
    window.resize(420, 40 * 230);
    window.show();
    QApplication::processEvents();
    for (auto _ : bench) {
        clock.advance(std::chrono::seconds(1));
        QApplication::processEvents();  // the repaints of the pills
    }
}
BENCHMARK(BM_BeatOver40ShownPills)->Unit(benchmark::kMillisecond);

void BM_Prepare12MpProofPhoto(benchmark::State& bench) {
    QTemporaryDir dir;
    QImage photo(4000, 3000, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    const QString picked = dir.filePath("picked.jpg");
    photo.save(picked, "JPG", 90);
    for (auto _ : bench) {
        auto prepared = prepareProofPhotoNow(picked, dir.filePath("cache"), QSize(480, 270));
        benchmark::DoNotOptimize(prepared);
        if (prepared) QFile::remove(prepared->path);
    }
}
BENCHMARK(BM_Prepare12MpProofPhoto)->Unit(benchmark::kMillisecond);

}  // namespace
