#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

#include "core/app_session/domain/identifier_type.h"

// The credentials of the last successful sign-in, kept for a biometric sign-in. The password is a
// secret: masked in describe().
struct CachedCredentials {
    QString identifier;
    IdentifierType type = IdentifierType::email;
    QString password;

    // {"identifier", "type" ("email" or "phone"), "password"}, in this order.
    QByteArray toJson() const;
    // None unless all three members are texts and "type" names a kind exactly.
    static std::optional<CachedCredentials> fromMap(const QJsonObject& json);
    QString describe() const;
    bool operator==(const CachedCredentials&) const = default;
};
