/*
 * Converts tenants, their departments and the signed-in user between JSON, structs and display
 * text. Decoding a tenant runs from the outside in: plain fields first, then the nested location,
 * permissions, departments, solutions and function type, each nested object being handed to its
 * own type's fromMap(). An error thrown at any depth ends the whole decoding, so one bad
 * department rejects its tenant. Encoding mirrors this with the same keys, which must stay matched
 * by hand. The small helpers at the top keep the treatment of absent values and wrong types alike
 * for all of them.
 */
#include "core/app_session/domain/tenant_entity.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "core/app_session/domain/user_info.h"
#include "core/helpers/json_read.h"
#include "core/helpers/ordered_json.h"

namespace {

using ordered_json::orNull;

QString orNullText(const std::optional<QString>& value) { return value.value_or(QStringLiteral("null")); }

// An optional list field: empty when missing or null; another type fails.
QJsonArray listOrEmpty(const QJsonObject& json, const QString& key) {
    // QJsonObject::value() gives Undefined for an absent key and Null for an explicit null, and
    // both count as no items. A value such as "departments": "" is neither, so it throws instead
    // of passing as an empty list.
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull()) return {};
    if (!value.isArray()) throw JsonReadError(QStringLiteral("JSON field \"%1\" is not a list").arg(key).toStdString());
    return value.toArray();
}

// Checks the type first because QJsonValue::toObject() quietly returns an empty object for
// anything else. Without the check, a departments list of [5] would be reported as a missing "id"
// instead of a wrong item. The key serves the error message only.
QJsonObject objectItem(const QJsonValue& value, const QString& key) {
    if (!value.isObject()) throw JsonReadError(QStringLiteral("JSON field \"%1\" holds a non-object").arg(key).toStdString());
    return value.toObject();
}

// Keeps the list order and leaves joining to the caller; an empty list gives no texts, so
// describe() prints "[]" around it.
template <class T, class F>
QStringList described(const QList<T>& items, F&& describe) {
    QStringList texts;
    for (const auto& item : items) texts << describe(item);
    return texts;
}

}  // namespace

DepartmentEntity DepartmentEntity::fromMap(const QJsonObject& json) {
    using namespace json_read;
    // The values fill the struct by position, so their order must follow the field order in the
    // header: id, name, isLeader.
    return DepartmentEntity{requireInt(json, QStringLiteral("id")), requireString(json, QStringLiteral("name")),
                            requireBool(json, QStringLiteral("isLeader"))};
}

QJsonObject DepartmentEntity::toMap() const {
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("isLeader"), isLeader}};
}

QString DepartmentEntity::describe() const {
    return QStringLiteral("DepartmentEntity(id: %1, name: %2, isLeader: %3)")
        .arg(QString::number(id), name, isLeader ? QStringLiteral("true") : QStringLiteral("false"));
}

// Works on a local tenant that is returned only after every field has been read, so a throw leaves
// nothing half-built with the caller. The reading order decides which problem is reported: with
// both "domain" and "permissions" missing, the error is about "domain".
TenantEntity TenantEntity::fromMap(const QJsonObject& json) {
    using namespace json_read;
    TenantEntity tenant;
    tenant.domain = requireString(json, QStringLiteral("domain"));
    tenant.id = requireString(json, QStringLiteral("id"));
    tenant.userId = requireInt(json, QStringLiteral("userId"));
    tenant.companyNameAr = requireString(json, QStringLiteral("companyNameAr"));
    tenant.companyNameEn = requireString(json, QStringLiteral("companyNameEn"));
    tenant.companyDomain = requireString(json, QStringLiteral("companyDomain"));
    tenant.companyTelephone = optString(json, QStringLiteral("companyTelephone"));
    tenant.secondaryColor = requireString(json, QStringLiteral("secondaryColor"));
    tenant.primaryColor = requireString(json, QStringLiteral("primaryColor"));
    tenant.gradientStartColor = requireString(json, QStringLiteral("gradientStartColor"));
    tenant.gradientEndColor = requireString(json, QStringLiteral("gradientEndColor"));
    tenant.role = optString(json, QStringLiteral("role"));
    tenant.employeId = optString(json, QStringLiteral("employeId"));
    tenant.logoArPath = optString(json, QStringLiteral("logoArPath"));
    tenant.logoEnPath = optString(json, QStringLiteral("logoEnPath"));
    tenant.logoSquarePath = requireString(json, QStringLiteral("logoSquarePath"));
    const QJsonValue location = json.value(QStringLiteral("location"));
    // A tenant may have no location, given by a missing key or by null. Once an object is present
    // it must be complete: a location without its "code" throws and fails the tenant too.
    if (!location.isUndefined() && !location.isNull()) {
        tenant.location = LocationEntity::fromMap(objectItem(location, QStringLiteral("location")));
    }
    const QJsonValue permissions = json.value(QStringLiteral("permissions"));
    // Unlike departments and solutions, this list is required. An empty one is accepted and means
    // no permissions, but a missing, null or non-list value throws, so absent data is not mistaken
    // for a user without rights.
    if (!permissions.isArray()) throw JsonReadError("JSON field \"permissions\" is missing or not a list");
    for (const auto& permission : permissions.toArray()) {
        // A non-text entry has to be caught here, since QJsonValue::toString() would turn a number
        // into empty text. Accepted entries are kept as sent, with order, spaces and duplicates,
        // because hasPermission() compares the exact text.
        if (!permission.isString()) throw JsonReadError("JSON field \"permissions\" holds a non-text");
        tenant.permissions << permission.toString();
    }
    for (const auto& item : listOrEmpty(json, QStringLiteral("departments"))) {
        tenant.departments << DepartmentEntity::fromMap(objectItem(item, QStringLiteral("departments")));
    }
    for (const auto& item : listOrEmpty(json, QStringLiteral("solutions"))) {
        tenant.solutions << TenantSolution::fromMap(objectItem(item, QStringLiteral("solutions")));
    }
    const QJsonValue functionType = json.value(QStringLiteral("functionType"));
    // Same rule as for the location: missing or null leaves it unset, while any other non-object
    // value throws.
    if (!functionType.isUndefined() && !functionType.isNull()) {
        tenant.functionType = FunctionTypeOption::fromMap(objectItem(functionType, QStringLiteral("functionType")));
    }
    tenant.vatNumber = optString(json, QStringLiteral("vatNumber"));
    tenant.commercialRegistration = optString(json, QStringLiteral("commercialRegistration"));
    return tenant;
}

