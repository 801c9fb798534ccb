#include "features/authenticate/data/auth_repository_impl.h"

#include "core/app_session/domain/session_snapshot_source.h"
#include "core/networking/guarded_answer.h"
#include "core/networking/rest_exceptions.h"
#include "features/authenticate/api/auth_conversions.h"
#include "features/authenticate/api/auth_failure.h"
#include "features/authenticate/api/auth_remote_data_source.h"

namespace {

// A location-personal device belongs to one tenant: the user must have it.
void requireDeviceTenant(const AppSessionSnapshotPtr& snapshot, const QList<TenantEntity>& tenants) {
    if (!snapshot || snapshot->deviceMode != DeviceMode::locationPersonal) return;
    const std::optional<TenantEntity>& active = snapshot->activeTenant;
    if (active && std::any_of(tenants.begin(), tenants.end(), [&](const TenantEntity& t) { return t.id == active->id; }))
        return;
    const QString name = active ? active->companyNameEn : QStringLiteral("this");
    const QString ar = QStringLiteral("لايوجد لديك هذه الشركة");
    throw CustomBackendException(BilingualMessage{QStringLiteral("Don't have ") + name + QStringLiteral(" tenant"), ar},
                                 std::nullopt,
                                 QJsonObject{{QStringLiteral("en"), QStringLiteral("Don't have this tenant")},
                                             {QStringLiteral("ar"), ar}});
}

}  // namespace

AuthRepositoryImpl::AuthRepositoryImpl(std::shared_ptr<AuthRemoteDataSource> remote,
                                       std::shared_ptr<SessionSnapshotSource> session)
    : remote_(std::move(remote)), session_(std::move(session)) {}

QCoro::Task<Result<UserEntity>> AuthRepositoryImpl::signIn(LoginParams params) {
    const auto remote = remote_;
    try {
        UserEntity entity = toEntity(co_await remote->signIn(std::move(params)));
        requireDeviceTenant(session_ ? session_->currentSnapshot() : nullptr, entity.tenants);
        co_return entity;
    } catch (const RestClientException& e) {
        co_return std::unexpected(authFailureFrom(e));
    } catch (const std::exception& e) {
        co_return std::unexpected(undecodableAnswer(QStringLiteral("signIn"), e));
    }
}

QCoro::Task<Result<OtpEntity>> AuthRepositoryImpl::otpRequest(SendOtpRequestParams params) {
    const auto remote = remote_;
    try {
        co_return toEntity(co_await remote->sendOtpRequest(std::move(params)));
    } catch (const RestClientException& e) {
        co_return std::unexpected(authFailureFrom(e));
    } catch (const std::exception& e) {
        co_return std::unexpected(undecodableAnswer(QStringLiteral("otpRequest"), e));
    }
}

QCoro::Task<Result<QJsonObject>> AuthRepositoryImpl::verifyOtp(OtpVerifyParams params) {
    const auto remote = remote_;
    try {
        co_return (co_await remote->verifyOtp(std::move(params))).message;
    } catch (const RestClientException& e) {
        co_return std::unexpected(authFailureFrom(e));
    } catch (const std::exception& e) {
        co_return std::unexpected(undecodableAnswer(QStringLiteral("verifyOtp"), e));
    }
}

QCoro::Task<Result<QJsonObject>> AuthRepositoryImpl::setNewPassword(CreatePasswordParams params) {
    const auto remote = remote_;
    try {
        co_return (co_await remote->setNewPassword(std::move(params))).message;
    } catch (const RestClientException& e) {
        co_return std::unexpected(authFailureFrom(e));
    } catch (const std::exception& e) {
        co_return std::unexpected(undecodableAnswer(QStringLiteral("setNewPassword"), e));
    }
}

QCoro::Task<Result<ApiResponse>> AuthRepositoryImpl::signOut() {
    const auto remote = remote_;
    try {
        co_return co_await remote->signOut();
    } catch (const RestClientException& e) {
        co_return std::unexpected(authFailureFrom(e));
    } catch (const std::exception& e) {
        co_return std::unexpected(undecodableAnswer(QStringLiteral("signOut"), e));
    }
}
