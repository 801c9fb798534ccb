/*
 * Converts decoded sign-in and code answers into domain entities by copying their fields. The
 * UserResponse overload drives the others: it converts the user, then each tenant in order, and
 * each tenant converts its departments.
 */
#include "features/authenticate/data/auth_conversions.h"

#include "core/app_session/domain/tenant_fields.h"
using namespace auth_models;

UserEntity toEntity(const UserResponse& model) {
    UserEntity entity{model.status, model.message, toEntity(model.user), model.token, {}};
    entity.tenants.reserve(model.tenants.size());
    for (const Tenant& tenant : model.tenants) entity.tenants.append(toEntity(tenant));
    return entity;
}

UserInfo toEntity(const User& model) { return UserInfo{model.id, model.name, model.email, model.phoneNumber}; }

TenantEntity toEntity(const Tenant& model) {
    TenantEntity t;
    // Runs first, so the assignments below win for any field that both set.
    copyTenantCompanyFields(model, t);
    t.id = model.id;
    t.userId = model.userId;
    // A missing "ar" or "en" key gives an empty string, not an error.
    t.companyNameAr = model.companyName.value(QStringLiteral("ar")).toString();
    t.companyNameEn = model.companyName.value(QStringLiteral("en")).toString();
    t.role = model.role;
    t.employeId = model.employeId;
    t.location = model.location;
    t.permissions = model.permissions;
    for (const Department& d : model.departments) t.departments.append(toEntity(d));
    return t;
}

DepartmentEntity toEntity(const Department& model) { return DepartmentEntity{model.id, model.name, model.isLeader}; }

OtpEntity toEntity(const OtpResponse& m) { return OtpEntity{m.message, m.otp, m.isExpired, m.otpExpiresAt, m.registered}; }
