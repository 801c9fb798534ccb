/*
 * Passes each question on to the platform authenticator and turns a standard exception into a
 * plain negative answer, an empty list or false, so callers need no handler for it.
 */
#include "core/services/device/biometric_service.h"

std::unique_ptr<BiometricAuth> BiometricAuth::platform() { return std::make_unique<UnavailableBiometricAuth>(); }

BiometricService::BiometricService(std::unique_ptr<BiometricAuth> auth) : auth_(std::move(auth)) {}

QCoro::Task<QList<BiometricKind>> BiometricService::available() {
    try {
        // Awaited inside the try, since a failure in the task is rethrown at the co_await.
        co_return co_await auth_->enrolledBiometrics();
    } catch (const std::exception&) {
        co_return QList<BiometricKind>{};
    }
}

QCoro::Task<bool> BiometricService::isAvailable() {
    try {
        if (!co_await auth_->canCheckBiometrics()) co_return false;
        // Enrolment is asked for only once the hardware check has passed.
        co_return !(co_await auth_->enrolledBiometrics()).isEmpty();
    } catch (const std::exception&) {
        co_return false;
    }
}

QCoro::Task<bool> BiometricService::authenticate(QString reason) {
    try {
        co_return co_await auth_->authenticate(std::move(reason));
    } catch (const std::exception&) {
        co_return false;
    }
}
