// Opening a new database file: thread start, WAL, busy timeout and the 16 tables at version 29.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "core/cache/secure_storage.h"
#include "core/components/database/app_database.h"
#include "core/helpers/clock.h"

// Measures AppDatabase from its construction on an empty temporary directory, through a first
// query, to its destruction.
static void BM_OpenNewFileAndCreateSchema(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        InMemorySecureStorage storage;
        const QString path = dir.path();
        state.ResumeTiming();
        {
            // The inner scope ends the database before the storage it points to and the directory
            // that holds its file.
            AppDatabase database(AppDatabase::Options{[path] { return path; }, &storage, {}, {}}, Clock::system());
            // Waiting for a trivial query keeps the iteration going until the database answers.
            QCoro::waitFor(database.customSelect(QStringLiteral("SELECT 1")));
        }
    }
}
BENCHMARK(BM_OpenNewFileAndCreateSchema)->Unit(benchmark::kMillisecond)->UseRealTime();
