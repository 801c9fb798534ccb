/*
 * Subscribes to the logger's signal and turns each warning or error into one flushed line on the
 * stream. The logger is the sink's parent and so deletes it.
 */
#include "core/services/logging/standard_error_sink.h"

#include <QDateTime>

StandardErrorSink::StandardErrorSink(Logger& logger, std::FILE* out) : QObject(&logger), out_(out) {
    connect(&logger, &Logger::logs, this, [this](const LogMessage& message) {
        // Compared on the LoggerLevel scale: info is 600 and stops here, warning is 800 and
        // passes.
        if (severityOf(message.level) < severityOf(LoggerLevel::warning)) return;
        const QByteArray line = lineOf(message);
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), out_);
        std::fflush(out_);
    });
}

// "2026-12-28T10:15:02+03:00 WARNING VantoLogger: message: error", on one line.
QByteArray StandardErrorSink::lineOf(const LogMessage& message) {
    QString text = message.message;
    if (message.error && !message.error->isEmpty() && *message.error != message.message) text += QStringLiteral(": ") + *message.error;
    // Runs after the error text is appended, so its line breaks go too.
    text.replace(u'\n', u' ').replace(u'\r', u' ');
    const char* level = message.level == LoggerLevel::error ? "ERROR" : "WARNING";
    return QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + ' ' + level + " VantoLogger: " + text.toUtf8() + '\n';
}
