#pragma once

#include <QString>
#include <variant>

#include "features/authenticate/api/login_params.h"

// An administrator's credentials from the credentials modal.
struct AdminSessionLoginRequested {
    LoginParams creds;
    QString describe() const;  // "AdminSessionEvent.loginRequested(creds: LoginParams(… — email))"
};

// End the admin session (exit pill, the unauthorized-response guard, the snapshot gone).
struct AdminSessionEndRequested {
    bool operator==(const AdminSessionEndRequested&) const = default;
    QString describe() const { return QStringLiteral("AdminSessionEvent.endRequested()"); }
};

using AdminSessionEvent = std::variant<AdminSessionLoginRequested, AdminSessionEndRequested>;
