#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <stdexcept>

#include <QCoroTask>

// A kind of biometric the platform can check.
enum class BiometricKind { face, fingerprint, iris, strong, weak };

// Raised by a platform authenticator (no hardware, not enrolled, locked out, ...).
class BiometricError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The platform's biometric authenticator.
class BiometricAuth {
public:
    virtual ~BiometricAuth() = default;
    // Whether the device has biometric hardware the platform can use.
    virtual QCoro::Task<bool> canCheckBiometrics() = 0;
    // The kinds enrolled on the device.
    virtual QCoro::Task<QList<BiometricKind>> enrolledBiometrics() = 0;
    // Shows the platform prompt with the reason; true when the user passed it. May throw
    // BiometricError.
    virtual QCoro::Task<bool> authenticate(QString reason) = 0;

    // The authenticator of this platform.
    static std::unique_ptr<BiometricAuth> platform();
};

// The Linux build: no biometric authentication is available.
class UnavailableBiometricAuth final : public BiometricAuth {
public:
    QCoro::Task<bool> canCheckBiometrics() override { co_return false; }
    QCoro::Task<QList<BiometricKind>> enrolledBiometrics() override { co_return QList<BiometricKind>{}; }
    QCoro::Task<bool> authenticate(QString) override { co_return false; }
};
