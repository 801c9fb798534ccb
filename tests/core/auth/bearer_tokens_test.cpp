/*
 * Checks that a token set through BearerTokens reaches both the HTTP client manager and secure
 * storage, and that hydration carries stored values back the other way. The fixture shares one
 * in-memory storage and one fake preference source with the object under test, so a test can place
 * a value on one side and look for it on the other.
 */
#include "core/auth/bearer_tokens.h"

#include <gtest/gtest.h>

#include <QMap>

#include "core/auth/auth_failure_stream.h"
#include "core/cache/secure_storage.h"
#include "core/networking/http_client_manager.h"
#include "support/await.h"

namespace {

class FakeTokenPreferences final : public TokenPreferences {
public:
    std::optional<QString> mode;
    QMap<QString, QString> plain;
    std::optional<QString> deviceModeName() const override { return mode; }
    // Taking removes the entry as it returns it, so an empty map after hydration proves the value
    // was moved and not copied.
    QCoro::Task<std::optional<QString>> takePlainValue(QString key) override {
        if (!plain.contains(key)) co_return std::nullopt;
        co_return plain.take(key);
    }
};

class BearerTokensTest : public ::testing::Test {
protected:
    std::optional<QString> stored(const QString& key) { return test_support::await(storage->read(key)); }

    ManualClock clock;
    AuthFailureStream authFailures;
    HttpClientManager manager{authFailures, nullptr, clock};
    std::shared_ptr<InMemorySecureStorage> storage = std::make_shared<InMemorySecureStorage>();
    std::shared_ptr<FakeTokenPreferences> prefs = std::make_shared<FakeTokenPreferences>();
    // Built from the members above, so it must stay below them: members are constructed in
    // declaration order and destroyed in reverse.
    BearerTokens tokens{manager, storage, prefs};
};

TEST_F(BearerTokensTest, SettingPersistsInSecureStorageAndEmptyClears) {
    test_support::await(tokens.setUserToken(QStringLiteral("u-1")));
    test_support::await(tokens.setLocationToken(QStringLiteral("l-1")));
    EXPECT_EQ(manager.userToken(), "u-1");
    EXPECT_EQ(stored(BearerTokens::kUserTokenKey), "u-1");
    EXPECT_EQ(stored(BearerTokens::kLocationTokenKey), "l-1");

    // A null string clears just as nullopt does below: the entry is gone, not kept as empty text.
    test_support::await(tokens.setUserToken(QString()));
    EXPECT_EQ(manager.userToken(), std::nullopt);
    EXPECT_EQ(stored(BearerTokens::kUserTokenKey), std::nullopt);
    test_support::await(tokens.setLocationToken(std::nullopt));
    EXPECT_EQ(stored(BearerTokens::kLocationTokenKey), std::nullopt);
}

TEST_F(BearerTokensTest, HydrationMovesPlainCopiesAndReadsTheDeviceMode) {
    prefs->plain.insert(BearerTokens::kUserTokenKey, QStringLiteral("old-plain"));
    // The user token exists only as a plain copy and the location token only in secure storage, so
    // one hydration covers both sources.
    test_support::await(storage->write(BearerTokens::kLocationTokenKey, QStringLiteral("l-2")));
    prefs->mode = QStringLiteral("store");

    test_support::await(tokens.hydrateTokensFromStorage());
    EXPECT_EQ(manager.userToken(), "old-plain");
    EXPECT_EQ(manager.locationToken(), "l-2");
    EXPECT_EQ(manager.deviceMode(), DeviceMode::store);
    EXPECT_TRUE(prefs->plain.isEmpty());
    EXPECT_EQ(stored(BearerTokens::kUserTokenKey), "old-plain");

    // Missing tokens leave the manager's; an unknown mode name is unClaimed.
    test_support::await(storage->remove(BearerTokens::kUserTokenKey));
    // Differs from the valid name only in its capital letter. The mode was store until now, so
    // unClaimed also shows that hydration replaces the old mode.
    prefs->mode = QStringLiteral("Store");
    test_support::await(tokens.hydrateTokensFromStorage());
    EXPECT_EQ(manager.userToken(), "old-plain");
    EXPECT_EQ(manager.deviceMode(), DeviceMode::unClaimed);
}

TEST(DeviceModeTest, FromNameIsExact) {
    EXPECT_EQ(device_mode::fromName("locationPersonal"), DeviceMode::locationPersonal);
    EXPECT_EQ(device_mode::fromName("unClaimed"), DeviceMode::unClaimed);
    EXPECT_EQ(device_mode::fromName("personal "), std::nullopt);
    EXPECT_EQ(device_mode::fromName(""), std::nullopt);
    EXPECT_EQ(device_mode::describe(DeviceMode::store), "DeviceMode.store");
}

}  // namespace
