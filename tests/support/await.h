#pragma once

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QTest>
#include <chrono>
#include <functional>

// Test-only helpers that run the event loop until something happens.
namespace test_support {

// Runs a task to completion on a nested event loop and returns its value.
template <class T>
T await(QCoro::Task<T> task) {
    return QCoro::waitFor(std::move(task));
}
inline void await(QCoro::Task<> task) { QCoro::waitFor(std::move(task)); }

// Spins the event loop until the condition holds or the time-out passes; returns the condition.
inline bool waitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeout.count()) return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qWait(1);
    }
    return true;
}

// Runs the event loop for the given time.
inline void spin(std::chrono::milliseconds time) { QTest::qWait(static_cast<int>(time.count())); }

}  // namespace test_support
