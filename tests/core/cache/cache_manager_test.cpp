#include "core/cache/cache_manager.h"

#include <gtest/gtest.h>

#include "core/cache/secure_storage.h"
#include "injection_container/service_locator.h"
#include "support/await.h"

namespace {

using test_support::await;

class CacheManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        sl.reset();
        sl.registerSingleton<SecureStorage>(storage_);
    }
    void TearDown() override { sl.reset(); }
    void store(const QString& key, const QString& value) { await(storage_->write(key, value)); }

    std::shared_ptr<InMemorySecureStorage> storage_ = std::make_shared<InMemorySecureStorage>();
};

TEST_F(CacheManagerTest, GetBoolIsTrueOrFalseOnlyForTheExactTexts) {
    const std::vector<std::pair<QString, std::optional<bool>>> cases = {
        {QStringLiteral("true"), true},          {QStringLiteral("false"), false},
        {QStringLiteral("True"), std::nullopt},  {QStringLiteral("FALSE"), std::nullopt},
        {QStringLiteral("1"), std::nullopt},     {QString(), std::nullopt},
        {QStringLiteral(" true"), std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        store(QStringLiteral("flag"), text);
        EXPECT_EQ(await(CacheManager::getBool(QStringLiteral("flag"))), expected) << text.toStdString();
    }
    EXPECT_EQ(await(CacheManager::getBool(QStringLiteral("absent"))), std::nullopt);
}

TEST_F(CacheManagerTest, ReadsTestsAndDeletesItems) {
    store(QStringLiteral("legacy.token"), QStringLiteral("s3cret"));
    EXPECT_EQ(await(CacheManager::getString(QStringLiteral("legacy.token"))), QStringLiteral("s3cret"));
    EXPECT_TRUE(await(CacheManager::containsKey(QStringLiteral("legacy.token"))));
    await(CacheManager::remove(QStringLiteral("legacy.token")));
    EXPECT_FALSE(await(CacheManager::containsKey(QStringLiteral("legacy.token"))));
    EXPECT_EQ(await(CacheManager::getString(QStringLiteral("legacy.token"))), std::nullopt);
    await(CacheManager::remove(QStringLiteral("never.stored")));  // completes normally
}

}  // namespace
