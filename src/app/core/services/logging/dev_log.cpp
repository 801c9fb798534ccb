/*
 * Prints a channel's trace to standard error, as in "[sync] done | timeout", or "[sync] done"
 * without an error.
 */
#include "core/services/logging/dev_log.h"

#include <cstdio>

void DevChannelLog::operator()(const QString& message, const QString& error) const {
    if (!DevLog::enabled) return;
    // Filling all places in one arg() call keeps a "%1" inside the message from being replaced.
    const QString line = QStringLiteral("[%1] %2%3").arg(name_, message, error.isEmpty() ? QString() : QStringLiteral(" | ") + error);
    std::fprintf(stderr, "%s\n", qPrintable(line));
}
