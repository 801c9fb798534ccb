/*
 * Runs the push, pull and bootstrap engines as one: timers for the regular work, a session renewal
 * when the server refuses the token, and a full reload. A reload stops the timers, downloads the
 * catalog, pulls the changes, reads the sessions again and starts the timers. Callers arriving
 * during a reload join it and get the same outcome. Since this object may be destroyed during a
 * wait, its coroutines keep a copy of the alive flag and test it before using members again.
 */
#include "core/sync/engine/sync_engine.h"

#include <QPointer>
#include <exception>
#include <vector>

#include "core/components/database/app_database.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/helpers/detached.h"
#include "core/services/logging/dev_log.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/engine/bootstrap_engine.h"
#include "core/sync/engine/id_reconciler.h"
#include "core/sync/engine/image_pre_warm_queue.h"
#include "core/sync/engine/payload_builder.h"
#include "core/sync/engine/pull_engine.h"
#include "core/sync/engine/push_engine.h"

namespace {

const DevChannelLog& trace() {
    static const DevChannelLog channel = DevLog::channel(QStringLiteral("pos-sync"));
    return channel;
}

}  // namespace

// The running reload: joiners wait for its end and share its outcome (a task is awaited once).
struct SyncEngine::Reload {
    bool done = false;
    std::exception_ptr error;
    std::vector<std::function<void()>> waiters;

    // done is set before anyone is woken, so a caller arriving meanwhile does not wait. The list
    // is moved out first because a resumed coroutine runs inside this loop and may change or
    // release the state around it.
    void finish(std::exception_ptr outcome) {
        done = true;
        error = std::move(outcome);
        auto pending = std::move(waiters);
        for (auto& wake : pending) wake();
    }
};

SyncEngine::SyncEngine(std::shared_ptr<CatalogDao> catalogDao, std::shared_ptr<AppDatabase> database,
                       std::shared_ptr<OrdersDao> ordersDao, std::shared_ptr<SyncRemoteDataSource> remote,
                       std::shared_ptr<SessionDao> sessionDao, std::shared_ptr<SyncDao> syncDao,
                       ItemImageCacheManager* images, Clock& clock, QObject* parent)
    : QObject(parent),
      catalogDao_(std::move(catalogDao)),
      database_(std::move(database)),
      ordersDao_(std::move(ordersDao)),
      remote_(std::move(remote)),
      sessionDao_(std::move(sessionDao)),
      syncDao_(std::move(syncDao)),
      clock_(clock),
      images_(std::make_shared<ImagePreWarmQueue>(images)) {
    // The push engine keeps references to the builder and the reconciler, so both are created
    // before it.
    payloadBuilder_ = std::make_unique<PayloadBuilder>(*database_, *syncDao_);
    reconciler_ = std::make_unique<IdReconciler>(*database_, *syncDao_, clock_);
    pushEngine_ = std::make_unique<PushEngine>(*syncDao_, remote_, *payloadBuilder_, *reconciler_, clock_);
    pullEngine_ = std::make_unique<PullEngine>(*database_, *syncDao_, *catalogDao_, *ordersDao_, *sessionDao_, remote_,
                                               images_, clock_);
    bootstrapEngine_ = std::make_unique<BootstrapEngine>(*syncDao_, *catalogDao_, remote_, images_);
    pushEngine_->setOnSessionTokenRefused([this] { detached(renewSession()); });
}

// The flag falls before the timers stop, so suspended coroutines find it false when they resume.
SyncEngine::~SyncEngine() {
    *alive_ = false;
    stop();
}

// May be called while running: both timers are replaced, not doubled.
void SyncEngine::start() {
    pushEngine_->startPeriodicDrain();
    pullTimer_.reset();
    pullTimer_ = clock_.every(kPullPeriod, [this] { detached(triggerPull()); });
}

// Ends only the timers; a drain or pull under way carries on.
void SyncEngine::stop() {
    pushEngine_->stopPeriodicDrain();
    pullTimer_.reset();
}

QCoro::Task<> SyncEngine::triggerPush() { co_await pushEngine_->drain(); }

// Does nothing before the bootstrap has completed or during a reload, which starts the timers
// itself. The session is renewed first so that the drain sends with the current token; that drain
// also covers the case where the token had not changed.
QCoro::Task<> SyncEngine::resume() {
    std::shared_ptr<bool> alive = alive_;
    try {
        const QString phase = co_await syncDao_->getBootstrapPhase();
        if (!*alive || phase != QLatin1String("completed") || isReloading()) co_return;
        if (!isRunning()) start();
        co_await renewSession();
        if (!*alive) co_return;
        co_await pushEngine_->drain();
    } catch (const std::exception& e) {
        if (*alive) trace()(QStringLiteral("resume failed"), QString::fromUtf8(e.what()));
    }
}

