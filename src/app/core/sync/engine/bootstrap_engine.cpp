#include "core/sync/engine/bootstrap_engine.h"

#include <QCoroFuture>
#include <algorithm>

#include "core/components/database/app_database.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/catalog_search_build.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/helpers/work_pool.h"
#include "core/services/logging/dev_log.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/engine/image_pre_warm_queue.h"
#include "core/sync/engine/page_reader.h"
#include "core/sync/engine/record_store.h"

namespace {

const QString kInProgress = QStringLiteral("in_progress");
const QString kCompleted = QStringLiteral("completed");
// Catalog pages share a commit of about as many pages as the download stored before it, from ten up
// to 200 (20,000 items), so the commits stay few as the catalog grows: the links' key (category, item)
// spreads each commit's links over most of that index's leaves, and each commit writes them again. A
// crash costs at most one commit's pages, fetched again from the cursor stored before them.
constexpr int kFewestPagesPerCommit = 10;
constexpr int kMostPagesPerCommit = 200;
// The page cache while the items download, in KiB (SQLite's default is 2 MB): the links' leaves, read
// and changed all over the index by every page, stay in it. The earlier size comes back after it.
constexpr int kDownloadCacheKib = 8 * 1024;
// While the items download, the log is copied into the file every 20,000 pages instead of SQLite's
// 1,000: each copy writes the item and link pages changed since the one before, and at 300,000 items
// the frequent copies wrote the same pages again and again (the database thread 6.4 -> 5.4 s). After
// it, SQLite's default again, and the log's file cut back to 4 MB once it is next emptied.
constexpr int kDownloadCheckpointPages = 20000;
constexpr int kCheckpointPages = 1000;
constexpr int kWalKeptBytes = 4 * 1024 * 1024;

const DevChannelLog& trace() {
    static const DevChannelLog channel = DevLog::channel(QStringLiteral("bootstrap"));
    return channel;
}

}  // namespace

// One dataset's page stores, on the database thread.
struct BootstrapEngine::StoreRun {
    // Set by a store that fails, so a page queued behind it writes nothing.
    std::atomic<bool> halted = false;
    int stored = 0;
    // The pages stored when the held transaction began.
    int heldFrom = 0;
};

struct BootstrapEngine::Dataset {
    BootstrapPage::Dataset kind;
    QString name;
    QString recordsKey;
    QString path;
    QString totalKey;
    int pageSize = 1000;
};

BootstrapEngine::BootstrapEngine(SyncDao& syncDao, CatalogDao& catalogDao, std::shared_ptr<SyncRemoteDataSource> remote,
                                 std::shared_ptr<ImagePreWarmQueue> images)
    : syncDao_(syncDao), catalogDao_(catalogDao), remote_(std::move(remote)), images_(std::move(images)) {}

std::optional<QString> BootstrapEngine::syncCursorSeed() const {
    if (syncIdStart_ && syncIdStart_ != syncIdEnd_) return QString::number(*syncIdStart_);
    if (syncIdEnd_) return QString::number(*syncIdEnd_);
    return std::nullopt;
}

void BootstrapEngine::throwIfCancelled(const CancelTest& isCancelled) {
    if (isCancelled && isCancelled()) throw BootstrapCancelledException();
}

QCoro::Task<bool> BootstrapEngine::run(CancelTest isCancelled) {
    const QString phase = co_await syncDao_.getBootstrapPhase();
    if (phase == kCompleted && co_await syncDao_.isBootstrapComplete()) co_return false;
    if (phase != kInProgress) {
        // A fresh download: its own first position, and the sync-tables list again.
        syncIdStart_.reset();
        syncIdEnd_.reset();
    }
    co_await syncDao_.setBootstrapPhase(kInProgress);
    throwIfCancelled(isCancelled);
    co_await syncDataset({BootstrapPage::Dataset::categories, QStringLiteral("categories"), QStringLiteral("categories"),
                          QStringLiteral("/categories"), QStringLiteral("total_categories_rows"), 1000},
                         isCancelled);
    throwIfCancelled(isCancelled);
    co_await syncDataset({BootstrapPage::Dataset::items, QStringLiteral("items"), QStringLiteral("items"),
                          QStringLiteral("/items"), QStringLiteral("total_items_rows"), 100},
                         isCancelled);
    throwIfCancelled(isCancelled);
    co_await syncDataset({BootstrapPage::Dataset::customers, QStringLiteral("customers"), QStringLiteral("customers"),
                          QStringLiteral("/customers"), QStringLiteral("total_customers_rows"), 1000},
                         isCancelled);
    const auto stored = co_await syncDao_.getLastCursor();
    if (!stored) {
        if (const auto seed = syncCursorSeed()) co_await syncDao_.updateCursor(*seed);
    }
    co_await syncDao_.setBootstrapPhase(kCompleted);
    co_return true;
}