// Writes each key even when its value is absent, as null, and the lists as arrays even when empty.
// That matters most for "permissions", which fromMap() requires: a tenant without any is written
// as [] and can be read back. The nested lists are built first, since each item must go through
// its own toMap().
QJsonObject TenantEntity::toMap() const {
    QJsonArray departmentList;
    for (const auto& department : departments) departmentList.append(department.toMap());
    QJsonArray solutionList;
    for (const auto& solution : solutions) solutionList.append(solution.toMap());
    return QJsonObject{
        {QStringLiteral("domain"), domain},
        {QStringLiteral("id"), id},
        {QStringLiteral("userId"), userId},
        {QStringLiteral("companyNameAr"), companyNameAr},
        {QStringLiteral("companyNameEn"), companyNameEn},
        {QStringLiteral("companyDomain"), companyDomain},
        {QStringLiteral("companyTelephone"), orNull(companyTelephone)},
        {QStringLiteral("secondaryColor"), secondaryColor},
        {QStringLiteral("primaryColor"), primaryColor},
        {QStringLiteral("gradientStartColor"), gradientStartColor},
        {QStringLiteral("gradientEndColor"), gradientEndColor},
        {QStringLiteral("role"), orNull(role)},
        {QStringLiteral("employeId"), orNull(employeId)},
        {QStringLiteral("logoArPath"), orNull(logoArPath)},
        {QStringLiteral("logoEnPath"), orNull(logoEnPath)},
        {QStringLiteral("logoSquarePath"), logoSquarePath},
        {QStringLiteral("location"), location ? QJsonValue(location->toMap()) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("permissions"), QJsonArray::fromStringList(permissions)},
        {QStringLiteral("departments"), departmentList},
        {QStringLiteral("solutions"), solutionList},
        {QStringLiteral("functionType"), functionType ? QJsonValue(functionType->toMap()) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("vatNumber"), orNull(vatNumber)},
        {QStringLiteral("commercialRegistration"), orNull(commercialRegistration)},
    };
}

// Built from three formats, each numbered from %1 again, so moving a field from one to another
// means renumbering both. Each format is filled by a single arg() call, which does not rescan
// inserted text: a company name containing "%2" comes out unchanged.
QString TenantEntity::describe() const {
    return QStringLiteral("TenantEntity(domain: %1, id: %2, userId: %3, companyNameAr: %4, companyNameEn: %5, "
                          "companyDomain: %6, companyTelephone: %7, secondaryColor: %8, primaryColor: %9, ")
               .arg(domain, id, QString::number(userId), companyNameAr, companyNameEn, companyDomain,
                    orNullText(companyTelephone), secondaryColor, primaryColor) +
           QStringLiteral("gradientStartColor: %1, gradientEndColor: %2, role: %3, employeId: %4, logoArPath: %5, "
                          "logoEnPath: %6, logoSquarePath: %7, location: %8, permissions: [%9], ")
               .arg(gradientStartColor, gradientEndColor, orNullText(role), orNullText(employeId),
                    orNullText(logoArPath), orNullText(logoEnPath), logoSquarePath,
                    location ? location->describe() : QStringLiteral("null"), permissions.join(QStringLiteral(", "))) +
           QStringLiteral("departments: [%1], solutions: [%2], functionType: %3, vatNumber: %4, "
                          "commercialRegistration: %5)")
               .arg(described(departments, [](const auto& d) { return d.describe(); }).join(QStringLiteral(", ")),
                    described(solutions, [](const auto& s) { return s.describe(); }).join(QStringLiteral(", ")),
                    functionType ? functionType->describe() : QStringLiteral("null"), orNullText(vatNumber),
                    orNullText(commercialRegistration));
}

UserInfo UserInfo::fromMap(const QJsonObject& json) {
    using namespace json_read;
    // Filled by position, like the department. Email and phone number have the same type, so
    // swapping them here or in the struct would still compile and silently exchange the two.
    return UserInfo{requireInt(json, QStringLiteral("id")), requireString(json, QStringLiteral("name")),
                    optString(json, QStringLiteral("email")), optString(json, QStringLiteral("phoneNumber"))};
}

QJsonObject UserInfo::toMap() const {
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("email"), orNull(email)},
                       {QStringLiteral("phoneNumber"), orNull(phoneNumber)}};
}

QString UserInfo::describe() const {
    return QStringLiteral("UserInfo(id: %1, name: %2, email: %3, phoneNumber: %4)")
        .arg(QString::number(id), name, orNullText(email), orNullText(phoneNumber));
}
