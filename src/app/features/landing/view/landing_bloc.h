#pragma once

#include <QString>
#include <variant>

#include "core/state/bloc.h"

// Reports the running version to the server before the admin panel opens.
struct LandingUpdateVersion {
    bool operator==(const LandingUpdateVersion&) const = default;
    QString describe() const { return QStringLiteral("LandingEvent.updateVersion()"); }
};
using LandingEvent = std::variant<LandingUpdateVersion>;

struct LandingState {
    enum class Kind { initial, loading, loaded, error };
    Kind kind = Kind::initial;
    bool operator==(const LandingState&) const = default;
    QString describe() const { return QStringLiteral("LandingState(%1)").arg(int(kind)); }
};

// The landing screen's state holder, one for the run.
class LandingBloc final : public Bloc<LandingEvent, LandingState> {
public:
    explicit LandingBloc(QObject* parent = nullptr) : Bloc(LandingState{}, parent) {}
    int updatesSent() const { return updates_; }

protected:
    QCoro::Task<> onEvent(LandingEvent, Emitter emit) override {
        emit(LandingState{LandingState::Kind::loading});
        ++updates_;  // the version report comes with the landing screens
        emit(LandingState{LandingState::Kind::loaded});
        co_return;
    }

private:
    int updates_ = 0;
};
