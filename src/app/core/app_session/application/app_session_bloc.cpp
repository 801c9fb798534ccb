/*
 * Runs the application session as a queue of events over the repository. A typical handler emits a
 * processing state, awaits one repository write, reads the snapshot back, emits it as idle, then
 * tells the registered objects and queues a permission refresh. The single queue is what lets
 * before_ be one field shared by the handlers: it holds the snapshot that an error state falls
 * back to. Handlers can outlive this object while they wait, so each keeps a QPointer and checks
 * it after an await before touching members.
 */
#include "core/app_session/application/app_session_bloc.h"

#include <QCoroSignal>
#include <QPointer>

#include "core/auth/bearer_tokens.h"
#include "core/cache/image_cache/tenant_logo_cache_manager.h"
#include "core/helpers/detached.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/failure_from_exception.h"
#include "core/services/logging/dev_log.h"

namespace {

const DevChannelLog trace = DevLog::channel(QStringLiteral("AppSessionBloc"));

// A null snapshot, meaning no stored session, counts as having no tenant.
bool hasActiveTenant(const AppSessionSnapshotPtr& snapshot) { return snapshot && snapshot->activeTenant; }

}  // namespace

AppSessionBloc::AppSessionBloc(std::shared_ptr<AppSessionRepository> repository, Collaborators collaborators,
                               QObject* parent)
    : Bloc(AppSessionState::bootstrapping(), parent, EventQueues::single),
      repository_(std::move(repository)),
      collaborators_(std::move(collaborators)) {
    // Queued ahead of the subscriptions, so the bootstrap stays first in the single queue and
    // whatever a watch reports lands behind it.
    add(AppSessionBootstrap{});
    userSub_ = repository_->watchUser(this, [this](const auto&) { add(AppSessionSnapshotChanged{}); });
    tenantsSub_ = repository_->watchTenants(this, [this](const auto&) { add(AppSessionSnapshotChanged{}); });
    locationSub_ = repository_->watchBoundLocation(this, [this](const auto&) { add(AppSessionSnapshotChanged{}); });
}

AppSessionBloc::~AppSessionBloc() = default;

// The watches go first, so their callbacks cannot add events once the base has closed.
void AppSessionBloc::close() {
    userSub_.cancel();
    tenantsSub_.cancel();
    locationSub_.cancel();
    Bloc::close();
}

// Null and repeated registrations are ignored. An object that registers late has missed the notify
// call for the running session, so it gets its own call here. The list holds plain pointers and
// owns nothing.
void AppSessionBloc::registerResettable(SessionResettable* resettable) {
    if (!resettable || resettables_.contains(resettable)) return;
    resettables_.append(resettable);
    if (hasActiveTenant(state().snapshot)) resettable->onSessionReset(true);
}

void AppSessionBloc::unregisterResettable(SessionResettable* resettable) { resettables_.removeAll(resettable); }

// Over a copy: registering or unregistering during the calls changes nothing for this round.
void AppSessionBloc::notify(bool hasActiveSession) {
    // A target unregistered during the round is still called, so it has to stay alive until the
    // round ends.
    const QList<SessionResettable*> targets = resettables_;
    for (SessionResettable* target : targets) target->onSessionReset(hasActiveSession);
}

void AppSessionBloc::setPermissionsSyncing(bool syncing) {
    // The signal marks real changes only; setting the same value twice emits once.
    if (permissionsSyncing_ == syncing) return;
    permissionsSyncing_ = syncing;
    Q_EMIT permissionsSyncingChanged(syncing);
}

void AppSessionBloc::preloadLogo(const QString& path) {
    if (!collaborators_.logoCache || path.isEmpty()) return;
    // The cache and path are passed as parameters, not captured: a coroutine copies its parameters
    // into its frame, while captures would die with this temporary lambda at the first suspension.
    // The caller does not wait for the warm-up.
    detached([](std::shared_ptr<TenantLogoCacheManager> cache, QString path) -> QCoro::Task<> {
        co_await cache->preWarm(std::move(path));
    }(collaborators_.logoCache, path));
}

QCoro::Task<> AppSessionBloc::onEvent(AppSessionEvent event, Emitter emit) { co_await run(std::move(event), emit); }

