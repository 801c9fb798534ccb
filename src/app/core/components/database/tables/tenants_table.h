/*
 * Describes a tenant as this device knows it, in one wide row that joins company details,
 * branding, device data and the user's access. Structured parts such as permissions, departments
 * and location are kept as JSON text, so SQL sees them as plain strings and readers must parse
 * them. One column list feeds both the row struct and the companion.
 */
#pragma once

#include "core/components/database/engine/table_macros.h"

namespace db {

// The tenants known on this device, with branding, the user's role and access profile in each.
#define VANTO_DB_TENANT_COLUMNS(X) \
    X(tenantId, "tenant_id", Text, NotNull, none(), "") \
    X(domain, "domain", Text, NotNull, none(), "") \
    X(companyNameAr, "company_name_ar", Text, NotNull, none(), "") \
    X(companyNameEn, "company_name_en", Text, NotNull, none(), "") \
    X(companyDomain, "company_domain", Text, NotNull, none(), "") \
    X(companyTelephone, "company_telephone", Text, Nullable, none(), "") \
    X(secondaryColor, "secondary_color", Text, NotNull, none(), "") \
    X(primaryColor, "primary_color", Text, NotNull, none(), "") \
    X(gradientStartColor, "gradient_start_color", Text, NotNull, none(), "") \
    X(gradientEndColor, "gradient_end_color", Text, NotNull, none(), "") \
    X(role, "role", Text, Nullable, none(), "") \
    X(employeId, "employe_id", Text, Nullable, none(), "") \
    X(permissionJson, "permission_json", Text, NotNull, text("[]"), "") \
    X(logoArPath, "logo_ar_path", Text, Nullable, none(), "") \
    X(logoSquarePath, "logo_square_path", Text, NotNull, none(), "") \
    X(logoEnPath, "logo_en_path", Text, Nullable, none(), "") \
    X(isUserDevice, "is_user_device", Boolean, NotNull, boolean(false), "") \
    X(deviceId, "device_id", Text, Nullable, none(), "") \
    X(deviceName, "device_name", Text, Nullable, none(), "") \
    X(vatNumber, "vat_number", Text, Nullable, none(), "") \
    X(commercialRegistration, "commercial_registration", Text, Nullable, none(), "") \
    X(locationJson, "location_json", Text, Nullable, none(), "") \
    X(userJson, "user_json", Text, Nullable, none(), "") \
    X(departmentsJson, "departments_json", Text, NotNull, text("[]"), "") \
    X(solutionsJson, "solutions_json", Text, NotNull, text("[]"), "") \
    X(functionTypeJson, "function_type_json", Text, Nullable, none(), "") \
    X(updatedAt, "updated_at", DateTime, NotNull, now(), "")

// The JSON columns come in two kinds: permissions, departments and solutions are NOT NULL and
// default to "[]", so they read as an empty list, while location, user and function type may be
// NULL and need a check before parsing.
struct TenantData {
    VANTO_DB_ROW(TenantData, VANTO_DB_TENANT_COLUMNS)
};

// The key is a text and not an integer id, so nothing generates it; the caller must supply
// tenantId.
struct TenantCompanion {
    VANTO_DB_COMPANION(TenantCompanion, TenantData, VANTO_DB_TENANT_COLUMNS)
    VANTO_DB_ROWID_SLOT

    // The insert form: the required columns as arguments, every other slot absent.
    static TenantCompanion insert(QString tenantId, QString domain, QString companyNameAr, QString companyNameEn, QString companyDomain, QString secondaryColor, QString primaryColor, QString gradientStartColor, QString gradientEndColor, QString logoSquarePath) {
        // All ten arguments are QStrings, so the compiler cannot catch two that are swapped. Note
        // that secondaryColor comes before primaryColor, and that domain and companyDomain are
        // separate columns. Of the three logos only the square one is required; the Arabic and
        // English paths are nullable.
        TenantCompanion values;
        values.tenantId = std::move(tenantId);
        values.domain = std::move(domain);
        values.companyNameAr = std::move(companyNameAr);
        values.companyNameEn = std::move(companyNameEn);
        values.companyDomain = std::move(companyDomain);
        values.secondaryColor = std::move(secondaryColor);
        values.primaryColor = std::move(primaryColor);
        values.gradientStartColor = std::move(gradientStartColor);
        values.gradientEndColor = std::move(gradientEndColor);
        values.logoSquarePath = std::move(logoSquarePath);
        return values;
    }
};

}  // namespace db
