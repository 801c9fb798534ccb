#include "features/admin/data/admin_access_repository_impl.h"

#include "core/app_session/domain/session_snapshot_source.h"
#include "core/networking/guarded_answer.h"
#include "core/networking/rest_exceptions.h"
#include "core/permissions/vanto_permission.h"
#include "features/authenticate/api/auth_conversions.h"
#include "features/authenticate/api/auth_failure.h"
#include "features/authenticate/api/auth_remote_data_source.h"

namespace {

void requireAdminOf(const AppSessionSnapshotPtr& snapshot, const QList<TenantEntity>& tenants) {
    if (!snapshot || !snapshot->activeTenant)
        throw ClientException(BilingualMessage{QStringLiteral("Device has no bound tenant"), QStringLiteral("الجهاز غير مرتبط بشركة")});
    const QString& deviceTenant = snapshot->activeTenant->id;
    const auto found = std::find_if(tenants.begin(), tenants.end(), [&](const TenantEntity& t) { return t.id == deviceTenant; });
    if (found == tenants.end())
        throw ClientException(BilingualMessage{QStringLiteral("Don't have this tenant"), QStringLiteral("لاتوجد لديك هذه الشركة")});
    if (!found->hasPermission(VantoPermission::changeDeviceLocation))
        throw ClientException(BilingualMessage{QStringLiteral("Don't have the permission to change location"),
                                               QStringLiteral("ليس لديك الصلاحية لتغيير الموقع")});
}

}  // namespace

AdminAccessRepositoryImpl::AdminAccessRepositoryImpl(std::shared_ptr<AuthRemoteDataSource> remote,
                                                     std::shared_ptr<SessionSnapshotSource> session)
    : remote_(std::move(remote)), session_(std::move(session)) {}

QCoro::Task<Result<UserEntity>> AdminAccessRepositoryImpl::adminLogin(LoginParams params) {
    return guardedAnswer<UserEntity>(
        remote_, remote_->signIn(std::move(params)),
        [session = session_](const UserResponse& response) {
            UserEntity entity = toEntity(response);
            requireAdminOf(session ? session->currentSnapshot() : nullptr, entity.tenants);
            return entity;
        },
        QStringLiteral("adminLogin"), authFailureFrom);
}
