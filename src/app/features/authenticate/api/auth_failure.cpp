/*
 * Maps sign-in errors to Failure values through failureFromException, which gets the outlined
 * error icon in both cases.
 */
#include "features/authenticate/api/auth_failure.h"

#include "core/networking/failure_from_exception.h"
#include "core/networking/rest_exceptions.h"

Failure authFailureFrom(const RestClientException& exception) {
    Failure failure = failureFromException(exception, FailureIcons::errorOutlined);
    failure.details = exception.error;
    return failure;
}

Failure signInServerErrorFailure() {
    // The exception is built only as input for the mapping, never thrown.
    return failureFromException(WrongResponseTypeException(getFailure(FailureStrings::SERVER_ERROR)),
                                FailureIcons::errorOutlined);
}
