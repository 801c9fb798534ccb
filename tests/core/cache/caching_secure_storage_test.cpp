/*
 * Checks the cache that sits in front of a keyring, using two fakes that count calls. The slow one
 * finishes a read only after the event loop turns, which lets two reads overlap; the failing one
 * refuses changes until told otherwise, which drives the retries. Both keep their data in an open
 * in-memory store, so a test can see what really arrived without going through the cache or
 * disturbing the counts. Retry times come from a manual clock, so no test waits for real time.
 */
#include <gtest/gtest.h>

#include <QCoroTimer>
#include <QTimer>

#include "core/cache/caching_secure_storage.h"
#include "core/helpers/clock.h"
#include "support/await.h"

using test_support::await;

namespace {

// A keyring that answers reads after a turn of the event loop and counts them.
class SlowKeyring final : public SecureStorage {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override {
        // Counted before the first suspension, so a read is on record as soon as it starts, even
        // if nobody has awaited it yet.
        ++reads;
        // A local of the coroutine lives in its frame, so the timer survives the suspension that
        // waits for it.
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(0);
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
    // QCoro tasks start running when called, so both reads are under way before either is awaited.
    // The second must join the first one's pending answer, as no value is cached yet.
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
    // Reads the inner store directly, past the counter, so the zero at the end speaks only of
    // reads the cache itself sent to the keyring.
    EXPECT_EQ(await(keyring->items.read(QStringLiteral("k"))), QStringLiteral("v"));
    EXPECT_EQ(await(storage.read(QStringLiteral("k"))), QStringLiteral("v"));
    await(storage.remove(QStringLiteral("k")));
    EXPECT_FALSE(await(storage.contains(QStringLiteral("k"))));
    EXPECT_EQ(await(keyring->items.read(QStringLiteral("k"))), std::nullopt);
    EXPECT_EQ(keyring->reads, 0);
}

namespace {

// A keyring that refuses every write and removal while `down`, as one does while it cannot store.
class FailingKeyring final : public SecureStorage {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override { return items.read(std::move(key)); }
    QCoro::Task<bool> write(QString key, QString value) override {
        // Counted before the refusal, so failed tries show up in the total too.
        ++attempts;
        if (down) co_return false;
        co_return co_await items.write(std::move(key), std::move(value));
    }
    QCoro::Task<bool> remove(QString key) override {
        ++attempts;
        if (down) co_return false;
        co_return co_await items.remove(std::move(key));
    }
    QCoro::Task<bool> contains(QString key) override { return items.contains(std::move(key)); }

    bool down = true;
    int attempts = 0;
    InMemorySecureStorage items;
};

}  // namespace

// A token the keyring did not take is said at once, tried again with a doubling back-off on the
// clock, stored once the keyring takes it, and then said again.
TEST(CachingSecureStorage, AnUnstoredItemIsSaidAtOnceAndTriedAgainWithBackOffUntilStored) {
    using namespace std::chrono_literals;
    ManualClock clock;
    auto keyring = std::make_shared<FailingKeyring>();
    CachingSecureStorage storage(keyring, &clock);
    std::vector<bool> said;
    QObject::connect(&storage, &CachingSecureStorage::storedChanged, [&](bool all) { said.push_back(all); });

    // The result tells whether the keyring took the value, not whether it can be read: the read
    // below still finds it in memory.
    EXPECT_FALSE(await(storage.write(QStringLiteral("session.location_token"), QStringLiteral("loc"))));
    EXPECT_EQ(said, std::vector<bool>{false});
    EXPECT_FALSE(storage.allStored());
    EXPECT_EQ(await(storage.read(QStringLiteral("session.location_token"))), QStringLiteral("loc"));  // this run

    // 5 s, then 10 s, then 20 s between tries.
    const std::vector<std::pair<std::chrono::milliseconds, int>> tries = {
        {4999ms, 1}, {1ms, 2}, {9999ms, 2}, {1ms, 3}, {19999ms, 3}, {1ms, 4}};
    // Each pair is a step of the clock and the total attempts expected after it. The write itself
    // is attempt 1; 4999 ms changes nothing and 1 ms more reaches 5 s for attempt 2. Attempts 3
    // and 4 follow at 15 s and 35 s, so each wait is tested just before and exactly at its end.
    for (const auto& [by, attempts] : tries) {
        clock.advance(by);
        EXPECT_EQ(keyring->attempts, attempts) << clock.elapsed().count();
    }
    EXPECT_EQ(said, std::vector<bool>{false});  // said once, not at every try

    keyring->down = false;
    // The waits so far were 5, 10 and 20 s, so the next is 40 s and this step lands exactly on
    // attempt 5.
    clock.advance(40s);
    EXPECT_EQ(await(keyring->items.read(QStringLiteral("session.location_token"))), QStringLiteral("loc"));
    EXPECT_EQ(said, (std::vector<bool>{false, true}));
    EXPECT_TRUE(storage.allStored());
    clock.advance(10min);
    EXPECT_EQ(keyring->attempts, 5);  // nothing left to try
    EXPECT_EQ(clock.pendingTimers(), 0);
}

// A newer write or removal replaces what waits: the retry sends the newest, never an older token.
TEST(CachingSecureStorage, TheRetrySendsOnlyTheNewestValueOfAKey) {
    using namespace std::chrono_literals;
    ManualClock clock;
    auto keyring = std::make_shared<FailingKeyring>();
    CachingSecureStorage storage(keyring, &clock);
    await(storage.write(QStringLiteral("session.token"), QStringLiteral("old")));
    await(storage.write(QStringLiteral("session.token"), QStringLiteral("new")));
    await(storage.write(QStringLiteral("session.location_token"), QStringLiteral("loc")));
    // The waiting write of this key was never stored, yet the removal still has to be sent,
    // because the keyring may hold an earlier value.
    await(storage.remove(QStringLiteral("session.location_token")));
    keyring->down = false;
    // Gives the removal something to delete. Without it the key would be absent anyway, and the
    // check below would pass even if the retry dropped the removal.
    await(keyring->items.write(QStringLiteral("session.location_token"), QStringLiteral("stale")));
    // The clock has not moved since the first refusal, so this single step brings both keys to
    // their first retry.
    clock.advance(CachingSecureStorage::kFirstRetry);
    EXPECT_EQ(await(keyring->items.read(QStringLiteral("session.token"))), QStringLiteral("new"));
    EXPECT_EQ(await(keyring->items.read(QStringLiteral("session.location_token"))), std::nullopt);
    EXPECT_TRUE(storage.allStored());
}
