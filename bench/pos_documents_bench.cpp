// The sale and session documents: a receipt of 30 or 50 lines with its QR code, and the X report of a
// 2,000-order session (4,000 lines of 300 coded products in 20 categories, 3,000 tenders) through its
// data builder and PDF. The report run also records the longest pause of the UI thread's event loop.
//
// The X report (target 150 ms), builds before and after back to back on 15 cores:
//   1. Every product's barcode was stored as a JPEG (the PDF writer's default for an image that is not
//      black and white: 300 encoder runs a report, blurred bars) -> codes stored without loss.
//   2. The collected texts were written at fractional positions ("4.23437500 0 Td" a glyph) -> at
//      whole device units, a tenth of a point ("42 0 Td").
//   3. Each shaded row's fill, then its barcode and riyal sign: the writer restated its whole graphics
//      state (colours, line style, transform) around every fill -> a page's fills, lines, pictures and
//      texts are collected and drawn in that order at its end, its fills as one run a colour.
//   The pages' drawing 5.05 MB -> 3.55 MB before compression (each page's deflate is a quarter of the
//   PDF step); the file 718 KB -> 452 KB. Whole report at load 17-18: 154-159 ms -> 132-134 ms (the
//   PDF step 132-135 -> 108-117 ms); with 1. and 2. alone, at load 1-10, 155-164 -> 146-150 ms.
//   Left: most of the PDF step is the writer's own (a text and position command per glyph, about
//   150,000 glyphs; two image draws a row; each page's deflate); the data 19-25 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>

#include "core/app_session/domain/session_snapshot_source.h"
#include "core/cache/secure_storage.h"
#include "core/components/database/app_database.h"
#include "core/helpers/clock.h"
#include "features/point_of_sale/data/services/receipt_pdf_service.h"
#include "features/point_of_sale/data/services/x_report_data_builder.h"
#include "features/point_of_sale/data/services/x_report_pdf_service.h"
#include "features/point_of_sale/data/services/zatca_tlv_encoder.h"

