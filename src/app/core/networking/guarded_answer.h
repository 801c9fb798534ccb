#pragma once

#include <QCoroTask>
#include <QString>
#include <exception>
#include <memory>

#include "core/helpers/result.h"
#include "core/networking/failure_from_exception.h"
#include "core/networking/rest_exceptions.h"

// The failure of an answer that did not decode or convert: the server-error text, the error icon.
Failure undecodableAnswerFailure();
// Logs that the answer of `operation` did not decode (the error's text, never the answer).
void logUndecodableAnswer(const QString& operation, const std::exception& error);
// Both: the Failure of an error other than a REST exception met while calling or decoding, logged.
Failure undecodableAnswer(const QString& operation, const std::exception& error);

// Awaits a REST call and converts its answer in one guarded step. A REST failure becomes a
// Failure (the network icon for a ServerException, the error icon otherwise); any other error of
// the call or the conversion becomes the undecodable-answer Failure and is logged. `keep` lives
// as long as the call (the data source that made it).
template <class Entity, class Response, class Convert>
QCoro::Task<Result<Entity>> guardedAnswer(std::shared_ptr<const void> keep, QCoro::Task<Response> call, Convert convert,
                                          QString operation) {
    const std::shared_ptr<const void> held = std::move(keep);
    try {
        const Response response = co_await std::move(call);
        co_return Entity(convert(response));
    } catch (const RestClientException& e) {
        co_return std::unexpected(failureFromException(e, FailureIcons::error));
    } catch (const std::exception& e) {
        co_return std::unexpected(undecodableAnswer(operation, e));
    }
}
