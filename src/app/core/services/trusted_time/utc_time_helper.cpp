/*
 * Finds the current UTC time by asking the configured NTP servers one after another until one
 * answers. A success is remembered together with the device clock and the monotonic reading of
 * that moment; when all servers fail, getAccurateUtcTime() extrapolates from it if it is recent
 * and the clocks still agree. Each server failure goes to the optional reporter, which
 * errorTrackingReporter() can supply.
 */
#include "core/services/trusted_time/utc_time_helper.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <cstdlib>
#include <memory>

#include "core/app_session/domain/session_snapshot_source.h"
#include "core/helpers/clock.h"
#include "core/helpers/detached.h"
#include "core/services/error_tracking/sentry_client.h"

UtcTimeHelper::UtcTimeHelper(Clock& clock, std::vector<NtpServer> servers, NtpFailureReporter reporter,
                             std::chrono::milliseconds timeout)
    : clock_(clock), servers_(std::move(servers)), reporter_(std::move(reporter)), client_(clock, timeout) {}

std::vector<NtpServer> UtcTimeHelper::defaultServers() {
    return {{QStringLiteral("time.google.com")},
            {QStringLiteral("0.sa.pool.ntp.org")},
            {QStringLiteral("1.sa.pool.ntp.org")}};
}

namespace {

QCoro::Task<> reportToErrorTracking(QPointer<SentryClient> sentry, const SessionSnapshotSource* snapshots, QString host,
                                    QString error) {
    if (!sentry) co_return;
    QJsonObject extra{{QStringLiteral("region"), host}, {QStringLiteral("error"), error}};
    const AppSessionSnapshotPtr snapshot = snapshots ? snapshots->currentSnapshot() : nullptr;
    // The key is present in each report, with a JSON null when there is no source, snapshot or
    // location.
    extra.insert(QStringLiteral("location_id"),
                 snapshot && snapshot->location ? QJsonValue(snapshot->location->id) : QJsonValue());
    SentryScope scope;
    scope.contexts.insert(QStringLiteral("extra_info"), extra);
    SentryException exception{QStringLiteral("NtpException"), QStringLiteral("NTP Server time"), std::nullopt};
    // Queued here; the upload runs on by itself.
    detached([](QPointer<SentryClient> sentry, SentryException exception, SentryScope scope) -> QCoro::Task<> {
        // The values arrive as parameters, not captures: a coroutine keeps its parameters, while
        // the lambda object is gone after this statement.
        if (sentry) co_await sentry->captureException(std::move(exception), std::move(scope));
    }(sentry, std::move(exception), std::move(scope)));
    co_return;
}

}  // namespace

NtpFailureReporter UtcTimeHelper::errorTrackingReporter(SentryClient& sentry, const SessionSnapshotSource* snapshots) {
    return [client = QPointer<SentryClient>(&sentry), snapshots](QString host, QString error) {
        return reportToErrorTracking(client, snapshots, std::move(host), std::move(error));
    };
}

QCoro::Task<std::expected<QDateTime, AccurateTimeUnavailable>> UtcTimeHelper::getAccurateUtcTime() {
    std::optional<QString> lastError;
    for (const NtpServer& server : servers_) {
        auto answer = co_await client_.query(server);
        if (answer) {
            const QDateTime network = answer->networkTime;
            const qint64 deviceMs = clock_.nowMs();
            offsetMs_ = network.toMSecsSinceEpoch() - deviceMs;
            last_ = Answer{network.toMSecsSinceEpoch(), deviceMs, qint64(clock_.elapsed().count())};
            co_return network;
        }
        lastError = answer.error();
        // Awaited before the next server is tried, so a slow reporter delays the fallback.
        if (reporter_) co_await reporter_(server.host, answer.error());
    }
    if (last_) {
        // Example: one hour of monotonic time has passed and the device clock moved by one hour
        // and one second. The drift is 1000 ms, within the limit, so the result is the remembered
        // network time plus one hour. A clock set forward ten minutes gives 600000 and is refused.
        const qint64 elapsed = clock_.elapsed().count() - last_->elapsedMs;
        const qint64 drift = (clock_.nowMs() - last_->deviceMs) - elapsed;
        const bool recent = elapsed >= 0 && elapsed < std::chrono::milliseconds(kFallbackWindow).count();
        if (recent && std::llabs(drift) <= kMaxClockDrift.count())
            co_return QDateTime::fromMSecsSinceEpoch(last_->networkMs + elapsed, Qt::UTC);
    }
    // lastError is empty only when the server list is, since each failed query sets it.
    co_return std::unexpected(
        AccurateTimeUnavailable{lastError.value_or(QStringLiteral("no NTP server reachable and no cached offset"))});
}
