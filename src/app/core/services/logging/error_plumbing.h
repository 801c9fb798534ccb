#pragma once

#include <QString>
#include <QtGlobal>

class Logger;

// Routes Qt's messages to the logger: critical and fatal as toolkit errors (reported by error
// tracking), warnings at info level with the prefix below (logged, never reported); debug and
// info messages are dropped.
void installErrorPlumbing(Logger& logger);
// Puts back the message handler that was there before (for tests).
void uninstallErrorPlumbing();

inline const QString qtWarningPrefix = QStringLiteral("Qt Warning: ");

// What the installed handler does with one message; exposed for tests.
void routeQtMessage(Logger& logger, QtMsgType type, const QString& message);
