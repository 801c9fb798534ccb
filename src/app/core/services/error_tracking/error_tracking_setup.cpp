#include "core/services/error_tracking/error_tracking_setup.h"

#include "core/env/env.h"
#include "core/helpers/clock.h"
#include "core/networking/http_client_manager.h"
#include "core/services/error_tracking/http_breadcrumbs.h"
#include "core/services/error_tracking/sentry_tracking_manager.h"
#include "core/services/logging/logger_logging.h"

std::unique_ptr<ErrorTrackingManager> enableErrorTracking() {
    recordHttpBreadcrumbs(HttpClientManager::instance().client(), SentryClient::instance());
    return enableErrorTracking(LoggerLogging::root(), Env::sentryDSN(), Clock::system(), SentryClient::instance());
}

std::unique_ptr<ErrorTrackingManager> enableErrorTracking(Logger& logger, const QString& dsn, Clock& clock,
                                                          SentryClient& client) {
    auto manager = std::make_unique<SentryTrackingManager>(logger, dsn, errorTrackingEnvironment,
                                                           SentryRateLimiter{}, clock, client);
    if (!dsn.isEmpty()) manager->enableReporting();
    return manager;
}
