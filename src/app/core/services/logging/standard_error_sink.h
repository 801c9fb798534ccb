#pragma once

#include <QObject>
#include <cstdio>

#include "core/services/logging/logger_logging.h"

// Writes the logger's warnings and errors to a stream (standard error by default), one line each,
// so a till run from a terminal or under the system journal says why it stopped. Records carry no
// secret (nothing logged ever does); the sink writes them as they are.
class StandardErrorSink : public QObject {
    Q_OBJECT
public:
    explicit StandardErrorSink(Logger& logger, std::FILE* out = stderr);

    static QByteArray lineOf(const LogMessage& message);

private:
    std::FILE* out_;
};
