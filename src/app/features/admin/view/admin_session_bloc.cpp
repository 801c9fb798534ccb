#include "features/admin/view/admin_session_bloc.h"

#include "core/app_session/application/app_session_bloc.h"

AdminSessionBloc::AdminSessionBloc(std::shared_ptr<AdminUseCase> useCase, std::shared_ptr<AppSessionBloc> appSession,
                                   QObject* parent)
    : Bloc(AdminSessionIdle{}, parent), useCase_(std::move(useCase)), appSession_(std::move(appSession)) {
    if (appSession_) {
        appSessionSub_ = connect(appSession_.get(), &BlocBase::stateChanged, this, [this] {
            if (!appSession_->state().snapshot && admin_session::isActive(state())) add(AdminSessionEndRequested{});
        });
    }
}

AdminSessionBloc::~AdminSessionBloc() { disconnect(appSessionSub_); }

void AdminSessionBloc::close() {
    disconnect(appSessionSub_);
    Bloc::close();
}

QCoro::Task<> AdminSessionBloc::onEvent(AdminSessionEvent event, Emitter emit) {
    if (auto* login = std::get_if<AdminSessionLoginRequested>(&event)) {
        co_await this->login(std::move(*login), emit);
        co_return;
    }
    emit(AdminSessionIdle{});
}

QCoro::Task<> AdminSessionBloc::login(AdminSessionLoginRequested, Emitter emit) {
    emit(AdminSessionAuthenticating{});
    co_return;
}
