#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QCoroTask>
#include <QEvent>
#include <QTest>  // for the tests that include this header for it
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <exception>
#include <optional>
#include <functional>
#include <source_location>

// Test-only helpers that run the event loop until something happens.
namespace test_support {

// Runs a task to completion on a nested event loop and returns its value. QCoro's waitFor never
// returns when the task throws, so the error is caught inside the task and rethrown after the wait.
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

// Wakes the test's event loop from any thread: a far side the test runs on a thread of its own
// (a loopback server) calls it when it changes what a condition may read, so a wait checks again.
inline void wakeTheWait() {
    if (!QCoreApplication::instance()) return;
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread()))
        dispatcher->wakeUp();
}

// Runs the event loop until the condition holds or the time-out passes; returns the condition.
// The loop sleeps until something arrives (posted work, a timer, a socket, another thread's queued
// signal or wakeTheWait), handles all that is ready, and checks the condition; a timer at the
// time-out wakes it for the last check. Deferred deletions run after each batch, as they would once the
// test returned to the loop. A condition that comes true only at the time-out changes without
// anything waking the loop: that is reported, with where the wait is.
inline bool waitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds timeout = std::chrono::seconds(5),
                      std::source_location where = std::source_location::current()) {
    if (condition()) return true;
    bool expired = false;
    QTimer bound;
    bound.setSingleShot(true);
    bound.setTimerType(Qt::PreciseTimer);
    bound.callOnTimeout([&expired] { expired = true; });
    bound.start(timeout);
    while (!condition()) {
        if (expired) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // Then all that is ready, what that work posts included (at most 10 ms of it).
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (expired)
        std::fprintf(stderr, "%s:%u: waitUntil: the condition held only at the time-out (nothing woke the wait)\n",
                     where.file_name(), unsigned(where.line()));
    return true;
}

}  // namespace test_support
