#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "core/app_session/domain/tenant_entity.h"
#include "core/components/database/engine/db_connection.h"
#include "core/components/database/engine/watch_hub.h"
#include "core/components/database/tables/all_tables.h"
#include "core/helpers/clock.h"

class AppDatabase;

// The tenants of the signed-in user ("tenant"): list, watch, replace the whole set, empty it, and the two
// partial updates of one tenant. Also the writers of the tenant's JSON columns, compact and in their fixed
// key order, which the session layer's own mapping uses too so that every writer makes the same texts.
class TenantDao {
public:
    TenantDao(AppDatabase& database, Clock& clock);
    TenantDao(const TenantDao&) = delete;
    TenantDao& operator=(const TenantDao&) = delete;

    AppDatabase& database() const { return database_; }

    QCoro::Task<std::vector<db::TenantData>> list();
    db::WatchSubscription watch(QObject* context, std::function<void(const std::vector<db::TenantData>&)> onValue,
                                std::function<void(const db::DatabaseError&)> onError = {});
    // One transaction: every row deleted, then one insert or replace per value set, in list order.
    QCoro::Task<> replaceAll(std::vector<db::TenantCompanion> rows);
    QCoro::Task<int> clearAll();
    // Permissions, solutions and function type (and the update time) of one tenant; rows changed.
    QCoro::Task<int> updateAccessProfile(QString tenantId, QStringList permissions, QList<TenantSolution> solutions,
                                         std::optional<FunctionTypeOption> functionType);
    // The 21 server-owned columns of the entity's tenant; rows changed.
    QCoro::Task<int> updateMutableFields(TenantEntity tenant);

    // Forms that join a caller's transaction.
    static void replaceAll(db::DbConnection& c, const std::vector<db::TenantCompanion>& rows);
    static int clearAll(db::DbConnection& c);
    static int updateMutableFields(db::DbConnection& c, const TenantEntity& tenant, const QDateTime& now);

    // The JSON column texts.
    static QByteArray permissionsJson(const QStringList& permissions);
    static QByteArray solutionsJson(const QList<TenantSolution>& solutions);
    static QByteArray functionTypeJson(const FunctionTypeOption& functionType);
    static QByteArray locationJson(const LocationEntity& location);
    static QByteArray departmentsJson(const QList<DepartmentEntity>& departments);
    static QByteArray userJson(qint64 userId, const std::optional<QString>& employeeIdNumber,
                               const std::optional<QString>& role);

    // The plain value set of updateMutableFields.
    static db::TenantCompanion mutableFields(const TenantEntity& tenant, const QDateTime& now);

private:
    AppDatabase& database_;
    Clock& clock_;
};
