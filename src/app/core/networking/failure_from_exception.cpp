#include "core/networking/failure_from_exception.h"

#include "core/networking/rest_exceptions.h"

Failure failureFromException(const RestClientException& exception, QString icon) {
    const bool server = dynamic_cast<const ServerException*>(&exception) != nullptr;
    if (server) icon = FailureIcons::networkCheck;
    else if (icon.isEmpty()) icon = FailureIcons::error;
    return Failure{exception.message.en, exception.message.ar, std::move(icon), exception.statusCode,
                   exception.clone(), {}, {}};
}
