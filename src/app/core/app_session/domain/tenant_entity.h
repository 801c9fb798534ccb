#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/app_session/domain/access_profile.h"
#include "core/app_session/domain/location_entity.h"
#include "core/permissions/vanto_permission.h"

// A department of the user in a tenant.
struct DepartmentEntity {
    int id = 0;
    QString name;
    bool isLeader = false;

    static DepartmentEntity fromMap(const QJsonObject& json);
    QJsonObject toMap() const;
    QString describe() const;
    bool operator==(const DepartmentEntity&) const = default;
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

    // Exact membership of the permission's text (case and spaces count).
    bool hasPermission(VantoPermission permission) const { return hasPermission(vanto_permission::text(permission)); }
    bool hasPermission(const QString& permissionText) const { return permissions.contains(permissionText); }

    // JSON under the field names; throws JsonReadError for a missing required field.
    static TenantEntity fromMap(const QJsonObject& json);
    QJsonObject toMap() const;
    QString describe() const;
    bool operator==(const TenantEntity&) const = default;
};
