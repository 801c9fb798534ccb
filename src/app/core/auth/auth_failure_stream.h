#pragma once

#include <QObject>

#include "core/auth/unauthorized_failure.h"

// The one process-wide stream of 401 failures, published by the REST interceptor before the
// failing request completes. Listeners that connect later miss earlier failures. Never closed.
class AuthFailureStream final : public QObject {
    Q_OBJECT
public:
    static AuthFailureStream& instance();

    // Adds the failure to the stream ("emit" is a Qt word, hence the name).
    void publish(const UnauthorizedFailure& failure) { Q_EMIT failed(failure); }

Q_SIGNALS:
    void failed(const UnauthorizedFailure& failure);

private:
    AuthFailureStream() = default;
};
