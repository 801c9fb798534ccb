/*
 * Builds the error-tracking manager over references to the logger, clock and client, so all three
 * must outlive it. With an empty DSN it is still returned, but never initialises the client.
 */
#include "core/services/error_tracking/error_tracking_setup.h"

#include "core/services/error_tracking/sentry_tracking_manager.h"

std::unique_ptr<ErrorTrackingManager> enableErrorTracking(Logger& logger, const QString& dsn, Clock& clock,
                                                          SentryClient& client) {
    auto manager = std::make_unique<SentryTrackingManager>(logger, dsn, errorTrackingEnvironment,
                                                           SentryRateLimiter{}, clock, client);
    if (!dsn.isEmpty()) manager->enableReporting();
    return manager;
}
