#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/app_session/domain/location_entity.h"
#include "core/app_session/domain/tenant_entity.h"
#include "core/app_session/domain/user_info.h"
#include "core/components/database/tables/all_tables.h"

// The session's rows and entities, both ways. The tenant row keeps its nested data as JSON texts; the
// readers of those texts never throw: an unreadable text falls back column by column.
namespace session_mappers {

// Equal texts read from several rows share one copy (a user's tenants mostly list the same permissions).
class TextPool {
public:
    // The text at this position of a list; the previous list's text at the same position is tried first.
    QString text(QStringView view, qsizetype position);
    void listDone(const QStringList& list) { previous_ = list; }
    // The permission list of a stored text read before, if any.
    const QStringList* permissions(const QString& json) const;
    void keepPermissions(const QString& json, const QStringList& permissions) { permissions_.insert(json, permissions); }

private:
    QHash<QStringView, QString> texts_;  // each key views its own value
    QHash<QString, QStringList> permissions_;
    QStringList previous_;
};

UserInfo toEntity(const db::UserData& row);
LocationEntity toEntity(const db::LocationData& row);
TenantEntity toEntity(const db::TenantData& row, TextPool* pool = nullptr);

// Insert value sets; the row ids, the update times and the tenant's device columns take the defaults.
db::UserCompanion toCompanion(const UserInfo& user);
db::LocationCompanion toCompanion(const LocationEntity& location);
db::TenantCompanion toCompanion(const TenantEntity& tenant);

// The per-tenant user record of "user_json".
struct PerTenantUser {
    std::optional<QString> employeeIdNumber;
    std::optional<QString> role;
    int userId = 0;
    bool operator==(const PerTenantUser&) const = default;
};

// The JSON column readers.
QStringList readPermissions(const QString& json, TextPool* pool = nullptr);
QList<DepartmentEntity> readDepartments(const QString& json);
PerTenantUser readPerTenantUser(const std::optional<QString>& json);
std::optional<LocationEntity> readLocation(const QString& json);
QList<TenantSolution> readSolutions(const QString& json);
std::optional<FunctionTypeOption> readFunctionType(const std::optional<QString>& json);

}  // namespace session_mappers
