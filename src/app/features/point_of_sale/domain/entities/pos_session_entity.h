#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/helpers/result.h"

// One user the session's configuration grants advanced rights to.
struct AdvancedRightsUser {
    int id = 0;
    std::optional<QString> name;
    std::optional<QString> email;
    std::optional<int> employeeId;

    // Fails naming the key when a value has the wrong kind.
    static Result<AdvancedRightsUser> fromJson(const QJsonObject& json);
    bool operator==(const AdvancedRightsUser&) const = default;
};

// The point of sale's settings for one session, as the server sent them.
struct PosConfigurationEntity {
    int id = 0;
    // None when the server sent no "payment_methods" (every method is offered); an empty list
    // offers none.
    std::optional<QStringList> paymentMethods;
    QList<int> advancedRights;
    QList<AdvancedRightsUser> advancedRightsUsers;
    bool logInWithEmployees = false;

    // The methods offered: every one without a list, else those on it (case ignored).
    bool offersPaymentMethod(const QString& method) const;

    // A JSON object text; fails for other JSON, text that is not JSON, or a value of the wrong kind.
    static Result<PosConfigurationEntity> fromJsonString(const QString& text);
    static Result<PosConfigurationEntity> fromJson(const QJsonObject& json);
    bool operator==(const PosConfigurationEntity&) const = default;
};

// The cashier a session's row names in its cashier JSON.
struct PosCashier {
    QString name;
    QString employeeId;

    // "name", and "employee_id" else "id"; empty for anything unreadable.
    static PosCashier fromInfo(const std::optional<QString>& cashierInfo);
    bool operator==(const PosCashier&) const = default;
};

// The active cash session as the point of sale sees it; equal when the ids are.
struct PosSessionEntity {
    qint64 id = 0;
    std::optional<PosConfigurationEntity> configuration;

    bool operator==(const PosSessionEntity& other) const { return id == other.id; }
};
