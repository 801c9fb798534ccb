#include "core/app_session/app_session_bloc.h"

QString AppSessionState::describe() const {
    return QStringLiteral("AppSessionState(snapshot: %1, status: %2)")
        .arg(snapshot ? snapshot->describe() : QStringLiteral("none"), ::describe(status));
}

AppSessionBloc::AppSessionBloc(std::shared_ptr<AppSessionRepository> repository, QObject* parent)
    : Bloc(AppSessionState{}, parent), repository_(std::move(repository)) {
    add(AppSessionBootstrapRequested{});
}

QCoro::Task<> AppSessionBloc::onEvent(AppSessionEvent event, Emitter emit) {
    if (std::holds_alternative<AppSessionBootstrapRequested>(event)) co_await onBootstrap(emit);
}

// The stored session is read here once the session's data sources exist; until then the
// session starts without a snapshot.
QCoro::Task<> AppSessionBloc::onBootstrap(Emitter emit) {
    bootstrapped_ = true;
    emit(AppSessionState{state().snapshot, AppSessionStatus::idle});
    co_return;
}
