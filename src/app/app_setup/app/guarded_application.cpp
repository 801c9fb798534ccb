/*
 * Runs Qt's event delivery inside a try block, so that an exception from an event handler ends as
 * a logged dispatcher error and the logger's answer becomes the result of notify().
 */
#include "app_setup/app/guarded_application.h"

#include "core/helpers/type_name.h"
#include "core/services/logging/logger_logging.h"

GuardedApplication::GuardedApplication(int& argc, char** argv, Logger& logger)
    : QApplication(argc, argv), logger_(logger) {}

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : GuardedApplication(argc, argv, LoggerLogging::root()) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    return deliverGuarded(logger_, [&] { return QApplication::notify(receiver, event); });
}

bool deliverGuarded(Logger& logger, const std::function<bool()>& deliver) {
    try {
        return deliver();
    } catch (const std::exception& e) {
        return logger.logPlatformDispatcherError(QString::fromUtf8(e.what()), {}, typeNameOf(typeid(e)));
    } catch (...) {
        // A thrown value outside std::exception has no what() to read, hence the fixed text.
        return logger.logPlatformDispatcherError(QStringLiteral("unknown error"));
    }
}
