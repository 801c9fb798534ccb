#include <gtest/gtest.h>

#include <QCoroTimer>
#include <QTimer>

#include "core/cache/caching_secure_storage.h"
#include "support/await.h"

using test_support::await;

namespace {

// A keyring that answers reads after a turn of the event loop and counts them.
class SlowKeyring final : public SecureStorage {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override {
        ++reads;
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(5);
        co_await timer;
        co_return co_await items.read(std::move(key));
    }
    QCoro::Task<bool> write(QString key, QString value) override { return items.write(std::move(key), std::move(value)); }
    QCoro::Task<bool> remove(QString key) override { return items.remove(std::move(key)); }
    QCoro::Task<bool> contains(QString key) override { return items.contains(std::move(key)); }

    int reads = 0;
    InMemorySecureStorage items;
};

}  // namespace

TEST(CachingSecureStorage, ReadsEachKeyOnceEvenWhenAskedTwiceAtOnce) {
    auto keyring = std::make_shared<SlowKeyring>();
    await(keyring->items.write(QStringLiteral("session.location_token"), QStringLiteral("loc")));
    CachingSecureStorage storage(keyring);
    auto first = storage.read(QStringLiteral("session.location_token"));
    auto second = storage.read(QStringLiteral("session.location_token"));
    EXPECT_EQ(await(std::move(first)), QStringLiteral("loc"));
    EXPECT_EQ(await(std::move(second)), QStringLiteral("loc"));
    EXPECT_EQ(await(storage.read(QStringLiteral("session.location_token"))), QStringLiteral("loc"));
    EXPECT_EQ(keyring->reads, 1);
}

TEST(CachingSecureStorage, WritesAndRemovalsGoThroughAndStayCached) {
    auto keyring = std::make_shared<SlowKeyring>();
    CachingSecureStorage storage(keyring);
    await(storage.write(QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_EQ(await(keyring->items.read(QStringLiteral("k"))), QStringLiteral("v"));
    EXPECT_EQ(await(storage.read(QStringLiteral("k"))), QStringLiteral("v"));
    await(storage.remove(QStringLiteral("k")));
    EXPECT_FALSE(await(storage.contains(QStringLiteral("k"))));
    EXPECT_EQ(await(keyring->items.read(QStringLiteral("k"))), std::nullopt);
    EXPECT_EQ(keyring->reads, 0);
}
