#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/app_session/domain/location_entity.h"

struct DepartmentEntity {
    int id = 0;
    QString name;
    bool isLeader = false;
    bool operator==(const DepartmentEntity&) const = default;
};

struct TenantSolution {
    int id = 0;
    QJsonObject name;
    bool operator==(const TenantSolution&) const = default;
};

struct ShippingMethodsAvailability {
    bool storePickup = false;
    bool homeDelivery = false;
    bool onSiteDelivery = false;
    bool operator==(const ShippingMethodsAvailability&) const = default;
};

struct FunctionTypeFeatures {
    std::optional<bool> hasPinCode;
    std::optional<bool> allowOrderDelivery;
    std::optional<bool> posEnabled;
    std::optional<QString> inventoryHandling;
    std::optional<bool> allowSourceLocation;
    std::optional<bool> allowFulfillingOrder;
    std::optional<ShippingMethodsAvailability> availableShippingMethods;
    std::optional<QString> onSiteDeliveryVisibility;
    bool operator==(const FunctionTypeFeatures&) const = default;
};

struct FunctionTypeOption {
    QString key;
    QJsonObject label;
    FunctionTypeFeatures features;
    bool operator==(const FunctionTypeOption&) const = default;
};

// A tenant (company) of the signed-in user, with its branding and access profile.
struct TenantEntity {
    QString domain;
    QString id;  // the host label of the tenant's REST host
    int userId = 0;
    QString companyNameAr;
    QString companyNameEn;
    QString companyDomain;
    std::optional<QString> companyTelephone;
    QString secondaryColor;
    QString primaryColor;
    QString gradientStartColor;
    QString gradientEndColor;
    std::optional<QString> role;
    std::optional<QString> employeId;
    std::optional<QString> logoArPath;
    std::optional<QString> logoEnPath;
    QString logoSquarePath;
    std::optional<LocationEntity> location;
    QStringList permissions;
    QList<DepartmentEntity> departments;
    QList<TenantSolution> solutions;
    std::optional<FunctionTypeOption> functionType;
    std::optional<QString> vatNumber;
    std::optional<QString> commercialRegistration;

    // Exact membership of a permission text (case and spaces count).
    bool hasPermission(const QString& permissionText) const { return permissions.contains(permissionText); }
    QString describe() const { return QStringLiteral("TenantEntity(id: %1)").arg(id); }
    bool operator==(const TenantEntity&) const = default;
};
