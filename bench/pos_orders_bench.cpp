// The point of sale's order store: a sale of 50 lines, a customer among 100,000, today's last
// sequence among 50,000 orders, and the history of 20,000 orders (re-delivery, keystroke, one more row).
// The last sequence (37.1 ms -> 2.8 ms in one busy run): the reference-number half of its query read
// every order; an index on orders(reference_number), made when the file opens, makes it a key range.
// Then by size (orders of 20 days), back to back at a load of 11.5 to 13: 0.21, 1.50, 4.55 ms at 10k,
// 100k, 300k -> 0.036, 0.036, 0.039 ms. The key range still read every order of the day (the highest
// sequence is the highest number, not the last text) -> indexes on the day and code and the sequence as
// an integer, in the very expressions the query reads, so the maximum is one index read.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "core/cache/secure_storage.h"
#include "core/components/database/app_database.h"
#include "core/helpers/clock.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/sync/repositories/customer_repository.h"
#include "core/sync/repositories/pos_order_repository.h"
#include "features/point_of_sale/application/create_order_use_case.h"
#include "features/point_of_sale/data/mappers/pos_mappers.h"
#include "features/point_of_sale/data/services/reference_number_generator.h"
#include "features/point_of_sale/view/pages/order_history_table_page.h"
#include "ui_kit/widgets/table/app_data_grid.h"
#include "ui_kit/widgets/table/pos_data_grid.h"

