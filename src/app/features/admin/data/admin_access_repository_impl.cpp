/*
 * Admits an administrator to this device in two stages: the credentials go to the sign-in check
 * first, then the tenants of the returned user are matched against the device's tenant. refusalOf
 * only reads the snapshot and that list, and adminLogin turns its answer into the error side of
 * the Result.
 */
#include "features/admin/data/admin_access_repository_impl.h"

#include "core/app_session/domain/session_snapshot_source.h"
#include "core/networking/rest_exceptions.h"
#include "core/permissions/vanto_permission.h"
#include "features/authenticate/api/auth_failure.h"
#include "features/authenticate/api/sign_in_check.h"

namespace {

// Why the device refuses this administrator, as a refused sign-in fails; nothing when it accepts.
std::optional<Failure> refusalOf(const AppSessionSnapshotPtr& snapshot, const QList<TenantEntity>& tenants) {
    const auto refused = [](QString en, QString ar) {
        return std::optional<Failure>(authFailureFrom(ClientException(BilingualMessage{std::move(en), std::move(ar)})));
    };
    if (!snapshot || !snapshot->activeTenant)
        return refused(QStringLiteral("Device has no bound tenant"), QStringLiteral("الجهاز غير مرتبط بشركة"));
    const QString& deviceTenant = snapshot->activeTenant->id;
    const auto found = std::find_if(tenants.begin(), tenants.end(), [&](const TenantEntity& t) { return t.id == deviceTenant; });
    if (found == tenants.end())
        return refused(QStringLiteral("Don't have this tenant"), QStringLiteral("لاتوجد لديك هذه الشركة"));
    // The permission is read from the matched tenant alone. With the right in tenant A but not in
    // B, an administrator is refused on a device bound to B.
    if (!found->hasPermission(VantoPermission::changeDeviceLocation))
        return refused(QStringLiteral("Don't have the permission to change location"),
                       QStringLiteral("ليس لديك الصلاحية لتغيير الموقع"));
    return std::nullopt;
}

}  // namespace

AdminAccessRepositoryImpl::AdminAccessRepositoryImpl(std::shared_ptr<SignInCheck> signIn,
                                                     std::shared_ptr<SessionSnapshotSource> session)
    : signIn_(std::move(signIn)), session_(std::move(session)) {}

QCoro::Task<Result<UserEntity>> AdminAccessRepositoryImpl::adminLogin(LoginParams params) {
    // Local copies keep both objects alive across the co_await, even if this repository is
    // destroyed meanwhile.
    const std::shared_ptr<SignInCheck> signIn = signIn_;
    const std::shared_ptr<SessionSnapshotSource> session = session_;
    Result<UserEntity> user = co_await signIn->check(std::move(params), QStringLiteral("adminLogin"));
    if (!user) co_return user;
    // The snapshot is read after the sign-in, so a tenant bound during the wait counts. A null
    // source gives a null snapshot, refused as no bound tenant.
    if (std::optional<Failure> refused = refusalOf(session ? session->currentSnapshot() : nullptr, user->tenants))
        co_return std::unexpected(std::move(*refused));
    co_return user;
}
