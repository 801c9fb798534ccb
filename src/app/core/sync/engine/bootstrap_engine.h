#pragma once

#include <QCoroTask>
#include <QFuture>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/dao_support.h"
#include "core/components/database/tables/all_tables.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/engine/bootstrap_page.h"

class CatalogSearchBuild;
class ItemImageCacheManager;
class SyncDao;
class ImagePreWarmQueue;

// Ends a cancelled bootstrap run.
class BootstrapCancelledException : public std::exception {
public:
    const char* what() const noexcept override { return "bootstrap cancelled"; }
};

// A bootstrap page the run cannot use.
class BootstrapError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The first full download: categories, items with their category links, customers, page by page from
// a server cursor, each page's progress recorded after it so an interrupted run resumes where it
// stopped. At the end the pull cursor is the first change-feed position seen, stored with the first
// page that carries it, so a run resumed in a new process still leaves a cursor.
class BootstrapEngine {
public:
    using CancelTest = std::function<bool()>;
    // A page's records as rows ready to bind.
    using PageRows = BootstrapPage;
    static inline const QString kNoCursorMessage =
        QStringLiteral("Bootstrap API error (paging): more pages but no cursor");

    BootstrapEngine(SyncDao& syncDao, CatalogDao& catalogDao, std::shared_ptr<SyncRemoteDataSource> remote,
                    std::shared_ptr<ImagePreWarmQueue> images = {});

    // True when a bootstrap ran to its end, false when nothing had to be done.
    QCoro::Task<bool> run(CancelTest isCancelled);
    // The first "latest_sync_id" seen in this process, as text.
    std::optional<QString> syncCursorSeed() const;

private:
    struct Dataset;
    QCoro::Task<> syncDataset(Dataset dataset, CancelTest isCancelled);
    QCoro::Task<> downloadDataset(Dataset dataset, CancelTest isCancelled,
                                  std::optional<db::DatasetSyncProgressData> progress);
    QCoro::Task<BootstrapPageBody> fetchPage(Dataset dataset, std::optional<QString> cursor, bool firstRequest);
    // A page on its way in: its records decoding on the work pool (neither the UI nor the database
    // thread decodes them) since it arrived.
    struct Arrival {
        BootstrapPageBody body;
        QFuture<std::shared_ptr<PageRows>> rows;
    };
    static Arrival decode(const Dataset& dataset, BootstrapPageBody page);
    // The page fetched, its decode started.
    QCoro::Task<Arrival> arrive(Dataset dataset, std::optional<QString> cursor, bool firstRequest);
    struct StoreRun;
    QCoro::Task<> storePage(std::shared_ptr<PageRows> rows, db::DatasetSyncProgressCompanion progress,
                            std::shared_ptr<StoreRun> run);
    static void throwIfCancelled(const CancelTest& isCancelled);
    void announceCatalog(bool now);
    static constexpr std::chrono::milliseconds kCatalogAnnouncePeriod{1000};

    SyncDao& syncDao_;
    CatalogDao& catalogDao_;
    std::shared_ptr<SyncRemoteDataSource> remote_;
    std::shared_ptr<ImagePreWarmQueue> images_;
    std::optional<qint64> syncIdStart_;
    std::optional<qint64> syncIdEnd_;
    dao::SupportIndexes indexes_;
    // The items' searched texts made while they download, for the index's fill (database thread only).
    std::shared_ptr<CatalogDao::SearchIndex::Bodies> searchBodies_;
    // The indexes' build beside the download, made and ended on the database thread.
    std::shared_ptr<std::shared_ptr<CatalogSearchBuild>> searchBuild_;
    QSet<QString> catalogChanges_;
    std::optional<std::chrono::milliseconds> lastAnnounced_;
};