namespace {

Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

ReceiptData receipt(int lines) {
    ReceiptData d;
    d.sellerNameAr = QStringLiteral("مخبز النخيل");
    d.sellerNameEn = QStringLiteral("Palm Bakery");
    d.vatNumber = QStringLiteral("310122393500003");
    d.invoiceNumber = QStringLiteral("20250301-B01-000042");
    d.dateTime = QDateTime(QDate(2025, 3, 1), QTime(14, 5), Qt::LocalTime);
    for (int i = 0; i < lines; ++i)
        d.items.push_back({QStringLiteral("خبز بر %1").arg(i), 3, m("11.5"), m("34.5")});
    d.subtotal = d.taxableAmount = m("30") * lines;
    d.vatAmount = d.subtotal.timesPercent(m("15")).round();
    d.total = d.subtotal + d.vatAmount;
    d.tenders = {{QStringLiteral("Cash"), d.total, {}, {}}};
    d.qrData = *ZatcaTlvEncoder::encode(d.sellerNameAr, d.dateTime, *d.vatNumber, d.total, d.vatAmount);
    return d;
}

void BM_ReceiptWithQr(benchmark::State& state) {
    ReceiptPdfService service;
    const ReceiptData data = receipt(static_cast<int>(state.range(0)));
    QCoro::waitFor(service.generate(data));  // fonts loaded
    qint64 bytes = 0;
    for (auto _ : state) bytes = QCoro::waitFor(service.generate(data)).pdf.size();
    state.counters["pdf_kb"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_ReceiptWithQr)->Arg(30)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

class Session {
public:
    static constexpr qint64 kId = 1;

    Session() : database_(AppDatabase::Options{[path = dir_.path()] { return path; }, &storage_, {}, {}}, Clock::system()) {
        QCoro::waitFor(database_.transaction([](db::DbConnection& c) {
            const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ");
            c.execute(QStringLiteral("INSERT INTO pos_sessions (id, opened_at, status, cashier_info) "
                                     "VALUES (1, 1760000000, 'open', '{\"name\":\"Sara\",\"employee_id\":\"7\"}')"));
            c.execute(numbers + QStringLiteral("INSERT INTO categories (id, name) "
                                               "SELECT i, '{\"en\":\"Category ' || i || '\",\"ar\":\"فئة ' || i || '\"}' FROM n"),
                      {qint64{20}});
            c.execute(numbers + QStringLiteral("INSERT INTO items (id, name, sku) SELECT i, '{\"en\":\"Product ' || i || "
                                               "'\",\"ar\":\"منتج ' || i || '\"}', 'SKU-' || (1000 + i) FROM n"),
                      {qint64{300}});
            c.execute(QStringLiteral("INSERT INTO category_items (category_id, item_id) SELECT id % 20 + 1, id FROM items"));
            c.execute(numbers + QStringLiteral("INSERT INTO orders (id, uuid, status, send_to_pos, pos_session_id, tax_amount, "
                                               "taxable_amount, discount_amount) SELECT i, 'u' || i, 'completed', 1, 1, 3.0, "
                                               "20.0, (i % 4) * 0.5 FROM n"),
                      {qint64{2000}});
            c.execute(numbers + QStringLiteral("INSERT INTO order_items (order_id, item_id, name, quantity, subtotal, "
                                               "discount_amount, row_total, row_total_incl_tax) SELECT (i - 1) / 2 + 1, "
                                               "(i * 7) % 300 + 1, 'Line', 1 + i % 3, 10.0, (i % 5) * 0.25, 10.0, 11.5 FROM n"),
                      {qint64{4000}});
            c.execute(numbers + QStringLiteral("INSERT INTO order_tenders (order_id, method, amount, status, card_scheme) "
                                               "SELECT (i - 1) % 2000 + 1, CASE i % 3 WHEN 0 THEN 'Card' ELSE 'Cash' END, 7.75, "
                                               "CASE i % 3 WHEN 0 THEN 'approved' ELSE 'idle' END, "
                                               "CASE i % 3 WHEN 0 THEN 'MADA' ELSE NULL END FROM n"),
                      {qint64{3000}});
        }));
    }

    std::shared_ptr<OrdersDao> orders() { return {std::shared_ptr<AppDatabase>(&database_, [](AppDatabase*) {}), &database_.ordersDao()}; }
    std::shared_ptr<SessionDao> sessions() {
        return {std::shared_ptr<AppDatabase>(&database_, [](AppDatabase*) {}), &database_.sessionDao()};
    }

private:
    QTemporaryDir dir_;
    InMemorySecureStorage storage_;
    AppDatabase database_;
};

void BM_XReportOfABusySession(benchmark::State& state) {
    Session session;
    auto snapshot = std::make_shared<AppSessionSnapshot>();
    XReportDataBuilder builder(std::make_shared<FunctionSnapshotSource>(snapshot), nullptr, Clock::system());
    XReportPdfService service;
    const CloseSessionData summary{Session::kId, m("100"), m("12000"), m("7750"), 2000, m("23000"), {}, {}, {}};

    // The longest gap between two passes of the UI thread's event loop while a report is made.
    QElapsedTimer sinceTick;
    double longestPauseMs = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestPauseMs = std::max(longestPauseMs, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });

    const auto once = [&] {
        XReportData data = QCoro::waitFor(builder.build(QStringLiteral("ar"), session.orders(), session.sessions(), summary));
        return QCoro::waitFor(service.generate(std::move(data)));
    };
    once();  // fonts loaded, indexes made
    ticker.start();
    sinceTick.start();
    longestPauseMs = 0;
    qint64 bytes = 0;
    for (auto _ : state) bytes = once().pdf.size();
    ticker.stop();
    state.counters["ui_pause_max_ms"] = longestPauseMs;
    state.counters["pdf_kb"] = static_cast<double>(bytes) / 1024;
    state.SetLabel("targets: < 150 ms, UI pause < 16 ms");
}
BENCHMARK(BM_XReportOfABusySession)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two halves alone: the data from the database, and the painting.
void BM_XReportDataOnly(benchmark::State& state) {
    Session session;
    XReportDataBuilder builder(std::make_shared<FunctionSnapshotSource>(std::make_shared<AppSessionSnapshot>()), nullptr,
                               Clock::system());
    const CloseSessionData summary{Session::kId, {}, {}, {}, 2000, {}, {}, {}, {}};
    std::size_t categories = 0;
    for (auto _ : state)
        categories = QCoro::waitFor(builder.build(QStringLiteral("ar"), session.orders(), session.sessions(), summary))
                         .categories.size();
    state.counters["categories"] = static_cast<double>(categories);
}
BENCHMARK(BM_XReportDataOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_XReportPdfOnly(benchmark::State& state) {
    Session session;
    XReportDataBuilder builder(std::make_shared<FunctionSnapshotSource>(std::make_shared<AppSessionSnapshot>()), nullptr,
                               Clock::system());
    const CloseSessionData summary{Session::kId, {}, {}, {}, 2000, {}, {}, {}, {}};
    const XReportData data = QCoro::waitFor(builder.build(QStringLiteral("ar"), session.orders(), session.sessions(), summary));
    XReportPdfService service;
    QCoro::waitFor(service.generate(data));
    for (auto _ : state) benchmark::DoNotOptimize(QCoro::waitFor(service.generate(data)).pdf.size());
}
BENCHMARK(BM_XReportPdfOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
