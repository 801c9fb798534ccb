#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <chrono>
#include <type_traits>
#include <utility>
#include <vector>

class Logger;

namespace boot_detail {
template <class T>
struct TaskValue {
    using type = T;
    static constexpr bool isTask = false;
};
template <class T>
struct TaskValue<QCoro::Task<T>> {
    using type = T;
    static constexpr bool isTask = true;
};
}  // namespace boot_detail

// The named, timed phases of the start-up, in the order they first ran.
class BootReport {
public:
    using Duration = std::chrono::microseconds;

    // Records now as the start; total() counts from here.
    void start();
    bool isStarted() const { return started_.has_value(); }
    std::optional<QDateTime> startTime() const { return started_; }

    // Runs the body (a plain function or one returning a task), records its time under
    // `name` whether it succeeded or threw, and returns its result or rethrows its error.
    template <class Body>
    auto phase(QString name, Body body)
        -> QCoro::Task<typename boot_detail::TaskValue<std::invoke_result_t<Body&>>::type> {
        using Returned = std::invoke_result_t<Body&>;
        using Traits = boot_detail::TaskValue<Returned>;
        QElapsedTimer stopwatch;
        stopwatch.start();
        try {
            if constexpr (std::is_void_v<typename Traits::type>) {
                if constexpr (Traits::isTask) co_await body();
                else body();
                record(name, elapsed(stopwatch));
                co_return;
            } else if constexpr (Traits::isTask) {
                auto value = co_await body();
                record(name, elapsed(stopwatch));
                co_return value;
            } else {
                auto value = body();
                record(name, elapsed(stopwatch));
                co_return value;
            }
        } catch (...) {
            record(name, elapsed(stopwatch));
            throw;
        }
    }

    // Records a duration; a name seen before keeps its place and takes the new duration.
    void record(const QString& name, Duration duration);

    // Time from the start to now; zero before start().
    Duration total() const;

    const std::vector<std::pair<QString, Duration>>& phases() const { return phases_; }
    std::optional<Duration> durationOf(const QString& name) const;

    // The report's lines: the total, then one per phase in order.
    QStringList lines() const;
    static QString phaseLine(const QString& name, Duration duration);
    // Writes lines() through the logger at level info.
    void log(Logger& logger) const;

private:
    static Duration elapsed(const QElapsedTimer& stopwatch) {
        return std::chrono::duration_cast<Duration>(std::chrono::nanoseconds(stopwatch.nsecsElapsed()));
    }

    std::optional<QDateTime> started_;
    QElapsedTimer sinceStart_;
    std::vector<std::pair<QString, Duration>> phases_;
};