QCoro::Task<BootstrapPageBody> BootstrapEngine::fetchPage(Dataset dataset, std::optional<QString> cursor, bool firstRequest) {
    std::optional<QStringList> tables;
    if (firstRequest) tables = QStringList{QStringLiteral("categories"), QStringLiteral("items"), QStringLiteral("customers")};
    co_return co_await remote_->fetchBootstrapPage(std::move(cursor), dataset.pageSize, dataset.path, std::move(tables));
}

BootstrapEngine::Arrival BootstrapEngine::decode(const Dataset& dataset, BootstrapPageBody page) {
    QFuture<std::shared_ptr<PageRows>> rows = work_pool::start([kind = dataset.kind, key = dataset.recordsKey, page] {
        if (!page.text.isEmpty()) return BootstrapPage::decodeText(kind, key, page.text);
        return BootstrapPage::decode(kind, key, page.object);
    });
    return Arrival{std::move(page), std::move(rows)};
}

QCoro::Task<BootstrapEngine::Arrival> BootstrapEngine::arrive(Dataset dataset, std::optional<QString> cursor, bool firstRequest) {
    BootstrapPageBody page = co_await fetchPage(dataset, std::move(cursor), firstRequest);
    co_return decode(dataset, std::move(page));
}

namespace {

// Waits for a page fetched ahead that will not be used, whatever its outcome.
template <class T>
QCoro::Task<> settle(std::optional<QCoro::Task<T>>& ahead) {
    if (!ahead) co_return;
    try {
        co_await *ahead;
    } catch (...) {
    }
    ahead.reset();
}

// The cursor of the page after this one when the page reads as one with more to come, read without
// failing: any fault of the page is found and reported in order once its records are decoded.
// `records` is the number of records in the page, 0 when they are no list.
std::optional<QString> nextCursorAhead(const QJsonObject& page, const std::optional<QString>& cursor, qsizetype records) {
    try {
        if (page_reader::errorMessage(page, QString())) return std::nullopt;
        const QJsonObject data = page_reader::object(page, QStringLiteral("data"));
        const QJsonObject pagination = page_reader::object(data, QStringLiteral("pagination"));
        const auto next = page_reader::text(pagination, QStringLiteral("next_cursor"));
        if (!page_reader::flag(pagination, QStringLiteral("has_more_pages")) || records == 0 || !next || next == cursor)
            return std::nullopt;
        return next;
    } catch (...) {
        return std::nullopt;
    }
}

// Waits for a task in flight, if any; its failure passes on.
QCoro::Task<> finish(std::optional<QCoro::Task<>>& task) {
    if (!task) co_return;
    QCoro::Task<> running = std::move(*task);
    task.reset();
    co_await running;
}

}  // namespace

QCoro::Task<> BootstrapEngine::syncDataset(Dataset dataset, CancelTest isCancelled) {
    const auto progress = co_await syncDao_.getDatasetProgress(dataset.name);
    const bool items = dataset.name == QLatin1String("items");
    if (progress && progress->isComplete) {
        // Stopped after its last page, before its index build was taken in.
        if (items) {
            co_await syncDao_.database().run([](db::DbConnection& c) {
                CatalogSearchBuild::discard(QString::fromStdString(c.database().getFilename()));
            });
        }
        co_return;
    }
    auto bodies = std::make_shared<CatalogDao::SearchIndex::Bodies>();
    searchBodies_ = items ? bodies : nullptr;
    // The indexes are built from the texts made ahead on the work pool while the items are
    // stored; a build that failed leaves the one fill from the stored rows.
    auto build = std::make_shared<std::shared_ptr<CatalogSearchBuild>>();
    auto cacheBefore = std::make_shared<std::optional<qint64>>();
    auto suspendIndex = [build, cacheBefore](db::DbConnection& c) {
        c.execute(QStringLiteral("PRAGMA wal_autocheckpoint = %1").arg(kDownloadCheckpointPages));
        const auto cache = c.query(QStringLiteral("PRAGMA cache_size"));
        if (!cache.empty()) *cacheBefore = cache.front().integer(QStringLiteral("cache_size"));
        c.execute(QStringLiteral("PRAGMA cache_size = %1").arg(-kDownloadCacheKib));
        CatalogDao::SearchIndex::suspend(c);
        *build = std::make_shared<CatalogSearchBuild>(QString::fromStdString(c.database().getFilename()));
    };
    auto rebuildIndex = [bodies, build, cacheBefore](db::DbConnection& c) {
        bool done = false;
        if (*build && !c.inTransaction() && (*build)->adopt()) {
            try {
                CatalogDao::SearchIndex::completeAdopted(c, *bodies);
                done = true;
            } catch (const db::DatabaseError&) {
                // Filled again below from the stored rows, which empties what the build wrote.
            }
        }
        if (!done) CatalogDao::SearchIndex::rebuild(c, bodies.get());
        build->reset();
        bodies->clear();
        c.execute(QStringLiteral("PRAGMA wal_autocheckpoint = %1").arg(kCheckpointPages));
        c.execute(QStringLiteral("PRAGMA journal_size_limit = %1").arg(kWalKeptBytes));
        if (*cacheBefore) c.execute(QStringLiteral("PRAGMA cache_size = %1").arg(**cacheBefore));
    };
    searchBuild_ = items ? build : nullptr;
    if (items) co_await syncDao_.database().run(std::move(suspendIndex));
    std::exception_ptr failure;
    try {
        co_await downloadDataset(dataset, isCancelled, progress);
    } catch (...) {
        failure = std::current_exception();
    }
    // The search index is filled once, from every item stored, also when the download stopped early.
    if (items) co_await syncDao_.database().run(std::move(rebuildIndex));
    searchBodies_.reset();
    searchBuild_.reset();
    announceCatalog(true);
    if (failure) std::rethrow_exception(failure);
}

