#pragma once

#include <QJsonObject>
#include <QString>

struct CreatePasswordParams {
    QString phoneNumber;
    QString newPassword;  // a secret
    QString otp;          // the verified code; a secret

    // {"phone_number", "new_password", "otp"}.
    QJsonObject toBody() const;
    QString describe() const;  // password and code masked
};
