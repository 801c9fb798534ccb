/*
 * Runs a sign-in on the remote source and gives the answer as a Result, converting the response to
 * a UserEntity on the way.
 */
#include "features/authenticate/data/sign_in_check_impl.h"

#include "core/networking/guarded_answer.h"
#include "features/authenticate/api/auth_failure.h"
#include "features/authenticate/data/auth_conversions.h"
#include "features/authenticate/data/auth_remote_data_source.h"

// Not a coroutine itself: it returns the task of guardedAnswer, which gets authFailureFrom for the
// failures.
QCoro::Task<Result<UserEntity>> SignInCheckImpl::check(LoginParams params, QString operation) {
    return guardedAnswer<UserEntity>(remote_, remote_->signIn(std::move(params)),
                                     [](const UserResponse& response) { return toEntity(response); },
                                     std::move(operation), authFailureFrom);
}
