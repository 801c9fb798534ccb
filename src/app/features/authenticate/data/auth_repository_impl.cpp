/*
 * Turns the data source's tasks into Result values for the use cases. Each method starts the
 * request and gives it to guardedAnswer with a converter, an operation name and authFailureFrom as
 * the mapping for REST errors. Sign-in adds one rule of its own: on a location-personal device the
 * answer must include the device's active tenant.
 */
#include "features/authenticate/data/auth_repository_impl.h"

#include "core/app_session/domain/session_snapshot_source.h"
#include "core/networking/guarded_answer.h"
#include "core/networking/rest_exceptions.h"
#include "features/authenticate/data/auth_conversions.h"
#include "features/authenticate/api/auth_failure.h"
#include "features/authenticate/data/auth_remote_data_source.h"

namespace {

// A location-personal device belongs to one tenant: the user must have it.
void requireDeviceTenant(const AppSessionSnapshotPtr& snapshot, const QList<TenantEntity>& tenants) {
    // Without a snapshot, or in another device mode, there is no tenant to demand and the sign-in
    // passes.
    if (!snapshot || snapshot->deviceMode != DeviceMode::locationPersonal) return;
    const std::optional<TenantEntity>& active = snapshot->activeTenant;
    // With active tenant 7, a user with tenants 3 and 7 passes and one with 3 and 9 is refused.
    // Having no active tenant is refused as well.
    if (active && std::any_of(tenants.begin(), tenants.end(), [&](const TenantEntity& t) { return t.id == active->id; }))
        return;
    // Only the English message carries the company name; the Arabic text is the same in both
    // places.
    const QString name = active ? active->companyNameEn : QStringLiteral("this");
    const QString ar = QStringLiteral("لايوجد لديك هذه الشركة");
    throw CustomBackendException(BilingualMessage{QStringLiteral("Don't have ") + name + QStringLiteral(" tenant"), ar},
                                 std::nullopt,
                                 QJsonObject{{QStringLiteral("en"), QStringLiteral("Don't have this tenant")},
                                             {QStringLiteral("ar"), ar}});
}

QJsonObject messageOf(const ApiResponse& response) {
    return response.message;
}

}  // namespace

AuthRepositoryImpl::AuthRepositoryImpl(std::shared_ptr<AuthRemoteDataSource> remote,
                                       std::shared_ptr<SessionSnapshotSource> session)
    : remote_(std::move(remote)), session_(std::move(session)) {}

QCoro::Task<Result<UserEntity>> AuthRepositoryImpl::signIn(LoginParams params) {
    // Not a coroutine itself: the request is created here and guardedAnswer's task is returned,
    // with remote_ passed alongside it.
    return guardedAnswer<UserEntity>(
        remote_, remote_->signIn(std::move(params)),
        [session = session_](const UserResponse& response) {
            UserEntity entity = toEntity(response);
            // The snapshot is read once the answer is there, so the check uses the session of that
            // moment. The lambda holds its own session pointer and does not need this repository.
            requireDeviceTenant(session ? session->currentSnapshot() : nullptr, entity.tenants);
            return entity;
        },
        QStringLiteral("signIn"), authFailureFrom);
}

QCoro::Task<Result<OtpEntity>> AuthRepositoryImpl::otpRequest(SendOtpRequestParams params) {
    return guardedAnswer<OtpEntity>(
        remote_, remote_->sendOtpRequest(std::move(params)), [](const OtpResponse& response) { return toEntity(response); },
        QStringLiteral("otpRequest"), authFailureFrom);
}

QCoro::Task<Result<QJsonObject>> AuthRepositoryImpl::verifyOtp(OtpVerifyParams params) {
    // Only the message object of the answer is kept; signOut passes on the whole response.
    return guardedAnswer<QJsonObject>(remote_, remote_->verifyOtp(std::move(params)), messageOf,
                                      QStringLiteral("verifyOtp"), authFailureFrom);
}

QCoro::Task<Result<QJsonObject>> AuthRepositoryImpl::setNewPassword(CreatePasswordParams params) {
    return guardedAnswer<QJsonObject>(remote_, remote_->setNewPassword(std::move(params)), messageOf,
                                      QStringLiteral("setNewPassword"), authFailureFrom);
}

QCoro::Task<Result<ApiResponse>> AuthRepositoryImpl::signOut() {
    return guardedAnswer<ApiResponse>(remote_, remote_->signOut(), answerAsIs<ApiResponse>, QStringLiteral("signOut"),
                                      authFailureFrom);
}
