#pragma once

#include <QCoroTask>
#include <exception>
#include <type_traits>

#include "core/helpers/result.h"

namespace delivery {

// The failure of a delivery call. A REST exception keeps its texts (the network icon for a
// ServerException, the error icon otherwise). An answer that could not be read becomes the
// server-error text over a WrongResponseTypeException keeping the answer's status, logged as an
// error; a photo that cannot be sent, its own text. `operation` names the call in the log.
Failure deliveryFailureOf(const std::exception& error, const char* operation);

// Awaits the call and converts its value; every exception becomes the Failure above.
template <class Model, class Convert>
auto guarded(QCoro::Task<Model> call, Convert convert, const char* operation)
    -> QCoro::Task<Result<std::decay_t<std::invoke_result_t<Convert&, const Model&>>>> {
    try {
        const Model model = co_await std::move(call);
        co_return convert(model);
    } catch (const std::exception& error) {
        co_return std::unexpected(deliveryFailureOf(error, operation));
    }
}

}  // namespace delivery
