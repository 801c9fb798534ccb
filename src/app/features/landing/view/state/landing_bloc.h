#pragma once

#include <memory>

#include "core/state/bloc.h"
#include "features/landing/view/state/landing_event.h"
#include "features/landing/view/state/landing_state.h"

class UpdateVersionUseCase;

// The version report's state holder, one for the run. Nothing reads its state; the observer
// logs the transitions.
class LandingBloc final : public Bloc<LandingEvent, LandingState> {
public:
    explicit LandingBloc(std::shared_ptr<UpdateVersionUseCase> updateVersion, QObject* parent = nullptr);

protected:
    QCoro::Task<> onEvent(LandingEvent event, Emitter emit) override;

private:
    QCoro::Task<> onUpdateVersion(Emitter emit);

    std::shared_ptr<UpdateVersionUseCase> updateVersion_;
};
