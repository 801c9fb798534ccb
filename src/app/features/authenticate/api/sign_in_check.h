#pragma once

#include <QCoroTask>
#include <QString>

#include "core/helpers/result.h"
#include "features/authenticate/api/login_params.h"
#include "features/authenticate/api/user_entity.h"

// A sign-in request that only checks credentials (the admin's): the user the answer names, with
// their tenants and token, and nothing stored. A refused sign-in fails as authFailureFrom gives
// it; an answer that does not decode fails with the server-error text and is logged under
// `operation`.
class SignInCheck {
public:
    virtual ~SignInCheck() = default;
    virtual QCoro::Task<Result<UserEntity>> check(LoginParams params, QString operation) = 0;
};
