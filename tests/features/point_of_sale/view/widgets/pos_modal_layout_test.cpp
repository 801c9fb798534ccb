/*
 * Checks at which window width a modal turns from bottom sheet to dialog, and how the wide dialog
 * is sized.
 */
#include <gtest/gtest.h>

#include "features/point_of_sale/view/widgets/modals/pos_modal_layout.h"

namespace {

TEST(PosModalLayoutTest, NarrowWindowsGetABottomSheet) {
    EXPECT_EQ(posModalTypeFor(639), PosModalType::bottomSheet);
    EXPECT_EQ(posModalTypeFor(639.5), PosModalType::bottomSheet);
    EXPECT_EQ(posModalTypeFor(640), PosModalType::dialog);
}

TEST(PosModalLayoutTest, WideDialogWidthsAndHeights) {
    // Below 1400 the expected widths are the window less 48, capped at 560: 600 gives 552, and 40
    // stops at 0 instead of going negative.
    const std::vector<std::pair<qreal, qreal>> widths = {{1400, 680}, {1399, 560}, {608, 560}, {600, 552}, {40, 0}};
    for (const auto& [w, width] : widths)
        EXPECT_EQ(WideDialogType::layoutModal({w, 900}).width, width) << w;
    const std::vector<std::pair<qreal, qreal>> heights = {{1000, 800}, {420, 360}, {408, 360}, {400, 320}};
    for (const auto& [h, maxHeight] : heights)
        EXPECT_DOUBLE_EQ(WideDialogType::layoutModal({1400, h}).maxHeight, maxHeight) << h;
}

}  // namespace
