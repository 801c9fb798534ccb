#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/app_session/domain/location_entity.h"
#include "core/networking/base_to_json_model.h"
#include "features/authenticate/api/sign_in_records.h"

// The wire records of the sign-in answer. Decoding throws JsonReadError naming the key when a
// required key is missing or null; each record encodes back to JSON with the same keys.
namespace auth_models {

struct Department {
    int id = 0;
    QString name;
    bool isLeader = false;
    bool operator==(const Department&) const = default;
};

struct Tenant {
    QString logoSquarePath;  // the configured default square logo when absent
    QString domain;
    int userId = 0;
    QString id;
    QJsonObject companyName;  // "ar" and "en" texts
    QString companyDomain;
    std::optional<QString> companyTelephone;
    QString secondaryColor;
    QString primaryColor;
    QString gradientStartColor;
    QString gradientEndColor;
    std::optional<QString> role;
    std::optional<QString> employeId;
    std::optional<LocationEntity> location;  // decoded from the wire keys by SignInLocationMapper
    std::optional<QString> logoArPath;
    std::optional<QString> logoEnPath;
    QStringList permissions;
    QList<Department> departments;
    std::optional<QString> vatNumber;
    std::optional<QString> commercialRegistration;
    bool operator==(const Tenant&) const = default;
};

}  // namespace auth_models

// The whole sign-in answer. `token` is the user's bearer token: masked in describe().
struct UserResponse : BaseToJsonModel {
    QString status;
    QJsonObject message;
    auth_models::User user;
    QString token;
    QList<auth_models::Tenant> tenants;

    bool operator==(const UserResponse&) const = default;
    QString describe() const;
};

struct UserResponseMapper {
    static UserResponse fromJson(const QJsonObject& json);
    static QJsonObject toJson(const UserResponse& model);
};

// The records on their own, for the admin sign-in and tests.
struct TenantMapper {
    static auth_models::Tenant fromJson(const QJsonObject& json);
    static QJsonObject toJson(const auth_models::Tenant& model);
};
