/*
 * Adapts the session state holder to what the realtime socket needs. State changes are passed on
 * as snapshot changes, tokens come from the REST client first and from storage second, and
 * unbinding is queued as an event on the state holder.
 */
#include "core/app_session/application/app_realtime_session.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/data/app_session_prefs.h"
#include "core/networking/http_client_manager.h"

AppRealtimeSession::AppRealtimeSession(std::shared_ptr<AppSessionBloc> bloc, std::shared_ptr<HttpClientManager> httpClient,
                                       std::shared_ptr<AppSessionPrefs> prefs, QObject* parent)
    : RealtimeSession(parent), bloc_(std::move(bloc)), httpClient_(std::move(httpClient)), prefs_(std::move(prefs)) {
    // Fires on each state change, so a processing state passes on the same snapshot again.
    subscription_ = connect(bloc_.get(), &BlocBase::stateChanged, this,
                            [this] { Q_EMIT snapshotChanged(bloc_->state().snapshot); });
}

// Cut here because the lambda reads bloc_, which is released before the QObject base would drop
// the connection.
AppRealtimeSession::~AppRealtimeSession() { disconnect(subscription_); }

AppSessionSnapshotPtr AppRealtimeSession::snapshot() const { return bloc_->currentSnapshot(); }

QCoro::Task<std::optional<QString>> AppRealtimeSession::token(RealtimeTokenKind kind) {
    const bool location = kind == RealtimeTokenKind::location;
    std::optional<QString> held;
    if (httpClient_) held = location ? httpClient_->locationToken() : httpClient_->userToken();
    // An empty token counts as none and falls through to the stored copy.
    if (held && !held->isEmpty()) co_return held;
    if (!prefs_) co_return std::nullopt;
    // The local copy keeps the preferences alive while the read is suspended.
    const auto prefs = prefs_;
    // Named first: GCC 12 destroys a temporary made inside a co_await expression twice.
    auto entry = location ? prefs->locationToken() : prefs->token();
    QCoro::Task<std::optional<QString>> reading = entry.read();
    std::optional<QString> stored = co_await std::move(reading);
    if (stored && stored->isEmpty()) stored.reset();
    co_return stored;
}

void AppRealtimeSession::unbindDevice() { bloc_->add(AppSessionUnbindDevice{}); }
