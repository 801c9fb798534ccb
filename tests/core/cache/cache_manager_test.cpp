/*
 * Checks how CacheManager reads, tests and deletes items in a secure storage. Values are written
 * straight into the storage that the manager shares, so its answers are checked against known
 * text, including text it must refuse to read as a boolean.
 */
#include "core/cache/cache_manager.h"

#include <gtest/gtest.h>

#include "core/cache/secure_storage.h"
#include "support/await.h"

namespace {

using test_support::await;

class CacheManagerTest : public ::testing::Test {
protected:
    void store(const QString& key, const QString& value) { await(storage_->write(key, value)); }

    std::shared_ptr<InMemorySecureStorage> storage_ = std::make_shared<InMemorySecureStorage>();
    // Must follow the storage it is built from, since members are initialised in declaration
    // order.
    CacheManager cache_{storage_};
};

TEST_F(CacheManagerTest, GetBoolIsTrueOrFalseOnlyForTheExactTexts) {
    const std::vector<std::pair<QString, std::optional<bool>>> cases = {
        {QStringLiteral("true"), true},          {QStringLiteral("false"), false},
        {QStringLiteral("True"), std::nullopt},  {QStringLiteral("FALSE"), std::nullopt},
        {QStringLiteral("1"), std::nullopt},     {QString(), std::nullopt},
        {QStringLiteral(" true"), std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        // Every case overwrites the same key, so nullopt for a bad text also shows that the
        // previous case's value is not remembered.
        store(QStringLiteral("flag"), text);
        EXPECT_EQ(await(cache_.getBool(QStringLiteral("flag"))), expected) << text.toStdString();
    }
    // A missing key and an unreadable text give the same answer, so callers cannot tell them apart
    // through getBool.
    EXPECT_EQ(await(cache_.getBool(QStringLiteral("absent"))), std::nullopt);
}

TEST_F(CacheManagerTest, ReadsTestsAndDeletesItems) {
    store(QStringLiteral("legacy.token"), QStringLiteral("s3cret"));
    EXPECT_EQ(await(cache_.getString(QStringLiteral("legacy.token"))), QStringLiteral("s3cret"));
    EXPECT_TRUE(await(cache_.containsKey(QStringLiteral("legacy.token"))));
    await(cache_.remove(QStringLiteral("legacy.token")));
    EXPECT_FALSE(await(cache_.containsKey(QStringLiteral("legacy.token"))));
    EXPECT_EQ(await(cache_.getString(QStringLiteral("legacy.token"))), std::nullopt);
    await(cache_.remove(QStringLiteral("never.stored")));  // completes normally
}

}  // namespace
