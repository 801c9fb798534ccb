/*
 * Turns REST exceptions into failures that carry both texts, an icon and the status, and describes
 * them for output.
 */
#include "core/networking/failure.h"

#include "core/networking/rest_exceptions.h"

Failure Failure::fromException(const RestClientException& exception, QString icon) {
    // The cast also matches classes derived from ServerException. For these the network icon
    // replaces even one the caller passed; otherwise the error icon only fills in for an empty
    // one.
    const bool server = dynamic_cast<const ServerException*>(&exception) != nullptr;
    if (server) icon = FailureIcons::networkCheck;
    else if (icon.isEmpty()) icon = FailureIcons::error;
    // Cloned through the base reference, so the failure does not depend on the caught exception's
    // lifetime.
    return Failure{exception.message.en, exception.message.ar, std::move(icon), exception.statusCode,
                   exception.clone(), {}, {}};
}

QString Failure::describe() const {
    // A failure without an exception shows its own two texts in the same place.
    const QString inner = exception ? exception->describe() : QStringLiteral("{en: %1, ar: %2}").arg(en, ar);
    return QStringLiteral("Failure(exception: %1,message: %2)").arg(inner, messageText);
}
