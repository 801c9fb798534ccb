#pragma once

#include <QCoroTask>
#include <exception>

#include "support/await.h"

// QCoro::waitFor never returns when the awaited task throws; these helpers catch inside.
namespace test_support {

// Runs the task to its end; returns the exception it threw, or null.
template <class T>
std::exception_ptr awaitCatching(QCoro::Task<T> task) {
    struct Caught {
        std::exception_ptr error;
    };
    return await([](QCoro::Task<T> inner) -> QCoro::Task<Caught> {
        try {
            co_await std::move(inner);
        } catch (...) {
            co_return Caught{std::current_exception()};
        }
        co_return Caught{};
    }(std::move(task))).error;
}

// Runs the task and rethrows what it threw, so EXPECT_THROW can see it.
template <class T>
void awaitRethrowing(QCoro::Task<T> task) {
    await(std::move(task));
}

}  // namespace test_support
