#pragma once

#include <QString>
#include <optional>

#include "core/services/error_tracking/error_tracking_manager_base.h"
#include "core/services/error_tracking/sentry_client.h"
#include "core/services/error_tracking/sentry_rate_limiter.h"

#include "core/helpers/clock.h"

// Reports to Sentry through the run's client, filtered by its before-send hook.
class SentryTrackingManager final : public ErrorTrackingManagerBase {
public:
    static constexpr int signatureLength = 80;

    SentryTrackingManager(Logger& logger, QString dsn, QString environment, SentryRateLimiter rateLimiter,
                          Clock& clock, SentryClient& client);
    ~SentryTrackingManager() override;

    // Initialises the client with this manager's options and hook, then listens to the log.
    // A malformed DSN leaves tracking off, with one warning that never shows the DSN.
    void enableReporting() override;

    // Drops client-side responses (status 499 or lower) and what the rate limiter refuses.
    std::optional<SentryEvent> beforeSend(SentryEvent event);
    static QString signatureOf(const SentryEvent& event);

    const QString& environment() const { return environment_; }

protected:
    QCoro::Task<> report(LogMessage message) override;

private:
    QString dsn_;  // a credential: never logged, overwritten once the client has it
    QString environment_;
    SentryRateLimiter rateLimiter_;
    Clock& clock_;
    SentryClient& client_;
    bool initialised_ = false;
    quint64 clientGeneration_ = 0;
};
