#include <gtest/gtest.h>

#include "ui_kit/widgets/app_pagination_scroll_controller.h"

#include "core/helpers/clock.h"

namespace {
TEST(AppPaginationScrollControllerTest, AsksOncePerMovementNearTheEnd) {
    int pages = 0;
    ManualClock clock;
    AppPaginationScrollController controller([&] { ++pages; }, clock);
    controller.onScroll(900, 1000);  // below 95 %
    EXPECT_FALSE(controller.isPending());
    controller.onScroll(960, 1000);
    EXPECT_TRUE(controller.isPending());
    controller.onScroll(1000, 1000);  // pending: nothing more
    controller.firePending();
    EXPECT_EQ(pages, 1);
    controller.onScroll(1000, 1000);  // 40 px from the last request
    EXPECT_FALSE(controller.isPending());
    controller.onScroll(1960, 2000);  // the list grew; 1000 px further
    controller.firePending();
    EXPECT_EQ(pages, 2);
    controller.onScroll(960, 2000);  // below the trigger
    EXPECT_FALSE(controller.isPending());
}

TEST(AppPaginationScrollControllerTest, ShortListsNeverAskAndDisposeStopsEverything) {
    int pages = 0;
    ManualClock clock;
    AppPaginationScrollController controller([&] { ++pages; }, clock);
    controller.onScroll(95, 95);  // first request needs more than 95 px from offset 0
    EXPECT_FALSE(controller.isPending());
    controller.onScroll(200, 200);
    EXPECT_TRUE(controller.isPending());
    controller.dispose();
    controller.firePending();
    controller.dispose();
    EXPECT_EQ(pages, 0);
    EXPECT_TRUE(controller.isDisposed());
}

TEST(AppPaginationScrollControllerTest, TheDelayRunsOnTheClock) {
    int pages = 0;
    ManualClock clock;
    AppPaginationScrollController controller([&] { ++pages; }, clock);
    controller.onScroll(960, 1000);
    clock.advance(std::chrono::milliseconds(499));
    EXPECT_EQ(pages, 0);
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(pages, 1);
    EXPECT_FALSE(controller.isPending());
}

TEST(AppPaginationScrollControllerTest, AResetOrAShrinkingRangeForgetsTheLastOffset) {
    int pages = 0;
    ManualClock clock;
    AppPaginationScrollController controller([&] { ++pages; }, clock);
    controller.onScroll(1960, 2000);
    controller.firePending();
    ASSERT_EQ(pages, 1);
    // A new search whose list ends within 95 px of the old trigger still loads its page 2.
    controller.reset();
    controller.onScroll(1900, 1950);
    EXPECT_TRUE(controller.isPending());
    controller.reset();  // and a pending request of the old list is dropped
    EXPECT_FALSE(controller.isPending());
    clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(pages, 1);

    controller.onRangeChanged(0, 3000);
    controller.onScroll(2900, 3000);
    controller.firePending();
    ASSERT_EQ(pages, 2);
    controller.onRangeChanged(0, 2950);  // shrank: forgotten
    controller.onScroll(2900, 2950);
    EXPECT_TRUE(controller.isPending());
}

TEST(AppPaginationScrollControllerTest, AListThatShowsItsEndAsksOncePerRangeWhileThereIsMore) {
    int pages = 0;
    bool more = true;
    ManualClock clock;
    AppPaginationScrollController::Options options;
    options.hasMore = [&] { return more; };
    AppPaginationScrollController controller([&] { ++pages; }, clock, options);
    controller.onRangeChanged(0, 0);  // a first page shorter than its view
    clock.advance(std::chrono::milliseconds(500));
    EXPECT_EQ(pages, 1);
    controller.onRangeChanged(0, 0);  // unchanged: nothing more
    clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(pages, 1);
    controller.onRangeChanged(40, 40);  // grew and still shows its end
    clock.advance(std::chrono::milliseconds(500));
    EXPECT_EQ(pages, 2);
    controller.onRangeChanged(0, 2000);  // now scrolls: the user must reach the end
    clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(pages, 2);
    more = false;
    controller.reset();
    controller.onRangeChanged(0, 0);
    clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(pages, 2);
}
}  // namespace
