#pragma once

#include <QJsonObject>
#include <optional>

#include "core/helpers/json_read_record.h"
#include "features/chats/api/user.h"

// The wire record of a person: "id", "name", "email", each may be absent.
struct UserModel {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> email;
    bool operator==(const UserModel&) const = default;
};

struct UserModelMapper {
    static UserModel fromMap(const QJsonObject& json) {
        using namespace json_read::record;
        return UserModel{optWhole(json, QStringLiteral("id")), optText(json, QStringLiteral("name")),
                         optText(json, QStringLiteral("email"))};
    }
    // Null keys are left out.
    static QJsonObject toJson(const UserModel& model) {
        QJsonObject json;
        if (model.id) json.insert(QStringLiteral("id"), *model.id);
        if (model.name) json.insert(QStringLiteral("name"), *model.name);
        if (model.email) json.insert(QStringLiteral("email"), *model.email);
        return json;
    }
};

// The person as the screens hold it: the id copied, "--" for a missing name.
inline UserRef toEntity(const UserModel& model) {
    return std::make_shared<const User>(User{model.id, model.name.value_or(QStringLiteral("--"))});
}
