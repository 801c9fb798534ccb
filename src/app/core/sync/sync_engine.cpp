#include "core/sync/sync_engine.h"

// The push, pull and bootstrap parts join this engine with the offline sync; until then
// the engine keeps its running flag and counts the requests it is given.

SyncEngine::SyncEngine(std::shared_ptr<CatalogDao> catalogDao, std::shared_ptr<AppDatabase> database,
                       std::shared_ptr<OrdersDao> ordersDao, std::shared_ptr<SyncRemoteDataSource> remote,
                       std::shared_ptr<SessionDao> sessionDao, std::shared_ptr<SyncDao> syncDao, QObject* parent)
    : QObject(parent),
      catalogDao_(std::move(catalogDao)),
      database_(std::move(database)),
      ordersDao_(std::move(ordersDao)),
      remote_(std::move(remote)),
      sessionDao_(std::move(sessionDao)),
      syncDao_(std::move(syncDao)) {}

SyncEngine::~SyncEngine() { stop(); }

void SyncEngine::start() {
    if (running_) return;
    running_ = true;
    Q_EMIT runningChanged(true);
}

void SyncEngine::stop() {
    if (!running_) return;
    running_ = false;
    Q_EMIT runningChanged(false);
}

QCoro::Task<> SyncEngine::reloadAllData() {
    start();
    co_return;
}

void SyncEngine::triggerPush() { ++pushRequests_; }

void SyncEngine::triggerPull() { ++pullRequests_; }