QCoro::Task<> AppSessionBloc::run(AppSessionEvent event, Emitter emit) {
    // The services a handler is waiting on live until it resumes, even when this holder is gone.
    const std::shared_ptr<AppSessionRepository> repository = repository_;
    // Copied for the same reason as the repository: the token store or HTTP client may be in use
    // across a suspension.
    const Collaborators collaborators = collaborators_;
    // A refresh is handled apart from the other events: it leaves before_ alone and has no error
    // state, so a failed refresh cannot disturb the session shown.
    if (std::holds_alternative<AppSessionRefreshPermissions>(event)) {
        co_await onRefreshPermissions();
        co_return;
    }
    // Taken before the handler emits anything, so an error state shows the session as it was
    // before the change.
    before_ = state().snapshot;
    QPointer<AppSessionBloc> self(this);
    // Keeps the exception past the catch block, so the error state goes out first and the
    // exception is rethrown afterwards.
    std::exception_ptr failure;
    try {
        co_await handle(std::move(event), emit);
    } catch (...) {
        failure = std::current_exception();  // not the repository's: the token store, say
    }
    if (!failure) co_return;
    // Both emit and before_ need this object, which may have been destroyed while the handler
    // waited; the rethrow below needs neither.
    if (self) emit(AppSessionState::error(failureFromError(failure), before_));
    std::rethrow_exception(failure);  // reported by the runtime
}

// The error state over the snapshot from before the change; true when `result` failed.
template <class T>
bool AppSessionBloc::failed(const Result<T>& result, const Emitter& emit) {
    if (result) return false;
    emit(AppSessionState::error(result.error(), before_));
    return true;
}

// Dispatches by the variant's alternative and moves the payload into the handler.
// AppSessionRefreshPermissions has no branch because run() has already dealt with it.
QCoro::Task<> AppSessionBloc::handle(AppSessionEvent event, Emitter emit) {
    if (std::holds_alternative<AppSessionBootstrap>(event)) co_await onBootstrap(emit);
    else if (std::holds_alternative<AppSessionSnapshotChanged>(event)) co_await onSnapshotChanged(emit);
    else if (auto* signedIn = std::get_if<AppSessionSignedIn>(&event)) co_await onSignedIn(std::move(*signedIn), emit);
    else if (std::holds_alternative<AppSessionSignOut>(event)) co_await onSignOut(emit);
    else if (std::holds_alternative<AppSessionUnbindDevice>(event)) co_await onUnbindDevice(emit);
    else if (std::holds_alternative<AppSessionDowngradeToPersonalMode>(event)) co_await onDowngradeToPersonalMode(emit);
    else if (auto* sw = std::get_if<AppSessionSwitchActiveTenant>(&event)) co_await onSwitchActiveTenant(std::move(*sw), emit);
    else if (auto* bind = std::get_if<AppSessionBindDevice>(&event)) co_await onBindDevice(std::move(*bind), emit);
    else if (auto* rename = std::get_if<AppSessionRenameDevice>(&event)) co_await onRenameDevice(std::move(*rename), emit);
    else if (auto* choose = std::get_if<AppSessionChoosePersonalMode>(&event))
        co_await onChoosePersonalMode(std::move(*choose), emit);
}

QCoro::Task<> AppSessionBloc::onBootstrap(Emitter emit) {
    QPointer<AppSessionBloc> self(this);
    // The tokens are loaded before any snapshot is published, so that whatever reacts to the first
    // idle state finds the REST client with its tokens.
    if (collaborators_.tokens) co_await collaborators_.tokens->hydrateTokensFromStorage();
    if (!self) co_return;
    const Result<StoredSnapshot> read = co_await repository_->bootstrap();
    if (!self || failed(read, emit)) co_return;
    AppSessionSnapshotPtr snapshot = read->snapshot;
    // Reached only after a successful read; a failed bootstrap leaves the flag false and ends in
    // an error state.
    bootstrapped_ = true;
    emit(AppSessionState::idle(snapshot));
    if (snapshot && snapshot->activeTenant) preloadLogo(snapshot->activeTenant->logoSquarePath);
    // Without an active tenant there is nothing to load or refresh, so the idle state is the end
    // of the bootstrap.
    if (!hasActiveTenant(snapshot)) co_return;
    // Right after this handler returns, before the queued refresh.
    QMetaObject::invokeMethod(this, [this] { notify(true); }, Qt::QueuedConnection);
    add(AppSessionRefreshPermissions{});
}

