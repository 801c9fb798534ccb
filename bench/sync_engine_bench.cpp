// The sync engine's speed targets: the bootstrap of a full catalog over loopback, one pulled page of
// 1,000 changes, and draining 1,000 queued sales (remote answering at once, and over loopback).
// VANTO_BENCH_SMALL=1 runs a tenth of the sizes.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <map>
#include <benchmark/benchmark.h>

#include "core/cache/secure_storage.h"
#include "core/components/database/app_database.h"
#include "core/helpers/clock.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/engine/bootstrap_engine.h"
#include "core/sync/engine/pull_engine.h"
#include "core/sync/engine/push_engine.h"
#include "core/sync/engine/sync_engine.h"
#include "support/sync_tenant.h"

namespace {

int scale() { return qEnvironmentVariableIntValue("VANTO_BENCH_SMALL") == 1 ? 10 : 1; }

template <class T>
T wait(QCoro::Task<T> task) {
    return QCoro::waitFor(std::move(task));
}

// The longest time the UI event loop went without running a 1 ms timer.
class StallMeter {
public:
    StallMeter() {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            if (last_ > 0) longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
        clock_.start();
        timer_.start();
    }
    double longestMs() const { return static_cast<double>(longest_) / 1e6; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

struct Store {
    QTemporaryDir dir;
    InMemorySecureStorage storage;
    AppDatabase database{AppDatabase::Options{[path = dir.path()] { return path; }, &storage, {}, {}}, Clock::system()};
    std::shared_ptr<AppDatabase> shared{&database, [](AppDatabase*) {}};
    std::shared_ptr<SyncDao> syncDao = std::make_shared<SyncDao>(database, database.clock());
    std::shared_ptr<CatalogDao> catalogDao = std::make_shared<CatalogDao>(database, database.clock());
    std::shared_ptr<OrdersDao> ordersDao = std::make_shared<OrdersDao>(database);
    std::shared_ptr<SessionDao> sessionDao = std::make_shared<SessionDao>(database);

    SyncEngine engine(std::shared_ptr<SyncRemoteDataSource> remote) {
        return SyncEngine(catalogDao, shared, ordersDao, std::move(remote), sessionDao, syncDao, nullptr, Clock::system());
    }

    void queueSales(int count) {
        wait(database.transaction([count](db::DbConnection& c) {
            for (int n = 1; n <= count; ++n) {
                const QString uuid = QStringLiteral("R-%1").arg(n);
                auto order = db::OrdersCompanion::insert(uuid, QStringLiteral("completed"));
                order.id = -n;
                order.referenceNumber = uuid;
                order.totalPrice = 57.5;
                std::vector<db::OrderItemsCompanion> lines;
                for (int i = 0; i < 5; ++i) {
                    auto line = db::OrderItemsCompanion::insert(1);
                    line.itemId = i + 1;
                    line.price = 11.5;
                    lines.push_back(line);
                }
                std::vector<db::OrderTendersCompanion> tenders{
                    db::OrderTendersCompanion::insert(0, QStringLiteral("Cash"), 57.5, QStringLiteral("idle"))};
                auto outbox = db::OutboxOpsCompanion::insert(QStringLiteral("order"), QString::number(-n),
                                                             QStringLiteral("create"), QStringLiteral("{}"), uuid);
                outbox.priority = 20;
                OrdersDao::createOrderWithStockUpdate(c, order, lines, tenders, outbox);
            }
        }));
    }
};

// A remote that answers at once: pushes with the next server id, one scripted change page.
class InstantRemote final : public SyncRemoteDataSource {
public:
    InstantRemote() : SyncRemoteDataSource(nullptr) {}
    QJsonObject changes;
    qint64 nextId = 1000;

    QCoro::Task<QJsonObject> fetchChanges(std::optional<QString>) override {
        QJsonObject page = changes;
        changes = emptyChangesPage();
        co_return page;
    }
    QCoro::Task<QJsonObject> pushOperation(std::optional<QString>, QString, QJsonObject, QString) override {
        co_return QJsonObject{{QStringLiteral("id"), nextId++}};
    }
};

struct Catalog {
    std::map<QString, std::vector<QJsonObject>> datasets;
};

Catalog fullCatalog(int items, int categories, int customers) {
    Catalog out;
    std::vector<QJsonObject> records;
    for (int i = 1; i <= categories; ++i)
        records.push_back({{"id", i}, {"name", QJsonObject{{"en", QStringLiteral("Category %1").arg(i)}, {"ar", "فئة"}}}});
    out.datasets["categories"] = records;
    records.clear();
    for (int i = 1; i <= items; ++i)
        records.push_back({{"id", i}, {"name", QJsonObject{{"en", QStringLiteral("Item %1").arg(i)}, {"ar", "صنف"}}},
                           {"sku", QStringLiteral("SKU-%1").arg(i)}, {"barcode", 6281000000000LL + i}, {"price", 10.5},
                           {"tax_percent", 15}, {"quantity", 12}, {"categories", QJsonArray{QJsonObject{{"id", 1 + i % categories}}}},
                           {"image_view_url", ""}});
    out.datasets["items"] = records;
    records.clear();
    for (int i = 1; i <= customers; ++i)
        records.push_back({{"id", i}, {"uuid", QStringLiteral("cu-%1").arg(i)}, {"global_id", QStringLiteral("g%1").arg(i)},
                           {"full_name", "Customer"}, {"phone_number", QStringLiteral("05%1").arg(i)}});
    out.datasets["customers"] = records;
    return out;
}

// The bootstrap's pages as the tunnel gives them, answered at once: the client's own time.
class CatalogRemote final : public SyncRemoteDataSource {
public:
    explicit CatalogRemote(const Catalog& catalog) : SyncRemoteDataSource(nullptr), catalog_(catalog) {}
    QCoro::Task<QJsonObject> fetchBootstrapBatch(std::optional<QString> cursor, int perPage, QString path,
                                                 std::optional<QStringList>) override {
        const auto& records = catalog_.datasets.at(path.mid(1));
        const int offset = cursor ? cursor->toInt() : 0;
        QJsonArray slice;
        for (int i = offset; i < std::min<int>(offset + perPage, static_cast<int>(records.size())); ++i) slice.append(records[i]);
        const bool more = offset + perPage < static_cast<int>(records.size());
        QJsonObject pagination{{"has_more_pages", more}};
        pagination.insert("next_cursor", more ? QJsonValue(QString::number(offset + perPage)) : QJsonValue(QJsonValue::Null));
        // Through its JSON text, as an answer arrives.
        const QByteArray text = QJsonDocument(QJsonObject{{"latest_sync_id", 4711},
                                                          {"data", QJsonObject{{path.mid(1), slice}, {"pagination", pagination}}}})
                                    .toJson(QJsonDocument::Compact);
        co_return QJsonDocument::fromJson(text).object();
    }

private:
    const Catalog& catalog_;
};

void BM_BootstrapInstantRemote(benchmark::State& state) {
    const Catalog catalog = fullCatalog(100'000 / scale(), 1'000 / scale(), 20'000 / scale());
    double stall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Store store;
        BootstrapEngine engine(*store.syncDao, *store.catalogDao, std::make_shared<CatalogRemote>(catalog));
        state.ResumeTiming();
        StallMeter meter;
        benchmark::DoNotOptimize(wait(engine.run([] { return false; })));
        stall = std::max(stall, meter.longestMs());
    }
    state.counters["max_ui_stall_ms"] = stall;
}
BENCHMARK(BM_BootstrapInstantRemote)->Iterations(1)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_BootstrapOverLoopback(benchmark::State& state) {
    const int items = 100'000 / scale();
    ScriptedSyncTenant tenant;
    for (auto& [name, records] : fullCatalog(items, 1'000 / scale(), 20'000 / scale()).datasets) tenant.setDataset(name, records);
    tenant.setLatestSyncId(4711);
    double stall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Store store;
        auto remote = std::make_shared<SyncRemoteDataSource>(tenant.client());
        BootstrapEngine engine(*store.syncDao, *store.catalogDao, remote);
        state.ResumeTiming();
        StallMeter meter;
        benchmark::DoNotOptimize(wait(engine.run([] { return false; })));
        stall = std::max(stall, meter.longestMs());
    }
    state.counters["items"] = items;
    state.counters["max_ui_stall_ms"] = stall;
}
BENCHMARK(BM_BootstrapOverLoopback)->Iterations(1)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_PullPageOfThousandChanges(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Store store;
        auto remote = std::make_shared<InstantRemote>();
        QJsonArray items, customers;
        for (int i = 1; i <= 800; ++i)
            items.append(QJsonObject{{"id", i}, {"name", QStringLiteral("Item %1").arg(i)}, {"price", 3.5}, {"quantity", 4},
                                     {"category_ids", QJsonArray{1, 2}}});
        for (int i = 1; i <= 200; ++i)
            customers.append(QJsonObject{{"id", i}, {"full_name", "C"}, {"phone_number", "05"}});
        remote->changes = {{"data", QJsonObject{{"items", items}, {"customers", customers}}}, {"last_sync_id", 5000}};
        wait(store.syncDao->updateCursor(QStringLiteral("4999")));
        PullEngine pull(store.database, *store.syncDao, *store.catalogDao, *store.ordersDao, *store.sessionDao, remote, {}, Clock::system());
        state.ResumeTiming();
        wait(pull.pull());
    }
}
BENCHMARK(BM_PullPageOfThousandChanges)->Iterations(3)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_DrainThousandSalesInstantRemote(benchmark::State& state) {
    const int sales = 1'000 / scale();
    for (auto _ : state) {
        state.PauseTiming();
        Store store;
        store.queueSales(sales);
        auto remote = std::make_shared<InstantRemote>();
        SyncEngine engine = store.engine(remote);
        state.ResumeTiming();
        wait(engine.triggerPush());
    }
    state.counters["sales"] = sales;
}
BENCHMARK(BM_DrainThousandSalesInstantRemote)->Iterations(1)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_DrainThousandSalesOverLoopback(benchmark::State& state) {
    const int sales = 1'000 / scale();
    ScriptedSyncTenant tenant;
    for (auto _ : state) {
        state.PauseTiming();
        Store store;
        store.queueSales(sales);
        SyncEngine engine = store.engine(std::make_shared<SyncRemoteDataSource>(tenant.client()));
        state.ResumeTiming();
        wait(engine.triggerPush());
    }
    state.counters["sales"] = sales;
}
BENCHMARK(BM_DrainThousandSalesOverLoopback)->Iterations(1)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
