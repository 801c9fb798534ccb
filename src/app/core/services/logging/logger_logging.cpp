/*
 * Funnels the error helpers into the virtual log(), which drops low records and emits the rest
 * through the logs signal. Subscribers therefore see a LogMessage whose level is already
 * translated.
 */
#include "core/services/logging/logger_logging.h"

#include "core/helpers/type_name.h"

// typeid on a reference to a polymorphic class yields the thrown object's own type, not
// std::exception.
void Logger::error(const QString& message, const std::exception& e) {
    error(message, QString::fromUtf8(e.what()), std::nullopt, typeNameOf(typeid(e)));
}

void Logger::logZoneError(const QString& error, const QString& stackTrace, const QString& errorType) {
    log(1000, QStringLiteral("Zone error: ") + error, error,
        stackTrace.isEmpty() ? std::nullopt : std::optional<QString>(stackTrace), errorType);
}

void Logger::logToolkitError(const QString& exceptionText, bool silent) {
    if (silent) return;
    log(1000, QStringLiteral("Qt Error: ") + exceptionText, exceptionText);
}

bool Logger::logPlatformDispatcherError(const QString& error, const QString& stackTrace, const QString& errorType) {
    log(1000, QStringLiteral("Platform Dispatcher Error: ") + error, error,
        stackTrace.isEmpty() ? std::nullopt : std::optional<QString>(stackTrace), errorType);
    return true;
}

LoggerLogging::LoggerLogging(QString name, QObject* parent) : Logger(parent), name_(std::move(name)) {
    // Queued connections can carry a LogMessage only once its type is registered.
    qRegisterMetaType<LogMessage>();
}

LoggerLogging& LoggerLogging::root() {
    // Never deleted, so code that runs during static destruction can still log.
    static auto* logger = new LoggerLogging(QStringLiteral("VantoLogger"));  // lives for the whole run
    return *logger;
}

void LoggerLogging::log(int recordLevel, const QString& message, const std::optional<QString>& error,
                        const std::optional<QString>& stackTrace, const QString& errorType) {
    // debug() sends 500 and verbose() 300, so both stop here.
    if (recordLevel < 800) return;  // below the default level: not published
    Q_EMIT logs(LogMessage{message, error, stackTrace, errorType, loggerLevelOf(recordLevel)});
}
