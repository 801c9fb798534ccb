// Finalising a paid 50-line sale, the PDF left out: the open session, the QR payload, the reference
// number, the order with its tenders and outbox entry (one transaction) and the receipt data.
// Target: under 20 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "core/app_session/domain/session_snapshot_source.h"
#include "core/cache/secure_storage.h"
#include "core/components/database/app_database.h"
#include "core/helpers/clock.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/sync/repositories/customer_repository.h"
#include "core/sync/repositories/pos_order_repository.h"
#include "features/point_of_sale/application/create_order_use_case.h"
#include "features/point_of_sale/application/order_finalization.h"
#include "features/point_of_sale/data/services/receipt_data_builder.h"

// Times finalize on a database in a temporary folder, with the same 50-line cash sale each round.
// The setup stores an open session, then builds the chain from the DAOs through the outbox and
// local data source to the order repository and the finalizer. All of it runs before the timed
// loop, which changes the order id alone and stops at the first sale that is not completed.
static void BM_FinalizeSaleWith50Lines(benchmark::State& state) {
    QTemporaryDir dir;
    InMemorySecureStorage storage;
    const QString path = dir.path();
    // The options take the address of storage, so storage and dir are declared first and outlive
    // the database.
    auto database = std::make_shared<AppDatabase>(AppDatabase::Options{[path] { return path; }, &storage, {}, {}}, Clock::system());
    auto session = db::PosSessionsCompanion::insert(QDateTime::currentDateTimeUtc(), QStringLiteral("open"));
    session.id = 1;
    QCoro::waitFor(database->sessionDao().upsertRemoteSession(session));

    // These pointers share ownership of the database but point at DAOs inside it: holding one
    // keeps the whole database alive, and no DAO is ever deleted by itself.
    std::shared_ptr<OrdersDao> orders(database, &database->ordersDao());
    std::shared_ptr<SyncDao> sync(database, &database->syncDao());
    std::shared_ptr<SessionDao> sessions(database, &database->sessionDao());
    const QDateTime now(QDate(2026, 3, 15), QTime(12, 0));
    // One fixed time serves the repository, the receipt builder and the finalizer, so the day does
    // not change during a run.
    auto trustedNow = [now] { return now; };
    auto outbox = std::make_shared<PosOrderRepository>(orders, sync, nullptr, Clock::system());
    auto local = std::make_shared<PosOrderLocalDataSource>(orders, database, Clock::system());
    auto repository = std::make_shared<PosOrderRepositoryImpl>(
        local, outbox, std::make_shared<CustomerRepository>(database, nullptr), trustedNow);
    auto snapshot = std::make_shared<AppSessionSnapshot>();
    TenantEntity tenant;
    tenant.companyNameAr = QStringLiteral("متجر");
    tenant.vatNumber = QStringLiteral("300000000000003");
    snapshot->activeTenant = tenant;
    auto snapshots = std::make_shared<FunctionSnapshotSource>(AppSessionSnapshotPtr(snapshot));

    OrderFinalizer::Dependencies deps;
    deps.sessions = sessions;
    deps.createOrder = std::make_shared<CreateOrderUseCase>(repository);
    deps.receipts = std::make_shared<ReceiptDataBuilder>(snapshots, trustedNow);
    deps.snapshots = snapshots;
    deps.trustedNow = trustedNow;
    // Does nothing, so the tab stays as built and can be finalised again in the next round.
    deps.completeTab = [](qint64, std::shared_ptr<const ReceiptData>) {};
    OrderFinalizer finalizer(std::move(deps));

    SectionState tab = SectionState::initial(0);
    for (int i = 0; i < 50; ++i) {
        PosCartLineEntity line;
        line.itemId = i + 1;
        line.name = QStringLiteral(R"({"en":"Item %1","ar":"صنف"})").arg(i + 1);
        line.unitPrice = *Money::parse(u"10");
        line.taxRate = *Money::parse(u"15");
        line.quantity = 2;
        tab.order.items.append(line);
    }
    TenderEntity cash;
    cash.id = QStringLiteral("cash");
    cash.method = QStringLiteral("Cash");
    // 50 lines of 2 at 10 make 1,000, or 1,150 with 15% on top; 1,200 covers both.
    cash.amount = *Money::parse(u"1200");
    tab.payment.tenders = {cash};

    qint64 sequence = 0;
    for (auto _ : state) {
        // Counts up from 1, so no round repeats an earlier order id.
        tab.order.id = ++sequence;
        const auto result = QCoro::waitFor(finalizer.finalize(tab));
        if (result.outcome != OrderFinalizer::Outcome::completed) {
            state.SkipWithError("the sale was not stored");
            // SkipWithError only marks the run as failed; the break is what leaves the loop.
            break;
        }
        benchmark::DoNotOptimize(result.receipt);
    }
}
BENCHMARK(BM_FinalizeSaleWith50Lines)->Unit(benchmark::kMillisecond);
