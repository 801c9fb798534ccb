/*
 * Upgrades an existing database and its session entries through schema steps 19 to 29, one
 * function per step that does work. Table steps read the old rows into memory, drop and recreate
 * the table from its current descriptor, then insert the rows again through a companion. Session
 * steps move values from legacy items into the session store and then delete the legacy items.
 * Order matters: step 21 copies items that step 22 erases, and step 23 acts on the token and
 * device mode that step 21 may have written.
 */
#include "core/app_session/domain/device_mode.h"
#include "core/components/database/migrations/migration_columns.h"
#include "core/components/database/migrations/migration_steps.h"
#include "core/components/database/tables/all_tables.h"
#include "core/helpers/ordered_json.h"

using namespace migration_columns;

namespace migration_steps {

namespace {

// Tells tenantValues which old layout the rows come from, and so which columns to read and carry
// over.
enum class TenantRebuild { v19, v20, v27 };

// Returns nullopt when the result has no such column, so one reader can serve rows of several
// schema versions. The integer and real readers below follow the same rule.
std::optional<QString> text(const db::ResultRow& row, const QString& column) {
    return row.names().contains(column) ? row.text(column) : std::nullopt;
}
std::optional<qint64> integer(const db::ResultRow& row, const QString& column) {
    return row.names().contains(column) ? row.integer(column) : std::nullopt;
}
std::optional<double> real(const db::ResultRow& row, const QString& column) {
    return row.names().contains(column) ? row.real(column) : std::nullopt;
}

// An absent value becomes JSON null, so locationReference passes every key on even when the old
// row lacks the column.
QJsonValue json(const std::optional<QString>& value) { return value ? QJsonValue(*value) : QJsonValue(); }
QJsonValue json(const std::optional<qint64>& value) { return value ? QJsonValue(*value) : QJsonValue(); }
QJsonValue json(const std::optional<double>& value) { return value ? QJsonValue(*value) : QJsonValue(); }

// The location row as the tenant's location reference (the keys of LocationEntity).
QString locationReference(const db::ResultRow& row) {
    // Only isActive goes through flag instead of an optional reader, so it is not passed as null
    // the way the other values can be.
    OrderedJsonObject o;
    o.insert(QStringLiteral("id"), json(integer(row, QStringLiteral("location_id"))))
        .insert(QStringLiteral("nameAr"), json(text(row, QStringLiteral("name_ar"))))
        .insert(QStringLiteral("nameEn"), json(text(row, QStringLiteral("name_en"))))
        .insert(QStringLiteral("storeCode"), json(text(row, QStringLiteral("store_code"))))
        .insert(QStringLiteral("telephone"), json(text(row, QStringLiteral("telephone"))))
        .insert(QStringLiteral("cityId"), json(integer(row, QStringLiteral("city_id"))))
        .insert(QStringLiteral("latitude"), json(real(row, QStringLiteral("latitude"))))
        .insert(QStringLiteral("longitude"), json(real(row, QStringLiteral("longitude"))))
        .insert(QStringLiteral("districtId"), json(integer(row, QStringLiteral("district_id"))))
        .insert(QStringLiteral("streetId"), json(integer(row, QStringLiteral("street_id"))))
        .insert(QStringLiteral("isActive"), flag(row, QStringLiteral("is_active")))
        .insert(QStringLiteral("type"), json(text(row, QStringLiteral("type"))))
        .insert(QStringLiteral("code"), json(text(row, QStringLiteral("code"))))
        .insert(QStringLiteral("addressText"), json(text(row, QStringLiteral("address_text"))));
    return QString::fromUtf8(o.toJson());
}

std::optional<db::ResultRow> firstRow(db::DbConnection& c, const QString& sql) {
    auto rows = rowsOrNone(c, sql);
    if (rows.empty()) return std::nullopt;
    // The vector is local, so its first row can be moved out; further rows are discarded.
    return std::move(rows.front());
}

// All rows are lost here, so callers must have read what they want to keep. The new table follows
// the descriptor of the running program, not the layout of the step being applied, so an early
// step can already create columns that a later step adds.
void recreate(db::DbConnection& c, const db::TableDescriptor& table) {
    c.execute(QStringLiteral("DROP TABLE IF EXISTS ") + table.quotedName());
    c.execute(table.createStatement());
}

// Maps an old tenant row to an insertable one. A column that is not copied here does not survive a
// rebuild, so a new tenant column must be considered here if a rebuild can meet it with data. The
// location argument is used for v19 only; later rebuilds read location_json from the row itself.
db::TenantCompanion tenantValues(const db::ResultRow& row, TenantRebuild rebuild, const std::optional<QString>& location) {
    auto values = db::TenantCompanion::insert(
        requiredText(row, QStringLiteral("tenant_id")), requiredText(row, QStringLiteral("domain")),
        requiredText(row, QStringLiteral("company_name_ar")), requiredText(row, QStringLiteral("company_name_en")),
        requiredText(row, QStringLiteral("company_domain")), requiredText(row, QStringLiteral("secondary_color")),
        requiredText(row, QStringLiteral("primary_color")), requiredText(row, QStringLiteral("gradient_start_color")),
        requiredText(row, QStringLiteral("gradient_end_color")),
        text(row, QStringLiteral("logo_square_path")).value_or(QString()));
    // The v19 source row holds the number in telephone_no. The rebuild stores it as
    // company_telephone, which is where the v20 and v27 rebuilds look for it.
    const bool v19 = rebuild == TenantRebuild::v19;
    values.companyTelephone = text(row, v19 ? QStringLiteral("telephone_no") : QStringLiteral("company_telephone"));
    values.logoArPath = text(row, QStringLiteral("logo_ar_path"));
    values.logoEnPath = text(row, QStringLiteral("logo_en_path"));
    values.isUserDevice = flag(row, QStringLiteral("is_user_device"));
    values.deviceId = text(row, QStringLiteral("device_id"));
    values.deviceName = text(row, QStringLiteral("device_name"));
    values.vatNumber = text(row, QStringLiteral("vat_number"));
    values.commercialRegistration = text(row, QStringLiteral("commercial_registration"));
    // For v19 the role, employee, permission, user and department slots stay unset, and
    // location_json comes from the separate location row.
    if (v19) {
        values.locationJson = location;
        return values;
    }
    values.role = text(row, QStringLiteral("role"));
    values.employeId = text(row, QStringLiteral("employe_id"));
    // A missing or null list becomes an empty JSON array, so this slot is set in v20 and v27
    // rebuilds.
    values.permissionJson = text(row, QStringLiteral("permission_json")).value_or(QStringLiteral("[]"));
    values.locationJson = text(row, QStringLiteral("location_json"));
    // The v20 rebuild leaves these two slots unset; by v27 the old rows may hold data in them, so
    // they must be copied.
    if (rebuild == TenantRebuild::v27) {
        values.userJson = text(row, QStringLiteral("user_json"));
        values.departmentsJson = text(row, QStringLiteral("departments_json")).value_or(QStringLiteral("[]"));
    }
    return values;
}

// The rows must already be in memory, because recreate drops the table they came from. An empty
// vector leaves an empty table.
void rebuildTenants(db::DbConnection& c, const std::vector<db::ResultRow>& rows, TenantRebuild rebuild,
                    const std::optional<QString>& location = std::nullopt) {
    recreate(c, db::TenantData::table());
    for (const auto& row : rows) c.insert(tenantValues(row, rebuild, location));
}

// Carries over four columns: user_id, name, email and phone_number. Without a row the recreated
// table stays empty.
void insertUser(db::DbConnection& c, const std::optional<db::ResultRow>& row) {
    if (!row) return;
    auto values = db::UserCompanion::insert(requiredInteger(*row, QStringLiteral("user_id")),
                                            requiredText(*row, QStringLiteral("name")));
    values.email = text(*row, QStringLiteral("email"));
    values.phoneNumber = text(*row, QStringLiteral("phone_number"));
    c.insert(values);
}

// Keeps at most one user: the first row the given query returns, read before the table is dropped.
void rebuildUser(db::DbConnection& c, const QString& select) {
    const auto row = firstRow(c, select);
    recreate(c, db::UserData::table());
    insertUser(c, row);
}

// Rebuilds the single location row. The id and updated_at slots are not set, so they fall to the
// column defaults, 1 and the current time; the old updated_at is not kept.
void rebuildLocation(db::DbConnection& c) {
    const auto row = firstRow(c, QStringLiteral("SELECT * FROM \"location\" WHERE \"id\" = 1"));
    recreate(c, db::LocationData::table());
    if (!row) return;
    auto values = db::LocationCompanion::insert(
        requiredInteger(*row, QStringLiteral("location_id")), requiredText(*row, QStringLiteral("name_ar")),
        requiredText(*row, QStringLiteral("name_en")), flag(*row, QStringLiteral("is_active")),
        requiredText(*row, QStringLiteral("code")));
    values.storeCode = text(*row, QStringLiteral("store_code"));
    values.telephone = text(*row, QStringLiteral("telephone"));
    values.cityId = integer(*row, QStringLiteral("city_id"));
    values.latitude = real(*row, QStringLiteral("latitude"));
    values.longitude = real(*row, QStringLiteral("longitude"));
    values.districtId = integer(*row, QStringLiteral("district_id"));
    values.streetId = integer(*row, QStringLiteral("street_id"));
    values.type = text(*row, QStringLiteral("type"));
    values.locationUserId = integer(*row, QStringLiteral("location_user_id"));
    values.email = text(*row, QStringLiteral("email"));
    values.addressText = text(*row, QStringLiteral("address_text"));
    c.insert(values);
}

// A session entry through the store, waited for on the database thread.
struct Entries {
    // Held by reference, so an Entries object must not outlive its context.
    MigrationContext& m;
    std::shared_ptr<MigrationSessionStore> store;
    explicit Entries(MigrationContext& context) : m(context), store(context.session()) {}
    bool has(MigrationSessionEntry e) {
        // The lambda captures its own shared_ptr rather than this, which keeps the store alive for
        // as long as the task exists. The other methods do the same and capture their arguments by
        // value.
        auto s = store;
        return m.await<bool>([s, e] { return s->has(e); });
    }
    std::optional<QString> text(MigrationSessionEntry e) {
        auto s = store;
        return m.await<std::optional<QString>>([s, e] { return s->text(e); });
    }
    void set(MigrationSessionEntry e, QString value) {
        auto s = store;
        m.await([s, e, value] { return s->setText(e, value); });
    }
    void setFlag(MigrationSessionEntry e, bool value) {
        auto s = store;
        m.await([s, e, value] { return s->setFlag(e, value); });
    }
    void remove(MigrationSessionEntry e) {
        auto s = store;
        m.await([s, e] { return s->remove(e); });
    }
};

}  // namespace

// Turns the single tenant row with id 1 into the new layout and embeds the location in it as JSON,
// then rebuilds user and location.
void migrateToV19(MigrationContext& m) {
    auto& c = m.db();
    const auto tenant = firstRow(c, QStringLiteral("SELECT * FROM \"tenant\" WHERE \"id\" = 1"));
    // Both rows are read before any rebuild, because the tenant rebuild needs the location and
    // rebuildLocation later drops that table.
    const auto location = firstRow(c, QStringLiteral("SELECT * FROM \"location\" WHERE \"id\" = 1"));
    std::vector<db::ResultRow> rows;
    if (tenant) rows.push_back(*tenant);
    // Without a location row the tenant gets no location_json; without a tenant row the table is
    // recreated empty.
    rebuildTenants(c, rows, TenantRebuild::v19, location ? std::optional<QString>(locationReference(*location)) : std::nullopt);
    rebuildUser(c, QStringLiteral("SELECT * FROM \"user\" WHERE \"id\" = 1"));
    rebuildLocation(c);
}

// Unlike step 19 this carries over every tenant row, not just the one with id 1.
void migrateToV20(MigrationContext& m) {
    auto& c = m.db();
    rebuildTenants(c, rowsOrNone(c, QStringLiteral("SELECT * FROM \"tenant\"")), TenantRebuild::v20);
}

// The session entries from the legacy items, where still empty. The legacy saved password is not
// copied: nothing reads it, and a password is kept nowhere.
void migrateToV21(MigrationContext& m) {
    Entries entries(m);
    using E = MigrationSessionEntry;
    if (!entries.has(E::token)) {
        const auto token = m.legacyString(QStringLiteral("token"));
        // An empty legacy token is not copied, so the entry stays absent and step 23 does not take
        // it for a stored token.
        if (token && !token->isEmpty()) entries.set(E::token, *token);
    }
    if (!entries.has(E::isLoggedIn)) {
        // A legacy false is copied as false; only a missing item leaves the entry absent.
        if (const auto login = m.legacyBool(QStringLiteral("login"))) entries.setFlag(E::isLoggedIn, *login);
    }
    if (!entries.has(E::savedEmail)) {
        if (const auto email = m.legacyString(QStringLiteral("email"))) entries.set(E::savedEmail, *email);
    }
    // The tenant, mode and device entries describe one binding, so they are derived only when both
    // the active tenant and the mode are absent. If either exists, nothing is mixed in from the
    // table.
    if (!entries.has(E::activeTenantId) && !entries.has(E::deviceMode)) {
        for (const auto& row : m.db().query(QStringLiteral("SELECT * FROM \"tenant\""))) {
            const auto deviceId = text(row, QStringLiteral("device_id"));
            // The first tenant with a device_id wins. With device ids null, "d7" and "d9", the
            // first row is skipped, "d7" is stored, and the break leaves "d9" unread.
            if (!deviceId) continue;
            entries.set(E::activeTenantId, requiredText(row, QStringLiteral("tenant_id")));
            const DeviceMode mode = flag(row, QStringLiteral("is_user_device")) ? DeviceMode::locationPersonal : DeviceMode::store;
            entries.set(E::deviceMode, device_mode::name(mode));
            entries.set(E::deviceId, *deviceId);
            if (const auto name = text(row, QStringLiteral("device_name"))) entries.set(E::deviceName, *name);
            break;
        }
    }
}

// Copies the device uuid, then erases the legacy items. It must run after step 21, which still
// reads token, login and email from them.
void migrateToV22(MigrationContext& m) {
    Entries entries(m);
    if (!entries.has(MigrationSessionEntry::deviceUuid)) {
        const auto uuid = m.legacyString(QStringLiteral("device_uuid"));
        if (uuid && !uuid->isEmpty()) entries.set(MigrationSessionEntry::deviceUuid, *uuid);
    }
    // device_uuid is in this list, so the copy above has to come first. Keys such as introOff and
    // role are removed without being copied.
    for (const char* key : {"token", "login", "introOff", "email", "pass", "userToken", "device_uuid", "user", "role",
                            "employeeID"}) {
        if (m.legacyContains(QLatin1String(key))) m.legacyRemove(QLatin1String(key));
    }
}

// Signs out a device whose stored mode is bound by removing its token and clearing the login flag.
// The tenant and device entries stay, so the binding itself is kept. Without a token nothing
// changes, not even the flag.
void migrateToV23(MigrationContext& m) {
    Entries entries(m);
    if (!entries.has(MigrationSessionEntry::token)) return;
    const auto name = entries.text(MigrationSessionEntry::deviceMode);
    // A missing or unrecognised mode name counts as unClaimed.
    const DeviceMode mode = name ? device_mode::fromName(*name).value_or(DeviceMode::unClaimed) : DeviceMode::unClaimed;
    if (!device_mode::isBound(mode)) return;
    entries.remove(MigrationSessionEntry::token);
    entries.setFlag(MigrationSessionEntry::isLoggedIn, false);
}

void migrateToV25(MigrationContext& m) {
    const QString key = QStringLiteral("session.first_entry");
    if (m.legacyContains(key)) m.legacyRemove(key);
}

// The column must exist before the update. Turning both null and '' into '[]' matters for step 27,
// whose fallback replaces a null but would carry an empty string over unchanged.
void v26TenantDepartments(MigrationContext& m) {
    auto& c = m.db();
    addColumnIfMissing(c, db::TenantData::table(), QStringLiteral("departments_json"));
    c.execute(QStringLiteral(
        "UPDATE \"tenant\" SET \"departments_json\" = '[]' WHERE \"departments_json\" IS NULL OR \"departments_json\" = ''"));
}

// Rebuilding from the current descriptor drops old columns that it no longer declares. The v27
// mode also preserves user_json and departments_json.
void v27DropCanChangeLocation(MigrationContext& m) {
    auto& c = m.db();
    rebuildTenants(c, rowsOrNone(c, QStringLiteral("SELECT * FROM \"tenant\"")), TenantRebuild::v27);
}

// The query has no id filter, but rebuildUser still keeps only its first row.
void v28DropCanSetLocation(MigrationContext& m) { rebuildUser(m.db(), QStringLiteral("SELECT * FROM \"user\"")); }

// tenantValues does not copy these two columns, so a tenant rebuild run after they hold data would
// clear them. Keep this step after the rebuilds.
void v29TenantAccessProfile(MigrationContext& m) {
    addColumnIfMissing(m.db(), db::TenantData::table(), QStringLiteral("solutions_json"));
    addColumnIfMissing(m.db(), db::TenantData::table(), QStringLiteral("function_type_json"));
}

}  // namespace migration_steps
