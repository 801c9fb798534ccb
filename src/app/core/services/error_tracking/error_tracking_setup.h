#pragma once

#include <QString>
#include <memory>

#include "core/services/error_tracking/error_tracking_manager.h"

class Clock;
class Logger;
class SentryClient;

// The environment name the reports carry.
inline const QString errorTrackingEnvironment = QStringLiteral("staging");

// The body of the boot's "errors" phase: one Sentry manager for the whole run over the run's
// client, reporting only when the DSN is set. The boot builds no second one.
std::unique_ptr<ErrorTrackingManager> enableErrorTracking(Logger& logger, const QString& dsn, Clock& clock,
                                                          SentryClient& client);
