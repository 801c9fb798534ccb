/*
 * Decodes the sign-in answer from JSON into records and encodes the records back.
 * UserResponseMapper reads the outer object and hands its nested objects to TenantMapper and to
 * the file-local helpers, so the wire keys of a nested record stand in one pair of functions.
 * Decoding runs top down and stops at the first bad field: a JsonReadError from a nested record
 * passes through uncaught, so no half-filled answer is returned. The mappers keep no state between
 * calls.
 */
#include "features/authenticate/data/models/user_response.h"

#include <QJsonArray>

#include "core/env/env.h"
#include "core/helpers/json_read.h"
#include "core/helpers/secret_mask.h"

using namespace auth_models;
using namespace json_read;

namespace {

// Unlike QJsonValue::toArray(), which turns a wrong type into an empty list, this throws. A
// missing key and a null both read as "missing"; another type, such as a text, reads as "not a
// list". An empty list is accepted.
QJsonArray requireArray(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (!value.isArray())
        throw JsonReadError(QStringLiteral("JSON field \"%1\" is %2").arg(key, value.isUndefined() || value.isNull()
                                                                                    ? QStringLiteral("missing")
                                                                                    : QStringLiteral("not a list"))
                                .toStdString());
    return value.toArray();
}

// Guards against toObject(), which would turn a wrong type into an empty object and blame a
// missing inner key instead. The key given is that of the enclosing field, so the error carries no
// item index.
QJsonObject objectItem(const QJsonValue& value, const QString& key) {
    if (!value.isObject())
        throw JsonReadError(QStringLiteral("JSON field \"%1\" holds a non-object").arg(key).toStdString());
    return value.toObject();
}

// These overloads keep an optional field's key in the output: an empty optional becomes JSON null.
// They test presence, so an empty text or a 0 is written as it is.
QJsonValue orNull(const std::optional<QString>& v) { return v ? QJsonValue(*v) : QJsonValue(); }
QJsonValue orNull(const std::optional<int>& v) { return v ? QJsonValue(*v) : QJsonValue(); }
QJsonValue orNull(const std::optional<double>& v) { return v ? QJsonValue(*v) : QJsonValue(); }

// The values are placed by position, so their order must follow the fields of Department. Braced
// initialisation runs left to right, so a bad "id" is reported before a bad "name".
Department departmentFromJson(const QJsonObject& json) {
    return Department{requireInt(json, QStringLiteral("id")), requireString(json, QStringLiteral("name")),
                      requireBool(json, QStringLiteral("is_leader"))};
}

// Uses the same three keys as departmentFromJson; a key changed in one function must change in the
// other.
QJsonObject departmentToJson(const Department& d) {
    return QJsonObject{{QStringLiteral("id"), d.id}, {QStringLiteral("name"), d.name}, {QStringLiteral("is_leader"), d.isLeader}};
}

// Coordinates, the city, district and street ids, the store code, the type and the address text
// may be absent; the other fields make decoding throw. SignInLocationMapper exposes this function,
// so a change here reaches its callers as well as the tenants.
LocationEntity locationFromJson(const QJsonObject& json) {
    LocationEntity l;
    l.id = requireInt(json, QStringLiteral("id"));
    l.nameAr = requireString(json, QStringLiteral("name_ar"));
    l.nameEn = requireString(json, QStringLiteral("name_en"));
    l.storeCode = optString(json, QStringLiteral("store_code"));
    l.telephone = requireString(json, QStringLiteral("telephone"));
    l.cityId = optInt(json, QStringLiteral("city_id"));
    l.latitude = optDouble(json, QStringLiteral("latitude"));
    l.longitude = optDouble(json, QStringLiteral("longitude"));
    l.districtId = optInt(json, QStringLiteral("district_id"));
    l.streetId = optInt(json, QStringLiteral("street_id"));
    // The wire carries a number, not a boolean. Just 1 counts as active: 0 gives false, and so
    // does 2.
    l.isActive = requireInt(json, QStringLiteral("is_active")) == 1;
    l.type = optString(json, QStringLiteral("type"));
    l.code = requireString(json, QStringLiteral("code"));
    l.addressText = optString(json, QStringLiteral("address_text"));
    return l;
}

// Writes is_active back as 1 or 0, because locationFromJson reads it with requireInt. A location
// decoded from 2 is therefore written as 0.
QJsonObject locationToJson(const LocationEntity& l) {
    return QJsonObject{{QStringLiteral("id"), l.id},
                       {QStringLiteral("name_ar"), l.nameAr},
                       {QStringLiteral("name_en"), l.nameEn},
                       {QStringLiteral("store_code"), orNull(l.storeCode)},
                       {QStringLiteral("telephone"), orNull(l.telephone)},
                       {QStringLiteral("city_id"), orNull(l.cityId)},
                       {QStringLiteral("latitude"), orNull(l.latitude)},
                       {QStringLiteral("longitude"), orNull(l.longitude)},
                       {QStringLiteral("district_id"), orNull(l.districtId)},
                       {QStringLiteral("street_id"), orNull(l.streetId)},
                       {QStringLiteral("is_active"), l.isActive ? 1 : 0},
                       {QStringLiteral("type"), orNull(l.type)},
                       {QStringLiteral("code"), l.code},
                       {QStringLiteral("address_text"), orNull(l.addressText)}};
}

// Email and phone number are both optional texts passed by position, so swapping them would still
// compile and would silently exchange the two.
User userFromJson(const QJsonObject& json) {
    return User{requireInt(json, QStringLiteral("id")), requireString(json, QStringLiteral("name")),
                optString(json, QStringLiteral("email")), optString(json, QStringLiteral("phone_number"))};
}

// A user without an email keeps the "email" key with null, which optString reads back as absent.
QJsonObject userToJson(const User& u) {
    return QJsonObject{{QStringLiteral("id"), u.id},
                       {QStringLiteral("name"), u.name},
                       {QStringLiteral("email"), orNull(u.email)},
                       {QStringLiteral("phone_number"), orNull(u.phoneNumber)}};
}

// "company_name" must hold both texts.
QJsonObject companyNameFromJson(const QJsonObject& json) {
    const QJsonObject name = requireObject(json, QStringLiteral("company_name"));
    const QString key = QStringLiteral("company_name");
    for (const QString& language : {QStringLiteral("ar"), QStringLiteral("en")}) {
        // The error names the nested path: with a missing English text it says "company_name.en".
        if (!toString(name.value(language)))
            throw JsonReadError(QStringLiteral("JSON field \"%1.%2\" is missing").arg(key, language).toStdString());
    }
    // The object is returned as received, so further members beside the two checked texts are kept
    // too.
    return name;
}

}  // namespace

