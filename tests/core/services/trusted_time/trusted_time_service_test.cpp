/*
 * Checks how the app corrects the device time: an offset is measured over SNTP, kept in the
 * preferences and applied to the clock. Responders on the loopback address play the servers and a
 * hand-moved clock plays the device, so hours and time-outs pass at once. UtcTimeHelper asks the
 * servers in order and can fall back on its last offset, while TrustedTimeService stores and
 * restores the offset it applies. The last two tests feed packets and timestamps straight to the
 * SNTP functions.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/cache/preferences_dao.h"
#include "core/helpers/clock.h"
#include "core/services/trusted_time/ntp_timestamp.h"
#include "core/services/trusted_time/trusted_time_service.h"
#include "core/services/trusted_time/utc_time_helper.h"
#include "support/await.h"
#include "support/sntp_test_responder.h"

using namespace std::chrono_literals;
using test_support::await;
using test_support::waitUntil;

namespace {

// The responder, the helper and the service share one manual clock. It stands still during an
// answered query, so the measured offset is exactly the one set on the responder.
class TrustedTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The time is read for each answer, not fixed here, so moving the clock moves the device
        // and the server together and leaves their offset unchanged.
        responder.setTimeSource([this] { return clock.nowMs(); });
        openStore();
    }

    void openStore() {
        // The store gets the system clock, so its own timing does not depend on a test moving the
        // manual one.
        store = await(PreferencesStore::open(Clock::system(), dir.filePath(QStringLiteral("preferences.json"))));
        preferences = std::make_shared<PreferencesDaoImpl>(store);
    }

    std::shared_ptr<UtcTimeHelper> helper(std::vector<NtpServer> servers) {
        // The report is recorded before the task is returned. The inner lambda is a coroutine
        // without captures, so its frame does not depend on the temporary lambda that started it.
        return std::make_shared<UtcTimeHelper>(clock, std::move(servers), [this](QString host, QString error) {
            reports.push_back({host, error});
            return []() -> QCoro::Task<> { co_return; }();
        });
    }

    // Every responder has the same host and differs by port alone, so the host in a report does
    // not tell which of them failed.
    NtpServer local(const SntpTestResponder& server) const {
        return NtpServer{QStringLiteral("127.0.0.1"), server.port()};
    }

    // Runs the task while moving the clock past the time-out of each of the silent server's
    // queries as its request arrives.
    template <class Start>
    auto runPastTimeouts(Start start, SntpTestResponder& silent, int silentQueries) {
        // The responder keeps counting across calls, so the wait is relative: with 1 request
        // already seen and 1 silent query, it waits for a count of 2.
        const int before = silent.requestCount();
        // The task is started here, after the count was read; a request sent earlier would already
        // be part of that count.
        auto task = start();
        for (int i = 1; i <= silentQueries; ++i) {
            // The clock moves once the request has arrived. Moving it sooner could come before the
            // time-out of that query is set, and the query would then keep waiting.
            EXPECT_TRUE(waitUntil([&] { return silent.requestCount() >= before + i; }));
            clock.advance(SntpClient::kDefaultTimeout);
        }
        return await(std::move(task));
    }

    // A missing key gives nullopt. A value of another type makes std::get throw, so a wrongly
    // typed entry fails the test and does not pass for a missing one.
    std::optional<qint64> storedInt(const char* key) const {
        auto value = store->value(QString::fromLatin1(key));
        return value ? std::optional(std::get<qint64>(*value)) : std::nullopt;
    }

    // Members are destroyed in reverse order, so the directory is removed after the store that
    // lives in it has been released.
    QTemporaryDir dir;
    ManualClock clock;
    SntpTestResponder responder;
    std::shared_ptr<PreferencesStore> store;
    std::shared_ptr<PreferencesDao> preferences;
    std::vector<std::pair<QString, QString>> reports;
};

TEST_F(TrustedTimeTest, SyncAppliesAndStoresTheOffsetAndARestartRestoresIt) {
    responder.setOffsetMs(90'500);
    TrustedTimeService service(preferences, helper({local(responder)}), clock);
    // Nothing is stored yet, so the offset is zero and the service shows the plain device time.
    EXPECT_EQ(service.now(), clock.now().toLocalTime());

    await(service.sync());

    EXPECT_EQ(service.offsetMs(), 90'500);
    EXPECT_TRUE(service.hasSynced());
    EXPECT_EQ(service.now(), clock.now().addMSecs(90'500).toLocalTime());
    EXPECT_EQ(storedInt(TrustedTimeService::kOffsetKey), 90'500);
    EXPECT_EQ(store->value(QString::fromLatin1(TrustedTimeService::kHasSyncedKey)), PreferenceValue(true));
    // The time of the sync is kept as device time, without the offset of 90.5 seconds.
    EXPECT_EQ(storedInt(TrustedTimeService::kLastSyncKey), clock.nowMs());

    // Dropping the references and opening the same path again stands in for a restart. The new
    // service gets no servers, so its offset can come only from the preferences.
    store.reset();
    preferences.reset();
    openStore();
    TrustedTimeService restarted(preferences, helper({}), clock);
    EXPECT_EQ(restarted.offsetMs(), 90'500);
    EXPECT_TRUE(restarted.hasSynced());
    EXPECT_EQ(restarted.lastSync(), clock.now().toLocalTime());
    EXPECT_EQ(restarted.now(), clock.now().addMSecs(90'500).toLocalTime());
}

TEST_F(TrustedTimeTest, OnlyOffsetsUpToOneHourAreStored) {
    struct Case {
        qint64 offset;
        bool stored;
    };
    // The limit is inclusive in both directions: 3,600,000 ms is one hour and is stored, one
    // millisecond more is refused.
    for (const Case& c : {Case{3'600'000, true}, Case{-3'600'000, true}, Case{3'600'001, false},
                          Case{-3'600'001, false}, Case{-86'400'000, false}}) {
        SCOPED_TRACE(c.offset);
        // Each round starts from a store that holds nothing but the offset 1234. The service must
        // be built after that, since it restores the offset on construction; a refused measurement
        // then has to leave 1234 in place.
        await(store->clear());
        await(store->setInt(QString::fromLatin1(TrustedTimeService::kOffsetKey), 1234));
        TrustedTimeService service(preferences, helper({local(responder)}), clock);
        responder.setOffsetMs(c.offset);

        await(service.sync());

        EXPECT_EQ(service.offsetMs(), c.stored ? c.offset : 1234);
        EXPECT_EQ(storedInt(TrustedTimeService::kOffsetKey), c.stored ? c.offset : 1234);
        // The server did answer in the refused cases, yet neither the flag nor the sync time may
        // be written, or a restart would claim a sync that was not applied.
        EXPECT_EQ(store->contains(QString::fromLatin1(TrustedTimeService::kHasSyncedKey)), c.stored);
        EXPECT_EQ(store->contains(QString::fromLatin1(TrustedTimeService::kLastSyncKey)), c.stored);
    }
}

TEST_F(TrustedTimeTest, SilentServersChangeNothingAndEachFailureIsReported) {
    await(store->setInt(QString::fromLatin1(TrustedTimeService::kOffsetKey), 250));
    responder.setSilent(true);
    // The same silent responder is listed three times, so a count of exactly 3 means one query per
    // entry and no retries.
    TrustedTimeService service(preferences, helper({local(responder), local(responder), local(responder)}), clock);

    runPastTimeouts([&] { return service.sync(); }, responder, 3);

    EXPECT_EQ(responder.requestCount(), 3);
    EXPECT_EQ(service.offsetMs(), 250);
    EXPECT_FALSE(service.hasSynced());
    // The clock has moved by three time-outs, and the restored 250 ms still apply on top of it.
    EXPECT_EQ(service.now(), clock.now().addMSecs(250).toLocalTime());
    // The offset written by the test is still the sole key: a failed sync adds nothing.
    EXPECT_EQ(store->keys(), QStringList{QString::fromLatin1(TrustedTimeService::kOffsetKey)});
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].first, QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(reports[0].second.contains(QStringLiteral("timed out")));
}

TEST_F(TrustedTimeTest, UnreadableStoredValuesRestoreAsDefaults) {
    await(store->setString(QString::fromLatin1(TrustedTimeService::kOffsetKey), QStringLiteral("soon")));
    // The number 1 is not taken for true: a value of the wrong type counts as absent.
    await(store->setInt(QString::fromLatin1(TrustedTimeService::kHasSyncedKey), 1));
    TrustedTimeService service(preferences, helper({}), clock);
    EXPECT_EQ(service.offsetMs(), 0);
    EXPECT_FALSE(service.hasSynced());
    EXPECT_FALSE(service.lastSync().has_value());
}

TEST_F(TrustedTimeTest, TheFirstAnsweringServerWinsAndLaterOnesAreNotAsked) {
    SntpTestResponder silent;
    silent.setSilent(true);
    SntpTestResponder third;
    responder.setOffsetMs(-4'000);
    auto utc = helper({local(silent), local(responder), local(third)});

    const auto time = runPastTimeouts([&] { return utc->getAccurateUtcTime(); }, silent, 1);

    ASSERT_TRUE(time.has_value());
    // The clock moved by one time-out while the silent server was asked, and the answer belongs to
    // that later moment: four seconds behind the current device time.
    EXPECT_EQ(*time, clock.now().addMSecs(-4'000));
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(third.requestCount(), 0);
    EXPECT_EQ(utc->rememberedOffsetMs(), -4'000);
}

TEST_F(TrustedTimeTest, TheRememberedOffsetStandsInForSixHours) {
    responder.setOffsetMs(7'000);
    auto utc = helper({local(responder)});
    ASSERT_TRUE(await(utc->getAccurateUtcTime()).has_value());
    responder.setSilent(true);

    // The offset is then 5 hours plus one time-out old, still inside the limit. The next step
    // brings it to 6 hours plus two time-outs, which is past it.
    clock.advance(5h);
    const auto fallback = runPastTimeouts([&] { return utc->getAccurateUtcTime(); }, responder, 1);
    ASSERT_TRUE(fallback.has_value());
    EXPECT_EQ(*fallback, clock.now().addMSecs(7'000));

    clock.advance(1h);
    const auto expired = runPastTimeouts([&] { return utc->getAccurateUtcTime(); }, responder, 1);
    ASSERT_FALSE(expired.has_value());
    EXPECT_TRUE(expired.error().message.contains(QStringLiteral("timed out")));
    EXPECT_TRUE(expired.error().toString().startsWith(QStringLiteral("AccurateTimeUnavailable: ")));

    // A clock set back since the measurement gets no fallback either.
    clock.setNow(clock.now().addSecs(-7 * 3600));
    // The clock now stands about an hour before the measurement. A negative age must not pass as
    // "less than six hours".
    EXPECT_FALSE(runPastTimeouts([&] { return utc->getAccurateUtcTime(); }, responder, 1).has_value());
}

TEST_F(TrustedTimeTest, OfflineTheStandInFollowsTheMonotonicClockAndRefusesAMovedDeviceClock) {
    responder.setOffsetMs(7'000);
    auto utc = helper({local(responder)});
    const auto measured = await(utc->getAccurateUtcTime());
    ASSERT_TRUE(measured.has_value());
    responder.setSilent(true);

    // A second of drift (a slow clock) is tolerated; the answer follows the monotonic time.
    clock.advance(10min);
    // Unlike advance, setNow leaves the monotonic time alone, so the two clocks now disagree by
    // one second.
    clock.setNow(clock.now().addMSecs(1'000));
    auto fallback = runPastTimeouts([&] { return utc->getAccurateUtcTime(); }, responder, 1);
    ASSERT_TRUE(fallback.has_value());
    // The device clock shows 10 minutes, 1 second and the time-out since the measurement, the
    // monotonic one a second less. The expected value leaves that second out.
    EXPECT_EQ(*fallback, measured->addMSecs((10min + SntpClient::kDefaultTimeout).count()));

    // Moved three hours ahead while offline: no stamp three hours ahead, no stamp at all.
    clock.setNow(clock.now().addSecs(3 * 3600));
    const auto moved = runPastTimeouts([&] { return utc->getAccurateUtcTime(); }, responder, 1);
    // The measurement is still younger than six hours, so it is the disagreement between the two
    // clocks that rules it out.
    EXPECT_FALSE(moved.has_value());
    // Once a server answers again the new measurement stands in.
    responder.setSilent(false);
    ASSERT_TRUE(await(utc->getAccurateUtcTime()).has_value());
    responder.setSilent(true);
    clock.advance(1min);
    fallback = runPastTimeouts([&] { return utc->getAccurateUtcTime(); }, responder, 1);
    ASSERT_TRUE(fallback.has_value());
    // The new measurement took the moved device clock as its base, and both clocks have run
    // together since, so the plain offset fits again.
    EXPECT_EQ(*fallback, clock.now().addMSecs(7'000));
}

TEST_F(TrustedTimeTest, NoServerAndNoOffsetGivesTheFixedMessage) {
    auto utc = helper({});
    const auto time = await(utc->getAccurateUtcTime());
    ASSERT_FALSE(time.has_value());
    EXPECT_EQ(time.error().message, QStringLiteral("no NTP server reachable and no cached offset"));
}

TEST(SntpClientTest, RepliesThatAreNotSoundAnswersAreRefused) {
    const qint64 t1 = 1'767'254'400'000;
    const quint64 transmit = ntp_timestamp::fromUnixMs(t1);
    // Builds a 48-byte server reply: version 4 and the mode share the first byte, 36 for mode 4.
    // The server receives 1000 ms after t1 by its own clock and sends 2 ms later.
    auto reply = [&](int stratum, int mode, quint64 originate) {
        QByteArray packet(48, '\0');
        packet[0] = static_cast<char>((4 << 3) | mode);
        packet[1] = static_cast<char>(stratum);
        ntp_timestamp::write64(packet.data(), 24, originate);
        ntp_timestamp::write64(packet.data(), 32, ntp_timestamp::fromUnixMs(t1 + 1000));
        ntp_timestamp::write64(packet.data(), 40, ntp_timestamp::fromUnixMs(t1 + 1002));
        return packet;
    };
    const auto good = SntpClient::evaluate(reply(2, 4, transmit), transmit, t1, t1 + 10);
    ASSERT_TRUE(good.has_value());
    // The request seems to take 1000 ms and the reply 1002 - 10 = 992 ms, so the offset is their
    // mean, 996. The round trip is the 10 ms waited less the 2 ms spent in the server.
    EXPECT_EQ(good->offsetMs, (1000 + 992) / 2);
    EXPECT_EQ(good->roundTripMs, 8);
    EXPECT_FALSE(SntpClient::evaluate(reply(0, 4, transmit), transmit, t1, t1).has_value());  // kiss of death
    EXPECT_FALSE(SntpClient::evaluate(reply(2, 3, transmit), transmit, t1, t1).has_value());  // a client packet
    // The reply must echo the transmit stamp of the request bit for bit; a difference of one unit
    // marks it as the answer to something else.
    EXPECT_FALSE(SntpClient::evaluate(reply(2, 4, transmit + 1), transmit, t1, t1).has_value());
    // Cut at 40 bytes, the packet lacks its transmit stamp, though the fields before it are fine.
    EXPECT_FALSE(SntpClient::evaluate(reply(2, 4, transmit).left(40), transmit, t1, t1).has_value());
}

// NTP counts fractions in 1/2^32 of a second, so milliseconds do not fit exactly: 1 ms is
// 4294967.296 units. Truncating both ways would turn it into 0, so the conversion has to round
// somewhere.
TEST(NtpTimestampTest, MillisecondsSurviveTheRoundTrip) {
    for (qint64 ms : {0LL, 1LL, 999LL, 1'767'254'400'123LL, 1'767'254'400'999LL})
        EXPECT_EQ(ntp_timestamp::toUnixMs(ntp_timestamp::fromUnixMs(ms)), ms) << ms;
}

}  // namespace
