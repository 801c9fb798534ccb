/*
 * Converts the session's user, location and tenant between database rows and domain entities, in
 * both directions. The toEntity functions copy plain columns and pass a tenant's JSON columns to
 * the read functions, which share the small typed getters below. Those getters throw Unreadable on
 * a value of the wrong kind, and each public reader catches it and returns its own fallback, so
 * one bad column costs that column and not the row. Permission lists take a faster path with no
 * JSON parser and can share texts across rows through a TextPool. The toCompanion functions go the
 * other way and rebuild the JSON columns from the entity.
 */
#include "core/app_session/data/session_mappers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <limits>

#include "core/app_session/domain/tenant_fields.h"
#include "core/components/database/daos/tenant_dao.h"
#include "core/helpers/json_read.h"

namespace session_mappers {

namespace {

// Why a JSON text cannot be read; caught by the readers, never escapes.
struct Unreadable {};

// Gives back the root as a value, so that callers can test its kind themselves. Malformed text,
// the empty text included, throws, and so does a root that is neither array nor object.
QJsonValue parse(const QString& json) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) throw Unreadable{};
    if (document.isArray()) return document.array();
    if (document.isObject()) return document.object();
    throw Unreadable{};
}

// A missing key reads as undefined and a written null as null; optional fields treat the two
// alike.
bool absent(const QJsonValue& value) { return value.isUndefined() || value.isNull(); }

// A JSON number that is a whole number.
std::optional<int> integerOf(const QJsonValue& value) {
    // The range check must come before the cast: 2147483648 fits a qint64 but not an int, and
    // gives none instead of a changed number.
    const std::optional<qint64> whole = json_read::exactInteger(value);
    if (!whole || *whole < std::numeric_limits<int>::min() || *whole > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(*whole);
}

// Missing, null, fractional and out-of-range values all throw, which makes the calling reader give
// up its whole text.
int requiredInteger(const QJsonObject& object, const char* key) {
    const auto value = integerOf(object.value(QLatin1String(key)));
    if (!value) throw Unreadable{};
    return *value;
}

QString requiredText(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString()) throw Unreadable{};
    return value.toString();
}

// Tells absence from a wrong type: a missing or null field is none, while a number where a text
// belongs throws.
std::optional<QString> textOrNull(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (absent(value)) return std::nullopt;
    if (!value.isString()) throw Unreadable{};
    return value.toString();
}

// The second check is needed because integerOf also answers none for a present value that is no
// int, such as 1.5; that case must throw and not pass as absent.
std::optional<int> integerOrNull(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (absent(value)) return std::nullopt;
    const auto integer = integerOf(value);
    if (!integer) throw Unreadable{};
    return integer;
}

std::optional<double> numberOrNull(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (absent(value)) return std::nullopt;
    if (!value.isDouble()) throw Unreadable{};
    return value.toDouble();
}

// The fallback covers absence alone. A 0 or "true" in place of a JSON boolean throws.
bool flagOr(const QJsonObject& object, const char* key, bool fallback) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (absent(value)) return fallback;
    if (!value.isBool()) throw Unreadable{};
    return value.toBool();
}

QString text(const QByteArray& json) { return QString::fromUtf8(json); }

}  // namespace

