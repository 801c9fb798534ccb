/*
 * Builds a throwaway database in a temporary directory and fills it with generated rows, so that
 * queries can be timed against a realistic volume. Callers take the shared fixture, which is
 * filled on first use and blocks until its one transaction is done, then time their queries and
 * reduce the samples to a percentile. An application object must exist before that first use,
 * because the fill is awaited on a Qt event loop.
 */
#pragma once

#include <QCoreApplication>
#include <QCoroTask>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <vector>

#include "core/helpers/clock.h"
#include "core/cache/secure_storage.h"
#include "core/components/database/app_database.h"

// A database file with a full-size point-of-sale history, built with set-based SQL so it takes seconds:
// 50,000 items in 50 categories, 1,000 customers, 36,000 orders in 18 sessions of 2,000 (5 lines and
// 2 tenders each). VANTO_BENCH_SMALL=1 builds a tenth of it (for quick CI runs).
namespace dao_bench {

// Unset, not a number or any value other than 1 means full size.
inline int scale() { return qEnvironmentVariableIntValue("VANTO_BENCH_SMALL") == 1 ? 10 : 1; }
inline int itemCount() { return 50'000 / scale(); }
inline int orderCount() { return 36'000 / scale(); }
// Shrinks together with the order count, so there are 18 sessions at either size: 36,000 / 2,000
// or 3,600 / 200.
inline int ordersPerSession() { return 2'000 / scale(); }

class Fixture {
public:
    Fixture() : database_(AppDatabase::Options{[path = dir_.path()] { return path; }, &storage_, {}, {}}, Clock::system()) {
        const qint64 items = itemCount();
        const qint64 orders = orderCount();
        const qint64 perSession = ordersPerSession();
        QCoro::waitFor(database_.transaction([items, orders, perSession](db::DbConnection& c) {
            // Yields i = 1, 2, 3 and so on up to the first bound value, so a statement that starts
            // with it takes its row count as its first parameter.
            const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ");
            c.execute(numbers + QStringLiteral(
                                    "INSERT INTO categories (id, name, is_active) SELECT i, '{\"en\":\"Category ' || i || '\"}', 1 FROM n"),
                      {qint64{50}});
            c.execute(numbers + QStringLiteral(
                                    "INSERT INTO items (id, name, sku, barcode, price, tax_percent, is_active, quantity) "
                                    "SELECT i, '{\"en\":\"' || CASE i % 5 WHEN 0 THEN 'Green tea' WHEN 1 THEN 'Espresso' "
                                    "WHEN 2 THEN 'Croissant' WHEN 3 THEN 'Orange juice' ELSE 'Water' END || ' ' || i || '\"}', "
                                    "'SKU-' || i, printf('628%010d', i), 10.0 + i % 7, 15.0, i % 20 != 0, 100 FROM n"),
                      {items});
            // Has to follow the items, whose ids it reads. Item 49 goes to category 50, item 50 to
            // category 1.
            c.execute(QStringLiteral("INSERT INTO category_items (category_id, item_id) SELECT id % 50 + 1, id FROM items"));
            c.execute(numbers + QStringLiteral(
                                    "INSERT INTO customers (id, uuid, global_id, full_name, phone_number) "
                                    "SELECT i, 'c-' || i, 'g-' || i, 'Customer ' || i, '05' || i FROM n"),
                      {qint64{1000}});
            // The bound values are integers, so the division truncates: at full size orders 1 to
            // 2,000 fall in session 1 and order 2,001 in session 2. Every fourth order has no
            // customer.
            c.execute(numbers + QStringLiteral(
                                    "INSERT INTO orders (id, uuid, status, reference_number, payment_method, subtotal, "
                                    "taxable_amount, total_price, total_due, subtotal_incl_tax, tax_amount, discount_amount, "
                                    "send_to_pos, customer_id, pos_session_id, created_at, updated_at) "
                                    "SELECT i, 'POS-' || i, 'completed', 'POS-' || i, 'cash', 100.0, 100.0, 115.0 - (i % 3) * 1.5, "
                                    "115.0 - (i % 3) * 1.5, 115.0, 15.0, (i % 3) * 1.5, 1, "
                                    "CASE WHEN i % 4 = 0 THEN NULL ELSE i % 1000 + 1 END, (i - 1) / ? + 1, "
                                    "1760000000 + i * 30, 1760000000 + i * 30 FROM n"),
                      {orders, perSession});
            // Rows 1 to 5 are the lines of order 1, row 6 starts order 2. The factor 7919 shares
            // no divisor with the item count, which scatters neighbouring lines over the catalog:
            // row 1 takes item 7,920 of 50,000.
            c.execute(numbers + QStringLiteral(
                                    "INSERT INTO order_items (order_id, item_id, name, price, price_incl_tax, quantity, "
                                    "tax_percent, tax_amount, subtotal, discount_amount, taxable_amount, row_total, "
                                    "row_total_incl_tax, created_at, updated_at) SELECT (i - 1) / 5 + 1, (i * 7919) % ? + 1, "
                                    "'Line', 20.0, 23.0, 1, 15.0, 3.0, 20.0, 0.0, 20.0, 20.0, 23.0, "
                                    "1760000000 + ((i - 1) / 5 + 1) * 30, 1760000000 + ((i - 1) / 5 + 1) * 30 FROM n"),
                      {orders * 5, items});
            // Rows 1 and 2 give order 1 an approved VISA tender and an idle cash one; rows 3 and 4
            // do the same for order 2 with MADA.
            c.execute(numbers + QStringLiteral(
                                    "INSERT INTO order_tenders (order_id, method, amount, status, card_scheme) "
                                    "SELECT (i - 1) / 2 + 1, CASE i % 2 WHEN 0 THEN 'Cash' ELSE 'Card' END, 57.5, "
                                    "CASE i % 2 WHEN 0 THEN 'idle' ELSE 'approved' END, "
                                    "CASE i % 4 WHEN 1 THEN 'VISA' WHEN 3 THEN 'MADA' ELSE NULL END FROM n"),
                      {orders * 2});
        }));
    }

    // One fixture per program, closed while the application object still exists.
    static Fixture& shared() {
        static Fixture* fixture = nullptr;
        if (!fixture) {
            fixture = new Fixture;
            // Qt runs this while the application object is being destroyed. The pointer is cleared
            // so that it never dangles.
            qAddPostRoutine([] {
                delete fixture;
                fixture = nullptr;
            });
        }
        return *fixture;
    }

    AppDatabase& db() { return database_; }
    // A session in the middle of the history.
    qint64 busySession() const { return 9; }

private:
    // Declaration order matters: the database is built from the directory's path and a pointer to
    // the storage, and must be destroyed before both.
    QTemporaryDir dir_;
    InMemorySecureStorage storage_;
    AppDatabase database_;
};

// The 95th percentile of the samples, in milliseconds.
inline double p95Ms(std::vector<double> samples) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    // The index is cut to a whole number: 10 samples give index 9, the largest, and 100 give index
    // 95.
    return samples[std::min(samples.size() - 1, static_cast<std::size_t>(samples.size() * 0.95))];
}

inline double elapsedMs(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace dao_bench
