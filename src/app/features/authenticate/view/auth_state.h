#pragma once

#include <QString>
#include <optional>

#include "core/helpers/failure.h"
#include "features/authenticate/domain/send_otp_request_params.h"

// Who is signed in. `admin` is read by the unauthorized-response guard; AuthBloc never sets it.
enum class AuthStatus { unknown, authenticated, guest, admin };

QString describe(AuthStatus status);  // "AuthStatus.guest"

// The progress of one operation: idle, loading, loaded, or failure with its Failure.
struct AuthFlow {
    enum class Kind { idle, loading, loaded, failure };
    Kind kind = Kind::idle;
    std::optional<Failure> failure;  // set only for the failure kind

    static AuthFlow idle() { return {}; }
    static AuthFlow loading() { return {Kind::loading, {}}; }
    static AuthFlow loaded() { return {Kind::loaded, {}}; }
    static AuthFlow failed(Failure failure) { return {Kind::failure, std::move(failure)}; }

    bool isIdle() const { return kind == Kind::idle; }
    bool isLoading() const { return kind == Kind::loading; }
    bool isLoaded() const { return kind == Kind::loaded; }
    bool isFailure() const { return kind == Kind::failure; }

    bool operator==(const AuthFlow&) const = default;
    QString describe() const;  // "AuthFlow.loading()", "AuthFlow.failure(failure: …)"
};

// Sign-in and sign-out.
struct AuthState {
    AuthStatus status = AuthStatus::unknown;
    AuthFlow flow;
    bool hasCachedCredentials = false;

    // Status guest, flow failure with the failure, the cache flag kept.
    AuthState failed(Failure failure) const { return {AuthStatus::guest, AuthFlow::failed(std::move(failure)), hasCachedCredentials}; }
    AuthState withFlow(AuthFlow next) const { return {status, std::move(next), hasCachedCredentials}; }
    AuthState withCachedCredentials(bool has) const { return {status, flow, has}; }

    bool operator==(const AuthState&) const = default;
    QString describe() const;
};

// The password reset by one-time code.
struct IdentityResetState {
    bool isOtpExp = false;
    std::optional<QString> otpExpTime;
    std::optional<SendOtpRequestParams> param;
    std::optional<QString> verifiedOtp;  // a secret: masked in describe()
    AuthFlow flow;

    // The flow failure with the failure; every other field kept.
    IdentityResetState failed(Failure failure) const {
        IdentityResetState next = *this;
        next.flow = AuthFlow::failed(std::move(failure));
        return next;
    }
    IdentityResetState withFlow(AuthFlow next) const {
        IdentityResetState copy = *this;
        copy.flow = std::move(next);
        return copy;
    }

    bool operator==(const IdentityResetState&) const = default;
    QString describe() const;
};

// The authentication state: the access part and the reset part.
struct AuthFeatureState {
    AuthState accessState;
    IdentityResetState identityReset;

    template <class F>
    AuthFeatureState mapAccess(F f) const {
        return {f(accessState), identityReset};
    }
    template <class F>
    AuthFeatureState mapReset(F f) const {
        return {accessState, f(identityReset)};
    }

    bool operator==(const AuthFeatureState&) const = default;
    QString describe() const;
};
