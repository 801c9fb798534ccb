#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

#include "core/app_session/domain/location_entity.h"
#include "core/app_session/domain/user_info.h"

// The user and location records of the sign-in answer, which other answers carry too (the device
// bind). Decoding throws JsonReadError naming the key when a required key is missing or null.
namespace auth_models {

struct User {
    int id = 0;
    QString name;
    std::optional<QString> email;
    std::optional<QString> phoneNumber;
    bool operator==(const User&) const = default;
};

}  // namespace auth_models

// The nested user and location records, for answers that carry them (the device bind).
struct SignInUserMapper {
    static auth_models::User fromJson(const QJsonObject& json);
    static QJsonObject toJson(const auth_models::User& model);
};
// A location on the wire: snake_case keys, "telephone" required, "is_active" a number (1 is
// active). It decodes straight into the entity the session stores (in its own format).
struct SignInLocationMapper {
    static LocationEntity fromJson(const QJsonObject& json);
    static QJsonObject toJson(const LocationEntity& location);
};

UserInfo toEntity(const auth_models::User& model);
