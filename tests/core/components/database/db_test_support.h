#pragma once

#include <QCoroTask>
#include <exception>
#include <optional>

// QCoro's waitFor never returns when the task throws; these wrappers catch inside the task and rethrow
// after the wait, so a failing database call fails the test instead of hanging it.
namespace db_test {

template <class T>
T await(QCoro::Task<T> task) {
    std::exception_ptr error;
    auto guarded = [](QCoro::Task<T> inner, std::exception_ptr* out) -> QCoro::Task<std::optional<T>> {
        try {
            std::optional<T> value(co_await std::move(inner));
            co_return value;
        } catch (...) {
            *out = std::current_exception();
        }
        co_return std::nullopt;
    };
    auto result = QCoro::waitFor(guarded(std::move(task), &error));
    if (error) std::rethrow_exception(error);
    return std::move(*result);
}

inline void await(QCoro::Task<> task) {
    std::exception_ptr error;
    auto guarded = [](QCoro::Task<> inner, std::exception_ptr* out) -> QCoro::Task<> {
        try {
            co_await std::move(inner);
        } catch (...) {
            *out = std::current_exception();
        }
    };
    QCoro::waitFor(guarded(std::move(task), &error));
    if (error) std::rethrow_exception(error);
}

}  // namespace db_test
