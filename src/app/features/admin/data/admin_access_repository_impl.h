#pragma once

#include <memory>

#include "features/admin/domain/admin_access_repository.h"

class SignInCheck;
class SessionSnapshotSource;

class AdminAccessRepositoryImpl final : public AdminAccessRepository {
public:
    // The snapshot source is the session state holder: the device's tenant is its active tenant.
    AdminAccessRepositoryImpl(std::shared_ptr<SignInCheck> signIn, std::shared_ptr<SessionSnapshotSource> session);

    // Signs in first, then checks: a bound tenant, that tenant among the administrator's, and the
    // permission to change the device location there.
    QCoro::Task<Result<UserEntity>> adminLogin(LoginParams params) override;

private:
    std::shared_ptr<SignInCheck> signIn_;
    std::shared_ptr<SessionSnapshotSource> session_;
};
