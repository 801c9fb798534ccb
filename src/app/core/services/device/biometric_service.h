#pragma once

#include <QList>
#include <QString>
#include <memory>

#include <QCoroTask>

#include "core/services/device/biometric_auth.h"

// Biometric sign-in for the sign-in form, over the platform authenticator.
class BiometricService {
public:
    explicit BiometricService(std::unique_ptr<BiometricAuth> auth = BiometricAuth::platform());

    // The kinds enrolled on the device.
    QCoro::Task<QList<BiometricKind>> available();
    // True when the platform can check biometrics and at least one kind is enrolled.
    QCoro::Task<bool> isAvailable();
    // True when the user passed the prompt; false when failed, cancelled or on a platform error.
    QCoro::Task<bool> authenticate(QString reason);

private:
    std::unique_ptr<BiometricAuth> auth_;
};
