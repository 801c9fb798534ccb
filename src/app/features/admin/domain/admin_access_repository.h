#pragma once

#include <QCoroTask>

#include "core/helpers/result.h"
#include "features/authenticate/api/login_params.h"
#include "features/authenticate/api/user_entity.h"

// The admin sign-in: the administrator must hold the device's tenant with the right to change
// the device location. Nothing of the answer is stored.
class AdminAccessRepository {
public:
    virtual ~AdminAccessRepository() = default;
    virtual QCoro::Task<Result<UserEntity>> adminLogin(LoginParams params) = 0;
};
