#pragma once

// Forwards qualifying log records to an error-tracking service.
class ErrorTrackingManager {
public:
    virtual ~ErrorTrackingManager() = default;

    // Starts reporting; a second call does nothing.
    virtual void enableReporting() = 0;
    // Whether the manager listens to the log stream.
    virtual bool isReporting() const = 0;
};
