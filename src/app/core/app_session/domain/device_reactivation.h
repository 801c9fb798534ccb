#pragma once

#include <QMetaObject>
#include <functional>
#include <optional>

#include "core/helpers/failure.h"

class QObject;

// Activates again, after a sign-in, a store device that lost its location token (the binding
// state holder does it). The sign-in screen starts it and follows its progress.
class DeviceReactivation {
public:
    struct Progress {
        bool running = false;
        std::optional<Failure> failure;  // the last attempt's, once it has ended
    };

    virtual ~DeviceReactivation() = default;
    virtual void requestReactivation() = 0;
    virtual Progress reactivationProgress() const = 0;
    // Calls `changed` in `context` whenever the progress may have changed.
    virtual QMetaObject::Connection onReactivationChanged(QObject* context, std::function<void()> changed) = 0;
};
