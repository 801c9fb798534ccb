/*
 * Reads and writes the tenant table and builds the JSON texts kept in some of its columns. The
 * partial updates turn their input into a value set, with the JSON writers supplying the nested
 * parts, and apply it to the row matched by tenant id. Writes that return a task pack their work
 * into a closure for the database to run, while the forms taking a connection do the work directly
 * and can join a caller's transaction.
 */
#include "core/components/database/daos/tenant_dao.h"

#include <QJsonValue>

#include "core/app_session/domain/tenant_fields.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/dao_support.h"
#include "core/helpers/ordered_json.h"

using db::DbConnection;

namespace {

// The JSON writers return UTF-8 bytes, but the value sets hold QString, so each text is decoded
// here before it is stored.
QString text(const QByteArray& json) { return QString::fromUtf8(json); }

// Both partial updates select their row with this condition. An id that matches nothing changes no
// row and gives a count of 0; neither update inserts the tenant.
db::Expr byTenantId(const QString& tenantId) {
    return db::TenantData::table().col(QStringLiteral("tenant_id")).eq(tenantId);
}

}  // namespace

TenantDao::TenantDao(AppDatabase& database, Clock& clock) : database_(database), clock_(clock) {}

// JSON texts.

QByteArray TenantDao::permissionsJson(const QStringList& permissions) { return ordered_json::encodeTexts(permissions); }

QByteArray TenantDao::solutionsJson(const QList<TenantSolution>& solutions) {
    OrderedJsonArray array;
    for (const auto& solution : solutions) {
        OrderedJsonObject object;
        object.insert(QStringLiteral("id"), solution.id).insert(QStringLiteral("name"), QJsonValue(solution.name));
        array.append(object);
    }
    return array.toJson();
}

QByteArray TenantDao::functionTypeJson(const FunctionTypeOption& functionType) { return functionType.toJson(); }

QByteArray TenantDao::locationJson(const LocationEntity& location) { return location.toJson(); }

QByteArray TenantDao::departmentsJson(const QList<DepartmentEntity>& departments) {
    OrderedJsonArray array;
    for (const auto& department : departments) {
        OrderedJsonObject object;
        object.insert(QStringLiteral("id"), department.id)
            .insert(QStringLiteral("name"), department.name)
            .insert(QStringLiteral("is_leader"), department.isLeader);
        array.append(object);
    }
    return array.toJson();
}

// An absent employee number or role leaves its key out instead of writing null: user 7 with only
// the role "admin" gives {"user_id":7,"role":"admin"}.
QByteArray TenantDao::userJson(qint64 userId, const std::optional<QString>& employeeIdNumber,
                               const std::optional<QString>& role) {
    OrderedJsonObject object;
    object.insert(QStringLiteral("user_id"), userId);
    if (employeeIdNumber) object.insert(QStringLiteral("employee_id_number"), *employeeIdNumber);
    if (role) object.insert(QStringLiteral("role"), *role);
    return object.toJson();
}

// Reads.

QCoro::Task<std::vector<db::TenantData>> TenantDao::list() { return database_.select<db::TenantData>(); }

db::WatchSubscription TenantDao::watch(QObject* context, std::function<void(const std::vector<db::TenantData>&)> onValue,
                                       std::function<void(const db::DatabaseError&)> onError) {
    return database_.watchSelect<db::TenantData>({}, context, std::move(onValue), std::move(onError));
}

// Writes.

void TenantDao::replaceAll(DbConnection& c, const std::vector<db::TenantCompanion>& rows) {
    // Deleting first drops tenants that are not in the new list, so an empty list empties the
    // table. If two value sets share a key, the later one replaces the earlier instead of failing
    // the insert.
    c.transaction([&rows](DbConnection& t) {
        t.remove(db::TenantData::table());
        for (const auto& row : rows) t.insert(row, db::InsertMode::InsertOrReplace);
    });
}

QCoro::Task<> TenantDao::replaceAll(std::vector<db::TenantCompanion> rows) {
    // The closure holds its own copy of the rows, because this function's parameters are gone once
    // it has returned the task.
    auto work = [rows](DbConnection& c) { replaceAll(c, rows); };
    return database_.run(std::move(work));
}

int TenantDao::clearAll(DbConnection& c) { return c.remove(db::TenantData::table()); }

QCoro::Task<int> TenantDao::clearAll() {
    auto work = [](DbConnection& c) { return clearAll(c); };
    return database_.run(std::move(work));
}

QCoro::Task<int> TenantDao::updateAccessProfile(QString tenantId, QStringList permissions,
                                                QList<TenantSolution> solutions,
                                                std::optional<FunctionTypeOption> functionType) {
    db::TenantCompanion values;
    values.permissionJson = text(permissionsJson(permissions));
    values.solutionsJson = text(solutionsJson(solutions));
    values.functionTypeJson = functionType ? std::optional<QString>(text(functionTypeJson(*functionType))) : std::nullopt;
    // The time is taken when the update is requested, not when the closure runs.
    values.updatedAt = clock_.now();
    auto work = [values, tenantId](DbConnection& c) { return c.update(values, byTenantId(tenantId)); };
    return database_.run(std::move(work));
}

db::TenantCompanion TenantDao::mutableFields(const TenantEntity& tenant, const QDateTime& now) {
    db::TenantCompanion values;
    // Runs before the assignments below, so they win for any field that both set.
    copyTenantCompanyFields(tenant, values);
    values.companyNameAr = tenant.companyNameAr;
    values.companyNameEn = tenant.companyNameEn;
    values.role = tenant.role;
    values.employeId = tenant.employeId;
    values.permissionJson = text(permissionsJson(tenant.permissions));
    values.locationJson = tenant.location ? std::optional<QString>(text(locationJson(*tenant.location))) : std::nullopt;
    // The employee number and role go into this JSON as well as their own columns; changing one
    // place alone would make the two disagree.
    values.userJson = text(userJson(tenant.userId, tenant.employeId, tenant.role));
    values.departmentsJson = text(departmentsJson(tenant.departments));
    values.updatedAt = now;
    return values;
}

int TenantDao::updateMutableFields(DbConnection& c, const TenantEntity& tenant, const QDateTime& now) {
    return c.update(mutableFields(tenant, now), byTenantId(tenant.id));
}

QCoro::Task<int> TenantDao::updateMutableFields(TenantEntity tenant) {
    const QDateTime now = clock_.now();
    auto work = [tenant, now](DbConnection& c) { return updateMutableFields(c, tenant, now); };
    return database_.run(std::move(work));
}
