#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/components/database/engine/watch_hub.h"
#include "core/helpers/clock.h"

class AppDatabase;
class BootstrapEngine;
class CatalogDao;
class IdReconciler;
class ImagePreWarmQueue;
class ItemImageCacheManager;
class OrdersDao;
class PayloadBuilder;
class PullEngine;
class PushEngine;
class SessionDao;
class SyncDao;
class SyncRemoteDataSource;

// The one owner of the point-of-sale sync: builds the payload builder, id reconciler and the push,
// pull and bootstrap engines, runs a data reload on request (single-flight) and keeps two timers, the
// outbox drain every 15 s and the change-feed pull every 120 s, which run only after a reload.
class SyncEngine : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kPullPeriod{120};

    SyncEngine(std::shared_ptr<CatalogDao> catalogDao, std::shared_ptr<AppDatabase> database,
               std::shared_ptr<OrdersDao> ordersDao, std::shared_ptr<SyncRemoteDataSource> remote,
               std::shared_ptr<SessionDao> sessionDao, std::shared_ptr<SyncDao> syncDao,
               ItemImageCacheManager* images, Clock& clock, QObject* parent = nullptr);
    ~SyncEngine() override;

    // One full reload, or the one already running: every caller awaits the same completion.
    QCoro::Task<> reloadAll();
    void start();
    void stop();
    // Never fail.
    QCoro::Task<> triggerPush();
    QCoro::Task<> triggerPull();
    // At the start of a run with a bound device: when the bootstrap has completed, the outbox drains
    // at once and both timers start; the location's session is read again (a new bind may find the
    // cursor past it). Never fails.
    QCoro::Task<> resume();
    // The open session read again; the failed entries go out at once when its token changed
    // (`sessionRenewed` tells so). Never fails.
    QCoro::Task<> renewSession();
    db::WatchSubscription watchBootstrapPhase(QObject* context, std::function<void(const QString&)> onValue);

    PullEngine& pullEngine() const { return *pullEngine_; }
    PushEngine& pushEngine() const { return *pushEngine_; }
    BootstrapEngine& bootstrapEngine() const { return *bootstrapEngine_; }
    // Whether the pull timer runs (the drain timer runs with it, or alone after a failed reload).
    bool isRunning() const { return pullTimer_ != nullptr; }
    bool isReloading() const { return reloading_ != nullptr; }
    int reloadGeneration() const { return generation_; }

Q_SIGNALS:
    // The open session's token was read again and has changed: refused sales go out with the new one.
    void sessionRenewed();

private:
    struct Reload;
    QCoro::Task<> runReload(std::shared_ptr<Reload> reload, int generation);
    QCoro::Task<> reloadAllImpl(int generation);

    std::shared_ptr<CatalogDao> catalogDao_;
    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<OrdersDao> ordersDao_;
    std::shared_ptr<SyncRemoteDataSource> remote_;
    std::shared_ptr<SessionDao> sessionDao_;
    std::shared_ptr<SyncDao> syncDao_;
    Clock& clock_;
    std::shared_ptr<ImagePreWarmQueue> images_;
    std::unique_ptr<PayloadBuilder> payloadBuilder_;
    std::unique_ptr<IdReconciler> reconciler_;
    std::unique_ptr<PushEngine> pushEngine_;
    std::unique_ptr<PullEngine> pullEngine_;
    std::unique_ptr<BootstrapEngine> bootstrapEngine_;
    std::unique_ptr<ClockTimer> pullTimer_;
    std::shared_ptr<Reload> reloading_;
    int generation_ = 0;
    bool renewing_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
