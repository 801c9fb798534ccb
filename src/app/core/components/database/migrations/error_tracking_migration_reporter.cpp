#include "core/components/database/migrations/migration_environment.h"
#include "core/services/error_tracking/sentry_client.h"
#include "core/services/logging/logger_logging.h"

QCoro::Task<> ErrorTrackingMigrationReporter::breadcrumb(QString category, QString message) {
    LoggerLogging::root().info(message);
    SentryClient::instance().addBreadcrumb(SentryBreadcrumb{std::move(category), std::move(message)});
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
    SentryClient& client = SentryClient::instance();
    if (!client.isEnabled()) co_return;
    SentryScope scope;
    scope.contexts = std::move(contexts);
    co_await client.captureException(std::move(exception), std::move(scope));
}
