/*
 * Moves the admin session between its states: a login request passes through authenticating to
 * active or failed, and an end request goes straight to idle. Requests come in as events, and the
 * session adds one itself when the app session loses its snapshot while admin rights are active.
 * An active state keeps only the token from the sign-in answer.
 */
#include "features/admin/view/admin_session_bloc.h"

#include <QPointer>

#include "core/app_session/application/app_session_bloc.h"
#include "features/admin/application/admin_use_case.h"
#include "features/authenticate/api/auth_failure.h"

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
    // Disconnecting first keeps a late snapshot change from adding an event to a closing bloc.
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

// An answer that does not decode ends the sign-in in failed with the server-error text (so the
// modal and the unauthorized-response guard never wait on authenticating), and is reported.
QCoro::Task<> AdminSessionBloc::login(AdminSessionLoginRequested event, Emitter emit) {
    QPointer<AdminSessionBloc> self(this);
    // This copy keeps the use case alive until the sign-in returns, even if the bloc is destroyed.
    const auto useCase = useCase_;
    emit(AdminSessionAuthenticating{});
    std::exception_ptr error;
    std::optional<Result<UserEntity>> result;
    try {
        result = co_await (*useCase)(std::move(event.creds));
    } catch (...) {
        // The exception is held until after the check on self, so a failure is emitted only while
        // the bloc still exists.
        error = std::current_exception();
    }
    // If the bloc is gone, the answer or the exception is dropped without a state change.
    if (!self) co_return;
    if (error) {
        emit(AdminSessionFailed{signInServerErrorFailure()});
        std::rethrow_exception(error);
    }
    if (*result) emit(AdminSessionActive{(*result)->token});  // the administrator's records are dropped
    else emit(AdminSessionFailed{result->error()});
}
