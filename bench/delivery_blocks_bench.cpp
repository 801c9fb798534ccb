// The delivery list's cards and photos: 200 cards painted, one beat over 40 shown count-down
// pills, and a 12 MP proof photo checked, copied and scaled for its preview.
//
// 200 cards (420 wide, one pixel ratio), target 8 ms. Fourth round, first paint by the machine's
//   load (wall, the UI thread's CPU beside it): load 8, 6.8 to 7.2 (6.6 to 6.9); load 12, 11.3 to
//   12.8 (7.0 to 7.7); load 17 to 22, 13 to 30 (7.3 to 9.4), the UI thread alone 22.6 to 22.9. At a
//   load above the cores the UI thread runs a third to a half of the time it wants, whatever it
//   waits for: its own CPU (repaint-like copying of the pictures' parts, 4.3; the rows' keys and
//   heights, 0.9; the pictures it paints itself once the workers lag) sets the pace. Counted in
//   the hand-over at load 19: the UI thread's waits for a worker's picture took 0 to 12.5 in a
//   first paint, its first wait of at most 0.4 up to 10.5 (a sleeping thread waits for a core long
//   after it is woken). Tried and not kept, back to back with the build before at load 17 to 22:
//   a hand-over that never sleeps (spinning for the same patience, or giving the core away and
//   staying runnable) and paints a worker's picture itself when nothing else is left: 20.8 to 31.6
//   against 19.3 to 30.7 (no change beyond the noise; spinning cost the UI thread 0.5 to 1.5 more,
//   giving the core away lost it for longer).
// Fifth round, back to back with the build before (its own libApp.so), wall ms with the UI
//   thread's CPU beside it, medians of 3 to 5: first paint at a load of 16 to 18, 11.2 to 13.4
//   (7.5 to 8.0) before, 10.2 to 13.7 (6.6 to 7.3) after; with 12 busy loops in a session of
//   their own (load 17 to 24), 20.6 to 24.9 (7.5 to 8.5) before, 16.8 to 18.9 (6.7 to 7.6) after;
//   repaint on one core, 4.62 to 5.25 before, 4.11 to 4.45 after; on the UI thread alone 23.2 to
//   23.6 before, 22.7 to 22.8 after. Not met under load: there the UI thread gets about half a
//   core (the process's scheduling group shares its weight among the UI thread and the workers),
//   so the first paint stays near twice the UI thread's CPU. Costs found on the way:
//   - Counted with perf's context switches at a load of 22: 60 % of the UI thread's switches were
//     in handing pictures in, in the condition variable's broadcast that woke idle workers (glibc
//     waits there for the woken threads, and a woken worker preempts the UI thread). The workers
//     now wait on an atomic word (a futex wake that returns at once): the UI thread's switches a
//     first paint at a load of 22 to 24, involuntary 2 to 42 (most 14 to 42) before, 3 to 17
//     after; voluntary 11 to 22 before, 7 to 12 after.
//   - The frame's four edge bands (13 px) were blended whole, 18,000 pixels a card. The frame's
//     image is now read once for how deep its sides differ from the surface: the top and bottom
//     bands and the side strips (5 px where the stripe is, 2 on the other side) are blended, the
//     rest of the card is filled in one block, and the picture's parts are copied onto it (the
//     picture's own fill goes). Splitting the top and bottom bands too (corners, thin strips and
//     three fills, 11 draw calls a card) was no faster (a draw call costs about as much as 1,000
//     blended pixels): not kept. Nor the side bands blended whole and the top and bottom only as
//     deep as they differ (8,200 blended pixels a card against 14,000): slower on one core, 4.23
//     to 4.55 against 3.83 to 4.22 (tall narrow blends cost more a pixel than wide flat ones).
//   - The look's part of the keys hashed per key (four fonts' hashes, 16 a card): now once with
//     the look. The count-down's reading, joined from a list of numbers at each paint: now written
//     in place.
//   - A picture's scan for its parts compares four pixels at a time (SSE2) instead of two: on the
//     UI thread alone, one core, 22.5 to 23.4 before, 22.0 to 22.6 after (load 24 to 30).
//   - Tried and not kept, at a load of 22: the UI thread never sleeping in the hand-over (spinning
//     for its patience, then painting a picture a worker still paints after 0.1 ms itself): its
//     voluntary switches 10 to 3, the first paint no faster (15.1 to 15.9 against 14.6 to 15.9)
//     and its CPU 0.6 to 1 more. Four workers instead of six at a load of 8: 6.3 against 5.6 to 6.2.
//   - Where the UI thread's first paint goes now (perf, load 8): the frames filled and blended
//     26 %, the pictures' parts copied 26 % (mostly reading what the workers wrote in their cores'
//     caches: copying is 23 % here, 5 % of the repaint), handing the pictures in 10 %, the rest the
//     keys, the pill's readings and the rows.
// Sixth round, back to back with the build before (its own libApp.so), wall ms with the UI thread's
//   CPU beside it, medians of 5: first paint at a load of 8 to 10 (other helpers), 6.2 to 8.3
//   (5.7 to 6.6) before, 5.7 to 6.6 (5.6 to 6.3) after; with 12 busy loops in a session of their
//   own (load 10 to 17), 13.4 to 16.7 (6.6 to 7.1) before, 14.2 to 15.8 (7.3 to 7.8) after: not met
//   under load. On the UI thread alone 20.8 to 21.5 both; repaint 3.2 to 3.7 before, 3.2 to 3.3
//   after. Instructions (callgrind, a first paint as the loop repeats it: runs of 1 and of 9 to 11
//   iterations taken apart): the UI thread's own (without the pictures it paints itself) 23.4 M
//   before, 21.8 M after; the workers 141 M before, 136 M after (the first batches on pool threads
//   new to the fonts load their engines, 4 to 7 M of it). Per card the UI thread spends 57,000
//   in the frame (its edge bands blended, 36,000; its inside filled, 20,000), 21,000 copying the
//   pictures' eight parts, 12,000 handing the pictures in and 7,000 on the row's content key; of
//   the workers' 136 M for the 400 pictures, a third is Qt blending glyphs (2,700 a glyph, one
//   pixel at a time) and a sixth the scan for the parts. Where the UI thread's time goes under
//   load (its schedstat around each first paint, 12 busy loops, medians): running 5.3 to 9 (its
//   CPU grows by up to two thirds beside the busy loops), queued 0 to 6.9 (mostly one 4 ms tick
//   behind a busy loop), asleep waiting for a worker's picture up to 1.3 before, under 0.6 after.
//   - The UI thread no longer waits up to 0.4 ms for a worker's picture before it first paints the
//     pictures nobody has begun: it paints them at once and waits only for a picture in progress
//     when none is left (at a load of 15 to 19, 13.9 to 15.9 against 14.4 to 16.3 waiting first,
//     its CPU 0.5 more). The workers are woken one per picture handed in, not all of them.
//   - A picture's scan for its parts compares eight pixels at a time where AVX2 is there, four
//     plain tiles at once: the scan with the copies of its parts 35.9 M instructions a first
//     paint before, 23.1 M after (on the UI thread alone no time change beyond the noise).
//   - Fonts found by identity instead of by hash (a worker's copies of the look's fonts, each
//     font's measures) and the painter's font set once for the texts in it: the workers' font
//     hashing, lookups and copies 4.7 M instructions a first paint before, 1.1 M after. A pen
//     made once per colour instead of one per text.
//   - Tried and not kept: four or three workers instead of six (at a load of 13 to 14, 9.6 to 13.5
//     against 9.9 to 12.7, no change beyond the noise); the workers a nice level below the UI
//     thread (12.2, 13.0 and 11.8 against 12.1, 12.6 and 12.3: the UI thread's share did not grow,
//     and a pool thread cannot take its nice level back).
//   - Not built: the repeated labels (a status chip, a shipping method) kept as pictures of their
//     own, which would spare a worker about a quarter of its glyphs but must land on a plain
//     ground to paint what drawing them paints.
// Seventh round, a list opened again in its window (BM_Paint200OrderCards_FirstPaintOfAReopenedList:
//   view, model and delegate new, the window's kit caches kept). Each new delegate's paint cache
//   probed its fonts again (a text drawn on an image and through a widget, compared: 1.9 M
//   instructions) and rendered the cards' icons from their SVG files again (1.3 M) on the UI
//   thread inside the first paint. They now go through the window's kit caches, which the next
//   list finds along its parents. Callgrind, the UI thread's own instructions a first paint
//   (without the pictures it paints itself; runs of 2 and of 7 or 14 paints taken apart): 24.4 M
//   before, 22.8 M after (the probe 1.9 M to 0.3 M, the icons 1.3 M to 0.3 M). Wall ms with the
//   UI thread's CPU beside it, medians of 5 at a load of 5: 6.93 (6.65) before, 5.36 to 5.72
//   (5.31 to 5.66) after, as the first paint of a list whose caches were emptied (5.43 to 5.58).
//   What else is set up inside the measure is below the noise a paint: the look (13,000), the
//   fonts' line heights (50,000), the workers' start (25,000). Once a process, not a paint: the
//   first probe (15 to 17 M, mostly the widget path's fonts loaded) and the first line heights
//   (31 M, the fonts' engines loaded).
// Eighth round, measured again with the cards' cut texts isolated in their own direction (wall ms,
//   the UI thread's CPU beside it, medians of 5): first paint 5.5 to 5.8 (5.4 to 5.7) at a load of
//   5 to 6; at a load of 7 with helpers building 7.6 to 8.1 (7.2 to 7.5: the UI thread's own work
//   grows as the cores' caches are shared); with 12 busy loops on the 15 cores 11.4 to 11.8 (7.2
//   to 7.5). A first paint after the UI thread slept 30 ms (as it does while rows come over the
//   network) was no faster under load (7.1 to 8.0 against 7.6 to 8.1). Where the UI thread's first
//   paint goes (perf, load 2): the frames' edge bands 18 %, the cards' plain insides filled 13 %,
//   the workers' pictures' parts copied 27 % (mostly memmove of what other cores wrote), the
//   pictures it paints itself while the workers start 17 %, the rest keys, rows and the hand-over.
//   Not built: a compositor of its own writing straight into the device; at the measured costs
//   the fills and copies already run near the memory's speed, so it would save little.
// Costs found with perf, ms CPU at a load of 15 to 28 on 8 helpers' machine:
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
// - First paint on the UI thread alone, nothing kept (texts shaped, pictures painted, scanned for
//   their parts and kept; BM_Paint200OrderCards_FirstPaintOnTheUiThread): 25 to 27 (target 8);
//   15.5 to 15.8 without pictures, which shapes and draws the same texts and alone is more than
//   8 ms. Scanning a picture for its parts took 60 us a card one
//   pixel at a time, 20 us two pixels at a time in tiles of eight.
// - First paint as the list waits for it (BM_Paint200OrderCards_FirstPaint, wall time): from the
//   rows reaching the list's model to the 200 cards painted by its delegate, with their heights.
//   The delegate's first paint hands the pictures of the cards from there on (inside and pill) to
//   worker threads, in order, and paints on; a card whose picture a worker paints is waited for
//   while the UI thread paints the next ones nobody has begun, one nobody has begun is painted on
//   the UI thread. Costs found on the way (wall, at a load of 5 to 9):
//   - Fonts shared between threads are loaded again by each thread in turn under Qt's font lock:
//     the workers first took twice one thread's CPU. Workers paint with copies of their own.
//   - 14 workers: 10.2 to 10.5 (each worker shapes the shared texts and paints the small images
//     once in its own store); 4 to 6: 8.6 to 8.8, 6 kept.
//   - Keys hashed as they are built (two 64-bit hashes, no text): back to back with the earlier
//     build no repaint change beyond the noise (5.3 to 6.6 against 5.8 to 6.6).
//   - What a card shows hashed once per row by the list's delegate (its texts and statuses, kept
//     until the row changes) instead of at every paint: first paint 8.0 to 7.4, repaint 5.8 to
//     5.5 (load 7 to 8).
//   - Starting 6 pool threads cost the UI thread 1.3 ms (each wake-up); one start whose thread
//     starts the others: 0.06. Then 7.0 to 7.1, met (UI thread: rows 0.2, the first card with the
//     hand-over 2.8, the other 199 cards 5.9).
//   - The pictures ahead read the list's rows in place (a shared copy) and share one look instead
//     of copying an order and a look per card (the hand-over was 1.0 of the first card's 2.8).
//   - Back to back with the build before painting ahead (load 7 to 8, best of 3): first paint
//     25.9 before, 8.0 after, 7.4 with the row's content key. By the machine's load: quiet windows
//     6.9 to 7.1; load 10 to 12 with helpers building, 9.5 to 12.8 (the UI thread alone 24 to 26):
//     the workers and the UI thread then wait for cores. Each
//     pool thread's fonts are loaded once per thread, so the first batch after 30 s idle (the pool
//     ends idle threads) costs more.
//   - Shaping each distinct text once across the workers was not built: a laid-out text cannot be
//     drawn from two threads at once, and within a worker the cards already share shaped lines.
//   - Filling only what lies between a picture's parts (each pixel written once) instead of the
//     whole inside first: no change (6.1 to 6.2), not kept.
// - Second round, wall ms, best and median of 6 to 9 runs taken back to back with a build of the
//   card files before it (an old build needs its own libApp.so: the cards live there, so a copy
//   of this program alone runs the current cards). Costs found with perf:
//   - The repaint's 5.2 to 5.7 is mostly pixels: filling each card's plain inside (6.2 us a card,
//     at the speed of the memory), copying its parts (7 parts, 19,000 pixels, about half of them
//     plain) and blending the frame's four edge bands from the kept frame (4.5 us a card; a
//     blended pixel costs 2.5 times a filled one). What lies around them: the pill's end parsed
//     twice at each paint and its text formatted (0.25), the look hashed into each key with its
//     four fonts (0.2), the shipping method found by building a text per method it tried (0.25,
//     at every paint and for each row put in the list).
//   - The first paint's UI thread: rows 0.18, then working out the heights, keys and pictures
//     of all cards before any worker began (0.9), then the first cards: a worker's first picture
//     takes 0.4 to 0.9 (its fonts, texts and icons are new to it), so the UI thread painted one
//     or two pictures itself meanwhile, also with nothing kept (0.45 each).
//   - Kept: the workers begin as soon as the first cards' pictures are handed in, while the UI
//     thread measures the rest; the UI thread waits up to 0.4 for a worker's picture before it
//     first paints others itself (after that it paints the next ones at once, as before); the
//     end of a window read once per end text and each reading formatted once; the look's part of
//     the keys worked out once per look; the shipping method compared in place; the pill's
//     picture, which one part covers whole, not filled first; a picture's inside filled as a
//     block, not rasterised as an antialiased shape (6.2 against 7.2 us a card, measured apart).
//   - Before and after (quiet, a fixed Python loop 0.87 to 0.89 s): first paint 7.28 to 7.47
//     before, 5.37 to 5.68 after; repaint 5.37 to 5.74 before, 4.43 to 4.71 after; a beat over 40
//     pills 0.72 to 0.74 before, 0.59 to 0.60 after; on the UI thread alone 24.9 to 25.4 before,
//     23.6 to 23.8 after. With 8 busy loops on the 15 cores: first paint 10.8 to 11.4 before,
//     9.1 to 9.4 after (the workers wait for cores); repaint 5.2 to 5.4 before, 4.5 to 4.6 after.
//   - Tried and not kept: a pool of the workers' own whose threads never end. The first paint
//     after 31 s idle took 19 with it and 18 without (then 16 and 14 for the next one): the idle
//     cost is not the pool ending its threads, so the global pool stays.
//   - Not built: the frame's edge bands split into fills, thin blends and corners (12,000 of
//     its 15,000 blended pixels a card filled instead, for eight more draw calls: about 0.15 less
//     by the measured costs); a part-free whole inside per card (more memory than the caches
//     hold, as above).
// - Third round, on 8 helpers' machine, back to back with the build before (its own libApp.so):
//   the destination's DemiBold font and the list of the look's fonts were made anew for every
//   card (a font of its own each time, looked up again in the font cache at its first text): now
//   made once with the look. No change beyond the noise: at a load of 17 to 19 (3 runs each) on
//   the UI thread alone 23.1 to 23.3 before, 22.8 to 23.3 after, first paint 17.6 to 20.7 before,
//   9.3 to 18.4 after; at a load of 8 (2 runs each) first paint 6.95 and 8.20 before, 6.54 and
//   8.52 after, the UI thread alone 23.2 to 23.5 before, 24.1 to 24.6 after; repaint 4.4 to 4.8
//   both. The first paint follows the load (the workers wait for cores). Measured with perf stat:
//   a first paint with the workers takes 54 ms of CPU over all threads, against 28 on the UI
//   thread alone; most of it is text drawn and shaped, the pictures scanned for their parts and
//   the parts copied. Not built: shaping a text once for both its width and its drawing
//   (elidedText shapes it apart).

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <memory>

