#pragma once

#include <memory>

#include "core/state/bloc.h"
#include "features/authenticate/view/auth_event.h"
#include "features/authenticate/view/auth_state.h"

class AppSessionBloc;
class AppSessionPrefs;
class BearerTokens;
class BiometricService;
class CacheCredentialsUseCase;
class ClearCredentialsUseCase;
class HasCachedCredentialsUseCase;
class LoadCredentialsUseCase;
class LogInUseCase;
class RequestOtpSendUsecase;
class SetNewPasswordUseCase;
class SignOutUseCase;
class VerifyOtpUsecase;

// The one authentication state holder of the run: the stored sign-in flag, sign-in by password or
// by cached credentials after a biometric check, sign-out, and the password reset by one-time code.
// Each event kind has its own queue; kinds interleave at their waits. A successful sign-in goes to
// the session as AppSessionEvent.signedIn; every handler ends its flow (a response that does not
// decode ends in failure with the server-error text and is reported).
class AuthBloc final : public Bloc<AuthEvent, AuthFeatureState> {
public:
    struct UseCases {
        std::shared_ptr<LogInUseCase> logIn;
        std::shared_ptr<RequestOtpSendUsecase> requestOtpSend;
        std::shared_ptr<VerifyOtpUsecase> verifyOtp;
        std::shared_ptr<SetNewPasswordUseCase> setNewPassword;
        std::shared_ptr<SignOutUseCase> signOut;
        std::shared_ptr<CacheCredentialsUseCase> cacheCredentials;
        std::shared_ptr<LoadCredentialsUseCase> loadCredentials;
        std::shared_ptr<ClearCredentialsUseCase> clearCredentials;
        std::shared_ptr<HasCachedCredentialsUseCase> hasCachedCredentials;
    };
    // What the sign-in keeps in step: the session, its signed-in flag, the bearer tokens, and the
    // biometric check (credentials are cached only where biometrics are available).
    struct Session {
        std::shared_ptr<AppSessionBloc> appSession;
        std::shared_ptr<AppSessionPrefs> prefs;
        std::shared_ptr<BearerTokens> tokens;
        std::shared_ptr<BiometricService> biometrics;
    };

    AuthBloc(UseCases useCases, Session session, QObject* parent = nullptr);
    ~AuthBloc() override;

    // Shortcuts for the router and the unauthorized-response guard.
    AuthStatus status() const { return state().accessState.status; }
    bool isAccessLoading() const { return state().accessState.flow.isLoading(); }

    // The failure of an answer that did not decode: the server-error text.
    static Failure serverErrorFailure();

protected:
    QCoro::Task<> onEvent(AuthEvent event, Emitter emit) override;

private:
    QCoro::Task<> dispatch(AuthEvent event, Emitter emit);
    QCoro::Task<> started(Emitter emit);
    QCoro::Task<> loginRequest(AuthLoginRequest event, Emitter emit);
    QCoro::Task<> requestIdentityReset(AuthRequestIdentityReset event, Emitter emit);
    QCoro::Task<> resendOtp(Emitter emit);
    QCoro::Task<> verifyOtp(AuthVerifyOtp event, Emitter emit);
    QCoro::Task<> setPassword(AuthSetPassword event, Emitter emit);
    QCoro::Task<> logoutRequest(AuthLogoutRequest event, Emitter emit);
    QCoro::Task<> checkCachedCredentials(Emitter emit);
    QCoro::Task<> biometricLogin(Emitter emit);

    UseCases useCases_;
    Session session_;
    bool pendingBiometricLogin_ = false;
};
