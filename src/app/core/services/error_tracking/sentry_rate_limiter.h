#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <chrono>
#include <deque>

// Lets reports out at most once per signature in signatureWindow and at most maxReportsPerWindow
// in any rollingWindow.
// Touched only from the UI event loop.
class SentryRateLimiter {
public:
    using Micros = std::chrono::microseconds;  // a monotonic reading (or time since the epoch)

    static constexpr Micros signatureWindow{30'000'000};
    static constexpr Micros rollingWindow{60'000'000};
    static constexpr int maxReportsPerWindow = 15;
    static constexpr int pruneAboveSignatures = 256;

    bool allow(const QString& signature, Micros now);
    bool allow(const QString& signature, const QDateTime& now);

    int signatureCount() const { return static_cast<int>(lastAllowed_.size()); }
    int recentCount() const { return static_cast<int>(allowedTimes_.size()); }

private:
    std::deque<Micros> allowedTimes_;
    QHash<QString, Micros> lastAllowed_;
};
