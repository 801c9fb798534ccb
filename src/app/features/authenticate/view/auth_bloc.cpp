/*
 * Turns sign-in and password-reset events into two separate parts of one state, access and
 * identity reset. onEvent wraps dispatch, which hands the event to one handler; most handlers emit
 * a loading flow, await a use case and emit the outcome. The reset handlers build on each other: a
 * request stores the param, verification stores the code, and setting the password needs both. The
 * bloc can be destroyed while a handler is suspended, so handlers copy the members they need into
 * locals and test a QPointer before they touch the bloc again.
 */
#include "features/authenticate/view/auth_bloc.h"

#include <QPointer>

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/data/app_session_prefs.h"
#include "core/auth/bearer_tokens.h"
#include "core/networking/failure_from_exception.h"
#include "core/networking/rest_exceptions.h"
#include "core/services/device/biometric_service.h"
#include "features/authenticate/api/auth_failure.h"
#include "features/authenticate/application/cache_credentials_use_case.h"
#include "features/authenticate/application/clear_credentials_use_case.h"
#include "features/authenticate/application/has_cached_credentials_use_case.h"
#include "features/authenticate/application/load_credentials_use_case.h"
#include "features/authenticate/application/log_in_use_case.h"
#include "features/authenticate/application/request_otp_send_usecase.h"
#include "features/authenticate/application/set_new_password_use_case.h"
#include "features/authenticate/application/sign_out_use_case.h"
#include "features/authenticate/application/verify_otp_usecase.h"

