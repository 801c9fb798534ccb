#pragma once

#include <QJsonObject>
#include <QString>

#include "core/app_session/domain/identifier_type.h"

// "email" or "phone".
QString identifierTypeName(IdentifierType type);

// What a user signs in with. The password lives only as long as the request.
struct LoginParams {
    QString identifier;  // a trimmed e-mail address, or "+" country code and national number
    IdentifierType type = IdentifierType::email;
    QString password;

    // {"email", "password"} for an e-mail, {"phone_number", "password"} otherwise.
    QJsonObject toBody() const;
    // "LoginParams(identifier — type)": never the password.
    QString describe() const;
};
