/*
 * Drives a wallet header through a scroll and checks how its extras fold away, that its transfer
 * button reports presses, and when a new section calls for a rebuild.
 */
#include <gtest/gtest.h>

#include "features/orders_delivery/view/delivery_view_world.h"
#include "features/orders_delivery/view/widgets/wallet/wallet_header.h"
#include "ui_kit/widgets/buttons/app_action_button.h"

namespace {

using namespace delivery;
using namespace delivery_view;

TEST(WalletHeaderTest, FoldsByTheScrollWithinItsExtentsAndTransferAlwaysWorks) {
    Stage stage(GalleryCase{false, "en"}, {600, 1000});
    int transfers = 0;
    auto* header = stage.put(new WalletHeader(WalletSection{}, [&] { ++transfers; }, &stage.window()));
    EXPECT_EQ(header->maxExtent(), 395);
    EXPECT_EQ(header->minExtent(), 175);
    EXPECT_EQ(header->height(), 395);
    press(header->transferButton());  // before the list has loaded
    EXPECT_EQ(transfers, 1);

    // The extents differ by 395 - 175 = 220, so a shrink of 110 folds half.
    header->setShrinkOffset(0.11 * 1000);
    EXPECT_DOUBLE_EQ(header->foldFraction(), 0.5);
    EXPECT_EQ(header->extrasHeight(), 110);
    EXPECT_DOUBLE_EQ(header->extrasOpacity(), 0.5);
    EXPECT_EQ(header->height(), 395 - 110);

    // 500 is past the 220 that can fold, so the height stops at the minimum.
    header->setShrinkOffset(0.5 * 1000);
    EXPECT_EQ(header->extrasHeight(), 0);
    EXPECT_EQ(header->height(), 175);  // the minimum: balance and caption

    // An equal section built separately needs no rebuild; a changed balance does.
    WalletSection same;
    EXPECT_FALSE(header->shouldRebuild(same));
    same.balance = QStringLiteral("10.00");
    EXPECT_TRUE(header->shouldRebuild(same));
}

}  // namespace