namespace {

// Times the order store and the order history, each from data made before the clock starts. Store
// opens a database in a temporary folder and wires the DAOs, outbox and repository on it; the
// sale, customer and sequence benchmarks each make their own, so none sees another's rows. The
// history benchmarks use no database: historyRows builds joined rows in memory, which are mapped
// to entities and filtered, and the last benchmark feeds a growing list to a grid widget.
struct Store {
    QTemporaryDir dir;
    InMemorySecureStorage storage;
    // Members are destroyed in reverse order: the repository and DAOs go before the database they
    // were built on, and the database before the storage and folder it uses. Keep this order when
    // adding members.
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<OrdersDao> orders;
    std::shared_ptr<SyncDao> sync;
    std::shared_ptr<PosOrderRepository> outbox;
    std::shared_ptr<PosOrderRepositoryImpl> repository;
    Store() {
        const QString path = dir.path();
        database = std::make_shared<AppDatabase>(AppDatabase::Options{[path] { return path; }, &storage, {}, {}}, Clock::system());
        orders = std::make_shared<OrdersDao>(*database);
        sync = std::make_shared<SyncDao>(*database, database->clock());
        outbox = std::make_shared<PosOrderRepository>(orders, sync, nullptr, Clock::system());
        repository = std::make_shared<PosOrderRepositoryImpl>(
            std::make_shared<PosOrderLocalDataSource>(orders, database, Clock::system()), outbox,
            std::make_shared<CustomerRepository>(database, nullptr), [] { return QDateTime::currentDateTime(); });
        // A first query makes sure the database is open, so that the cost of opening it does not
        // land in the first timed call.
        QCoro::waitFor(database->customSelect(QStringLiteral("SELECT 1")));
    }
};

CreateOrderParams sale(int lines, std::optional<QString> reference) {
    CreateOrderParams p;
    for (int i = 0; i < lines; ++i) {
        PosCartLineEntity line;
        line.itemId = i + 1;
        line.name = QStringLiteral("{\"en\":\"Item %1\"}").arg(i);
        line.unitPrice = *Money::parse(u"8.70");
        line.taxRate = *Money::parse(u"15");
        line.quantity = 2;
        p.cartLines.push_back(line);
    }
    TenderEntity cash;
    cash.method = QStringLiteral("Cash");
    cash.amount = *Money::parse(u"1000");
    p.tenders = {cash};
    p.paymentMethod = QStringLiteral("Cash");
    p.qrCodeData = QStringLiteral("QR");
    p.referenceNumber = std::move(reference);
    return p;
}

void BM_CreateOrderWith50Lines(benchmark::State& state) {
    Store store;
    // The sale is built inside the loop, so making its 50 lines is part of the time. The orders
    // pile up in the store from round to round.
    for (auto _ : state) QCoro::waitFor(store.repository->createOrder(sale(50, std::nullopt)));
}
BENCHMARK(BM_CreateOrderWith50Lines)->Unit(benchmark::kMillisecond);

void BM_CreateCustomerAmong100k(benchmark::State& state) {
    Store store;
    QCoro::waitFor(store.database->run([](db::DbConnection& c) {
        // One transaction around all the inserts means one commit instead of 100,000, which keeps
        // the setup short.
        c.transaction([](db::DbConnection& t) {
            for (int i = 1; i <= 100'000; ++i) {
                auto row = db::CustomersCompanion::insert(QStringLiteral("u%1").arg(i), QStringLiteral("g%1").arg(i),
                                                          QStringLiteral("Customer %1").arg(i),
                                                          QStringLiteral("+9665%1").arg(i, 8, 10, QLatin1Char('0')));
                row.id = i;
                t.insert(row);
            }
        });
    }));
    int n = 0;
    for (auto _ : state) {
        // Seeded numbers start with +9665 and these with 07, and n grows each round (0700000001,
        // 0700000002), so every call brings a phone that no stored customer has.
        const QString phone = QStringLiteral("07%1").arg(++n, 8, 10, QLatin1Char('0'));
        QCoro::waitFor(store.outbox->createCustomer(std::nullopt, QStringLiteral("New"), QStringLiteral("One"), phone));
    }
}
BENCHMARK(BM_CreateCustomerAmong100k)->Unit(benchmark::kMillisecond);

// Today's last sequence among orders of 20 days (the size argument: all orders).
void BM_LastSequence(benchmark::State& state) {
    Store store;
    // Read once and used for both the seeding and the query, so a run that passes midnight still
    // looks for the day it filled.
    const QDateTime today = QDateTime::currentDateTime();
    const int orders = int(state.range(0));
    QCoro::waitFor(store.database->run([today, orders](db::DbConnection& c) {
        c.transaction([today, orders](db::DbConnection& t) {
            for (int i = 1; i <= orders; ++i) {
                // Order i is dated i % 20 days back, so today's orders are those with i = 20, 40,
                // 60 and so on, one in twenty.
                const QString ref = ReferenceNumberGenerator::fromSequence(i, today.addDays(-(i % 20)), QStringLiteral("RIY01"));
                auto order = db::OrdersCompanion::insert(ref, QStringLiteral("completed"));
                order.id = -i;
                order.referenceNumber = ref;
                t.insert(order);
            }
        });
    }));
    qint64 last = 0;
    for (auto _ : state) {
        last = QCoro::waitFor(ReferenceNumberGenerator::lastSequence(*store.database, today, QStringLiteral("RIY01")));
        benchmark::DoNotOptimize(last);
    }
    // The highest multiple of 20 that was seeded: 10,000 for 10,000 orders, and it would be 10,000
    // for 10,015 too. The check keeps a fast but wrong query from passing as a good time.
    if (last != orders - orders % 20) state.SkipWithError("wrong last sequence");
    state.SetLabel("target: < 1 ms");
}
BENCHMARK(BM_LastSequence)->Arg(10'000)->Arg(100'000)->Arg(300'000)->Unit(benchmark::kMillisecond);

std::vector<OrderWithCustomer> historyRows(int count) {
    std::vector<OrderWithCustomer> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        OrderWithCustomer row;
        row.order.id = -i - 1;
        // Rows 0, 3, 6 and so on are in progress: 6,667 of 20,000, the other 13,333 completed.
        row.order.status = i % 3 ? QStringLiteral("completed") : QStringLiteral("in_progress");
        row.order.referenceNumber = QStringLiteral("20260315-RIY01-%1").arg(i, 6, 10, QLatin1Char('0'));
        row.order.totalPrice = 10.5 + i;
        row.order.posSessionId = i % 7;
        row.order.createdAt = QDateTime(QDate(2026, 3, 15), QTime(9, 30));
        // Only odd rows get a customer, so the mapper and the filter also meet orders without one.
        if (i % 2) row.customer = db::Customer{.id = i, .fullName = QStringLiteral("Customer %1").arg(i), .phoneNumber = QStringLiteral("050%1").arg(i)};
        rows.push_back(std::move(row));
    }
    return rows;
}

void BM_HistoryRedeliveryOf20k(benchmark::State& state) {
    const auto rows = historyRows(20'000);
    const QDateTime now = QDateTime::currentDateTime();
    for (auto _ : state) {
        std::vector<PosOrderEntity> orders;
        orders.reserve(rows.size());
        // Mapping is timed here along with the filter, as a re-delivery brings the whole list
        // anew.
        for (const auto& row : rows) orders.push_back(pos_mappers::toOrderEntity(row, now));
        // Every reference number holds this text in capitals, so the search text by itself rules
        // out no row.
        benchmark::DoNotOptimize(applyOrderFilters(orders, OrderFilter::completed, QStringLiteral("riy01"), 3));
    }
}
BENCHMARK(BM_HistoryRedeliveryOf20k)->Unit(benchmark::kMillisecond);

void BM_HistoryKeystrokeOver20k(benchmark::State& state) {
    const auto rows = historyRows(20'000);
    std::vector<PosOrderEntity> orders;
    // Mapped before the loop, so a keystroke is charged for the filter alone.
    for (const auto& row : rows) orders.push_back(pos_mappers::toOrderEntity(row, QDateTime::currentDateTime()));
    // Six customer names hold this text: 1999 and the odd numbers from 19991 to 19999, since even
    // rows have no customer. Nearly all of the list is read and turned down.
    for (auto _ : state) benchmark::DoNotOptimize(applyOrderFilters(orders, OrderFilter::all, QStringLiteral("customer 1999"), std::nullopt));
}
BENCHMARK(BM_HistoryKeystrokeOver20k)->Unit(benchmark::kMillisecond);

void BM_HistoryOneAppendedRow(benchmark::State& state) {
    GridColumns columns;
    GridColumn reference;
    reference.field = QStringLiteral("referenceNo");
    reference.title = QStringLiteral("Reference No.");
    columns << reference;
    GridRows rows;
    // The _orderId value has no column of its own; it travels in the row beside the one shown
    // field.
    for (int i = 0; i < 20'000; ++i) rows.push_back(GridRow{{"_orderId", i}, {"referenceNo", QStringLiteral("R%1").arg(i)}});
    PosDataGrid grid(columns, rows, {});
    grid.resize(800, 600);
    QCoreApplication::processEvents();
    // Brings the grid up to date with the first 20,000 rows before timing, so the first round does
    // not pay for them.
    grid.grid()->syncNow();
    // Carries on from the last seeded id, 19,999, so each appended row has a new one.
    int next = 20'000;
    for (auto _ : state) {
        rows.push_back(GridRow{{"_orderId", next}, {"referenceNo", QStringLiteral("R%1").arg(next)}});
        ++next;
        // The grid is handed the whole list, not just the new row, so the time includes whatever
        // it does to take in the other 20,000.
        grid.setInput(columns, rows);
        grid.grid()->syncNow();
    }
}
BENCHMARK(BM_HistoryOneAppendedRow)->Unit(benchmark::kMillisecond);

}  // namespace