QCoro::Task<> AppSessionBloc::onSnapshotChanged(Emitter emit) {
    QPointer<AppSessionBloc> self(this);
    const Result<StoredSnapshot> read = co_await repository_->bootstrap();
    if (!self || failed(read, emit)) co_return;
    AppSessionSnapshotPtr snapshot = read->snapshot;
    // This is the only place that sets the client's device mode. No snapshot means unClaimed. It
    // is set before the state goes out, so listeners to the new state find the client already in
    // step.
    if (collaborators_.httpClient)
        collaborators_.httpClient->setDeviceMode(snapshot ? snapshot->deviceMode : DeviceMode::unClaimed);
    emit(AppSessionState::idle(std::move(snapshot)));
}

// Takes no emitter because it publishes no state: progress shows only through the syncing flag,
// and a failed result is logged and dropped.
QCoro::Task<> AppSessionBloc::onRefreshPermissions() {
    QPointer<AppSessionBloc> self(this);
    setPermissionsSyncing(true);
    const Result<void> refreshed = co_await repository_->refreshUserPermissions();
    // The logger is a file-level constant, so this line works even when the object is gone; the
    // flag below needs the check.
    if (!refreshed) trace(QStringLiteral("refresh failed (best-effort, keeping snapshot): "), refreshed.error().en);
    if (self) setPermissionsSyncing(false);
}

QCoro::Task<> AppSessionBloc::onSignedIn(AppSessionSignedIn event, Emitter emit) {
    QPointer<AppSessionBloc> self(this);
    const AppSessionSnapshotPtr current = state().snapshot;
    emit(AppSessionState::processing(current));
    Result<void> written;
    // A location-personal device stays with its active tenant: only that tenant and the user are
    // refreshed, and the tenants carried by the event are ignored. On other devices the event's
    // tenant list is passed on for storing.
    if (current && current->deviceMode == DeviceMode::locationPersonal) {
        if (!current->activeTenant) {
            const QString text = QStringLiteral("signedIn: a location-personal device without an active tenant");
            // Builds a failed result by hand so that failed() emits the error state in the usual
            // way; its return value is not needed.
            failed(Result<void>(std::unexpect, Failure::of(text, text)), emit);
            co_return;
        }
        written = co_await repository_->refreshAuthenticatedUser(*current->activeTenant, std::move(event.user));
    } else {
        written = co_await repository_->onSignedIn(std::move(event.tenants), std::move(event.user));
    }
    if (!self || failed(written, emit)) co_return;
    const Result<StoredSnapshot> read = co_await repository_->bootstrap();
    if (!self || failed(read, emit)) co_return;
    AppSessionSnapshotPtr snapshot = read->snapshot;
    emit(AppSessionState::idle(snapshot));
    // On an unclaimed device the sign-in stops at the idle state. For example, a user with two
    // tenants on a new device gets processing, then idle, and registered objects are told nothing
    // until a later event, such as choosing personal mode, starts the session.
    if (!snapshot || snapshot->deviceMode == DeviceMode::unClaimed) co_return;
    notify(true);
    add(AppSessionRefreshPermissions{});
}

QCoro::Task<> AppSessionBloc::onSignOut(Emitter emit) {
    QPointer<AppSessionBloc> self(this);
    emit(AppSessionState::processing(state().snapshot));
    const Result<void> written = co_await repository_->signOut();
    // Registered objects are told to clear only once the write has succeeded; after a failure they
    // keep their data and the error state shows the old snapshot.
    if (self && !failed(written, emit)) notify(false);  // the user watch brings the idle state
}

// As with sign-out, no idle state is emitted here: the state stays processing until a queued
// snapshot re-read replaces it.
QCoro::Task<> AppSessionBloc::onUnbindDevice(Emitter emit) {
    QPointer<AppSessionBloc> self(this);
    emit(AppSessionState::processing(state().snapshot));
    const Result<void> written = co_await repository_->unbindDevice();
    if (self && !failed(written, emit)) notify(false);
}