namespace {

// The compact form the writers produce, ["a","b"] with no escapes, read without a JSON parser;
// none for anything else.
std::optional<QStringList> readPlainTextList(QStringView json, TextPool* pool) {
    // Index of the last character, which must be the closing bracket. An empty text gives -1 and
    // is turned away before json[0] is read; "[]" gives 1.
    const qsizetype end = json.size() - 1;
    if (end < 1 || json[0] != u'[' || json[end] != u']') return std::nullopt;
    QStringList items;
    if (end == 1) return items;
    // A capacity estimate of one item per 16 characters; shorter items merely make the list grow
    // again.
    items.reserve(end / 16);
    const QChar* data = json.data();
    qsizetype at = 1;
    // Each round starts with at on an opening quote. For ["a","b"] end is 8: the first round
    // closes at 3 and finds the comma at 4, the second starts at 5, closes at 7 and reaches end at
    // 8. After a trailing comma, as in ["a",], at equals end, the bracket is no quote, and the
    // text is refused.
    while (true) {
        if (data[at] != u'"') return std::nullopt;
        qsizetype close = at + 1;
        for (; close < end; ++close) {
            const char16_t c = data[close].unicode();
            if (c == u'"') break;
            // An escape would have to be decoded and a raw control character is not valid JSON, so
            // both are left to the real parser.
            if (c == u'\\' || c < 0x20) return std::nullopt;
        }
        // The quote was not closed before the final bracket, as in ["].
        if (close >= end) return std::nullopt;
        const QStringView item(data + at + 1, close - at - 1);
        // items.size() is still the index of the item about to be added, the position the pool
        // compares with the previous list.
        items << (pool ? pool->text(item, items.size()) : item.toString());
        at = close + 1;
        if (at == end) {
            // Reported only once the whole text is read, so a refused text never becomes the
            // previous list.
            if (pool) pool->listDone(items);
            return items;
        }
        if (data[at] != u',') return std::nullopt;
        ++at;
    }
}

}  // namespace

// Tries the cheapest match first: a comparison with the same position of the previous list, with
// no hashing. Next comes the hash of all texts seen, and only a new text is copied.
QString TextPool::text(QStringView view, qsizetype position) {
    if (position < previous_.size() && previous_[position] == view) return previous_[position];
    if (const auto it = texts_.constFind(view); it != texts_.constEnd()) return *it;
    QString copy = view.toString();
    // The key views the characters of copy, and the stored value shares that same buffer, so the
    // key stays valid as long as its entry does. Changing a stored value in place would leave the
    // key dangling.
    texts_.insert(QStringView(copy), copy);
    return copy;
}

// The pointer leads into the hash and may dangle after the next keepPermissions, so callers should
// copy the list at once, as readPermissions does.
const QStringList* TextPool::permissions(const QString& json) const {
    const auto it = permissions_.constFind(json);
    return it == permissions_.constEnd() ? nullptr : &*it;
}

namespace {

// Falls back to the JSON parser for whatever the plain reader refuses. ["a",1,"b"] is refused at
// the 1, then parsed to a and b, as items that are not texts are skipped. Unreadable text and an
// object root both give an empty list.
QStringList parsePermissions(const QString& json, TextPool* pool) {
    if (auto plain = readPlainTextList(json, pool)) return std::move(*plain);
    QStringList permissions;
    try {
        const QJsonValue value = parse(json);
        for (const auto& item : value.toArray()) {
            if (item.isString()) permissions << item.toString();
        }
    } catch (const Unreadable&) {
    }
    return permissions;
}

}  // namespace

// With a pool, the list is remembered under the complete JSON text, so a second row with the same
// text skips parsing. The empty list of an unreadable text is remembered too.
QStringList readPermissions(const QString& json, TextPool* pool) {
    if (!pool) return parsePermissions(json, nullptr);
    if (const QStringList* known = pool->permissions(json)) return *known;
    QStringList read = parsePermissions(json, pool);
    pool->keepPermissions(json, read);
    return read;
}

// Items that are not objects are skipped, but an object with a bad field discards the whole list:
// [5,{"id":1,"name":"A"}] gives one department, [{"id":1,"name":"A"},{"id":2}] gives none.
QList<DepartmentEntity> readDepartments(const QString& json) {
    try {
        QList<DepartmentEntity> departments;
        for (const auto& item : parse(json).toArray()) {
            if (!item.isObject()) continue;
            const QJsonObject object = item.toObject();
            departments << DepartmentEntity{requiredInteger(object, "id"), requiredText(object, "name"),
                                            flagOr(object, "is_leader", false)};
        }
        return departments;
    } catch (const Unreadable&) {
        return {};
    }
}

