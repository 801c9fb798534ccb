#pragma once

#include <QString>
#include <optional>
#include <variant>

#include "core/helpers/failure.h"

// No admin session; the initial state.
struct AdminSessionIdle {
    bool operator==(const AdminSessionIdle&) const = default;
    QString describe() const { return QStringLiteral("AdminSessionState.idle()"); }
};

// An admin sign-in is running.
struct AdminSessionAuthenticating {
    bool operator==(const AdminSessionAuthenticating&) const = default;
    QString describe() const { return QStringLiteral("AdminSessionState.authenticating()"); }
};

// An admin session with the administrator's bearer token (memory only; never shown).
struct AdminSessionActive {
    QString token;
    bool operator==(const AdminSessionActive&) const = default;
    QString describe() const;  // "AdminSessionState.active(token: ***)"
};

// The last admin sign-in failed.
struct AdminSessionFailed {
    Failure failure;
    bool operator==(const AdminSessionFailed&) const = default;
    QString describe() const;
};

using AdminSessionState = std::variant<AdminSessionIdle, AdminSessionAuthenticating, AdminSessionActive, AdminSessionFailed>;

namespace admin_session {
inline bool isIdle(const AdminSessionState& s) { return std::holds_alternative<AdminSessionIdle>(s); }
inline bool isAuthenticating(const AdminSessionState& s) { return std::holds_alternative<AdminSessionAuthenticating>(s); }
inline bool isActive(const AdminSessionState& s) { return std::holds_alternative<AdminSessionActive>(s); }
// The token of an active session.
inline std::optional<QString> tokenOf(const AdminSessionState& s) {
    if (const auto* active = std::get_if<AdminSessionActive>(&s)) return active->token;
    return std::nullopt;
}
inline const Failure* failureOf(const AdminSessionState& s) {
    const auto* failed = std::get_if<AdminSessionFailed>(&s);
    return failed ? &failed->failure : nullptr;
}
}  // namespace admin_session