// The session goes on with the same user, so registered objects are not reset and permissions are
// not fetched again; only the snapshot is re-read.
QCoro::Task<> AppSessionBloc::onDowngradeToPersonalMode(Emitter emit) {
    QPointer<AppSessionBloc> self(this);
    emit(AppSessionState::processing(state().snapshot));
    const Result<void> written = co_await repository_->downgradeToPersonalMode();
    if (!self || failed(written, emit)) co_return;
    const Result<StoredSnapshot> read = co_await repository_->bootstrap();
    if (self && !failed(read, emit)) emit(AppSessionState::idle(read->snapshot));
}

QCoro::Task<> AppSessionBloc::onSwitchActiveTenant(AppSessionSwitchActiveTenant event, Emitter emit) {
    QPointer<AppSessionBloc> self(this);
    emit(AppSessionState::processing(state().snapshot));
    const Result<void> written = co_await repository_->switchActiveTenant(std::move(event.tenantId));
    if (!self || failed(written, emit)) co_return;
    const Result<StoredSnapshot> read = co_await repository_->bootstrap();
    if (!self || failed(read, emit)) co_return;
    AppSessionSnapshotPtr snapshot = read->snapshot;
    // The new snapshot is published before notify(true), so an object that reloads in
    // onSessionReset reads the new tenant and not the old one.
    emit(AppSessionState::idle(std::move(snapshot)));
    notify(true);
    add(AppSessionRefreshPermissions{});
}

QCoro::Task<> AppSessionBloc::onBindDevice(AppSessionBindDevice event, Emitter emit) {
    QPointer<AppSessionBloc> self(this);
    emit(AppSessionState::processing(state().snapshot));
    // Copied before the call below moves the tenant out of the event.
    const QString logo = event.tenant.logoSquarePath;
    const bool awaitingRelogin = event.awaitingRelogin;
    const Result<void> written =
        co_await repository_->persistLocationBinding(std::move(event.deviceId), std::move(event.deviceName),
                                                     event.isStoreMode, std::move(event.location),
                                                     std::move(event.tenant), std::move(event.user));
    if (!self || failed(written, emit)) co_return;
    // Started only after the binding is stored, and not awaited, so a slow logo does not delay the
    // idle state.
    preloadLogo(logo);
    const Result<StoredSnapshot> read = co_await repository_->bootstrap();
    if (!self || failed(read, emit)) co_return;
    AppSessionSnapshotPtr snapshot = read->snapshot;
    emit(AppSessionState::idle(std::move(snapshot)));
    // The binding is stored and shown, but while a new login is awaited the registered objects are
    // not told to load and no permission refresh is queued.
    if (awaitingRelogin) co_return;
    notify(true);
    add(AppSessionRefreshPermissions{});
}

QCoro::Task<> AppSessionBloc::onRenameDevice(AppSessionRenameDevice event, Emitter emit) {
    QPointer<AppSessionBloc> self(this);
    emit(AppSessionState::processing(state().snapshot));
    const Result<void> written =
        co_await repository_->renameBoundDevice(std::move(event.deviceId), std::move(event.deviceName));
    if (!self || failed(written, emit)) co_return;
    // The local source's rename writes preferences only, which the table watches do not report, so
    // the new name reaches the state through this explicit read.
    const Result<StoredSnapshot> read = co_await repository_->bootstrap();
    if (self && !failed(read, emit)) emit(AppSessionState::idle(read->snapshot));
}

QCoro::Task<> AppSessionBloc::onChoosePersonalMode(AppSessionChoosePersonalMode event, Emitter emit) {
    QPointer<AppSessionBloc> self(this);
    emit(AppSessionState::processing(state().snapshot));
    // Copied first, since the tenant is moved into the repository call.
    const QString logo = event.tenant.logoSquarePath;
    const Result<void> written =
        co_await repository_->onPersonalModeChosen(event.markInitialSetupComplete, std::move(event.tenant));
    if (!self || failed(written, emit)) co_return;
    preloadLogo(logo);
    const Result<StoredSnapshot> read = co_await repository_->bootstrap();
    // A failure here comes after the write: the choice may already be stored although the error
    // state shows the snapshot from before it.
    if (!self || failed(read, emit)) co_return;
    AppSessionSnapshotPtr snapshot = read->snapshot;
    emit(AppSessionState::idle(std::move(snapshot)));
    notify(true);
    add(AppSessionRefreshPermissions{});
}
