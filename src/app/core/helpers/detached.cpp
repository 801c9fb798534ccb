/*
 * Wraps a task in a coroutine that awaits it and logs what it throws, so the caller can drop the
 * result without losing the error.
 */
#include "core/helpers/detached.h"

#include "core/helpers/type_name.h"
#include "core/services/logging/logger_logging.h"

namespace {
QCoro::Task<> guard(QCoro::Task<> task) {
    try {
        co_await std::move(task);
    } catch (const std::exception& e) {
        LoggerLogging::root().logZoneError(QString::fromUtf8(e.what()), {}, typeNameOf(typeid(e)));
    } catch (...) {
        LoggerLogging::root().logZoneError(QStringLiteral("unknown error"));
    }
}
}  // namespace

void detached(QCoro::Task<> task) { guard(std::move(task)); }
