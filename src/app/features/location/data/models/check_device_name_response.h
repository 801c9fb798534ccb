#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

#include "core/networking/base_to_json_model.h"

// The answer of the device-name check: keys "status", "message" (required) and "type".
struct CheckDeviceNameResponse : BaseToJsonModel {
    QString status;
    QJsonObject message;
    std::optional<QString> type;

    // The status is "success" in any letter case (blanks around it count).
    bool isAvailable() const { return status.toLower() == QStringLiteral("success"); }

    static CheckDeviceNameResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    QString describe() const;
    bool operator==(const CheckDeviceNameResponse& o) const {
        return status == o.status && message == o.message && type == o.type;
    }
};
