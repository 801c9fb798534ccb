#pragma once

#include <QCoroTask>
#include <type_traits>

#include "core/helpers/result.h"
#include "core/networking/failure_from_exception.h"

// Awaits `work`; what it throws (the database engine, the transport) becomes the result's failure.
template <class T>
QCoro::Task<Result<T>> resultOf(QCoro::Task<T> work) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(work);
            co_return Result<void>{};
        } else {
            co_return co_await std::move(work);
        }
    } catch (...) {
        co_return std::unexpected(failureFromError(std::current_exception()));
    }
}
