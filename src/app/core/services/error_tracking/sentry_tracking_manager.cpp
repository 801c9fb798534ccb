/*
 * Connects the log stream to the Sentry client: accepted records become captures, and the client
 * calls back into beforeSend before it posts each one. Enabling reporting initialises the shared
 * client with a hook bound to this manager, and the destructor takes that hook away again. The
 * generation remembered at init keeps a manager from closing a client that someone else has since
 * initialised.
 */
#include "core/services/error_tracking/sentry_tracking_manager.h"

#include "core/helpers/clock.h"
#include "core/helpers/secret_mask.h"
#include "core/services/logging/logger_logging.h"

namespace {
QString cut(const QString& text, int length) { return text.size() > length ? text.left(length) : text; }

// Levels other than error are reported as warnings.
SentryLevel sentryLevelOf(LoggerLevel level) {
    return level == LoggerLevel::error ? SentryLevel::error : SentryLevel::warning;
}
}  // namespace

SentryTrackingManager::SentryTrackingManager(Logger& logger, QString dsn, QString environment,
                                             SentryRateLimiter rateLimiter, Clock& clock, SentryClient& client)
    : ErrorTrackingManagerBase(logger),
      dsn_(std::move(dsn)),
      environment_(std::move(environment)),
      rateLimiter_(std::move(rateLimiter)),
      clock_(clock),
      client_(client) {}

SentryTrackingManager::~SentryTrackingManager() {
    // A manager that never enabled reporting has no hook in the client and leaves it alone.
    if (initialised_) client_.close(clientGeneration_);  // the client must not call a gone hook
}

void SentryTrackingManager::enableReporting() {
    if (initialised_) return;
    // Set before the init and never reset, so a failed attempt isn't repeated; the DSN is wiped
    // below and couldn't serve a second one.
    initialised_ = true;
    const SentryInitResult result = client_.init(SentryOptions{
        .dsn = dsn_,
        .environment = environment_,
        .tracesSampleRate = 0.2,
        .beforeSend = [this](SentryEvent event) { return beforeSend(std::move(event)); },
    });
    // Must be read right after the init, while the number still stands for this manager's options.
    clientGeneration_ = client_.generation();
    wipeSecret(dsn_);  // read once: the client keeps the parsed form
    if (result == SentryInitResult::disabledMalformedDsn) {
        // Logged while this manager is not yet listening, so the warning doesn't come back to it
        // as a report.
        logger().warning(QStringLiteral("Error tracking is off: the Sentry DSN is malformed"));
        return;
    }
    if (result != SentryInitResult::enabled) return;
    ErrorTrackingManagerBase::enableReporting();
}

QCoro::Task<> SentryTrackingManager::report(LogMessage message) {
    // Each capture is built in a local before the co_await: GCC 12 destroys a braced
    // temporary with several non-trivial members twice when it sits inside a co_await.
    SentryClient& client = client_;  // this manager may be gone once the capture resumes
    // A record with neither an error nor a trace goes out as a plain message at its own level;
    // either one makes it an exception, which the client sends at level error.
    if (!message.error && !message.stackTrace) {
        QCoro::Task<QString> capture = client.captureMessage(message.message, sentryLevelOf(message.level));
        co_await std::move(capture);
        co_return;
    }
    SentryException exception;
    exception.type = message.errorType.isEmpty() ? QStringLiteral("Error") : message.errorType;
    // A record that has only a trace uses its message as the exception's value.
    exception.value = message.error.value_or(message.message);
    exception.stackTrace = message.stackTrace;
    QCoro::Task<QString> capture = client.captureException(std::move(exception));
    co_await std::move(capture);
}

std::optional<SentryEvent> SentryTrackingManager::beforeSend(SentryEvent event) {
    const std::optional<int> status = event.responseStatusCode();
    // Checked before the limiter, so dropped responses don't use up its allowance. A 404 stops
    // here, while a 500 or an event without a status goes on.
    if (status && *status <= 499) return std::nullopt;
    // Uses the clock's elapsed reading, not the event's timestamp, to measure the windows.
    const auto now = std::chrono::duration_cast<SentryRateLimiter::Micros>(clock_.elapsed());
    if (!rateLimiter_.allow(signatureOf(event), now)) return std::nullopt;
    return event;
}

// Builds the key by which the limiter recognises repeats. An exception of type "Error" with the
// value "timeout" gives "Error:timeout"; without exceptions the message is used, or "event" if
// there is none.
QString SentryTrackingManager::signatureOf(const SentryEvent& event) {
    if (!event.exceptions.empty()) {
        const SentryException& first = event.exceptions.front();
        // Only the value is cut, so errors of one type that differ after the first 80 characters
        // count as the same.
        return first.type + QLatin1Char(':') + cut(first.value.value_or(QString()), signatureLength);
    }
    return cut(event.message.value_or(QStringLiteral("event")), signatureLength);
}
