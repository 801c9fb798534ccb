/*
 * Gathers log records through a signal connection to the root logger, made in the constructor and
 * cut in the destructor, so both classes act as scoped probes. The second wraps the first and
 * narrows what it gathered to warnings.
 */
#pragma once

#include <QObject>
#include <QStringList>
#include <vector>

#include "core/services/logging/logger_logging.h"

// Collects the root logger's records while it lives.
class LogCapture {
public:
    LogCapture() {
        // Without a context object Qt runs the lambda directly in the emitting thread. It holds
        // `this`, so a copied object would not be connected.
        connection_ = QObject::connect(&LoggerLogging::root(), &Logger::logs,
                                       [this](const LogMessage& m) { records.push_back(m); });
    }
    ~LogCapture() { QObject::disconnect(connection_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList messages(LoggerLevel level) const {
        QStringList out;
        for (const LogMessage& m : records)
            if (m.level == level) out.append(m.message);
        return out;
    }
    QStringList allMessages() const {
        QStringList out;
        for (const LogMessage& m : records) out.append(m.message);
        return out;
    }

    std::vector<LogMessage> records;

private:
    QMetaObject::Connection connection_;
};

// The warnings logged while it lives.
class WarningLog {
public:
    QStringList lines() const { return capture_.messages(LoggerLevel::warning); }
    void clear() { capture_.records.clear(); }

private:
    LogCapture capture_;
};
