#include "features/authenticate/view/auth_bloc.h"

AuthBloc::AuthBloc(UseCases useCases, Session session, QObject* parent)
    : Bloc(AuthFeatureState{}, parent), useCases_(std::move(useCases)), session_(std::move(session)) {}

AuthBloc::~AuthBloc() = default;

QCoro::Task<> AuthBloc::onEvent(AuthEvent event, Emitter emit) {
    if (std::holds_alternative<AuthStarted>(event)) co_await started(emit);
    else if (auto* login = std::get_if<AuthLoginRequest>(&event)) co_await loginRequest(std::move(*login), emit);
    else if (auto* reset = std::get_if<AuthRequestIdentityReset>(&event))
        co_await requestIdentityReset(std::move(*reset), emit);
    else if (std::holds_alternative<AuthResendOto>(event)) co_await resendOtp(emit);
    else if (auto* verify = std::get_if<AuthVerifyOtp>(&event)) co_await verifyOtp(std::move(*verify), emit);
    else if (auto* password = std::get_if<AuthSetPassword>(&event)) co_await setPassword(std::move(*password), emit);
    else if (auto* logout = std::get_if<AuthLogoutRequest>(&event)) co_await logoutRequest(*logout, emit);
    else if (std::holds_alternative<AuthCheckCachedCredentials>(event)) co_await checkCachedCredentials(emit);
    else if (std::holds_alternative<AuthBiometricLogin>(event)) co_await biometricLogin(emit);
}

QCoro::Task<> AuthBloc::started(Emitter) { co_return; }
QCoro::Task<> AuthBloc::loginRequest(AuthLoginRequest, Emitter) { co_return; }
QCoro::Task<> AuthBloc::requestIdentityReset(AuthRequestIdentityReset, Emitter) { co_return; }
QCoro::Task<> AuthBloc::resendOtp(Emitter) { co_return; }
QCoro::Task<> AuthBloc::verifyOtp(AuthVerifyOtp, Emitter) { co_return; }
QCoro::Task<> AuthBloc::setPassword(AuthSetPassword, Emitter) { co_return; }
QCoro::Task<> AuthBloc::logoutRequest(AuthLogoutRequest, Emitter) { co_return; }
QCoro::Task<> AuthBloc::checkCachedCredentials(Emitter) { co_return; }
QCoro::Task<> AuthBloc::biometricLogin(Emitter) { co_return; }