#include "../tests/support/driver_payloads.h"
#include "core/helpers/clock.h"
#include "features/orders_delivery/data/models/delivery_models.h"
#include "features/orders_delivery/data/models/to_entity_extension.h"
#include "features/orders_delivery/view/widgets/list/delivery_card_delegate.h"
#include "features/orders_delivery/view/widgets/list/delivery_list_model.h"
#include "features/orders_delivery/view/widgets/list/order_card.h"
#include "features/orders_delivery/view/widgets/overlays/proof_photo_source.h"
#include "features/orders_delivery/view/widgets/shared/delivery_ticker.h"
#include "ui_kit/widgets/kit_caches.h"
#include "ui_kit/widgets/painters/card_paint_cache.h"

namespace {

using namespace delivery;
namespace p = driver_payloads;

std::vector<Order> ordersOf(const Clock& clock) {
    std::vector<Order> orders;
    for (int i = 0; i < 200; ++i) orders.push_back(toEntity(OrderModelMapper::fromMap(p::order(i + 1)), clock));
    return orders;
}

// 200 cards painted straight through the painter: the first paint on the UI thread alone (nothing
// kept: texts shaped, pictures painted and kept), the repaint (each card copied from its kept
// picture, its count-down pill painted over it) and, for comparison, both without pictures (texts
// drawn from their kept layouts).
void paint200OrderCards(benchmark::State& bench, bool forgetFirst, bool keepPictures) {
    ManualClock clock(QDateTime(QDate(2026, 1, 5), QTime(11, 0), Qt::UTC));
    QWidget host;
    const CardLook look = CardLook::of(&host);
    const std::vector<Order> orders = ordersOf(clock);
    QImage canvas(420, 260, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    card_paint::CardPaintCache kept;
    for (auto _ : bench) {
        if (forgetFirst) {
            bench.PauseTiming();
            kept.forget();
            bench.ResumeTiming();
        }
        QPainter painter(&canvas);
        for (const Order& o : orders) {
            const OrderCardPainter::OrderInput input{&o, nullptr, false};
            const int h = OrderCardPainter::height(kept, input, 420, look);
            OrderCardPainter::paint(kept, painter, QRect(0, 0, 420, h), input, look, clock, keepPictures);
        }
    }
    bench.counters["kept_MiB"] = double(kept.kept().pictureBytes) / (1024.0 * 1024.0);
}

// The rows set on the list's model and its 200 cards painted by its delegate, as the list paints
// them (apart, so a profiler can count this alone).
[[gnu::noinline]] void setRowsAndPaint(DeliveryListModel& model, DeliveryCardDelegate& delegate,
                                       const QList<BaseOrder>& rows, QImage& canvas) {
    model.setEntries(DeliveryListModel::entriesOf(rows, rows, {}));
    QPainter painter(&canvas);
    QStyleOptionViewItem option;
    for (int row = 0; row < model.cardCount(); ++row) {
        const QModelIndex index = model.index(row);
        option.rect = QRect(QPoint(0, 0), delegate.sizeHint(option, index));
        delegate.paint(&painter, option, index);
    }
}

// A list of delivery cards, in the window or a window of its own: its view, model and delegate.
struct OpenedList {
    explicit OpenedList(Clock& clock, QWidget* window = nullptr) : view(window) {
        if (!window) view.setAttribute(Qt::WA_DontShowOnScreen);
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setModel(&model);
        delegate = new DeliveryCardDelegate(model, true, clock, &view);
        view.setItemDelegate(delegate);
        view.resize(420, 600);
        view.show();
        QApplication::processEvents();
    }
    ~OpenedList() { delegate->paintCache().finishAhead(); }
    DeliveryListModel model;
    QListView view;
    DeliveryCardDelegate* delegate = nullptr;
};

// What a user waits for when the list gets its rows: from the rows reaching the list's model to
// its 200 cards painted by the list's delegate (their heights worked out, the pictures painted
// ahead on worker threads, waited for and copied).
void BM_Paint200OrderCards_FirstPaint(benchmark::State& bench) {
    ManualClock clock(QDateTime(QDate(2026, 1, 5), QTime(11, 0), Qt::UTC));
    QList<BaseOrder> rows;
    for (const Order& o : ordersOf(clock)) rows.append(o);
    OpenedList list(clock);
    DeliveryListModel& model = list.model;
    DeliveryCardDelegate* delegate = list.delegate;
    QImage canvas(420, 260, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    for (auto _ : bench) {
        bench.PauseTiming();
        delegate->paintCache().forget();
        model.setEntries({});
        bench.ResumeTiming();
        setRowsAndPaint(model, *delegate, rows, canvas);
        if (delegate->paintCache().picturesAhead() != 0) bench.SkipWithError("a card did not take its picture painted ahead");
    }
    bench.counters["kept_MiB"] = double(delegate->paintCache().kept().pictureBytes) / (1024.0 * 1024.0);
    bench.SetLabel("rows set to 200 cards painted, pictures painted ahead; target 8 ms");
}
BENCHMARK(BM_Paint200OrderCards_FirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first paint of a list opened again in the same window (its view, model and delegate new,
// the window's kit caches as the list before left them): what a list sets up before it paints.
void BM_Paint200OrderCards_FirstPaintOfAReopenedList(benchmark::State& bench) {
    ManualClock clock(QDateTime(QDate(2026, 1, 5), QTime(11, 0), Qt::UTC));
    QList<BaseOrder> rows;
    for (const Order& o : ordersOf(clock)) rows.append(o);
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    KitCaches caches;
    caches.provideOn(&window);
    window.resize(420, 600);
    window.show();
    QImage canvas(420, 260, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    {
        OpenedList before(clock, &window);
        setRowsAndPaint(before.model, *before.delegate, rows, canvas);
    }
    for (auto _ : bench) {
        bench.PauseTiming();
        auto list = std::make_unique<OpenedList>(clock, &window);
        bench.ResumeTiming();
        setRowsAndPaint(list->model, *list->delegate, rows, canvas);
        bench.PauseTiming();
        if (list->delegate->paintCache().picturesAhead() != 0)
            bench.SkipWithError("a card did not take its picture painted ahead");
        list.reset();
        bench.ResumeTiming();
    }
    bench.SetLabel("a new list's rows set to 200 cards painted, the window's caches kept");
}
BENCHMARK(BM_Paint200OrderCards_FirstPaintOfAReopenedList)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Paint200OrderCards_FirstPaintOnTheUiThread(benchmark::State& bench) {
    paint200OrderCards(bench, true, true);
    bench.SetLabel("nothing kept, nothing painted ahead (the first paint before painting ahead)");
}
BENCHMARK(BM_Paint200OrderCards_FirstPaintOnTheUiThread)->Unit(benchmark::kMillisecond);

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
        benchmark::DoNotOptimize(prepared);  // the copy goes with it
    }
}
BENCHMARK(BM_Prepare12MpProofPhoto)->Unit(benchmark::kMillisecond);

}  // namespace
