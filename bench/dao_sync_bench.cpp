// The outbox drain's query with 1,000 pending entries, some waiting on unresolved customers.
#include <benchmark/benchmark.h>

#include "core/components/database/daos/sync_dao.h"
#include "support/dao_bench_fixture.h"

namespace {

// Times getPendingOps(10) on the shared fixture database, after filling its outbox_ops and id_map
// tables once per process. The seeded entries mix types, statuses, priorities and dependencies, so
// the query has rows to sort out.
void BM_GetPendingOps(benchmark::State& state) {
    auto& fixture = dao_bench::Fixture::shared();
    // The library may call this function several times, and a second seeding would repeat the keys
    // 'k1' to 'k1000'.
    static bool seeded = false;
    if (!seeded) {
        QCoro::waitFor(fixture.db().transaction([](db::DbConnection& c) {
            // Entry 42 is a failed order with one attempt that depends on customer '-42'; entry 30
            // is a pending customer with priority 10.
            c.execute(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                "INSERT INTO outbox_ops (type, entity_id, operation, payload_json, idempotency_key, status, attempts, "
                "next_retry_at, created_at, depends_on_type, depends_on_local_id, priority) "
                "SELECT CASE WHEN i % 10 = 0 THEN 'customer' ELSE 'order' END, -i, 'create', '{}', 'k' || i, "
                "CASE WHEN i % 7 = 0 THEN 'failed' ELSE 'pending' END, i % 7 = 0, 1700000000 + i, 1700000000 + i, "
                "CASE WHEN i % 3 = 0 THEN 'customer' END, CASE WHEN i % 3 = 0 THEN CAST(-(i % 50) AS TEXT) END, "
                "CASE WHEN i % 10 = 0 THEN 10 ELSE 20 END FROM n"));
            // Even customers get a backend id ('-42' maps to '9042'), odd ones NULL, so entry 51
            // depends on the unresolved '-1'.
            c.execute(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
                "INSERT INTO id_map (entity_type, local_id, backend_id) "
                "SELECT 'customer', CAST(-i AS TEXT), CASE WHEN i % 2 = 0 THEN CAST(9000 + i AS TEXT) END FROM n"));
        }));
        seeded = true;
    }
    auto& dao = fixture.db().syncDao();
    std::size_t returned = 0;
    for (auto _ : state) returned = QCoro::waitFor(dao.getPendingOps(10)).size();
    state.counters["returned"] = static_cast<double>(returned);
}
BENCHMARK(BM_GetPendingOps)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
