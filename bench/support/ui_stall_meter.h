#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>

// The longest time the UI event loop went without running a 1 ms timer while the meter lives.
// With VANTO_BENCH_STALLS=<ms> set, each longer gap is printed with its CLOCK_MONOTONIC bounds
// (seconds), to be matched with a profile recorded with `perf record -k CLOCK_MONOTONIC`.
class UiStallMeter {
public:
    UiStallMeter() : reportFromNs_(qEnvironmentVariableIntValue("VANTO_BENCH_STALLS") * qint64(1'000'000)) {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            if (last_ > 0) {
                longest_ = std::max(longest_, now - last_);
                if (reportFromNs_ > 0 && now - last_ >= reportFromNs_) {
                    timespec at{};
                    clock_gettime(CLOCK_MONOTONIC, &at);
                    const double end = double(at.tv_sec) + double(at.tv_nsec) / 1e9;
                    std::fprintf(stderr, "ui stall %.1f ms: %.6f to %.6f\n", double(now - last_) / 1e6,
                                 end - double(now - last_) / 1e9, end);
                }
            }
            last_ = now;
        });
        clock_.start();
        timer_.start();
    }
    double longestMs() const { return static_cast<double>(longest_) / 1e6; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 reportFromNs_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};