namespace {

// The expiry of the current code from a failed request's error body.
std::optional<QString> readExpiresAt(const std::optional<QJsonObject>& body) {
    if (!body) return std::nullopt;
    // This key is tried first; the one below is read when it is missing or null. A value that is
    // not a text, such as a number, counts as no expiry.
    QJsonValue value = body->value(QStringLiteral("otp_exires_at"));
    if (value.isUndefined() || value.isNull()) value = body->value(QStringLiteral("otp_expires_at"));
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// Without a body, or with anything but a JSON true, the code counts as not expired; a 1 or "true"
// does not pass.
bool readIsExpired(const std::optional<QJsonObject>& body) {
    if (!body) return false;
    const QJsonValue value = body->value(QStringLiteral("is_expired"));
    return value.isBool() && value.toBool();
}

// Decides which part of the state shows an unexpected error. A new access event must be added here
// as well as in dispatch, or its error would appear in the reset part.
bool isAccessEvent(const AuthEvent& event) {
    return std::holds_alternative<AuthStarted>(event) || std::holds_alternative<AuthLoginRequest>(event) ||
           std::holds_alternative<AuthLogoutRequest>(event) || std::holds_alternative<AuthBiometricLogin>(event) ||
           std::holds_alternative<AuthCheckCachedCredentials>(event);
}

}  // namespace

Failure AuthBloc::serverErrorFailure() { return signInServerErrorFailure(); }

// The handlers dereference the use cases unchecked, so those they call must be set. The members of
// Session may be null, and their steps are then skipped.
AuthBloc::AuthBloc(UseCases useCases, Session session, QObject* parent)
    : Bloc(AuthFeatureState{}, parent), useCases_(std::move(useCases)), session_(std::move(session)) {}

AuthBloc::~AuthBloc() = default;

// An error that is not a Failure (an answer that does not decode) ends the flow of its part in
// failure with the server-error text, and goes on to the runtime, which reports it.
QCoro::Task<> AuthBloc::onEvent(AuthEvent event, Emitter emit) {
    QPointer<AuthBloc> self(this);
    // Taken now because the event is moved into dispatch below.
    const bool access = isAccessEvent(event);
    std::exception_ptr error;
    try {
        co_await dispatch(std::move(event), emit);
    } catch (...) {
        // Kept until after the try block, so that the failed state is emitted before the error
        // travels on.
        error = std::current_exception();
    }
    if (!error) co_return;
    // If the bloc is gone there is no state to change, but the error is still rethrown.
    if (self) {
        if (access) emit(state().mapAccess([](const AuthState& s) { return s.failed(serverErrorFailure()); }));
        else emit(state().mapReset([](const IdentityResetState& s) { return s.failed(serverErrorFailure()); }));
    }
    std::rethrow_exception(error);
}

// Payloads are moved out of the event, which this coroutine owns by value. An event type without a
// branch here is ignored silently.
QCoro::Task<> AuthBloc::dispatch(AuthEvent event, Emitter emit) {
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

QCoro::Task<> AuthBloc::started(Emitter emit) {
    QPointer<AuthBloc> self(this);
    const auto prefs = session_.prefs;
    const auto tokens = session_.tokens;
    // A missing preference store or an unset value counts as logged out.
    const bool loggedIn = prefs && prefs->isLoggedIn().read().value_or(false);
    // Awaited before the authenticated state is emitted, so listeners do not see it while the
    // tokens are still being loaded.
    if (loggedIn && tokens) co_await tokens->hydrateTokensFromStorage();
    if (!self) co_return;
    const AuthStatus status = loggedIn ? AuthStatus::authenticated : AuthStatus::guest;
    // The flag for cached credentials is carried over, since AuthCheckCachedCredentials sets it
    // independently and may have run earlier.
    emit(state().mapAccess([status](const AuthState& s) { return AuthState{status, AuthFlow::idle(), s.hasCachedCredentials}; }));
}

QCoro::Task<> AuthBloc::loginRequest(AuthLoginRequest event, Emitter emit) {
    QPointer<AuthBloc> self(this);
    // Copies live in the coroutine frame, so the steps after a co_await do not read members of a
    // destroyed bloc.
    const UseCases useCases = useCases_;
    const Session session = session_;
    emit(state().mapAccess([](const AuthState& s) { return s.withFlow(AuthFlow::loading()); }));
    // Read and cleared before the first co_await, so the mark applies to this login alone. Left
    // set, it would let a 401 on a later typed password erase the stored credentials.
    const bool biometric = pendingBiometricLogin_;
    pendingBiometricLogin_ = false;

    // Copied before the move, because the identifier and password are needed again for caching
    // after the sign-in succeeds.
    const LoginParams params = event.params;
    Result<UserEntity> result = co_await (*useCases.logIn)(std::move(event.params));
    if (!self) co_return;
    if (!result) {
        const Failure failure = result.error();
        // A 401 on a biometric login means the stored credentials were refused, so they are erased
        // and no longer offered. A 500 on a biometric login, or a 401 on a typed one, leaves them
        // in place.
        if (biometric && failure.statusCode == 401) {
            co_await (*useCases.clearCredentials)(NoParams());
            if (!self) co_return;
            emit(state().mapAccess([&](const AuthState& s) { return s.withCachedCredentials(false).failed(failure); }));
        } else {
            emit(state().mapAccess([&](const AuthState& s) { return s.failed(failure); }));
        }
        co_return;
    }

    const UserEntity& entity = *result;
    // The token is stored before the logged-in flag, because started() derives the status from
    // that flag. Both steps use locals and run even if the bloc is destroyed between them.
    if (session.tokens) co_await session.tokens->setUserToken(entity.token);
    if (session.prefs) {
        const auto loggedIn = session.prefs->isLoggedIn();
        co_await loggedIn.set(true);
    }
    if (!self) co_return;
    // Sent after the token and flag are stored, so the session's reaction comes after both writes.
    if (session.appSession) session.appSession->add(AppSessionSignedIn{entity.user, entity.tenants});
    // The plain password is kept only where a biometric sign-in can use it.
    std::optional<bool> cached;
    bool biometricsAvailable = false;
    if (session.biometrics) biometricsAvailable = co_await session.biometrics->isAvailable();
    if (biometricsAvailable) {
        CachedCredentials credentials{params.identifier, params.type, params.password};
        const Result<std::monostate> stored = co_await (*useCases.cacheCredentials)(std::move(credentials));
        // Three outcomes: true when stored, false when storing failed, and empty without
        // biometrics, where the state below keeps its earlier value. A storage failure does not
        // fail the sign-in.
        cached = stored.has_value();
    }
    if (!self) co_return;
    emit(state().mapAccess([&](const AuthState& s) {
        return AuthState{AuthStatus::authenticated, AuthFlow::loaded(), cached.value_or(s.hasCachedCredentials)};
    }));
}

// Does not sign in by itself: it loads the stored credentials and queues an ordinary login
// request, so both ways share one path. A load error fails the flow, while a missing or unusable
// entry just turns the cached flag off.
QCoro::Task<> AuthBloc::biometricLogin(Emitter emit) {
    QPointer<AuthBloc> self(this);
    const UseCases useCases = useCases_;
    const Result<std::optional<CachedCredentials>> loaded = co_await (*useCases.loadCredentials)(NoParams());
    if (!self) co_return;
    if (!loaded) {
        emit(state().mapAccess([&](const AuthState& s) { return s.failed(loaded.error()); }));
        co_return;
    }
    if (!*loaded) {
        emit(state().mapAccess([](const AuthState& s) { return s.withCachedCredentials(false); }));
        co_return;
    }
    // The first star opens the Result, the second the optional; both were checked above.
    const CachedCredentials& credentials = **loaded;
    // Must be set before add(), since loginRequest reads it to tell this login from a typed one.
    pendingBiometricLogin_ = true;
    add(AuthLoginRequest{LoginParams{credentials.identifier, credentials.type, credentials.password}});
}

QCoro::Task<> AuthBloc::checkCachedCredentials(Emitter emit) {
    QPointer<AuthBloc> self(this);
    const UseCases useCases = useCases_;
    // Asks just whether an entry exists, so the password is not loaded for this check.
    const bool has = co_await (*useCases.hasCachedCredentials)();
    if (self) emit(state().mapAccess([has](const AuthState& s) { return s.withCachedCredentials(has); }));
}

QCoro::Task<> AuthBloc::logoutRequest(AuthLogoutRequest event, Emitter emit) {
    QPointer<AuthBloc> self(this);
    const UseCases useCases = useCases_;
    const Session session = session_;
    emit(state().mapAccess([](const AuthState& s) { return s.withFlow(AuthFlow::loading()); }));
    // With an expired token the remote call is skipped; the local steps below run in both cases.
    if (!event.isTokenExpired) co_await (*useCases.signOut)(NoParams());  // its outcome changes nothing
    if (!self) co_return;
    const AppSessionSnapshotPtr snapshot = session.appSession ? session.appSession->currentSnapshot() : nullptr;
    // Without a session or a snapshot the device counts as not bound, and the location token is
    // removed too.
    const bool bound = snapshot && device_mode::isBound(snapshot->deviceMode);
    if (session.tokens) {
        co_await session.tokens->setUserToken(std::nullopt);
        // A bound device keeps its location token, so signing the user out does not undo the
        // device's own binding.
        if (!bound) co_await session.tokens->setLocationToken(std::nullopt);
    }
    if (session.prefs) {
        const auto loggedIn = session.prefs->isLoggedIn();
        co_await loggedIn.set(false);
    }
    if (!self) co_return;
    if (session.appSession) session.appSession->add(AppSessionSignOut{});
    // This handler does not erase the cached credentials, so the flag is kept and a biometric
    // sign-in can still be offered to the guest.
    emit(state().mapAccess([](const AuthState& s) { return AuthState{AuthStatus::guest, AuthFlow::idle(), s.hasCachedCredentials}; }));
}

QCoro::Task<> AuthBloc::requestIdentityReset(AuthRequestIdentityReset event, Emitter emit) {
    QPointer<AuthBloc> self(this);
    const UseCases useCases = useCases_;
    emit(state().mapReset([](IdentityResetState s) {
        s.flow = AuthFlow::loading();
        // Drops the expiry mark of the previous code, so it does not show while a new one is being
        // requested.
        s.isOtpExp = false;
        return s;
    }));
    // Copied before the move, because the param is stored in the state once the answer is known.
    const SendOtpRequestParams param = event.param;
    const Result<OtpEntity> result = co_await (*useCases.requestOtpSend)(std::move(event.param));
    if (!self) co_return;
    emit(state().mapReset([&](IdentityResetState s) {
        if (result) {
            s.isOtpExp = result->isExpired;
            s.otpExpTime = result->otpExpiresAt;
            s.param = param;
            s.flow = AuthFlow::loaded();
        } else {
            // A failed request can still describe an existing code, so its expiry is read from the
            // error body. On a failure other than 401, the param of an earlier request stays in
            // the state.
            const Failure& f = result.error();
            s.isOtpExp = readIsExpired(f.details);
            s.otpExpTime = readExpiresAt(f.details);
            if (f.statusCode == 401) s.param = param;  // the flow still goes on to verification
            s.flow = AuthFlow::failed(f);
        }
        return s;
    }));
}

// Repeats the stored request unchanged. The param stays in place whatever the outcome, so another
// resend is possible after a failure.
QCoro::Task<> AuthBloc::resendOtp(Emitter emit) {
    QPointer<AuthBloc> self(this);
    const UseCases useCases = useCases_;
    // Copied, because the state is replaced by the emits below while the request still needs the
    // value.
    const std::optional<SendOtpRequestParams> param = state().identityReset.param;
    if (!param) co_return;  // only after a request stored one
    emit(state().mapReset([](const IdentityResetState& s) { return s.withFlow(AuthFlow::loading()); }));
    const Result<OtpEntity> result = co_await (*useCases.requestOtpSend)(*param);
    if (!self) co_return;
    emit(state().mapReset([&](IdentityResetState s) {
        if (result) {
            s.isOtpExp = result->isExpired;
            s.otpExpTime = result->otpExpiresAt;
            s.flow = AuthFlow::loaded();
        } else {
            // The expiry values are replaced on failure too: with no details in the error, the
            // mark becomes false and the time empty.
            s.isOtpExp = readIsExpired(result.error().details);
            s.otpExpTime = readExpiresAt(result.error().details);
            s.flow = AuthFlow::failed(result.error());
        }
        return s;
    }));
}

QCoro::Task<> AuthBloc::verifyOtp(AuthVerifyOtp event, Emitter emit) {
    QPointer<AuthBloc> self(this);
    const UseCases useCases = useCases_;
    const std::optional<SendOtpRequestParams> param = state().identityReset.param;
    // Without a stored request there is no phone number to verify against, so the event ends with
    // no state change.
    if (!param) co_return;
    emit(state().mapReset([](const IdentityResetState& s) { return s.withFlow(AuthFlow::loading()); }));
    // Kept because the event's text is moved into the request, while setPassword needs the code
    // later.
    const QString otp = event.otp;
    OtpVerifyParams request{param->phoneNumber, std::move(event.otp)};
    const Result<QJsonObject> result = co_await (*useCases.verifyOtp)(std::move(request));
    if (!self) co_return;
    emit(state().mapReset([&](IdentityResetState s) {
        // A refused code is not stored, so verifiedOtp changes just after a successful check.
        if (!result) return s.failed(result.error());
        s.verifiedOtp = otp;
        s.flow = AuthFlow::loaded();
        return s;
    }));
}

QCoro::Task<> AuthBloc::setPassword(AuthSetPassword event, Emitter emit) {
    QPointer<AuthBloc> self(this);
    const UseCases useCases = useCases_;
    const IdentityResetState reset = state().identityReset;
    // Both earlier steps must have succeeded in storing their values; otherwise the event is
    // ignored without a loading or failed state.
    if (!reset.param || !reset.verifiedOtp) co_return;
    emit(state().mapReset([](const IdentityResetState& s) { return s.withFlow(AuthFlow::loading()); }));
    // Phone number and code come from the snapshot taken above, so a reset event handled meanwhile
    // cannot mix its values into this request.
    CreatePasswordParams request{reset.param->phoneNumber, std::move(event.password), *reset.verifiedOtp};
    const Result<QJsonObject> result = co_await (*useCases.setNewPassword)(std::move(request));
    if (!self) co_return;
    emit(state().mapReset([&](const IdentityResetState& s) {
        return result ? s.withFlow(AuthFlow::loaded()) : s.failed(result.error());
    }));
}
