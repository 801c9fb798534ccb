#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>
#include <expected>
#include <functional>
#include <optional>
#include <vector>

#include <QCoroTask>

#include "core/services/trusted_time/accurate_time_unavailable.h"
#include "core/services/trusted_time/sntp_client.h"

class Clock;
class SentryClient;
class SessionSnapshotSource;

// Reports one failed NTP server (its host name and the failure) to error tracking; completes
// once the report is queued.
using NtpFailureReporter = std::function<QCoro::Task<>(QString host, QString error)>;

// The current UTC time from NTP servers, tried in order. The last answer stands in for the
// servers for up to six hours: its network time plus the monotonic time since. A device clock
// that has moved against the monotonic reading since then (a clock change, a suspend) ends the
// stand-in at once.
class UtcTimeHelper {
public:
    static constexpr std::chrono::hours kFallbackWindow{6};
    static constexpr std::chrono::milliseconds kMaxClockDrift{2000};

    explicit UtcTimeHelper(Clock& clock, std::vector<NtpServer> servers = defaultServers(),
                           NtpFailureReporter reporter = {},
                           std::chrono::milliseconds timeout = SntpClient::kDefaultTimeout);

    // A public time service of a large provider, then two servers of a regional public pool.
    static std::vector<NtpServer> defaultServers();
    // Sends "NTP Server time" with the "extra_info" context (region, error, location_id)
    // through the run's Sentry client, while it lives.
    static NtpFailureReporter errorTrackingReporter(SentryClient& sentry, const SessionSnapshotSource* snapshots);

    QCoro::Task<std::expected<QDateTime, AccurateTimeUnavailable>> getAccurateUtcTime();

    const std::vector<NtpServer>& servers() const { return servers_; }
    std::optional<qint64> rememberedOffsetMs() const { return offsetMs_; }

private:
    Clock& clock_;
    std::vector<NtpServer> servers_;
    NtpFailureReporter reporter_;
    SntpClient client_;
    struct Answer {
        qint64 networkMs = 0;
        qint64 deviceMs = 0;   // the device clock then
        qint64 elapsedMs = 0;  // the monotonic reading then
    };
    std::optional<qint64> offsetMs_;
    std::optional<Answer> last_;
};
