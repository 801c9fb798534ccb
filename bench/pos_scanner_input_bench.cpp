// The scanner's inputs: a keyboard-wedge scan from its Enter key to the code handed to the
// scanner state holder, and a 1280 x 720 camera frame read on and off the UI thread.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QVideoFrame>
#include <QWidget>
#include <cstring>

#include "../tests/features/point_of_sale/support/barcode_image.h"
#include "features/point_of_sale/data/services/barcode_frame_reader.h"
#include "../tests/features/point_of_sale/support/fake_barcode_catalog.h"
#include "core/helpers/clock.h"
#include "features/point_of_sale/view/pos_scanner_bloc.h"
#include "features/point_of_sale/view/widgets/scanner_widget/scanner_overlay.h"
#include "features/point_of_sale/view/widgets/scanner_widget/scanner_pane.h"
#include "ui_kit/widgets/table/app_data_grid.h"
#include "ui_kit/widgets/table/pos_data_grid.h"

namespace {

// Enter after 13 digits, through the application's event filter and the overlay's repeat
// filter, until `barcodeReceived` is posted to the scanner state holder.
void BM_EnterToBarcodeReceived(benchmark::State& state) {
    ManualClock clock;
    auto catalog = std::make_shared<FakeBarcodeCatalog>();
    PosOrdersBloc orders;
    PosScannerBloc scanner(std::make_shared<WatchCatalogUseCase>(catalog), orders, clock);
    QWidget window;
    window.resize(800, 600);
    ScannerOverlay::Options options;
    options.clock = &clock;
    auto* overlay = new ScannerOverlay(orders, scanner, false, options, &window);
    overlay->resize(800, 600);
    window.show();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    std::size_t sent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clock.advance(std::chrono::seconds(2));  // past both repeat filters
        QCoreApplication::processEvents();
        const QString code = QStringLiteral("628%1").arg(sent++ % 1000, 10, 10, QLatin1Char('0'));
        for (const QChar c : code) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&window, &press);
            clock.advance(std::chrono::milliseconds(8));
        }
        state.ResumeTiming();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(&window, &enter);
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    if (catalog->lookups.size() != sent) state.SkipWithError("a scan was not delivered");
}
BENCHMARK(BM_EnterToBarcodeReceived)->Unit(benchmark::kMicrosecond);

QVideoFrame nv12Frame() { return nv12Of(ean13Frame(QStringLiteral("6281000000113"), {1280, 720})); }

// The UI thread's share: the frame's luminance copied out for the worker.
void BM_FrameLumaOnUiThread(benchmark::State& state) {
    const QVideoFrame frame = nv12Frame();
    for (auto _ : state) benchmark::DoNotOptimize(barcode_frame_reader::greyOf(frame));
}
BENCHMARK(BM_FrameLumaOnUiThread)->Unit(benchmark::kMillisecond);

// The worker's share: the codes read from the grey frame.
void BM_FrameReadOffUiThread(benchmark::State& state) {
    const QImage grey = barcode_frame_reader::greyOf(nv12Frame());
    for (auto _ : state) {
        const QStringList codes = barcode_frame_reader::read(grey);
        if (codes.isEmpty()) {
            state.SkipWithError("no code read");
            return;
        }
    }
}
BENCHMARK(BM_FrameReadOffUiThread)->Unit(benchmark::kMillisecond);

// The worker's share when the frame shows no code: every row is tried.
void BM_EmptyFrameReadOffUiThread(benchmark::State& state) {
    QImage grey(1280, 720, QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) grey.scanLine(y)[x] = uchar((x * 7 + y * 13) % 251);
    for (auto _ : state) benchmark::DoNotOptimize(barcode_frame_reader::read(grey));
}
BENCHMARK(BM_EmptyFrameReadOffUiThread)->Unit(benchmark::kMillisecond);

// A scan on a 200-line tab: the scanner pane rebuilds its rows and the grid takes them.
void BM_ScannerTableOn200LineTab(benchmark::State& state) {
    PosOrdersBloc orders;
    orders.add(PosOrdersCreateNewOrder{});
    for (int i = 1; i <= 200; ++i) {
        PosItemEntity item;
        item.id = i;
        item.name = QStringLiteral("{\"en\":\"Item %1\",\"ar\":\"صنف %1\"}").arg(i);
        item.price = Money::fromUnits(i % 40 + 1);
        orders.add(PosOrdersAddItem{item, 1});
    }
    QCoreApplication::processEvents();
    ScannerPane pane(orders, false);
    pane.resize(1000, 700);
    pane.show();
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    PosDataGrid* grid = pane.itemsView()->grid();
    qint64 next = 1;
    for (auto _ : state) {
        state.PauseTiming();
        PosItemEntity again;
        again.id = next;
        again.name = QStringLiteral("{\"en\":\"Item %1\"}").arg(next);
        again.price = Money::fromUnits(3);
        next = next % 200 + 1;
        QObject::disconnect(&orders, nullptr, &pane, nullptr);
        orders.add(PosOrdersAddItem{again, 1});
        QCoreApplication::processEvents();
        const ScannerItemsView::Input input = ScannerPane::inputOf(orders.state());
        state.ResumeTiming();
        pane.itemsView()->setInput(input);
        grid->grid()->syncNow();
    }
    if (grid->shownCount() != 200) state.SkipWithError("the grid lost rows");
}
BENCHMARK(BM_ScannerTableOn200LineTab)->Unit(benchmark::kMillisecond);

}  // namespace
