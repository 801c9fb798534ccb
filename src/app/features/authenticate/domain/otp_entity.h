#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// The answer to a password-reset code request. `otp` is a secret: masked in describe().
struct OtpEntity {
    QJsonObject message;
    std::optional<int> otp;
    bool isExpired = false;
    std::optional<QString> otpExpiresAt;
    std::optional<bool> registered;

    // JSON under the field names: "message", "otp", "isExpired", "otpExpiresAt", "registered".
    static OtpEntity fromMap(const QJsonObject& json);
    QJsonObject toMap() const;
    QString describe() const;
    bool operator==(const OtpEntity&) const = default;
};
