/*
 * Declares the wire record of the code answer and a stateless mapper for both directions.
 */
#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

#include "core/networking/base_to_json_model.h"

// The password-reset code answer. `otp` is a secret: masked in describe().
struct OtpResponse : BaseToJsonModel {
    QJsonObject message;
    std::optional<int> otp;
    bool isExpired = false;
    std::optional<QString> otpExpiresAt;
    std::optional<bool> registered;

    // Compares the base part too, so BaseToJsonModel must itself be comparable or this operator is
    // deleted.
    bool operator==(const OtpResponse&) const = default;
    QString describe() const;
};

struct OtpResponseMapper {
    static OtpResponse fromJson(const QJsonObject& json);
    static QJsonObject toJson(const OtpResponse& model);
};
