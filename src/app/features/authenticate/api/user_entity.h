#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include "core/app_session/domain/tenant_entity.h"
#include "core/app_session/domain/user_info.h"

// The result of a sign-in (user or admin): the user, their tenants and the bearer token.
// The token is a secret: masked in describe().
struct UserEntity {
    QString status;
    QJsonObject message;
    UserInfo user;
    QString token;
    QList<TenantEntity> tenants;

    // JSON under the field names: "status", "message", "user", "token", "tenants".
    static UserEntity fromMap(const QJsonObject& json);
    QJsonObject toMap() const;
    QString describe() const;
    bool operator==(const UserEntity&) const = default;
};
