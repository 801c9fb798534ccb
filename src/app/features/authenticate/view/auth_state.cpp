/*
 * Turns the authentication state into one line of text by nesting: the feature state asks its
 * access and reset parts, and each of these asks its flow, which adds a failure only for the
 * failure kind. Missing optionals print as null.
 */
#include "features/authenticate/view/auth_state.h"

#include "core/helpers/secret_mask.h"

namespace {
QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
QString orNull(const std::optional<QString>& text) { return text ? *text : QStringLiteral("null"); }
}  // namespace

QString describe(AuthStatus status) {
    switch (status) {
        case AuthStatus::unknown: return QStringLiteral("AuthStatus.unknown");
        case AuthStatus::authenticated: return QStringLiteral("AuthStatus.authenticated");
        case AuthStatus::guest: return QStringLiteral("AuthStatus.guest");
        case AuthStatus::admin: return QStringLiteral("AuthStatus.admin");
    }
    // Reached only by a value outside the enumerators, such as a forced cast; the text is then
    // empty.
    return {};
}

QString AuthFlow::describe() const {
    switch (kind) {
        case Kind::idle: return QStringLiteral("AuthFlow.idle()");
        case Kind::loading: return QStringLiteral("AuthFlow.loading()");
        case Kind::loaded: return QStringLiteral("AuthFlow.loaded()");
        case Kind::failure:
            return QStringLiteral("AuthFlow.failure(failure: %1)").arg(failure ? failure->describe() : QStringLiteral("null"));
    }
    return {};
}

QString AuthState::describe() const {
    // One arg() call with three texts fills the places in a single pass, so a %1 inside an
    // inserted text is not filled again. The leading :: is needed because the member describe()
    // hides the free function.
    return QStringLiteral("AuthState(status: %1, flow: %2, hasCachedCredentials: %3)")
        .arg(::describe(status), flow.describe(), flag(hasCachedCredentials));
}

QString IdentityResetState::describe() const {
    return QStringLiteral("IdentityResetState(isOtpExp: %1, otpExpTime: %2, param: %3, verifiedOtp: %4, flow: %5)")
        .arg(flag(isOtpExp), orNull(otpExpTime), param ? param->describe() : QStringLiteral("null"),
             verifiedOtp ? maskSecret(*verifiedOtp) : QStringLiteral("null"), flow.describe());
}

QString AuthFeatureState::describe() const {
    return QStringLiteral("AuthFeatureState(accessState: %1, identityReset: %2)")
        .arg(accessState.describe(), identityReset.describe());
}
