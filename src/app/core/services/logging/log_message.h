#pragma once

#include <QMetaType>
#include <QString>
#include <optional>

#include "core/services/logging/logger_level.h"

// One published log record.
struct LogMessage {
    QString message;
    std::optional<QString> error;       // the error's text
    std::optional<QString> stackTrace;
    QString errorType;                  // the error's type name, when known
    LoggerLevel level = LoggerLevel::info;
};
Q_DECLARE_METATYPE(LogMessage)
