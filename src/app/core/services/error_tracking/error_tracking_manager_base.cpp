/*
 * Listens to the logger and hands report() the records of at least warning level that
 * shouldReport() lets through.
 */
#include "core/services/error_tracking/error_tracking_manager_base.h"

#include <QRegularExpression>

#include "core/helpers/detached.h"
#include "core/services/logging/logger_logging.h"

ErrorTrackingManagerBase::ErrorTrackingManagerBase(Logger& logger) : logger_(logger) {}

ErrorTrackingManagerBase::~ErrorTrackingManagerBase() = default;

void ErrorTrackingManagerBase::enableReporting() {
    // The subscription object marks reporting as on and is the connection's context, so destroying
    // it ends the listening.
    if (subscription_) return;
    subscription_ = std::make_unique<QObject>();
    // Records logged on another thread arrive queued on this one.
    QObject::connect(&logger_, &Logger::logs, subscription_.get(), [this](const LogMessage& message) {
        if (severityOf(message.level) < severityOf(LoggerLevel::warning)) return;
        if (!shouldReport(message)) return;
        detached(report(message));
    });
}

bool ErrorTrackingManagerBase::shouldReport(const LogMessage& message) {
    static const QRegularExpression statusCode(QStringLiteral("statusCode: ([0-9]{3})"));
    // The error text comes first, so its status code wins over one in the message.
    const QString text = message.error.value_or(QString()) + QLatin1Char(' ') + message.message;
    if (text.contains(QLatin1String("Unauthenticated"))) return false;
    const QRegularExpressionMatch match = statusCode.match(text);
    if (!match.hasMatch()) return true;
    // A record with "statusCode: 404" is dropped and one with "statusCode: 500" is reported.
    return match.captured(1).toInt() > 499;
}
