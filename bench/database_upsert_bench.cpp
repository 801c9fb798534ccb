// Upserting the catalog in pages of 100 items (each with its category link), one transaction per page,
// over a table that grows to 20,000 items and is then rewritten.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "core/cache/secure_storage.h"
#include "core/components/database/app_database.h"
#include "core/helpers/clock.h"

using namespace db;

namespace {

ItemsCompanion item(qint64 id) {
    auto values = ItemsCompanion::insert(QStringLiteral(R"({"en":"Item %1","ar":"صنف %1"})").arg(id));
    values.id = id;
    values.sku = QStringLiteral("SKU-%1").arg(id);
    values.barcode = QStringLiteral("62800%1").arg(id, 8, 10, QLatin1Char('0'));
    values.price = 10.5 + static_cast<double>(id % 100);
    values.taxPercent = 15.0;
    values.type = QStringLiteral("product");
    values.isActive = true;
    values.quantity = id % 37;
    values.updatedAt = QDateTime::currentDateTime();
    return values;
}

}  // namespace

// rewriteLinks: delete the item's links and insert them again (as a catalog write does), instead of
// upserting the link. "category_items" has no index on "item_id" alone, so that delete scans the table.
static void upsertPages(benchmark::State& state, bool rewriteLinks) {
    QTemporaryDir dir;
    InMemorySecureStorage storage;
    const QString path = dir.path();
    AppDatabase database(AppDatabase::Options{[path] { return path; }, &storage, {}, {}}, Clock::system());
    constexpr qint64 kItems = 20000;
    constexpr qint64 kPage = 100;
    // The catalog is already downloaded: every page rewrites 100 of its 20,000 items.
    QCoro::waitFor(database.transaction([](DbConnection& c) {
        for (qint64 id = 1; id <= kItems; ++id) {
            c.upsert(item(id));
            c.upsert(CategoryItemsCompanion::insert(1 + id % 20, id));
        }
    }));
    qint64 next = 0;
    for (auto _ : state) {
        const qint64 first = next;
        next = (next + kPage) % kItems;
        QCoro::waitFor(database.transaction([first, rewriteLinks](DbConnection& c) {
            const auto& links = CategoryItem::table();
            for (qint64 id = first + 1; id <= first + kPage; ++id) {
                c.upsert(item(id));
                if (rewriteLinks) {
                    c.remove(links, links.col(QStringLiteral("item_id")).eq(id));
                    c.insert(CategoryItemsCompanion::insert(1 + id % 20, id));
                } else {
                    c.upsert(CategoryItemsCompanion::insert(1 + id % 20, id));
                }
            }
        }));
    }
    state.SetItemsProcessed(state.iterations() * kPage);
}

static void BM_UpsertItemPageOf100(benchmark::State& state) { upsertPages(state, false); }
BENCHMARK(BM_UpsertItemPageOf100)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_UpsertItemPageOf100RewritingLinks(benchmark::State& state) { upsertPages(state, true); }
BENCHMARK(BM_UpsertItemPageOf100RewritingLinks)->Unit(benchmark::kMillisecond)->UseRealTime();
