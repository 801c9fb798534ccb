#include <gtest/gtest.h>

#include "ui_kit/widgets/app_pagination_scroll_controller.h"

namespace {
TEST(AppPaginationScrollControllerTest, AsksOncePerMovementNearTheEnd) {
    int pages = 0;
    AppPaginationScrollController controller([&] { ++pages; });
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
    AppPaginationScrollController controller([&] { ++pages; });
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
}  // namespace
