/*
 * Drives OrderFlagTicker with a ManualClock, so minutes pass without waiting. Subscriptions start
 * and stop one shared timer, and the clock's pending timer count shows whether it was really
 * released. The second test covers the awkward lifetimes: leaving during a tick and outliving the
 * ticker.
 */
#include <gtest/gtest.h>

#include "core/helpers/clock.h"
#include "features/orders_management/view/utils/order_flag_ticker.h"

namespace {

TEST(OrderFlagTickerTest, RunsItsTimerOnlyWhileSubscribed) {
    ManualClock clock;
    OrderFlagTicker ticker(clock);
    EXPECT_FALSE(ticker.isRunning());
    EXPECT_EQ(clock.pendingTimers(), 0);

    int first = 0;
    int second = 0;
    {
        OrderFlagTicker::Subscription a = ticker.subscribe([&] { ++first; });
        OrderFlagTicker::Subscription b = ticker.subscribe([&] { ++second; });
        EXPECT_TRUE(ticker.isRunning());
        EXPECT_EQ(clock.pendingTimers(), 1);  // one timer for every listener
        // 59 s must not tick and one more must, which fixes the period at 60 s.
        clock.advance(std::chrono::seconds(59));
        EXPECT_EQ(first, 0);
        clock.advance(std::chrono::seconds(1));
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 1);
        // Dropping one subscription silences that listener but keeps the timer for the other.
        a.reset();
        clock.advance(std::chrono::seconds(60));
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 2);
        EXPECT_TRUE(ticker.isRunning());
    }
    // Leaving the block destroyed the last subscription, and that alone stops the timer.
    EXPECT_FALSE(ticker.isRunning());
    EXPECT_EQ(clock.pendingTimers(), 0);
    clock.advance(std::chrono::minutes(5));
    EXPECT_EQ(second, 2);
}

TEST(OrderFlagTickerTest, ListenersMayLeaveDuringATickAndOutliveTheTicker) {
    ManualClock clock;
    OrderFlagTicker::Subscription survivor;
    int calls = 0;
    {
        OrderFlagTicker ticker(clock);
        OrderFlagTicker::Subscription self;
        // The callback captures self by reference because self receives its subscription after the
        // lambda is made.
        self = ticker.subscribe([&] {
            ++calls;
            self.reset();  // the last listener leaves from inside the tick
        });
        clock.advance(std::chrono::seconds(60));
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(ticker.isRunning());
        survivor = ticker.subscribe([&] { ++calls; });
    }
    EXPECT_FALSE(survivor.isActive());
    // Resetting after the ticker is gone must be harmless, since the handle may be cleaned up
    // later than its source.
    survivor.reset();
    clock.advance(std::chrono::seconds(120));
    EXPECT_EQ(calls, 1);
}

}  // namespace
