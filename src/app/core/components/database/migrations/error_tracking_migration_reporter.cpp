/*
 * Passes the upgrade's progress and its failures to the log and to error tracking. A breadcrumb
 * goes to both; an error is first turned into an exception record, which is sent only while the
 * client is enabled.
 */
#include "core/components/database/migrations/migration_environment.h"
#include "core/services/error_tracking/sentry_client.h"
#include "core/services/logging/logger_logging.h"

QCoro::Task<> ErrorTrackingMigrationReporter::breadcrumb(QString category, QString message) {
    // Logged before category is moved into the crumb below.
    LoggerLogging::root().info(category + QStringLiteral(": ") + message);
    SentryBreadcrumb crumb;
    crumb.timestamp = QDateTime::currentDateTimeUtc();
    crumb.category = std::move(category);
    crumb.message = message;
    client_->addBreadcrumb(std::move(crumb));
    co_return;
}

QCoro::Task<> ErrorTrackingMigrationReporter::capture(std::exception_ptr error, QMap<QString, QJsonObject> contexts) {
    SentryException exception{QStringLiteral("DatabaseError")};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        exception.value = QString::fromUtf8(e.what());
    } catch (...) {
        exception.value = QStringLiteral("unknown error");
    }
    // This copy lives in the coroutine frame, so the client outlasts the suspension even if the
    // reporter is destroyed meanwhile.
    std::shared_ptr<SentryClient> client = client_;
    if (!client->isEnabled()) co_return;
    SentryScope scope;
    scope.contexts = std::move(contexts);
    co_await client->captureException(std::move(exception), std::move(scope));
}
