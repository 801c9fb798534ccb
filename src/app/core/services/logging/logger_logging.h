#pragma once

#include <QObject>
#include <QString>
#include <exception>
#include <functional>

#include "core/services/logging/log_message.h"

// The application logger and its handlers of uncaught errors.
class Logger : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void log(int recordLevel, const QString& message, const std::optional<QString>& error = {},
                     const std::optional<QString>& stackTrace = {}, const QString& errorType = {}) = 0;

    void info(const QString& message) { log(800, message); }
    void warning(const QString& message) { log(900, message); }
    void debug(const QString& message) { log(500, message); }
    void verbose(const QString& message) { log(300, message); }
    void error(const QString& message, const std::optional<QString>& error = {},
               const std::optional<QString>& stackTrace = {}, const QString& errorType = {}) {
        log(1000, message, error, stackTrace, errorType);
    }
    void error(const QString& message, const std::exception& e);

    // An uncaught asynchronous error (a detached coroutine that threw).
    void logZoneError(const QString& error, const QString& stackTrace = {}, const QString& errorType = {});
    // A report of the UI toolkit (Qt's message handler); silent reports are ignored.
    void logToolkitError(const QString& exceptionText, bool silent = false);
    // An exception that escaped an event handler of the event loop; counts as handled.
    bool logPlatformDispatcherError(const QString& error, const QString& stackTrace = {}, const QString& errorType = {});

Q_SIGNALS:
    // Every published record (info and above); error tracking subscribes here.
    void logs(const LogMessage& message);
};

// The root logger "VantoLogger".
class LoggerLogging final : public Logger {
    Q_OBJECT
public:
    explicit LoggerLogging(QString name, QObject* parent = nullptr);

    static LoggerLogging& root();

    QString name() const { return name_; }
    void log(int recordLevel, const QString& message, const std::optional<QString>& error = {},
             const std::optional<QString>& stackTrace = {}, const QString& errorType = {}) override;

    // Runs the body; the options of the original API are not needed here.
    template <class Body>
    static auto runLogging(Body body) {
        return body();
    }

private:
    QString name_;
};