// Any failure gives the default record, with user id 0 and no role or number. Those missing fields
// make the tenant's toEntity use the row's own columns.
PerTenantUser readPerTenantUser(const std::optional<QString>& json) {
    if (!json || json->isEmpty()) return {};
    try {
        const QJsonValue value = parse(*json);
        if (!value.isObject()) return {};
        const QJsonObject object = value.toObject();
        PerTenantUser user;
        user.userId = integerOrNull(object, "user_id").value_or(0);
        user.employeeIdNumber = textOrNull(object, "employee_id_number");
        user.role = textOrNull(object, "role");
        return user;
    } catch (const Unreadable&) {
        return {};
    }
}

// The id and both names must be present. Optional fields may be missing or null, but a wrong type
// in any field read here discards the whole location, so no half-filled one is returned.
std::optional<LocationEntity> readLocation(const QString& json) {
    try {
        const QJsonValue value = parse(json);
        if (!value.isObject()) return std::nullopt;
        const QJsonObject o = value.toObject();
        LocationEntity location;
        location.id = requiredInteger(o, "id");
        location.nameAr = requiredText(o, "nameAr");
        location.nameEn = requiredText(o, "nameEn");
        location.storeCode = textOrNull(o, "storeCode");
        location.telephone = textOrNull(o, "telephone");
        location.cityId = integerOrNull(o, "cityId");
        location.latitude = numberOrNull(o, "latitude");
        location.longitude = numberOrNull(o, "longitude");
        location.districtId = integerOrNull(o, "districtId");
        location.streetId = integerOrNull(o, "streetId");
        location.isActive = flagOr(o, "isActive", true);
        location.type = textOrNull(o, "type");
        location.code = textOrNull(o, "code").value_or(QString());
        location.addressText = textOrNull(o, "addressText");
        return location;
    } catch (const Unreadable&) {
        return std::nullopt;
    }
}

// TenantSolution::fromMap reports bad fields with JsonReadError, not Unreadable, so both have to
// be caught to keep the reader from throwing.
QList<TenantSolution> readSolutions(const QString& json) {
    try {
        QList<TenantSolution> solutions;
        for (const auto& item : parse(json).toArray()) {
            if (item.isObject()) solutions << TenantSolution::fromMap(item.toObject());
        }
        return solutions;
    } catch (const Unreadable&) {
    } catch (const JsonReadError&) {
    }
    // Reached only after a caught error; the solutions collected until then are dropped with the
    // try block.
    return {};
}

std::optional<FunctionTypeOption> readFunctionType(const std::optional<QString>& json) {
    if (!json || json->isEmpty()) return std::nullopt;
    try {
        const QJsonValue value = parse(*json);
        if (!value.isObject()) return std::nullopt;
        return FunctionTypeOption::fromMap(value.toObject());
    } catch (const Unreadable&) {
    } catch (const JsonReadError&) {
    }
    return std::nullopt;
}

UserInfo toEntity(const db::UserData& row) {
    return UserInfo{static_cast<int>(row.userId), row.name, row.email, row.phoneNumber};
}

// The optional ids are tested before the cast because it needs a value; a NULL column leaves the
// id as a new LocationEntity has it.
LocationEntity toEntity(const db::LocationData& row) {
    LocationEntity location;
    location.id = static_cast<int>(row.locationId);
    location.nameAr = row.nameAr;
    location.nameEn = row.nameEn;
    location.storeCode = row.storeCode;
    location.telephone = row.telephone;
    if (row.cityId) location.cityId = static_cast<int>(*row.cityId);
    location.latitude = row.latitude;
    location.longitude = row.longitude;
    if (row.districtId) location.districtId = static_cast<int>(*row.districtId);
    if (row.streetId) location.streetId = static_cast<int>(*row.streetId);
    location.isActive = row.isActive;
    location.type = row.type;
    location.code = row.code;
    location.addressText = row.addressText;
    return location;
}