QCoro::Task<> SyncEngine::renewSession() {
    if (renewing_) co_return;
    renewing_ = true;
    std::shared_ptr<bool> alive = alive_;
    try {
        const bool renewed = co_await pullEngine_->refreshSessions();
        if (!*alive) co_return;
        if (renewed) {
            Q_EMIT sessionRenewed();
            // Entries refused under the old token are waiting out their back-off; this makes them
            // due for the drain below.
            co_await pushEngine_->retryFailedNow();
            if (!*alive) co_return;
            // Cleared before the drain: if the new token is refused too, the drain's handler calls
            // this method again and must not be turned away.
            renewing_ = false;
            co_await pushEngine_->drain();
            co_return;
        }
    } catch (const std::exception& e) {
        if (*alive) trace()(QStringLiteral("session renewal failed"), QString::fromUtf8(e.what()));
    }
    if (*alive) renewing_ = false;
}

QCoro::Task<> SyncEngine::triggerPull() { co_await pullEngine_->pull(); }

db::WatchSubscription SyncEngine::watchBootstrapPhase(QObject* context, std::function<void(const QString&)> onValue) {
    return syncDao_->watchBootstrapPhase(context, std::move(onValue));
}

QCoro::Task<> SyncEngine::reloadAll() {
    std::shared_ptr<Reload> reload = reloading_;
    // The first caller starts the reload, detached from itself; later ones find it in reloading_.
    // The local pointer keeps the state readable after runReload has cleared the member.
    if (!reload) {
        reload = std::make_shared<Reload>();
        reloading_ = reload;
        detached(runReload(reload, ++generation_));
    }
    // The detached reload may already have finished here, in which case nobody would wake this
    // caller.
    if (!reload->done) {
        struct Awaiter {
            std::shared_ptr<Reload> reload;
            bool await_ready() const noexcept { return reload->done; }
            void await_suspend(std::coroutine_handle<> handle) {
                reload->waiters.push_back([handle] { handle.resume(); });
            }
            void await_resume() const noexcept {}
        };
        Awaiter waiter{reload};
        co_await waiter;
    }
    // Each joiner gets the same error; only the shared state is read, not the engine.
    if (reload->error) std::rethrow_exception(reload->error);
}

QCoro::Task<> SyncEngine::runReload(std::shared_ptr<Reload> reload, int generation) {
    std::shared_ptr<bool> alive = alive_;
    std::exception_ptr outcome;
    try {
        co_await reloadAllImpl(generation);
    } catch (...) {
        outcome = std::current_exception();
    }
    // Cleared before finish, so a woken caller asking for another reload starts a new one instead
    // of joining this ended one. finish runs even when the engine is gone, otherwise the joiners
    // would stay suspended.
    if (*alive && reloading_ == reload) reloading_.reset();
    reload->finish(outcome);
}

QCoro::Task<> SyncEngine::reloadAllImpl(int generation) {
    std::shared_ptr<bool> alive = alive_;
    stop();
    try {
        const QString phase = co_await syncDao_->getBootstrapPhase();
        // An interrupted bootstrap, still "in_progress", goes on with what it has stored; any
        // other phase starts from a cleared catalog.
        if (phase != QLatin1String("in_progress")) co_await syncDao_->clearCatalogAndResetForReload();
        if (!*alive) co_return;
        // alive is tested first because generation_ belongs to the engine. Reload 3 counts as
        // cancelled once generation_ has moved on to 4.
        BootstrapEngine::CancelTest cancelled = [this, alive, generation] { return !*alive || generation_ != generation; };
        // The pictures of one catalog download are held to what the picture cache keeps.
        struct PictureRun {
            std::shared_ptr<ImagePreWarmQueue> images;
            // Ends the picture run on each way out of the block, early return and exception
            // included. The struct's own pointer keeps the queue alive if the engine goes first.
            ~PictureRun() { images->endCatalogRun(); }
        } pictureRun{images_};
        images_->beginCatalogRun();
        const bool ran = co_await bootstrapEngine_->run(std::move(cancelled));
        if (!*alive) co_return;
        // A run that returns false skips the pull, but the sessions are still read and the timers
        // started.
        if (ran) co_await pullEngine_->pull();
        if (!*alive) co_return;
        // The feed's cursor may already be past the open session (a new bind): read it again.
        co_await pullEngine_->refreshSessions();
        if (!*alive) co_return;
        start();
    } catch (const BootstrapCancelledException&) {
        // Not passed on, so joiners see a cancelled reload end without an error. The timers are
        // not restarted here.
        trace()(QStringLiteral("reload cancelled"));
    } catch (...) {
        // Local entries can still go out after a failed reload, while the pull timer stays off.
        // The error goes on to the joiners through runReload.
        if (*alive) pushEngine_->startPeriodicDrain();
        throw;
    }
}
