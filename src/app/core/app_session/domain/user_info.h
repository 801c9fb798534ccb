#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// The signed-in user.
struct UserInfo {
    int id = 0;
    QString name;
    std::optional<QString> email;
    std::optional<QString> phoneNumber;

    // JSON keys "id", "name", "email", "phoneNumber"; throws JsonReadError without id or name.
    static UserInfo fromMap(const QJsonObject& json);
    QJsonObject toMap() const;
    QString describe() const;
    bool operator==(const UserInfo&) const = default;
};
