#include "core/sync/engine/bootstrap_engine.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/services/logging/dev_log.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/dtos/category_dto.h"
#include "core/sync/engine/image_pre_warm_queue.h"
#include "core/sync/engine/page_reader.h"
#include "core/sync/engine/record_store.h"

namespace {

const QString kInProgress = QStringLiteral("in_progress");
const QString kCompleted = QStringLiteral("completed");

const DevChannelLog& trace() {
    static const DevChannelLog channel = DevLog::channel(QStringLiteral("bootstrap"));
    return channel;
}

}  // namespace

struct BootstrapEngine::Dataset {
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
    co_await syncDataset({QStringLiteral("categories"), QStringLiteral("categories"), QStringLiteral("/categories"),
                          QStringLiteral("total_categories_rows"), 1000},
                         isCancelled);
    throwIfCancelled(isCancelled);
    co_await syncDataset({QStringLiteral("items"), QStringLiteral("items"), QStringLiteral("/items"),
                          QStringLiteral("total_items_rows"), 100},
                         isCancelled);
    throwIfCancelled(isCancelled);
    co_await syncDataset({QStringLiteral("customers"), QStringLiteral("customers"), QStringLiteral("/customers"),
                          QStringLiteral("total_customers_rows"), 1000},
                         isCancelled);
    const auto stored = co_await syncDao_.getLastCursor();
    if (!stored) {
        if (const auto seed = syncCursorSeed()) co_await syncDao_.updateCursor(*seed);
    }
    co_await syncDao_.setBootstrapPhase(kCompleted);
    co_return true;
}

QCoro::Task<> BootstrapEngine::syncDataset(Dataset dataset, CancelTest isCancelled) {
    const auto progress = co_await syncDao_.getDatasetProgress(dataset.name);
    if (progress && progress->isComplete) co_return;
    std::optional<QString> cursor = progress ? progress->lastCursor : std::nullopt;
    qint64 downloaded = progress ? progress->downloadedRecords : 0;
    std::optional<qint64> total = progress ? progress->totalRecords : std::nullopt;
    bool firstRequest = !cursor && !syncIdStart_;

    while (!(isCancelled && isCancelled())) {
        std::optional<QStringList> tables;
        if (firstRequest)
            tables = QStringList{QStringLiteral("categories"), QStringLiteral("items"), QStringLiteral("customers")};
        const QJsonObject page = co_await remote_->fetchBootstrapBatch(cursor, dataset.pageSize, dataset.path, tables);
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
        const QJsonArray records = page_reader::records(data, dataset.recordsKey);
        const QJsonObject pagination = page_reader::object(data, QStringLiteral("pagination"));
        const auto nextCursor = page_reader::text(pagination, QStringLiteral("next_cursor"));
        const bool hasMore = page_reader::flag(pagination, QStringLiteral("has_more_pages"));
        const auto pageTotal = page_reader::integer(pagination, dataset.totalKey);
        if (pageTotal && !total) total = pageTotal;

        const bool complete = !hasMore || records.isEmpty();
        if (!complete && (!nextCursor || nextCursor == cursor)) throw BootstrapError(kNoCursorMessage.toStdString());
        downloaded += records.size();
        db::DatasetSyncProgressCompanion progress;
        progress.datasetName = dataset.name;
        progress.lastCursor = nextCursor;
        progress.totalRecords = total;
        progress.downloadedRecords = downloaded;
        progress.isComplete = complete;
        progress.updatedAt = syncDao_.clock().now();
        co_await storePage(dataset, records, progress);
        trace()(dataset.name + QStringLiteral(": ") + QString::number(downloaded) + QStringLiteral(" records"));
        if (isCancelled && isCancelled()) break;
        if (complete) co_return;
        firstRequest = false;
        cursor = nextCursor;
    }
    throw BootstrapCancelledException();
}

// The page's records and then its progress row, in one transaction: a page is never counted without
// its records, nor stored twice as two halves.
QCoro::Task<> BootstrapEngine::storePage(const Dataset& dataset, QJsonArray records,
                                         db::DatasetSyncProgressCompanion progress) {
    std::vector<db::CategoriesCompanion> categories;
    CatalogDao::ItemsWithCategories items;
    std::vector<db::CustomersCompanion> customers;
    ImagePreWarmQueue::Batch images;
    const auto size = static_cast<std::size_t>(records.size());
    if (dataset.name == QLatin1String("categories")) {
        categories.reserve(size);
        for (const QJsonValue& record : records) categories.push_back(CategoryDtoMapper::fromMap(record.toObject()).toCompanion());
    } else if (dataset.name == QLatin1String("items")) {
        items.reserve(size);
        for (const QJsonValue& value : records) {
            const QJsonObject record = value.toObject();
            items.push_back(record_store::item(record, false));
            const QJsonValue url = record.value(QStringLiteral("image_view_url"));
            images.emplace_back(items.back().first.id.value(), url.isString() ? url.toString() : QString());
        }
    } else {
        customers.reserve(size);
        for (const QJsonValue& record : records) customers.push_back(CustomerDtoMapper::fromMap(record.toObject()).toCompanion());
    }
    auto work = [categories = std::move(categories), items = std::move(items), customers = std::move(customers),
                 progress = std::move(progress), indexes = indexes_](db::DbConnection& c) {
        indexes.ensure(c);
        c.transaction([&](db::DbConnection& t) {
            if (!categories.empty()) CatalogDao::upsertCategories(t, categories);
            if (!items.empty()) CatalogDao::upsertItemsWithCategories(t, items);
            for (const auto& customer : customers) record_store::storeCustomer(t, customer);
            t.upsert(progress);
        });
    };
    co_await syncDao_.database().run(std::move(work));
    if (images_ && !images.empty()) images_->enqueue(std::move(images));
}
