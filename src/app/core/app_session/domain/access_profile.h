#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

// A tenant's access profile: its enabled solutions and its function type with feature switches.
// Each type decodes from a JSON object (fromMap, throwing JsonReadError for a missing required key)
// and encodes back with the same keys.

struct TenantSolution {
    int id = 0;         // compared with a VantoSolution's id
    QJsonObject name;   // names by language; empty when the server sends none

    static TenantSolution fromMap(const QJsonObject& json);
    QJsonObject toMap() const;
    QString describe() const;
    bool operator==(const TenantSolution&) const = default;
};

struct ShippingMethodsAvailability {
    bool storePickup = false;
    bool homeDelivery = false;
    bool onSiteDelivery = false;

    static ShippingMethodsAvailability fromMap(const QJsonObject& json);
    QJsonObject toMap() const;
    QString describe() const;
    bool operator==(const ShippingMethodsAvailability&) const = default;
};

// Every switch is optional; only posEnabled, allowFulfillingOrder and allowOrderDelivery drive the gates.
struct FunctionTypeFeatures {
    std::optional<bool> hasPinCode;
    std::optional<bool> allowOrderDelivery;
    std::optional<bool> posEnabled;
    std::optional<QString> inventoryHandling;
    std::optional<bool> allowSourceLocation;
    std::optional<bool> allowFulfillingOrder;
    std::optional<ShippingMethodsAvailability> availableShippingMethods;
    std::optional<QString> onSiteDeliveryVisibility;

    static FunctionTypeFeatures fromMap(const QJsonObject& json);
    QJsonObject toMap() const;
    QString describe() const;
    bool operator==(const FunctionTypeFeatures&) const = default;
};

struct FunctionTypeOption {
    QString key;
    QJsonObject label;
    FunctionTypeFeatures features;  // every switch absent when the JSON has no "features"

    static FunctionTypeOption fromMap(const QJsonObject& json);
    QJsonObject toMap() const;
    // Compact JSON text: "key", "label", "features" (snake-case switches, nulls written).
    QByteArray toJson() const;
    QString describe() const;
    bool operator==(const FunctionTypeOption&) const = default;
};