// Fields are read in the order below, so with several bad ones the error names the first in this
// order. Absent optional fields stay empty, except the square logo, which gets a default.
Tenant TenantMapper::fromJson(const QJsonObject& json) {
    Tenant t;
    // The default becomes part of the record: toJson later writes this URL, and the fact that the
    // key was absent is lost.
    t.logoSquarePath = optString(json, QStringLiteral("logo_square_path")).value_or(Env::defaultSquareLogoUrl());
    t.domain = requireString(json, QStringLiteral("domain"));
    t.userId = requireInt(json, QStringLiteral("user_id"));
    t.id = requireString(json, QStringLiteral("id"));
    t.companyName = companyNameFromJson(json);
    t.companyDomain = requireString(json, QStringLiteral("company_domain"));
    t.companyTelephone = optString(json, QStringLiteral("company_telephone"));
    t.secondaryColor = requireString(json, QStringLiteral("secondary_color"));
    t.primaryColor = requireString(json, QStringLiteral("primary_color"));
    t.gradientStartColor = requireString(json, QStringLiteral("gradient_start_color"));
    t.gradientEndColor = requireString(json, QStringLiteral("gradient_end_color"));
    t.role = optString(json, QStringLiteral("role"));
    t.employeId = optString(json, QStringLiteral("employe_id"));
    // A missing key and an explicit null both leave the location empty. A value of another type,
    // such as a number, throws in objectItem and is not treated as absent.
    if (const QJsonValue location = json.value(QStringLiteral("location")); !location.isUndefined() && !location.isNull())
        t.location = locationFromJson(objectItem(location, QStringLiteral("location")));
    t.logoArPath = optString(json, QStringLiteral("logo_ar_path"));
    t.logoEnPath = optString(json, QStringLiteral("logo_en_path"));
    // Permissions must be present even when there are none: an empty list passes, a missing or
    // null one throws. Departments, further down, may be left out.
    const QJsonArray permissions = requireArray(json, QStringLiteral("permissions"));
    t.permissions.reserve(permissions.size());
    for (const QJsonValue& item : permissions) {
        // Plain texts are taken directly, the empty text included; other types go through the
        // conversion below.
        if (item.isString()) {
            t.permissions.append(item.toString());
            continue;
        }
        // Here a non-text item is kept if toString can give a text for it. If it cannot, the whole
        // tenant is refused, so a permission is not dropped silently.
        std::optional<QString> text = toString(item);
        if (!text) throw JsonReadError("JSON field \"permissions\" holds a non-text item");
        t.permissions.append(std::move(*text));
    }
    // Missing or null means no departments, and the list stays empty. A present value must be a
    // list of objects, and one bad item makes the whole tenant fail.
    if (const QJsonValue departments = json.value(QStringLiteral("departments"));
        !departments.isUndefined() && !departments.isNull()) {
        if (!departments.isArray()) throw JsonReadError("JSON field \"departments\" is not a list");
        for (const QJsonValue& item : departments.toArray())
            t.departments.append(departmentFromJson(objectItem(item, QStringLiteral("departments"))));
    }
    t.vatNumber = optString(json, QStringLiteral("vat_number"));
    t.commercialRegistration = optString(json, QStringLiteral("commercial_registration"));
    return t;
}

