/*
 * Takes over Qt's global message handler and routes its messages into the current logger. The
 * handler is a plain function, so the logger, the earlier handler and the installed flag live in
 * file-level state. Messages are not passed on to the earlier handler, which is kept only to be
 * restored.
 */
#include "core/services/logging/error_plumbing.h"

#include <atomic>

#include "core/services/logging/logger_logging.h"
#include "core/services/logging/standard_error_sink.h"

namespace {
// Atomic because Qt calls the handler on whichever thread raised the message.
std::atomic<Logger*> plumbedLogger{nullptr};
QtMessageHandler previousHandler = nullptr;
bool installed = false;
// Held per thread, so one thread's logging doesn't silence messages from another.
thread_local bool handling = false;  // a message raised while logging one is dropped

void handleQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    Logger* logger = plumbedLogger.load();
    if (!logger || handling) return;
    handling = true;
    routeQtMessage(*logger, type, message);
    handling = false;
}
}  // namespace

void routeQtMessage(Logger& logger, QtMsgType type, const QString& message) {
    switch (type) {
    case QtCriticalMsg:
    case QtFatalMsg: logger.logToolkitError(message); break;
    case QtWarningMsg: logger.info(qtWarningPrefix + message); break;  // kept, but not an error report
    case QtDebugMsg:
    case QtInfoMsg: break;
    }
}

void installErrorPlumbing(Logger& logger) {
    plumbedLogger.store(&logger);
    // A sink already directly under this logger is reused, so installing again adds no second one.
    if (!logger.findChild<StandardErrorSink*>(QString(), Qt::FindDirectChildrenOnly)) new StandardErrorSink(logger);
    // A repeat call only switches the logger. Installing the handler twice would save it as its
    // own predecessor and lose the earlier one.
    if (installed) return;
    previousHandler = qInstallMessageHandler(handleQtMessage);
    installed = true;
}

void uninstallErrorPlumbing() {
    if (!installed) return;
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
    installed = false;
    // Cleared after the handler is replaced; the handler ignores messages once this is null.
    plumbedLogger.store(nullptr);
}
