// Writing one sale (order, 50 lines, 2 tenders, outbox entry) in one transaction, commit included.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "core/cache/secure_storage.h"
#include "core/components/database/app_database.h"
#include "core/helpers/clock.h"

using namespace db;

// Times the writing of one complete sale into a database file that is opened once per call and
// grows by one sale per iteration. Each iteration builds the order, its tenders, its lines and its
// outbox entry inside one transaction and waits for it to finish before the next begins.
static void BM_SaleWith50LinesAnd2Tenders(benchmark::State& state) {
    QTemporaryDir dir;
    InMemorySecureStorage storage;
    const QString path = dir.path();
    // Declared after dir and storage, so it is destroyed before them, while its directory and
    // storage still exist.
    AppDatabase database(AppDatabase::Options{[path] { return path; }, &storage, {}, {}}, Clock::system());
    // Has the file opened and its tables made before the timed loop.
    QCoro::waitFor(database.customSelect(QStringLiteral("SELECT 1")));
    qint64 orderId = 0;
    for (auto _ : state) {
        // Ids count down from -1, so no two sales of a call collide; the next call starts over in
        // a new directory.
        const qint64 id = --orderId;
        QCoro::waitFor(database.transaction([id](DbConnection& c) {
            const QDateTime now = QDateTime::currentDateTime();
            // The sign is turned back for the text: order -1 gets POS-20260101-1.
            const QString reference = QStringLiteral("POS-20260101-%1").arg(-id);
            auto order = OrdersCompanion::insert(reference, QStringLiteral("completed"));
            order.id = id;
            order.referenceNumber = reference;
            order.source = QStringLiteral("pos");
            order.sendToPos = true;
            order.paymentMethod = QStringLiteral("cash");
            // The totals agree with the rows below: 50 lines of 10.0 make 500.0, 50 taxes of 1.5
            // make 75.0, and the tenders of 500.0 and 75.0 cover the 575.0 due.
            order.subtotal = 500.0;
            order.taxAmount = 75.0;
            order.totalPrice = 575.0;
            order.totalDue = 575.0;
            order.createdAt = now;
            order.updatedAt = now;
            c.insert(order);
            c.insert(OrderTendersCompanion::insert(id, QStringLiteral("Cash"), 500.0, QStringLiteral("idle")));
            c.insert(OrderTendersCompanion::insert(id, QStringLiteral("Card"), 75.0, QStringLiteral("approved")));
            for (int line = 0; line < 50; ++line) {
                OrderItemsCompanion item;
                item.orderId = id;
                item.itemId = line + 1;
                item.name = QStringLiteral(R"({"en":"Item"})");
                item.price = 10.0;
                item.priceInclTax = 11.5;
                item.quantity = 1;
                item.taxPercent = 15.0;
                item.taxAmount = 1.5;
                item.subtotal = 10.0;
                item.discountAmount = 0.0;
                item.taxableAmount = 10.0;
                item.rowTotal = 10.0;
                item.rowTotalInclTax = 11.5;
                item.createdAt = now;
                item.updatedAt = now;
                c.insert(item);
            }
            // Points to the order by its id as text ("-1") and reuses the sale's reference, which
            // differs for each order.
            auto outbox = OutboxOpsCompanion::insert(QStringLiteral("order"), QString::number(id),
                                                     QStringLiteral("create"), QStringLiteral("{}"), reference);
            outbox.priority = 20;
            c.insert(outbox);
        }));
    }
}
BENCHMARK(BM_SaleWith50LinesAnd2Tenders)->Unit(benchmark::kMillisecond)->UseRealTime();
