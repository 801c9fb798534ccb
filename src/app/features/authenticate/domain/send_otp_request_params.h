#pragma once

#include <QJsonObject>
#include <QString>

// The password-reset code request.
struct SendOtpRequestParams {
    QString phoneNumber;  // international form
    QString type = QStringLiteral("login");
    QString locale;  // "en" or "ar"

    // {"phone_number", "type", "locale"}.
    QJsonObject toBody() const;
    QString describe() const;
    // Equal phone numbers and locales (the type is always "login").
    bool operator==(const SendOtpRequestParams& other) const {
        return phoneNumber == other.phoneNumber && locale == other.locale;
    }
};
