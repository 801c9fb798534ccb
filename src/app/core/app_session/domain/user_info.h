#pragma once

#include <QString>
#include <optional>

// The signed-in user.
struct UserInfo {
    int id = 0;
    QString name;
    std::optional<QString> email;
    std::optional<QString> phoneNumber;
    // The user's role text, when the session knows one.
    std::optional<QString> role;

    QString describe() const { return QStringLiteral("UserInfo(id: %1)").arg(id); }
    bool operator==(const UserInfo&) const = default;
};
