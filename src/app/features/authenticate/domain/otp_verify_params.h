#pragma once

#include <QJsonObject>
#include <QString>

struct OtpVerifyParams {
    QString phoneNumber;
    QString otp;  // as typed; a secret

    // {"phone_number", "otp"}.
    QJsonObject toBody() const;
    QString describe() const;  // the code masked
};
