/*
 * Checks the biometric service, the notification audio player and the lookup of the data
 * directory. The biometric tests either use the default backend or hand the service a scripted
 * one, and await runs each coroutine to its end. The directory test changes the environment of the
 * whole process and puts it back.
 */
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/services/audio/audio_player_singleton_notification.h"
#include "core/services/device/biometric_service.h"
#include "core/services/device/os_data_path_helper.h"
#include "support/await.h"

using test_support::await;

namespace {

// Set the fields before moving the object into a service, which takes ownership.
class ScriptedBiometrics final : public BiometricAuth {
public:
    bool canCheck = true;
    QList<BiometricKind> enrolled;
    bool throws = false;

    QCoro::Task<bool> canCheckBiometrics() override { co_return canCheck; }
    QCoro::Task<QList<BiometricKind>> enrolledBiometrics() override { co_return enrolled; }
    QCoro::Task<bool> authenticate(QString) override {
        // Thrown inside a coroutine, the error is kept in the task and comes out where the task is
        // awaited, not at the call.
        if (throws) throw BiometricError("locked out");
        co_return true;
    }
};

TEST(BiometricServiceTest, TheLinuxBuildReportsBiometricsUnavailable) {
    BiometricService service;
    EXPECT_FALSE(await(service.isAvailable()));
    EXPECT_TRUE(await(service.available()).isEmpty());
    EXPECT_FALSE(await(service.authenticate(QStringLiteral("Sign in"))));
}

TEST(BiometricServiceTest, AvailabilityNeedsHardwareAndAnEnrolledKind) {
    struct Case {
        bool canCheck;
        QList<BiometricKind> enrolled;
        bool available;
    };
    // Neither half is enough: hardware with nothing enrolled and an enrolled face without hardware
    // both give false.
    for (const Case& c : {Case{true, {}, false}, Case{false, {BiometricKind::face}, false},
                          Case{true, {BiometricKind::fingerprint}, true}}) {
        auto auth = std::make_unique<ScriptedBiometrics>();
        auth->canCheck = c.canCheck;
        auth->enrolled = c.enrolled;
        BiometricService service(std::move(auth));
        EXPECT_EQ(await(service.isAvailable()), c.available);
    }
}

TEST(BiometricServiceTest, APlatformErrorCountsAsAFailedPrompt) {
    auto auth = std::make_unique<ScriptedBiometrics>();
    auth->throws = true;
    BiometricService service(std::move(auth));
    EXPECT_FALSE(await(service.authenticate(QStringLiteral("Sign in"))));
}

TEST(AudioPlayerSingletonNotificationTest, HoldsItsPlayerAndStopDoesNothing) {
    AudioPlayerSingletonNotification notification;
    EXPECT_NE(notification.player(), nullptr);
    await(notification.stop());
    await(notification.stop());
}

TEST(OSSpecificationHelperTest, TheDataPathIsTheDocumentsDirectory) {
    QTemporaryDir home;
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toUtf8());
    // Qt looks in the config directory for a user setting of the Documents folder, so this moves
    // into the temporary home as well.
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());

    const auto path = OSSpecificationHelper::getApplicationDataPath();

    // Restored before the first ASSERT, which would leave the test on failure with later tests
    // still seeing the temporary home.
    qputenv("HOME", savedHome);
    if (savedConfig.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
    else qputenv("XDG_CONFIG_HOME", savedConfig);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, QDir(home.path()).filePath(QStringLiteral("Documents")));
    // The temporary home starts empty, so the lookup itself must have created the directory.
    EXPECT_TRUE(QDir(*path).exists());
}

}  // namespace
