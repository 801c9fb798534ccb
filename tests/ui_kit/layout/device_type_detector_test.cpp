/*
 * Checks the rule that calls a window a tablet by its shorter side, then the flag a detector keeps
 * from one call to the next. A call without a window leaves the flag as it was.
 */
#include <gtest/gtest.h>

#include <QWindow>

#include "ui_kit/layout/device_type_detector.h"

namespace {

TEST(DeviceTypeDetectorTest, TabletsHaveAShorterSideFrom600Below1024) {
    // The orientation does not matter: 1400x950 counts by its 950 and is a tablet, 1920x1080 by
    // its 1080 and is not.
    const std::vector<std::pair<QSizeF, bool>> cases = {
        {{600, 900}, true},    {{599.5, 900}, false}, {{1024, 1366}, false}, {{1023, 1366}, true},
        {{1400, 950}, true},   {{1920, 1080}, false}, {{390, 844}, false},   {{1180, 820}, true},
    };
    for (const auto& [size, tablet] : cases)
        EXPECT_EQ(DeviceTypeDetector::isTabletSize(size), tablet) << size.width() << "x" << size.height();
}

TEST(DeviceTypeDetectorTest, TheFlagFollowsTheWindowAndStaysWithoutOne) {
    DeviceTypeDetector detector;
    detector.detectFormFactor(nullptr);
    EXPECT_FALSE(detector.isTablet());
    detector.detectFormFactor();  // no window is shown here
    EXPECT_FALSE(detector.isTablet());

    QWindow window;
    window.resize(1400, 950);
    detector.detectFormFactor(&window);
    EXPECT_TRUE(detector.isTablet());
    detector.detectFormFactor(nullptr);
    // The flag was true before this call, so this tells keeping it from resetting it.
    EXPECT_TRUE(detector.isTablet());
    EXPECT_FALSE(DeviceTypeDetector().isTablet());  // each detector has its own flag
    window.resize(1920, 1080);
    detector.detectFormFactor(&window);
    EXPECT_FALSE(detector.isTablet());
}

}  // namespace
