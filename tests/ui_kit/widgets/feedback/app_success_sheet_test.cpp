/*
 * Shows a success sheet with motion allowed and then reduced, and checks that its animation plays
 * once in the first case and rests on its last frame in the second.
 */
#include <gtest/gtest.h>

#include "support/kit_settings_guard.h"
#include "ui_kit/widgets/feedback/app_success_sheet.h"
#include "ui_kit/widgets/lottie_view.h"

namespace {
TEST(AppSuccessSheetTest, ItsAnimationPlaysOnceAndUnderReducedMotionShowsTheLastFrame) {
    for (const bool reduce : {false, true}) {
        // Made before the sheet, so the setting is in force while the sheet is built and shown.
        ReduceMotionGuard motion(reduce);
        AppSuccessSheet sheet(QStringLiteral("Paid"), {}, QStringLiteral("Done"), [] {});
        sheet.show();
        auto* animation = sheet.findChild<LottieView*>(QStringLiteral("successAnimation"));
        // Ends the test on null, since the lines below use the pointer.
        ASSERT_NE(animation, nullptr);
        ASSERT_TRUE(animation->isLoaded());
        EXPECT_EQ(animation->playback(), LottiePlayback::once);
        if (reduce) {
            EXPECT_FALSE(animation->isPlaying());
            EXPECT_EQ(animation->currentFrame(), animation->frameCount() - 1);
            // The last frame shows the tick, not an empty disc: its pixels differ from the first's.
            EXPECT_NE(animation->renderFrame(animation->currentFrame()), animation->renderFrame(0));
        } else {
            EXPECT_TRUE(animation->isPlaying());
        }
    }
}
}  // namespace
