#include "core/cache/keychain_secure_storage.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include "core/cache/cache_manager.h"
#include "core/services/logging/logger_logging.h"
#include "support/await.h"
#include "support/log_capture.h"

// The real keyring path runs only inside tests/support/run_with_secret_service.sh, which sets
// VANTO_SECRET_SERVICE and starts a private session bus with an unlocked gnome-keyring.

namespace {

using test_support::await;

bool underSecretServiceRunner() { return qEnvironmentVariableIsSet("VANTO_SECRET_SERVICE"); }

// Waits (bounded) for a secret service on the session bus.
bool secretServiceReady() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) return false;
    return test_support::waitUntil(
        [&] { return bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value(); },
        std::chrono::seconds(5));
}

TEST(KeychainSecureStorageTest, WithoutAKeyringSecretsStayInMemoryOnly) {
    if (underSecretServiceRunner()) GTEST_SKIP() << "a secret service is running in this session";
    QTemporaryDir home;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home.filePath(QStringLiteral("no-bus")).toUtf8());
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qunsetenv("DISPLAY");

    const QString secret = QStringLiteral("pa55-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    KeychainSecureStorage storage(QStringLiteral("vanto-test"), std::chrono::seconds(5));
    WarningLog log;
    // Not stored in a keyring: it says so (the caller tries again) and keeps it in memory meanwhile.
    EXPECT_FALSE(await(storage.write(QStringLiteral("vanto.auth.cache.v1"), secret)));
    EXPECT_FALSE(storage.usesKeyring());
    EXPECT_EQ(await(storage.read(QStringLiteral("vanto.auth.cache.v1"))), secret);
    EXPECT_TRUE(await(storage.contains(QStringLiteral("vanto.auth.cache.v1"))));
    EXPECT_TRUE(await(storage.remove(QStringLiteral("vanto.auth.cache.v1"))));
    EXPECT_EQ(await(storage.read(QStringLiteral("vanto.auth.cache.v1"))), std::nullopt);
    EXPECT_EQ(log.lines().size(), 1);  // warned once
    for (const QString& line : log.lines()) EXPECT_FALSE(line.contains(secret));

    // Nothing was written in plain text under the home folder.
    QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains(secret.toUtf8())) << file.fileName().toStdString();
    }
}

TEST(KeychainSecureStorageTest, StoresReadsAndDeletesInTheSecretService) {
    if (!underSecretServiceRunner())
        GTEST_SKIP() << "needs a secret service: run through tests/support/run_with_secret_service.sh";
    if (!secretServiceReady()) GTEST_SKIP() << "no secret service answered on the session bus";

    const QString key = QStringLiteral("vanto.test.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto storage = std::make_shared<KeychainSecureStorage>(QStringLiteral("vanto-test"), std::chrono::seconds(20));
    EXPECT_EQ(await(storage->read(key)), std::nullopt);
    ASSERT_TRUE(storage->usesKeyring()) << "the secret service did not answer";
    EXPECT_TRUE(await(storage->write(key, QStringLiteral("true"))));
    EXPECT_TRUE(storage->usesKeyring());

    // A second storage over the same service sees the item: it lives in the keyring, not in memory.
    KeychainSecureStorage other(QStringLiteral("vanto-test"), std::chrono::seconds(20));
    EXPECT_EQ(await(other.read(key)), QStringLiteral("true"));
    EXPECT_TRUE(other.usesKeyring());

    CacheManager cache(storage);
    EXPECT_EQ(await(cache.getBool(key)), true);
    EXPECT_TRUE(await(cache.containsKey(key)));
    await(cache.remove(key));
    EXPECT_FALSE(await(cache.containsKey(key)));
    EXPECT_EQ(await(other.read(key)), std::nullopt);
    EXPECT_TRUE(await(other.remove(key)));  // deleting an absent item succeeds
}

}  // namespace
