// The session store of a large account: 200 tenants with 300 permissions each, read as a snapshot and
// written at sign-in.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "support/session_bench_store.h"
#include "core/app_session/data/app_session_local_data_source.h"
#include "core/app_session/data/app_session_prefs.h"
#include "core/cache/preferences_dao.h"
#include "core/cache/preferences_store.h"
#include "core/cache/secure_storage.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/location_dao.h"
#include "core/components/database/daos/tenant_dao.h"
#include "core/components/database/daos/user_dao.h"

namespace {

// Every tenant lists its own permissions: 299 shared texts and one of its own.
QList<TenantEntity> largeAccount() {
    // Shared base list, copied into each tenant below.
    QStringList permissions;
    for (int p = 0; p < 299; ++p) permissions << QStringLiteral("permission number %1").arg(p);
    QList<TenantEntity> tenants;
    for (int t = 0; t < 200; ++t) {
        TenantEntity tenant;
        tenant.id = QStringLiteral("tenant%1").arg(t);
        // The first tenant gets id "tenant0" and domain "tenant0.example"; the last is
        // "tenant199".
        tenant.domain = tenant.companyDomain = tenant.id + QStringLiteral(".example");
        tenant.companyNameAr = tenant.companyNameEn = QStringLiteral("Company %1").arg(t);
        tenant.primaryColor = tenant.secondaryColor = tenant.gradientStartColor = tenant.gradientEndColor =
            QStringLiteral("#123456");
        tenant.logoSquarePath = QStringLiteral("https://cdn.example/logo.png");
        // The same id as kUser, the user the account is stored for.
        tenant.userId = 7;
        tenant.role = QStringLiteral("manager");
        tenant.permissions = permissions;
        // Appending detaches this tenant's list from the shared one, so each tenant owns a list of
        // 300 entries, 60,000 in all.
        tenant.permissions << QStringLiteral("permission of tenant %1").arg(t);
        tenant.solutions = {{1, {}}, {65, {}}, {208, {}}};
        tenants << tenant;
    }
    return tenants;
}

using Store = SessionBenchStore;

const UserInfo kUser{7, QStringLiteral("Sara"), QStringLiteral("sara@example.com"), {}};

}  // namespace

// The account is stored and a tenant made active before the loop, so only reading is timed. Each
// round waits for the whole read to end; wall time is reported so that time spent waiting counts
// too.
static void BM_ReadSnapshotOfALargeAccount(benchmark::State& state) {
    Store store;
    QCoro::waitFor(store.source->persistAuthenticatedUser(largeAccount(), kUser));
    // Has to name one of the stored tenants, tenant0 to tenant199.
    QCoro::waitFor(store.source->setActiveTenantId(QStringLiteral("tenant150")));
    for (auto _ : state) {
        auto snapshot = QCoro::waitFor(store.source->readSnapshot());
        benchmark::DoNotOptimize(snapshot);
    }
}
BENCHMARK(BM_ReadSnapshotOfALargeAccount)->Unit(benchmark::kMillisecond)->UseRealTime();

// Writes the same account in each round: the first round fills a new store, the later ones write
// over what is already there. The tenants are built before the loop, so making 60,000 permission
// entries is not part of the time.
static void BM_PersistALargeAccount(benchmark::State& state) {
    Store store;
    const QList<TenantEntity> tenants = largeAccount();
    for (auto _ : state) QCoro::waitFor(store.source->persistAuthenticatedUser(tenants, kUser));
}
BENCHMARK(BM_PersistALargeAccount)->Unit(benchmark::kMillisecond)->UseRealTime();
