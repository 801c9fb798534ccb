/*
 * Maps a caught exception to a Failure by its dynamic type, so callers can catch std::exception
 * alone and still keep a REST error's own texts.
 */
#include "features/orders_management/data/repositories/orders_failure.h"

#include "core/networking/failure_from_exception.h"
#include "core/networking/rest_exceptions.h"

Failure ordersFailureOf(const std::exception& error) {
    if (const auto* rest = dynamic_cast<const RestClientException*>(&error))
        return failureFromException(*rest, FailureIcons::errorOutlined);
    // what() carries no language, so the same text, read as UTF-8, fills both entries.
    const QString text = QString::fromUtf8(error.what());
    return failureFromException(WrongResponseTypeException(BilingualMessage{text, text}), FailureIcons::errorOutlined);
}
