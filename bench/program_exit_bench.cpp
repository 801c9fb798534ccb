// The built program from process start to its window shown, and from its Quit to the process's end,
// on a profile whose database holds 100,000 items and 20,000 orders (5 lines and 2 tenders each;
// VANTO_BENCH_SMALL=1: a tenth). The program asks itself to quit as its window shows.
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "core/cache/secure_storage.h"
#include "core/components/database/app_database.h"
#include "core/helpers/clock.h"

namespace {

// Divisor for the row counts: 10 gives 10,000 items and 2,000 orders.
int scale() { return qEnvironmentVariableIntValue("VANTO_BENCH_SMALL") == 1 ? 10 : 1; }

// A profile whose database the program finds where it keeps its own, filled with set-based SQL.
class SeededProfile {
public:
    // Fills the database in one transaction, so the many inserts share a single commit. Storage is
    // declared before the database because the database keeps a pointer to it; in reverse order of
    // declaration the database goes first, and both are gone before the program under test opens
    // the file.
    SeededProfile() {
        // This folder name must equal the lower-cased XDG_DATA_HOME that environment() builds, or
        // the program would start on an empty profile.
        const QString data = dir_.filePath(QStringLiteral("xdg_data_home"));
        const QString directory = data + QStringLiteral("/Vanto/vanto_dudedev");
        QDir().mkpath(directory);
        InMemorySecureStorage storage;
        AppDatabase database(AppDatabase::Options{[directory] { return directory; }, &storage, {}, {}}, Clock::system());
        const qint64 items = 100'000 / scale();
        const qint64 orders = 20'000 / scale();
        QCoro::waitFor(database.transaction([items, orders](db::DbConnection& c) {
            // Counts from 1 to the first bound value, so one statement inserts all its rows. The
            // prefix comes first in the text, so its row count is the first parameter of each
            // insert.
            const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ");
            // Item 1 gets barcode 6280000000001 and price 11; prices cycle through 10 to 16.
            c.execute(numbers + QStringLiteral("INSERT INTO items (id, name, sku, barcode, price, tax_percent, is_active, quantity) "
                                               "SELECT i, '{\"en\":\"Item ' || i || '\"}', 'SKU-' || i, printf('628%010d', i), "
                                               "10.0 + i % 7, 15.0, 1, 100 FROM n"),
                      {items});
            // The totals are fixed at 100 plus 15 tax, 115 in all, which the lines and tenders
            // below add up to. Each order is stamped 30 later than the one before, so the times
            // differ and rise with the id.
            c.execute(numbers + QStringLiteral("INSERT INTO orders (id, uuid, status, reference_number, payment_method, subtotal, "
                                               "taxable_amount, total_price, total_due, subtotal_incl_tax, tax_amount, "
                                               "discount_amount, send_to_pos, created_at, updated_at) "
                                               "SELECT i, 'POS-' || i, 'completed', 'POS-' || i, 'cash', 100.0, 100.0, 115.0, "
                                               "115.0, 115.0, 15.0, 0.0, 1, 1760000000 + i * 30, 1760000000 + i * 30 FROM n"),
                      {orders});
            // Integer division groups the rows in fives: rows 1 to 5 go to order 1, row 6 to order
            // 2, row 100,000 to order 20,000. The item id is i % items + 1, so it stays within 1
            // to items: row 1 takes item 2 and the last row wraps to item 1. Five lines of 23 make
            // the order's 115.
            c.execute(numbers + QStringLiteral("INSERT INTO order_items (order_id, item_id, name, price, price_incl_tax, quantity, "
                                               "tax_percent, tax_amount, subtotal, discount_amount, taxable_amount, row_total, "
                                               "row_total_incl_tax, created_at, updated_at) SELECT (i - 1) / 5 + 1, i % ? + 1, "
                                               "'Line', 20.0, 23.0, 1, 15.0, 3.0, 20.0, 0.0, 20.0, 20.0, 23.0, 1760000000, 1760000000 "
                                               "FROM n"),
                      {orders * 5, items});
            // Rows 1 and 2 belong to order 1, rows 3 and 4 to order 2; two tenders of 57.5 cover
            // the 115.
            c.execute(numbers + QStringLiteral("INSERT INTO order_tenders (order_id, method, amount, status) "
                                               "SELECT (i - 1) / 2 + 1, 'Cash', 57.5, 'idle' FROM n"),
                      {orders * 2});
        }));
    }

    // Starts from the caller's environment, then replaces the display platform and the four XDG
    // folders, so the program needs no screen and reads the seeded profile instead of the user's
    // own.
    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("VANTO_QUIT_WHEN_SHOWN"), QStringLiteral("menu"));
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
            const QString path = dir_.filePath(QString::fromLatin1(name).toLower());
            QDir().mkpath(path);
            environment.insert(QString::fromLatin1(name), path);
        }
        return environment;
    }

private:
    QTemporaryDir dir_;
};

// Reports only the time from the quit message to the process's end, set by hand for each of the
// five runs; the time to the window goes into a separate counter. Both moments are read from the
// program's standard output and its exit.
void BM_ProgramQuitToProcessEnd(benchmark::State& state) {
    // Static, so the database is seeded once and reused if the benchmark function is entered
    // again.
    static SeededProfile profile;
    double shownTotalMs = 0;
    for (auto _ : state) {
        QProcess program;
        program.setProcessEnvironment(profile.environment());
        // Keeps standard error out of the output searched for the quit message.
        program.setProcessChannelMode(QProcess::SeparateChannels);
        QElapsedTimer started;
        started.start();
        program.start(QStringLiteral(VANTO_PROGRAM), {});
        // Collects everything read so far, because the message may arrive split over two reads.
        // Each wait lasts at most 30 seconds.
        QByteArray out;
        while (!out.contains("quit requested\n") && program.waitForReadyRead(30'000)) out += program.readAllStandardOutput();
        // The loop also ends when a wait times out or the process dies or fails to start, so the
        // message is looked for once more.
        if (!out.contains("quit requested\n")) {
            state.SkipWithError("the program never showed its window");
            break;
        }
        shownTotalMs += static_cast<double>(started.nsecsElapsed()) / 1e6;
        QElapsedTimer quitting;
        quitting.start();
        // A slow or failing exit ends the benchmark instead of being timed; a process still
        // running is killed as the QProcess goes out of scope.
        if (!program.waitForFinished(30'000) || program.exitCode() != 0) {
            state.SkipWithError("the program did not end cleanly after its Quit");
            break;
        }
        // Manual times are given in seconds, hence the division of nanoseconds by 1e9.
        state.SetIterationTime(static_cast<double>(quitting.nsecsElapsed()) / 1e9);
    }
    // The sum is divided by the number of runs: 2,000 ms over five runs shows as 400.
    state.counters["start_to_shown_ms"] = benchmark::Counter(shownTotalMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ProgramQuitToProcessEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
