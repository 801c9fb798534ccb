#pragma once

#include <QObject>

#include "core/auth/unauthorized_failure.h"

// The stream of 401 failures (the run has one, made by the registry), published by the REST
// interceptor before the failing request completes. Listeners that connect later miss earlier
// failures. Never closed.
class AuthFailureStream final : public QObject {
    Q_OBJECT
public:
    AuthFailureStream() = default;

    // Adds the failure to the stream ("emit" is a Qt word, hence the name).
    void publish(const UnauthorizedFailure& failure) { Q_EMIT failed(failure); }

Q_SIGNALS:
    void failed(const UnauthorizedFailure& failure);
};
