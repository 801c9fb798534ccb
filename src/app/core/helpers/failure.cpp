/*
 * Builds a failure's log text, where a known cause replaces both messages.
 */
#include "core/helpers/failure.h"

QString Failure::describe() const {
    const QString inner = exception ? exception->describe() : QStringLiteral("{en: %1, ar: %2}").arg(en, ar);
    return QStringLiteral("Failure(exception: %1,message: %2)").arg(inner, messageText);
}