// A NULL location column and an unreadable one both leave the tenant without a location. The pool,
// when given, serves the permission list alone.
TenantEntity toEntity(const db::TenantData& row, TextPool* pool) {
    TenantEntity tenant;
    tenant.permissions = readPermissions(row.permissionJson, pool);
    tenant.departments = readDepartments(row.departmentsJson);
    const PerTenantUser user = readPerTenantUser(row.userJson);
    if (row.locationJson) tenant.location = readLocation(*row.locationJson);
    tenant.solutions = readSolutions(row.solutionsJson);
    tenant.functionType = readFunctionType(row.functionTypeJson);
    copyTenantCompanyFields(row, tenant);
    tenant.id = row.tenantId;
    tenant.companyNameAr = row.companyNameAr;
    tenant.companyNameEn = row.companyNameEn;
    tenant.userId = user.userId;
    // The user JSON takes precedence over the row's column, for the role and for the employee
    // number below. Presence decides, not content: an empty text in the JSON still hides the
    // column's value.
    tenant.role = user.role ? user.role : row.role;
    tenant.employeId = user.employeeIdNumber ? user.employeeIdNumber : row.employeId;
    return tenant;
}

db::UserCompanion toCompanion(const UserInfo& user) {
    auto values = db::UserCompanion::insert(user.id, user.name);
    values.email = user.email;
    values.phoneNumber = user.phoneNumber;
    return values;
}

db::LocationCompanion toCompanion(const LocationEntity& l) {
    auto values = db::LocationCompanion::insert(l.id, l.nameAr, l.nameEn, l.isActive, l.code);
    values.storeCode = l.storeCode;
    values.telephone = l.telephone;
    // Only a held id is widened to qint64; an absent one stays none and does not become 0. The
    // district and street ids follow the same rule.
    values.cityId = l.cityId ? std::optional<qint64>(*l.cityId) : std::nullopt;
    values.latitude = l.latitude;
    values.longitude = l.longitude;
    values.districtId = l.districtId ? std::optional<qint64>(*l.districtId) : std::nullopt;
    values.streetId = l.streetId ? std::optional<qint64>(*l.streetId) : std::nullopt;
    values.type = l.type;
    values.addressText = l.addressText;
    // These two are not taken from the entity; both are given explicitly as none.
    values.locationUserId = std::optional<qint64>();
    values.email = std::optional<QString>();
    return values;
}

// Role and employee number are written twice, to their own columns and into the user JSON. Since
// toEntity prefers the JSON, a change made to the columns alone would not show while the JSON
// still holds a value.
db::TenantCompanion toCompanion(const TenantEntity& t) {
    auto values = db::TenantCompanion::insert(t.id, t.domain, t.companyNameAr, t.companyNameEn, t.companyDomain,
                                              t.secondaryColor, t.primaryColor, t.gradientStartColor,
                                              t.gradientEndColor, t.logoSquarePath);
    copyTenantCompanyFields(t, values);
    values.role = t.role;
    values.employeId = t.employeId;
    values.permissionJson = text(TenantDao::permissionsJson(t.permissions));
    values.departmentsJson = text(TenantDao::departmentsJson(t.departments));
    values.userJson = text(TenantDao::userJson(t.userId, t.employeId, t.role));
    // A tenant without a location gets none here and no JSON text, which toEntity tests before it
    // calls readLocation. The function type works the same way.
    values.locationJson = t.location ? std::optional<QString>(text(t.location->toJson())) : std::nullopt;
    values.solutionsJson = text(TenantDao::solutionsJson(t.solutions));
    values.functionTypeJson = t.functionType ? std::optional<QString>(text(t.functionType->toJson())) : std::nullopt;
    return values;
}

}  // namespace session_mappers
