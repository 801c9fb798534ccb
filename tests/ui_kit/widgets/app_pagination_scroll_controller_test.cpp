/*
 * Drives the controller that asks for the next page when a list nears its end. A scroll or range
 * change makes a request pending, the delay runs out on a manual clock, and the callback counts a
 * page. The position of the last request then holds back further ones until the list has moved far
 * enough. Most tests feed positions and ranges by hand, and the last one attaches a real list.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>

#include "core/helpers/clock.h"
#include "ui_kit/widgets/app_pagination_scroll_controller.h"

namespace {

using namespace std::chrono_literals;

TEST(AppPaginationScrollControllerTest, AsksOncePerMovementNearTheEndAfterTheDelay) {
    ManualClock clock;
    int pages = 0;
    AppPaginationScrollController controller(clock, [&] { ++pages; });
    controller.onScroll(900, 1000);  // below 95 %
    EXPECT_FALSE(controller.isPending());
    controller.onScroll(960, 1000);
    EXPECT_TRUE(controller.isPending());
    controller.onScroll(1000, 1000);  // pending: nothing more
    clock.advance(499ms);
    EXPECT_EQ(pages, 0);
    clock.advance(1ms);
    EXPECT_EQ(pages, 1);
    // The last request counts from 960, where it became pending, and not from the later scroll to
    // 1000 that was ignored.
    controller.onScroll(1000, 1000);  // 40 px from the last request
    EXPECT_FALSE(controller.isPending());
    controller.onScroll(1960, 2000);  // the list grew; 1000 px further
    clock.advance(500ms);
    EXPECT_EQ(pages, 2);
    controller.onScroll(960, 2000);  // below the trigger
    EXPECT_FALSE(controller.isPending());
}

TEST(AppPaginationScrollControllerTest, ResetAndAShrinkingRangeStartAgainFromTheTop) {
    ManualClock clock;
    int pages = 0;
    AppPaginationScrollController controller(clock, [&] { ++pages; });
    controller.onRangeChanged(0, 1000);
    controller.onScroll(1000, 1000);
    clock.advance(500ms);
    ASSERT_EQ(pages, 1);
    // A refiltered list ends within 95 px of the old trigger: it still asks for page 2.
    controller.onRangeChanged(0, 960);
    // Had the old offset of 1000 stayed, the scroll to 960 would be only 40 px away and would be
    // ignored.
    EXPECT_EQ(controller.lastTriggerOffset(), 0);
    controller.onScroll(960, 960);
    clock.advance(500ms);
    EXPECT_EQ(pages, 2);
    // 1900 is exactly 95 % of 2000, so the trigger point itself counts as near the end.
    controller.onScroll(1900, 2000);
    EXPECT_TRUE(controller.isPending());
    controller.reset();  // the owner's new first page drops the pending request
    clock.advance(500ms);
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(controller.lastTriggerOffset(), 0);
}

TEST(AppPaginationScrollControllerTest, AShortListAsksOncePerRangeWhileTheOwnerHasMore) {
    ManualClock clock;
    int pages = 0;
    bool more = true;
    AppPaginationScrollController::Options options;
    // The variable is captured by reference, so setting it to false later in the test reaches the
    // controller without new options.
    options.hasMore = [&] { return more; };
    AppPaginationScrollController controller(clock, [&] { ++pages; }, options);
    controller.onRangeChanged(0, 0);  // cannot scroll
    clock.advance(500ms);
    EXPECT_EQ(pages, 1);
    controller.onRangeChanged(0, 0);  // unchanged range: nothing more
    clock.advance(500ms);
    EXPECT_EQ(pages, 1);
    controller.onRangeChanged(0, 40);  // still shows its end? no: 0 of 40 is not at the end
    clock.advance(500ms);
    EXPECT_EQ(pages, 1);
    // 95 % of 42 is 39.9, so position 40 counts as the end.
    controller.onRangeChanged(40, 42);  // scrolled to the end as the range changed
    clock.advance(500ms);
    EXPECT_EQ(pages, 2);
    more = false;
    // The range changes from 42 back to 0, which asked for a page at the start of the test. Now
    // only hasMore holds the request back.
    controller.onRangeChanged(0, 0);
    clock.advance(500ms);
    EXPECT_EQ(pages, 2);
}

TEST(AppPaginationScrollControllerTest, EndTestMovementAndDelayArePerList) {
    ManualClock clock;
    int pages = 0;
    AppPaginationScrollController::Options options;
    options.triggerDistance = 50;
    options.minMovement = 10;
    options.delay = 100ms;
    AppPaginationScrollController controller(clock, [&] { ++pages; }, options);
    controller.onScroll(940, 1000);  // 60 from the end
    EXPECT_FALSE(controller.isPending());
    controller.onScroll(955, 1000);
    clock.advance(100ms);
    EXPECT_EQ(pages, 1);
    // 966 - 955 = 11 passes the minimum of 10 set here. The default would ignore it, as the first
    // test shows for 40 px.
    controller.onScroll(966, 1000);  // 11 px further
    clock.advance(100ms);
    EXPECT_EQ(pages, 2);
}

TEST(AppPaginationScrollControllerTest, FollowsARealListAndDisposeStopsEverything) {
    ManualClock clock;
    int pages = 0;
    QListWidget list;
    list.resize(200, 200);
    // Per-pixel mode makes the scroll bar count pixels instead of rows, the unit in which the
    // controller measures movement.
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    for (int i = 0; i < 60; ++i) list.addItem(QStringLiteral("row %1").arg(i));
    list.show();
    QApplication::processEvents();
    AppPaginationScrollController controller(clock, [&] { ++pages; });
    controller.attach(&list);
    ASSERT_GT(list.verticalScrollBar()->maximum(), 95);
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
    EXPECT_TRUE(controller.isPending());
    // Disposing while a request is pending drops it, so the clock can pass the delay without a
    // page being counted. The second call shows that disposing again does no harm.
    controller.dispose();
    clock.advance(500ms);
    controller.dispose();
    EXPECT_EQ(pages, 0);
    EXPECT_TRUE(controller.isDisposed());
}

}  // namespace
