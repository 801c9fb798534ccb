/*
 * Keeps two numeric scales for log records and maps one to the other. The same number can differ
 * in meaning: 800 is info as a record level but warning as a LoggerLevel, so severities are
 * compared only within one scale.
 */
#pragma once

#include <QString>

// Levels by severity; higher is more severe.
enum class LoggerLevel { error = 1000, warning = 800, info = 600, debug = 400, verbose = 200 };

inline int severityOf(LoggerLevel level) { return static_cast<int>(level); }
inline QString describe(LoggerLevel level) {
    return QStringLiteral("LoggerLevel(%1)").arg(severityOf(level));
}

// The logging library's numeric record levels.
namespace RecordLevel {
inline constexpr int finest = 300;
inline constexpr int finer = 400;
inline constexpr int fine = 500;
inline constexpr int config = 700;
inline constexpr int info = 800;
inline constexpr int warning = 900;
inline constexpr int severe = 1000;
inline constexpr int shout = 1200;
}  // namespace RecordLevel

// 900 becomes warning, for example, while 300 (finest) has no case and reaches verbose through the
// default.
inline LoggerLevel loggerLevelOf(int recordLevel) {
    switch (recordLevel) {
    case RecordLevel::finer:
    case RecordLevel::fine: return LoggerLevel::debug;
    case RecordLevel::info: return LoggerLevel::info;
    case RecordLevel::warning: return LoggerLevel::warning;
    case RecordLevel::severe: return LoggerLevel::error;
    default: return LoggerLevel::verbose;
    }
}
