#pragma once

#include <QList>
#include <memory>

#include "core/app_session/application/app_session_event.h"
#include "core/app_session/application/app_session_state.h"
#include "core/app_session/application/session_resettable.h"
#include "core/app_session/data/app_session_repository.h"
#include "core/app_session/domain/session_snapshot_source.h"
#include "core/components/database/engine/watch_hub.h"
#include "core/state/bloc.h"

class BearerTokens;
class HttpClientManager;
class TenantLogoCacheManager;

// The application session state holder: one for the whole run, in the service registry. All its
// events share one queue, whatever their kind: each is handled to its end, in arrival order,
// before the next starts, so no two of its handlers interleave.
// It re-reads the snapshot after every change and when the user, tenant or location table changes,
// keeps the REST client's device mode in step, and tells registered SessionResettable objects when
// a session starts, changes (true) or ends (false). It is also where the REST side reads the
// current snapshot.
class AppSessionBloc final : public Bloc<AppSessionEvent, AppSessionState>, public SessionSnapshotSource {
    Q_OBJECT
public:
    // What the session keeps in step; each may be absent (tests that do not need it).
    struct Collaborators {
        std::shared_ptr<BearerTokens> tokens;               // loaded into the REST client at bootstrap
        std::shared_ptr<HttpClientManager> httpClient;      // its device mode follows the snapshot
        std::shared_ptr<TenantLogoCacheManager> logoCache;  // the active tenant's logo is pre-loaded
    };

    // Queues the bootstrap and subscribes to the three table watches.
    explicit AppSessionBloc(std::shared_ptr<AppSessionRepository> repository, Collaborators collaborators = {},
                            QObject* parent = nullptr);
    ~AppSessionBloc() override;

    AppSessionSnapshotPtr currentSnapshot() const override { return state().snapshot; }
    const std::shared_ptr<AppSessionRepository>& repository() const { return repository_; }

    // Whether the bootstrap queued by the constructor has run to its end.
    bool hasBootstrapped() const { return bootstrapped_; }

    // True while an access-profile refresh runs.
    bool permissionsSyncing() const { return permissionsSyncing_; }

    // Once each; a registration while a snapshot with an active tenant exists resets it at once (true).
    void registerResettable(SessionResettable* resettable);
    void unregisterResettable(SessionResettable* resettable);

    // Cancels the three watches, then closes.
    void close() override;

Q_SIGNALS:
    void permissionsSyncingChanged(bool syncing);

protected:
    QCoro::Task<> onEvent(AppSessionEvent event, Emitter emit) override;

private:
    QCoro::Task<> run(AppSessionEvent event, Emitter emit);
    QCoro::Task<> handle(AppSessionEvent event, Emitter emit);
    QCoro::Task<> onBootstrap(Emitter emit);
    QCoro::Task<> onSnapshotChanged(Emitter emit);
    QCoro::Task<> onRefreshPermissions();
    QCoro::Task<> onSignedIn(AppSessionSignedIn event, Emitter emit);
    QCoro::Task<> onSignOut(Emitter emit);
    QCoro::Task<> onUnbindDevice(Emitter emit);
    QCoro::Task<> onDowngradeToPersonalMode(Emitter emit);
    QCoro::Task<> onSwitchActiveTenant(AppSessionSwitchActiveTenant event, Emitter emit);
    QCoro::Task<> onBindDevice(AppSessionBindDevice event, Emitter emit);
    QCoro::Task<> onRenameDevice(AppSessionRenameDevice event, Emitter emit);
    QCoro::Task<> onChoosePersonalMode(AppSessionChoosePersonalMode event, Emitter emit);

    template <class T>
    bool failed(const Result<T>& result, const Emitter& emit);
    void notify(bool hasActiveSession);
    void setPermissionsSyncing(bool syncing);
    void preloadLogo(const QString& path);

    std::shared_ptr<AppSessionRepository> repository_;
    Collaborators collaborators_;
    bool bootstrapped_ = false;
    AppSessionSnapshotPtr before_;  // the snapshot from before the change being handled
    bool permissionsSyncing_ = false;
    QList<SessionResettable*> resettables_;
    db::WatchSubscription userSub_;
    db::WatchSubscription tenantsSub_;
    db::WatchSubscription locationSub_;
};