// Departments are written as a list even when the input had none, so a null "departments" comes
// back as []. fromJson gives an equal Tenant for both forms.
QJsonObject TenantMapper::toJson(const Tenant& t) {
    QJsonArray departments;
    for (const Department& d : t.departments) departments.append(departmentToJson(d));
    return QJsonObject{{QStringLiteral("logo_square_path"), t.logoSquarePath},
                       {QStringLiteral("domain"), t.domain},
                       {QStringLiteral("user_id"), t.userId},
                       {QStringLiteral("id"), t.id},
                       {QStringLiteral("company_name"), t.companyName},
                       {QStringLiteral("company_domain"), t.companyDomain},
                       {QStringLiteral("company_telephone"), orNull(t.companyTelephone)},
                       {QStringLiteral("secondary_color"), t.secondaryColor},
                       {QStringLiteral("primary_color"), t.primaryColor},
                       {QStringLiteral("gradient_start_color"), t.gradientStartColor},
                       {QStringLiteral("gradient_end_color"), t.gradientEndColor},
                       {QStringLiteral("role"), orNull(t.role)},
                       {QStringLiteral("employe_id"), orNull(t.employeId)},
                       {QStringLiteral("location"), t.location ? QJsonValue(locationToJson(*t.location)) : QJsonValue()},
                       {QStringLiteral("logo_ar_path"), orNull(t.logoArPath)},
                       {QStringLiteral("logo_en_path"), orNull(t.logoEnPath)},
                       {QStringLiteral("permissions"), QJsonArray::fromStringList(t.permissions)},
                       {QStringLiteral("departments"), departments},
                       {QStringLiteral("vat_number"), orNull(t.vatNumber)},
                       {QStringLiteral("commercial_registration"), orNull(t.commercialRegistration)}};
}

// Status, message, user, token and tenants are all required. The message has to be an object, so a
// plain text there does not pass as one.
UserResponse UserResponseMapper::fromJson(const QJsonObject& json) {
    UserResponse r;
    r.status = requireString(json, QStringLiteral("status"));
    r.message = requireObject(json, QStringLiteral("message"));
    r.user = userFromJson(requireObject(json, QStringLiteral("user")));
    r.token = requireString(json, QStringLiteral("token"));
    // An empty list is a valid answer of a user without tenants. One undecodable tenant fails the
    // whole sign-in answer; it is not skipped.
    const QJsonArray tenants = requireArray(json, QStringLiteral("tenants"));
    r.tenants.reserve(tenants.size());
    for (const QJsonValue& item : tenants) r.tenants.append(TenantMapper::fromJson(objectItem(item, QStringLiteral("tenants"))));
    return r;
}

// The token goes out in plain form because the result must decode back to the same record. Use
// describe() for text meant to be read.
QJsonObject UserResponseMapper::toJson(const UserResponse& r) {
    QJsonArray tenants;
    for (const Tenant& t : r.tenants) tenants.append(TenantMapper::toJson(t));
    return QJsonObject{{QStringLiteral("status"), r.status},
                       {QStringLiteral("message"), r.message},
                       {QStringLiteral("user"), userToJson(r.user)},
                       {QStringLiteral("token"), r.token},
                       {QStringLiteral("tenants"), tenants}};
}

// Gives the user by id and the tenants by count, which keeps names, emails and phone numbers out
// of the text. The four values are filled in by one arg() call, so a "%2" inside the status is not
// taken for a placeholder.
QString UserResponse::describe() const {
    return QStringLiteral("UserResponse(status: %1, user: %2, token: %3, tenants: %4)")
        .arg(status, QString::number(user.id), maskSecret(token), QString::number(tenants.size()));
}

// These four forward to the file-local functions, so code outside this file decodes a user or a
// location by the same rules as the full answer.
User SignInUserMapper::fromJson(const QJsonObject& json) { return userFromJson(json); }
QJsonObject SignInUserMapper::toJson(const User& model) { return userToJson(model); }
LocationEntity SignInLocationMapper::fromJson(const QJsonObject& json) { return locationFromJson(json); }
QJsonObject SignInLocationMapper::toJson(const LocationEntity& location) { return locationToJson(location); }
