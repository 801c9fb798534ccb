#pragma once

#include <QCoroTask>
#include <QObject>
#include <memory>

#include "core/services/error_tracking/error_tracking_manager.h"
#include "core/services/logging/log_message.h"

class Logger;

// Listens to the logger's warnings and errors and reports those that pass shouldReport.
class ErrorTrackingManagerBase : public ErrorTrackingManager {
public:
    explicit ErrorTrackingManagerBase(Logger& logger);
    ~ErrorTrackingManagerBase() override;
    ErrorTrackingManagerBase(const ErrorTrackingManagerBase&) = delete;
    ErrorTrackingManagerBase& operator=(const ErrorTrackingManagerBase&) = delete;

    void enableReporting() override;
    bool isReporting() const override { return subscription_ != nullptr; }

    // Rejects texts holding "Unauthenticated" and client-side statuses ("statusCode: " 499 or lower).
    static bool shouldReport(const LogMessage& message);

protected:
    // Sends one accepted record; started at once for each record, never queued.
    virtual QCoro::Task<> report(LogMessage message) = 0;
    Logger& logger() const { return logger_; }

private:
    Logger& logger_;
    std::unique_ptr<QObject> subscription_;  // the receiving end of the log stream, on the UI thread
};
