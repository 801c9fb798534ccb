#pragma once

#include <QCoroTask>
#include <QJsonArray>
#include <QString>
#include <memory>

#include "core/components/database/engine/db_connection.h"
#include "core/helpers/clock.h"
#include "core/sync/dtos/change_entry.h"

class AppDatabase;
class CatalogDao;
class ImagePreWarmQueue;
class OrdersDao;
class SessionDao;
class SyncDao;
class SyncRemoteDataSource;

// Keeps the local reference data current after the bootstrap: walks the change feed from the stored
// cursor, one transaction per page with its cursor, and applies single changes (realtime stock). A bad
// record is skipped whole (a savepoint each for customers and sessions); the server's row wins.
class PullEngine {
public:
    PullEngine(AppDatabase& database, SyncDao& syncDao, CatalogDao& catalogDao, OrdersDao& ordersDao,
               SessionDao& sessionDao, std::shared_ptr<SyncRemoteDataSource> remote,
               std::shared_ptr<ImagePreWarmQueue> images, Clock& clock);
    ~PullEngine();

    // Never fails; a pull running already makes it return at once.
    QCoro::Task<> pull();
    // Reads the location's POS sessions again: the feed from its start, keeping only the session
    // records (a bind or a refused session token; the cursor may be past the open session). The cursor
    // does not move. Never fails; true when the open session's token changed.
    QCoro::Task<bool> refreshSessions();
    static constexpr int kSessionRefreshPages = 200;
    // Database and decoding errors reach the caller.
    QCoro::Task<> applyRealtimeChange(ChangeEntry change);
    bool isPulling() const { return pulling_; }

    // What one page does inside its transaction; how many records were skipped.
    struct PageCounts {
        int skipped = 0;
    };
    static PageCounts applyPage(db::DbConnection& c, const QJsonArray& items, const QJsonArray& customers,
                                const QJsonArray& sessions, const std::optional<QString>& cursor, const QDateTime& now);

private:
    QCoro::Task<> pullPages();
    void preWarmItemImages(const QJsonArray& items);

    AppDatabase& database_;
    SyncDao& syncDao_;
    CatalogDao& catalogDao_;
    OrdersDao& ordersDao_;
    SessionDao& sessionDao_;
    std::shared_ptr<SyncRemoteDataSource> remote_;
    std::shared_ptr<ImagePreWarmQueue> images_;
    Clock& clock_;
    bool pulling_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
