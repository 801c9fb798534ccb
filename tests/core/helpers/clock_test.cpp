/*
 * Checks that time spans follow the clock's elapsed reading, while the wall time can be set on its
 * own. The tests drive a ManualClock by hand: setNow changes the wall time, and advance moves both
 * readings and fires the timers that come due within the step. A deadline is kept as an elapsed
 * reading, so it has to be compared with elapsed() and not with now(). The last test reads a real
 * SystemClock, where just the order of the readings can be checked.
 */
#include "core/helpers/clock.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::seconds;

// A 30 s cooldown measured on the monotonic reading, as a resend button or a repeat filter keeps it.
struct Cooldown {
    const Clock& clock;
    milliseconds endsAt;
    // The end itself no longer counts as running: 29 s into the 30 s this is true, at exactly 30 s
    // it is false.
    bool running() const { return clock.elapsed() < endsAt; }
};

TEST(ClockTest, AWallClockSetBackOrForwardMovesNoCooldownOrTimer) {
    for (const auto shift : {-hours(1), hours(1)}) {
        ManualClock clock;
        const QDateTime start = clock.now();
        const Cooldown cooldown{clock, clock.elapsed() + seconds(30)};
        int fired = 0;
        const auto timer = clock.singleShot(seconds(30), [&] { ++fired; });

        clock.setNow(start.addMSecs(milliseconds(shift).count()));  // the user changes the system clock
        clock.advance(seconds(29));
        EXPECT_TRUE(cooldown.running());
        EXPECT_EQ(fired, 0);
        // The set time stays and advance adds to it: for the shift of -1 h the wall reads start -
        // 3600 s + 29 s = start - 3571 s.
        EXPECT_EQ(clock.now(), start.addMSecs(milliseconds(shift + seconds(29)).count()));

        clock.advance(seconds(1));
        EXPECT_FALSE(cooldown.running());
        EXPECT_EQ(fired, 1);
    }
}

TEST(ClockTest, AdvanceMovesWallTimeAndElapsedTogetherAndFiresTimersAtTheirTime) {
    ManualClock clock;
    const QDateTime start = clock.now();
    const milliseconds origin = clock.elapsed();
    std::vector<std::pair<milliseconds, qint64>> seen;  // (elapsed, wall ms since start) at each firing
    const auto record = [&] { seen.emplace_back(clock.elapsed() - origin, start.msecsTo(clock.now())); };
    const auto repeating = clock.every(milliseconds(40), record);
    const auto once = clock.singleShot(milliseconds(50), record);
    clock.advance(milliseconds(100));
    // One step of 100 ms passes 40, 50 and 80 ms, so both timers fire in order of due time. Each
    // firing sees its own due time on both readings, not the end of the step; the next repeat, at
    // 120 ms, is not reached.
    const std::vector<std::pair<milliseconds, qint64>> expected = {
        {milliseconds(40), 40}, {milliseconds(50), 50}, {milliseconds(80), 80}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(clock.elapsed() - origin, milliseconds(100));
    EXPECT_EQ(start.msecsTo(clock.now()), 100);
}

TEST(ClockTest, SystemElapsedNeverGoesBack) {
    SystemClock clock;
    milliseconds last = clock.elapsed();
    for (int i = 0; i < 1000; ++i) {
        const milliseconds next = clock.elapsed();
        // Equal neighbours pass, because whole milliseconds repeat in a tight loop.
        ASSERT_GE(next, last);
        last = next;
    }
}

}  // namespace
