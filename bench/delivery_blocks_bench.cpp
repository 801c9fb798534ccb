// The delivery list's cards and photos: 200 cards painted, one beat over 40 shown count-down
// pills, and a 12 MP proof photo checked, copied and scaled for its preview.
//
// 200 cards (420 wide, one pixel ratio), target 8 ms. Costs found with perf, ms CPU at a load of
// 15 to 28 on 8 helpers' machine:
// - Repaint, texts drawn from kept layouts (before): 11.6 to 12.2. About 45 % is Qt drawing the
//   glyphs, 13 % filling each card's inside.
// - Repaint from kept pictures (after): 5.7 to 6.6, met. Each card's inside (all but its frame's
//   edges and the pill) is kept as an opaque picture; copying whole pictures of 200 cards
//   (43 MiB, more than the caches hold) spent half the time in memmove, so a picture keeps only
//   the parts that differ from the card's surface (15 MiB) and fills the rest. The count-down
//   pill is kept by what it reads (the repaints within its second copy it): 1.4 ms less. Left:
//   a quarter copying the parts, a sixth blending the frame's edges, a sixth building the keys.
//   Copying only the edges' outline and corners and filling the rest was no faster (6.9 against
//   6.1: twice the copies).
// - First paint, nothing kept (texts shaped, pictures painted, scanned for their parts and kept):
//   25 to 27 (target 8, not met); 15.5 to 15.8 without pictures, which shapes and draws the same
//   texts and alone is more than 8 ms. Scanning a picture for its parts took 60 us a card one
//   pixel at a time, 20 us two pixels at a time in tiles of eight.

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
#include "features/orders_delivery/view/widgets/list/card_paint_cache.h"
#include "features/orders_delivery/view/widgets/list/order_card.h"
#include "features/orders_delivery/view/widgets/overlays/proof_photo_source.h"
#include "features/orders_delivery/view/widgets/shared/delivery_ticker.h"

namespace {

using namespace delivery;
namespace p = driver_payloads;

// 200 cards painted: the first paint (nothing kept: texts shaped, pictures painted and kept), the
// repaint (each card copied from its kept picture, its count-down pill painted over it) and, for
// comparison, the repaint without pictures (texts drawn from their kept layouts).
void paint200OrderCards(benchmark::State& bench, bool forgetFirst, bool keepPictures) {
    ManualClock clock(QDateTime(QDate(2026, 1, 5), QTime(11, 0), Qt::UTC));
    QWidget host;
    const CardLook look = CardLook::of(&host);
    std::vector<Order> orders;
    for (int i = 0; i < 200; ++i) orders.push_back(toEntity(OrderModelMapper::fromMap(p::order(i + 1)), clock));
    QImage canvas(420, 260, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    card_paint::forget();
    for (auto _ : bench) {
        if (forgetFirst) {
            bench.PauseTiming();
            card_paint::forget();
            bench.ResumeTiming();
        }
        QPainter painter(&canvas);
        for (const Order& o : orders) {
            const OrderCardPainter::OrderInput input{&o, nullptr, false};
            const int h = OrderCardPainter::height(input, 420, look);
            OrderCardPainter::paint(painter, QRect(0, 0, 420, h), input, look, clock, keepPictures);
        }
    }
    bench.counters["kept_MiB"] = double(card_paint::kept().pictureBytes) / (1024.0 * 1024.0);
}

void BM_Paint200OrderCards_FirstPaint(benchmark::State& bench) {
    paint200OrderCards(bench, true, true);
    bench.SetLabel("nothing kept; target 8 ms");
}
BENCHMARK(BM_Paint200OrderCards_FirstPaint)->Unit(benchmark::kMillisecond);

void BM_Paint200OrderCards_Repaint(benchmark::State& bench) {
    paint200OrderCards(bench, false, true);
    bench.SetLabel("pictures kept; target 8 ms");
}
BENCHMARK(BM_Paint200OrderCards_Repaint)->Unit(benchmark::kMillisecond);

void BM_Paint200OrderCards_FirstPaintWithoutPictures(benchmark::State& bench) {
    paint200OrderCards(bench, true, false);
    bench.SetLabel("nothing kept, no pictures (the first paint before pictures)");
}
BENCHMARK(BM_Paint200OrderCards_FirstPaintWithoutPictures)->Unit(benchmark::kMillisecond);

void BM_Paint200OrderCards_RepaintWithoutPictures(benchmark::State& bench) {
    paint200OrderCards(bench, false, false);
    bench.SetLabel("layouts kept, no pictures (the paint before pictures)");
}
BENCHMARK(BM_Paint200OrderCards_RepaintWithoutPictures)->Unit(benchmark::kMillisecond);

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
