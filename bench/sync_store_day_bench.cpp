// A store's day against the development tenant over loopback (real HTTP, the program's REST client):
// a new till's first download to a usable catalog (target: 100,000 items under 4 s), and twenty sales
// queued while the tenant was away, pushed once it is back (target: under 2 s).
// VANTO_BENCH_SMALL=1 runs a tenth of the catalog.
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "core/cache/secure_storage.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/helpers/clock.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/engine/sync_engine.h"
#include "support/development_tenant.h"

namespace {

// Times a till filling an empty catalog, and a till sending queued sales, against a tenant built
// once per benchmark. Each round makes a new Till, whose temporary directory gives it a database
// of its own, then drives its SyncEngine through reloadAll or triggerPush and blocks until that
// ends. The tenant lives through all rounds of a benchmark, so its counts carry on while the till
// starts afresh. Setup and checks run with the timer paused.
int scale() { return qEnvironmentVariableIntValue("VANTO_BENCH_SMALL") == 1 ? 10 : 1; }

template <class T>
T wait(QCoro::Task<T> task) {
    // Benchmark bodies are plain functions and cannot co_await, so waitFor runs an event loop here
    // until the task has finished.
    return QCoro::waitFor(std::move(task));
}

// A till's database and sync engine reaching the tenant with a location token of its own.
struct Till {
    explicit Till(DevelopmentTenant& tenant) {
        // Set before the data source takes the client of the same tenant.sync(), so that the
        // engine has a token from its first request.
        tenant.sync().manager().setLocationToken(tenant.issueLocationToken());
        engine = std::make_unique<SyncEngine>(catalogDao, shared, ordersDao,
                                              std::make_shared<SyncRemoteDataSource>(tenant.sync().client()), sessionDao,
                                              syncDao, nullptr, Clock::system());
    }
    // Stops the engine while the database and DAOs it was given still exist: members are destroyed
    // only after this body has run.
    ~Till() { engine->stop(); }

    qint64 count(const char* table) {
        // A table name cannot be a bound parameter, so it becomes part of the text; the callers
        // pass fixed names.
        const QString sql = QStringLiteral("SELECT count(*) AS n FROM ") + QString::fromLatin1(table);
        return wait(database.read([sql](db::DbConnection& c) { return c.query(sql).front().integer("n").value_or(0); }));
    }

    void queueSales(int count) {
        // One transaction holds the whole batch, so sales and their outbox rows are stored
        // together or not at all.
        wait(database.transaction([count](db::DbConnection& c) {
            for (int n = 1; n <= count; ++n) {
                auto order = db::OrdersCompanion::insert(QUuid::createUuid().toString(QUuid::WithoutBraces),
                                                         QStringLiteral("completed"));
                // Ids run from -1 down to -count, and the outbox row names its sale by the same
                // number as text: the third sale is order -3 with entity "-3". A second call on
                // the same till would start at -1 again.
                order.id = -n;
                // Padded to six digits: n = 7 ends in 000007.
                order.referenceNumber = QStringLiteral("20261227-RIY01D2-%1").arg(n, 6, 10, QLatin1Char('0'));
                order.totalPrice = 57.5;
                order.posSessionId = 1;
                std::vector<db::OrderItemsCompanion> lines;
                for (int i = 0; i < 3; ++i) {
                    auto line = db::OrderItemsCompanion::insert(1);
                    line.itemId = i + 1;
                    line.price = 19.0;
                    lines.push_back(line);
                }
                std::vector<db::OrderTendersCompanion> tenders{
                    db::OrderTendersCompanion::insert(0, QStringLiteral("Cash"), 57.5, QStringLiteral("idle"))};
                auto outbox = db::OutboxOpsCompanion::insert(QStringLiteral("order"), QString::number(-n),
                                                             QStringLiteral("create"), QStringLiteral("{}"),
                                                             QUuid::createUuid().toString(QUuid::WithoutBraces));
                outbox.priority = 20;
                OrdersDao::createOrderWithStockUpdate(c, order, lines, tenders, outbox);
            }
        }));
    }

    // The order of the members matters. They are destroyed from the last up: engine, DAOs,
    // database, and only then the storage and directory that the database was opened on.
    QTemporaryDir dir;
    InMemorySecureStorage storage;
    AppDatabase database{AppDatabase::Options{[path = dir.path()] { return path; }, &storage, {}, {}}, Clock::system()};
    // The database is a member, so the deleter does nothing; a copy of this pointer must not
    // outlive the till.
    std::shared_ptr<AppDatabase> shared{&database, [](AppDatabase*) {}};
    std::shared_ptr<SyncDao> syncDao = std::make_shared<SyncDao>(database, database.clock());
    std::shared_ptr<CatalogDao> catalogDao = std::make_shared<CatalogDao>(database, database.clock());
    std::shared_ptr<OrdersDao> ordersDao = std::make_shared<OrdersDao>(database);
    std::shared_ptr<SessionDao> sessionDao = std::make_shared<SessionDao>(database);
    std::unique_ptr<SyncEngine> engine;
};

void BM_BindToUsableCatalog(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0)) / scale();
    DevelopmentTenant tenant(DevelopmentTenant::Options{0, items, 24, 200, false});
    for (auto _ : state) {
        state.PauseTiming();
        auto till = std::make_unique<Till>(tenant);
        state.ResumeTiming();
        wait(till->engine->reloadAll());
        state.PauseTiming();
        // Counted with the timer paused; a quick but partial download must not pass as a good
        // figure.
        if (till->count("items") != items) state.SkipWithError("the catalog is incomplete");
        till.reset();
        state.ResumeTiming();
    }
    state.counters["items"] = items;
}
BENCHMARK(BM_BindToUsableCatalog)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TwentyOfflineSalesPushedOnReturn(benchmark::State& state) {
    DevelopmentTenant tenant(DevelopmentTenant::Options{0, 200, 8, 20, false});
    for (auto _ : state) {
        state.PauseTiming();
        Till till(tenant);
        wait(till.engine->reloadAll());  // the session and its token
        // Stopped before the sales are queued, so that they wait for the timed triggerPush.
        till.engine->stop();
        // Earlier rounds are in this count, so only the difference is checked: from 20 it must
        // reach 40.
        const int before = tenant.ledger().received;
        till.queueSales(20);
        state.ResumeTiming();
        wait(till.engine->triggerPush());
        state.PauseTiming();
        if (till.count("outbox_ops") != 0 || tenant.ledger().received != before + 20) state.SkipWithError("sales left behind");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TwentyOfflineSalesPushedOnReturn)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