// The catalog's live lists re-read the whole catalog on each announcement: during a download they are
// told at most once a second and at the end of each dataset, the progress rows after every page.
void BootstrapEngine::announceCatalog(bool now) {
    const auto elapsed = syncDao_.clock().elapsed();
    if (catalogChanges_.isEmpty()) return;
    if (!now && lastAnnounced_ && elapsed - *lastAnnounced_ < kCatalogAnnouncePeriod) return;
    lastAnnounced_ = elapsed;
    syncDao_.database().announce(std::exchange(catalogChanges_, {}));
}

QCoro::Task<> BootstrapEngine::downloadDataset(Dataset dataset, CancelTest isCancelled,
                                               std::optional<db::DatasetSyncProgressData> progress) {
    std::optional<QString> cursor = progress ? progress->lastCursor : std::nullopt;
    qint64 downloaded = progress ? progress->downloadedRecords : 0;
    std::optional<qint64> total = progress ? progress->totalRecords : std::nullopt;
    const bool firstRequest = !cursor && !syncIdStart_;
    // A page's store is queued on the database thread as soon as the page is decoded, behind the page
    // being stored, so the thread goes from one page to the next without waiting for this one. The
    // next request starts as soon as a page's paging is read, and a page decodes from its arrival, so
    // the next page is on the network and decoding while this one decodes and the one before it is
    // stored: one request in flight and two pages decoding at most, pages stored in order.
    std::optional<QCoro::Task<>> storing;
    std::optional<QCoro::Task<Arrival>> ahead;
    auto run = std::make_shared<StoreRun>();
    std::exception_ptr failure;
    bool finished = false;

    try {
        if (!(isCancelled && isCancelled())) ahead.emplace(arrive(dataset, cursor, firstRequest));
        while (ahead) {
            Arrival arrived = co_await *ahead;
            ahead.reset();
            // The next request goes out at once, its cursor read here from the page as it came (a text
            // read for its paging alone), while this page's records decode (the next page's decode
            // starts as it arrives).
            std::optional<QString> next;
            bool askedAhead = false;
            if (arrived.body.text.isEmpty()) {
                const QJsonObject& object = arrived.body.object;
                const QJsonValue records = object.value(QStringLiteral("data")).toObject().value(dataset.recordsKey);
                next = nextCursorAhead(object, cursor, records.isArray() ? records.toArray().size() : 0);
                askedAhead = true;
            } else if (const auto paging = BootstrapPage::pagingOfText(dataset.recordsKey, arrived.body.text)) {
                next = nextCursorAhead(paging->page, cursor, paging->records);
                askedAhead = true;
            }
            if (next && !(isCancelled && isCancelled())) ahead.emplace(arrive(dataset, *next, false));
            std::shared_ptr<PageRows> rows = co_await arrived.rows;
            if (rows->failure) std::rethrow_exception(rows->failure);
            if (!askedAhead) {
                next = nextCursorAhead(rows->page, cursor, rows->records);
                if (next && !(isCancelled && isCancelled())) ahead.emplace(arrive(dataset, *next, false));
            }
            const QJsonObject& page = rows->page;
            if (const auto error = page_reader::errorMessage(page, QStringLiteral("Bootstrap")))
                throw BootstrapError(error->toStdString());

            if (const auto latest = page_reader::integer(page, QStringLiteral("latest_sync_id"))) {
                if (!syncIdStart_) {
                    syncIdStart_ = latest;
                    // Kept at once, so a run resumed in another process still has its starting point.
                    if (!(co_await syncDao_.getLastCursor())) co_await syncDao_.updateCursor(QString::number(*latest));
                }
                syncIdEnd_ = latest;
            }
            const QJsonObject data = page_reader::object(page, QStringLiteral("data"));
            const QJsonObject pagination = page_reader::object(data, QStringLiteral("pagination"));
            const auto nextCursor = page_reader::text(pagination, QStringLiteral("next_cursor"));
            const bool hasMore = page_reader::flag(pagination, QStringLiteral("has_more_pages"));
            const auto pageTotal = page_reader::integer(pagination, dataset.totalKey);
            if (pageTotal && !total) total = pageTotal;

            const bool complete = !hasMore || rows->records == 0;
            if (!complete && (!nextCursor || nextCursor == cursor)) throw BootstrapError(kNoCursorMessage.toStdString());
            if (isCancelled && isCancelled()) break;
            downloaded += rows->records;
            db::DatasetSyncProgressCompanion progressRow;
            progressRow.datasetName = dataset.name;
            progressRow.lastCursor = nextCursor;
            progressRow.totalRecords = total;
            progressRow.downloadedRecords = downloaded;
            progressRow.isComplete = complete;
            progressRow.updatedAt = syncDao_.clock().now();
            QCoro::Task<> stored = storePage(rows, progressRow, run);
            std::exception_ptr before;
            try {
                co_await finish(storing);
            } catch (...) {
                before = std::current_exception();
            }
            storing.emplace(std::move(stored));
            if (before) std::rethrow_exception(before);
            if (complete) {
                finished = true;
                break;
            }
            if (isCancelled && isCancelled()) break;
            cursor = nextCursor;
            // A page the look-ahead could not read as one with more to come still asks for its next.
            if (!ahead) ahead.emplace(arrive(dataset, cursor, false));
        }
        co_await finish(storing);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        co_await finish(storing);
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    co_await settle(ahead);
    if (failure) std::rethrow_exception(failure);
    if (!finished) throw BootstrapCancelledException();
    trace()(dataset.name + QStringLiteral(": ") + QString::number(downloaded) + QStringLiteral(" records"));
}

// The page's records and then its progress row, in one unit: a page is never counted without its
// records, nor stored twice as two halves. Catalog pages can be fetched again from their stored cursor,
// so several share one commit that does not wait for the disk (a crash resumes after the last page
// committed); customer pages commit one by one and wait for it.
QCoro::Task<> BootstrapEngine::storePage(std::shared_ptr<PageRows> rows, db::DatasetSyncProgressCompanion progress,
                                         std::shared_ptr<StoreRun> run) {
    auto work = [rows, progress = std::move(progress), indexes = indexes_, run, bodies = searchBodies_,
                 build = searchBuild_](db::DbConnection& c) {
        if (run->halted.load()) return ImagePreWarmQueue::Batch{};
        indexes.ensure(c);
        PageRows& page = *rows;
        auto store = [&page, &progress](db::DbConnection& t) {
            if (!page.categories.empty()) CatalogDao::upsertCategories(t, page.categories);
            if (!page.items.empty()) CatalogDao::upsertItemsWithCategories(t, page.items);
            for (const auto& customer : page.customers) record_store::storeCustomer(t, customer);
            t.upsert(progress);
        };
        try {
            if (page.customers.empty()) {
                // Another call may have committed the held transaction since the page before.
                if (!c.holdsTransaction()) run->heldFrom = run->stored;
                const int pagesPerCommit = std::clamp(run->heldFrom, kFewestPagesPerCommit, kMostPagesPerCommit);
                c.heldTransaction(store, pagesPerCommit, progress.isComplete.value());
            } else {
                c.transaction(store);
            }
            ++run->stored;
        } catch (...) {
            run->halted.store(true);
            throw;
        }
        if (build && *build && !page.searchBodies.empty()) {
            std::vector<std::pair<qint64, QByteArray>> texts;
            texts.reserve(page.searchBodies.size());
            for (const auto& [id, body] : page.searchBodies) texts.emplace_back(id, body.text);
            (*build)->add(std::move(texts));
        }
        if (bodies) {
            for (auto& [id, body] : page.searchBodies) (*bodies)[id] = std::move(body);
        }
        return std::move(page.images);
    };
    auto touched = std::make_shared<QSet<QString>>();
    ImagePreWarmQueue::Batch images = co_await syncDao_.database().runGathering(std::move(work), touched, true);
    QSet<QString> rest;
    for (const QString& table : *touched) {
        if (table == db::Category::table().name() || table == db::Item::table().name() ||
            table == db::CategoryItem::table().name())
            catalogChanges_.insert(table);
        else
            rest.insert(table);
    }
    syncDao_.database().announce(rest);
    announceCatalog(false);
    if (images_ && !images.empty()) images_->enqueue(std::move(images));
}
