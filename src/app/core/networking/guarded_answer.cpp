/*
 * Builds the Failure for an answer that could not be decoded: a fixed server-error text for the
 * user, while the caught error goes to the log. undecodableAnswer combines the two steps, logging
 * first.
 */
#include "core/networking/guarded_answer.h"

#include "core/networking/bilingual_message.h"
#include "core/services/logging/logger_logging.h"

Failure undecodableAnswerFailure() {
    const BilingualMessage text = getFailure(FailureStrings::SERVER_ERROR);
    Failure failure = Failure::of(text.en, text.ar);
    failure.icon = FailureIcons::error;
    return failure;
}

void logUndecodableAnswer(const QString& operation, const std::exception& error) {
    LoggerLogging::root().error(QStringLiteral("The answer of ") + operation + QStringLiteral(" did not decode"), error);
}

Failure undecodableAnswer(const QString& operation, const std::exception& error) {
    logUndecodableAnswer(operation, error);
    return undecodableAnswerFailure();
}
