#pragma once

#include <QCoroTask>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

#include "core/helpers/result.h"
#include "core/networking/failure_from_exception.h"
#include "core/networking/rest_exceptions.h"

// The failure of an answer that did not decode or convert: the server-error text, the error icon.
Failure undecodableAnswerFailure();
// Logs that the answer of `operation` did not decode (the error's text, never the answer).
void logUndecodableAnswer(const QString& operation, const std::exception& error);
// Both: the Failure of an error other than a REST exception met while calling or decoding, logged.
Failure undecodableAnswer(const QString& operation, const std::exception& error);

// The conversion of a call whose answer is the entity itself.
template <class T>
T answerAsIs(const T& answer) {
    return answer;
}

// The Failure of a REST exception, where a repository maps its own (the sign-in's texts, another icon).
using RestFailureMap = std::function<Failure(const RestClientException&)>;

// Awaits a REST call and converts its answer in one guarded step. A REST failure becomes a
// Failure through `restFailure` (by default the network icon for a ServerException, the error
// icon otherwise); any other error of the call or the conversion becomes the undecodable-answer
// Failure and is logged. `convert` gives the entity, or a Result when an answer can be refused.
// `keep` lives as long as the call (the data source that made it).
template <class Entity, class Response, class Convert>
QCoro::Task<Result<Entity>> guardedAnswer(std::shared_ptr<const void> keep, QCoro::Task<Response> call, Convert convert,
                                          QString operation, RestFailureMap restFailure = {}) {
    const std::shared_ptr<const void> held = std::move(keep);
    try {
        const Response response = co_await std::move(call);
        if constexpr (std::is_same_v<std::invoke_result_t<Convert&, const Response&>, Result<Entity>>)
            co_return convert(response);
        else
            co_return Entity(convert(response));
    } catch (const RestClientException& e) {
        co_return std::unexpected(restFailure ? restFailure(e) : failureFromException(e, FailureIcons::error));
    } catch (const std::exception& e) {
        co_return std::unexpected(undecodableAnswer(operation, e));
    }
}
