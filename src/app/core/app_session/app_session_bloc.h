#pragma once

#include <memory>
#include <variant>

#include "core/app_session/app_session_repository.h"
#include "core/app_session/domain/app_session_snapshot.h"
#include "core/app_session/domain/app_session_status.h"
#include "core/app_session/domain/session_snapshot_source.h"
#include "core/state/bloc.h"

// Loads the stored session; the constructor queues it.
struct AppSessionBootstrapRequested {
    bool operator==(const AppSessionBootstrapRequested&) const = default;
    QString describe() const { return QStringLiteral("AppSessionEvent.bootstrap()"); }
};

using AppSessionEvent = std::variant<AppSessionBootstrapRequested>;

// The session snapshot (none before a session exists) and what the session is doing.
struct AppSessionState {
    AppSessionSnapshotPtr snapshot;
    AppSessionStatus status = AppSessionStatus::bootstrapping;

    bool operator==(const AppSessionState&) const = default;  // snapshots compare by identity
    QString describe() const;
};

// The application session state holder: one for the whole run, in the service registry.
// It is also where the REST side reads the current snapshot.
class AppSessionBloc final : public Bloc<AppSessionEvent, AppSessionState>, public SessionSnapshotSource {
public:
    explicit AppSessionBloc(std::shared_ptr<AppSessionRepository> repository, QObject* parent = nullptr);

    AppSessionSnapshotPtr currentSnapshot() const override { return state().snapshot; }
    const std::shared_ptr<AppSessionRepository>& repository() const { return repository_; }

    // Whether the bootstrap queued by the constructor has run to its end.
    bool hasBootstrapped() const { return bootstrapped_; }

protected:
    QCoro::Task<> onEvent(AppSessionEvent event, Emitter emit) override;

private:
    QCoro::Task<> onBootstrap(Emitter emit);

    std::shared_ptr<AppSessionRepository> repository_;
    bool bootstrapped_ = false;
};
