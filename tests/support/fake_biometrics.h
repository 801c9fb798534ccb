#pragma once

#include <memory>

#include "core/services/device/biometric_service.h"

namespace test_support {

// A platform authenticator whose answers the test sets.
class FakeBiometricAuth final : public BiometricAuth {
public:
    QCoro::Task<bool> canCheckBiometrics() override { co_return available; }
    QCoro::Task<QList<BiometricKind>> enrolledBiometrics() override {
        co_return available ? QList<BiometricKind>{BiometricKind::fingerprint} : QList<BiometricKind>{};
    }
    QCoro::Task<bool> authenticate(QString) override {
        ++prompts;
        co_return passes;
    }

    bool available = true;
    bool passes = true;
    int prompts = 0;
};

// A biometric service over the fake; `auth` stays valid while the service lives.
struct FakeBiometrics {
    explicit FakeBiometrics(bool available = true) {
        auto fake = std::make_unique<FakeBiometricAuth>();
        fake->available = available;
        auth = fake.get();
        service = std::make_shared<BiometricService>(std::move(fake));
    }
    FakeBiometricAuth* auth = nullptr;
    std::shared_ptr<BiometricService> service;
};

}  // namespace test_support
