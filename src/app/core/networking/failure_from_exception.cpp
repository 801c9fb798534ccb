/*
 * Turns a caught exception into the Failure that screens show. failureFromError rethrows the
 * stored error to learn its type, passes a REST exception on to failureFromException and uses the
 * text of anything else for both languages.
 */
#include "core/networking/failure_from_exception.h"

#include "core/helpers/exception_text.h"
#include "core/networking/rest_exceptions.h"

Failure failureFromException(const RestClientException& exception, QString icon) {
    const bool server = dynamic_cast<const ServerException*>(&exception) != nullptr;
    // A ServerException replaces even an icon the caller passed in.
    if (server) icon = FailureIcons::networkCheck;
    else if (icon.isEmpty()) icon = FailureIcons::error;
    return Failure{exception.message.en, exception.message.ar, std::move(icon), exception.statusCode,
                   exception.clone(), {}, {}};
}

Failure failureFromError(const std::exception_ptr& error, QString icon) {
    try {
        // Rethrowing needs a non-null pointer; a null one is undefined behaviour.
        std::rethrow_exception(error);
    } catch (const RestClientException& e) {
        return failureFromException(e, std::move(icon));
    } catch (...) {
        const QString text = exceptionText(error);
        Failure failure = Failure::of(text, text);
        failure.icon = icon.isEmpty() ? FailureIcons::error : std::move(icon);
        return failure;
    }
}
