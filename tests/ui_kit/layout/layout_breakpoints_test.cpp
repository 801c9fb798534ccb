/*
 * Pins the widths at which the layout changes and the values that hang on them: bar height, text
 * scale limits, side padding, content cap and sheet ends. Most tests call pure functions with
 * widths on both sides of a limit. Others resize real widgets, to show whether a value follows the
 * top-level window or the widget's own width. Two classifications are in play, WindowSize and
 * DeviceClass, and their limits differ, so a width has to be looked up in the right one.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>
#include <cmath>
#include <limits>

#include "ui_kit/layout/app_bar_height.h"
#include "ui_kit/layout/constrained_width.h"
#include "ui_kit/layout/device_class.h"
#include "ui_kit/layout/draggable_sheet_metrics.h"
#include "ui_kit/layout/horizontal_spacing.h"
#include "ui_kit/layout/responsive.h"
#include "ui_kit/layout/responsive_builder.h"
#include "ui_kit/layout/text_scale.h"
#include "ui_kit/layout/window_size.h"

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(WindowSizeTest, WidthsFallIntoTheirBands) {
    // The lower band keeps its whole-number limit and anything above it belongs to the next: 640
    // is compact and 640.5 medium, 839 is medium and 839.5 already expanded. NaN, which compares
    // false with every limit, ends in the widest band, as infinity does.
    const std::pair<double, WindowSize> cases[] = {
        {0, WindowSize::compact},        {640, WindowSize::compact},   {640.5, WindowSize::medium},
        {839, WindowSize::medium},       {839.5, WindowSize::expanded}, {840, WindowSize::expanded},
        {1199.5, WindowSize::large},     {1200, WindowSize::large},    {1599.5, WindowSize::extraLarge},
        {1600, WindowSize::extraLarge},  {kInf, WindowSize::extraLarge},
        {std::nan(""), WindowSize::extraLarge},
    };
    for (const auto& [width, expected] : cases)
        EXPECT_EQ(windowSizeOf(width), expected) << width;
}

TEST(DeviceClassTest, WidthsGiveTiersWithHalfOpenIntervals) {
    // Here the limit itself belongs to the upper tier: 599.9 is mobile and 600 is tablet.
    const std::pair<double, DeviceClass> cases[] = {
        {599.9, DeviceClass::mobile},   {600, DeviceClass::tablet},        {1023.9, DeviceClass::tablet},
        {1024, DeviceClass::desktop},   {1599.9, DeviceClass::desktop},    {1600, DeviceClass::largeDesktop},
        {kInf, DeviceClass::largeDesktop}, {std::nan(""), DeviceClass::largeDesktop},
    };
    for (const auto& [width, expected] : cases)
        EXPECT_EQ(deviceClassOf(width), expected) << width;
    EXPECT_TRUE(isCompactSize(DeviceClass::handheld));
    EXPECT_TRUE(isCompactSize(DeviceClass::mobile));
    EXPECT_FALSE(isCompactSize(DeviceClass::tablet));
}

TEST(DeviceClassTest, ValueFallsBackToLowerTiersThenHigher) {
    // Tablet has no value of its own and takes the one below, mobile's 1, although desktop's 3 is
    // as near. Handheld has nothing below it, so it looks upwards and also gets 1.
    const PerDeviceClass<int> mobileAndDesktop{.mobile = 1, .desktop = 3};
    EXPECT_EQ(valueFor(DeviceClass::tablet, mobileAndDesktop), 1);
    EXPECT_EQ(valueFor(DeviceClass::largeDesktop, mobileAndDesktop), 3);
    EXPECT_EQ(valueFor(DeviceClass::handheld, mobileAndDesktop), 1);
    EXPECT_EQ(valueFor(DeviceClass::largeDesktop, PerDeviceClass<int>{.mobile = 7}), 7);
    EXPECT_EQ(valueFor(DeviceClass::handheld, PerDeviceClass<int>{.desktop = 9}), 9);
    // The message is part of what is checked, which EXPECT_THROW alone would not do. FAIL is
    // reached only if nothing was thrown.
    try {
        valueFor(DeviceClass::desktop, PerDeviceClass<int>{});
        FAIL() << "no tier given";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "DeviceClass.value: at least one tier must be provided");
    }
}

TEST(AppBarHeightTest, CompactWindowsGetTheLowerBar) {
    EXPECT_EQ(AppBarHeight::forWidth(640), 80);
    EXPECT_EQ(AppBarHeight::forWidth(640.5), 90);
    QWidget window;
    window.resize(1300, 900);
    // The bar takes its width from the widget: 1300 is above 640, so it is 90 high.
    EXPECT_EQ(AppBarHeight(&window).value(), 90);
}

TEST(TextScaleTest, LargerWindowsAllowLessEnlargement) {
    // The limits follow the WindowSize bands: 640 is compact, 700 medium, 839.5 expanded.
    const std::pair<double, double> cases[] = {{640, 1.4}, {700, 1.3}, {839.5, 1.2}, {1400, 1.2}};
    for (const auto& [width, max] : cases) {
        EXPECT_EQ(TextScale::forWidth(width).minScale, 1.0);
        EXPECT_EQ(TextScale::forWidth(width).maxScale, max) << width;
    }
}

TEST(HorizontalSpacingTest, SidePaddingByTierAndByBand) {
    // The second argument goes to the top and bottom; left out, it is 0.
    EXPECT_EQ(HorizontalSpacing::forDevice(DeviceClass::tablet, 12), QMarginsF(29, 12, 29, 12));
    EXPECT_EQ(HorizontalSpacing::forDevice(DeviceClass::handheld), QMarginsF(20, 0, 20, 0));
    EXPECT_EQ(HorizontalSpacing::forDevice(DeviceClass::largeDesktop), QMarginsF(35, 0, 35, 0));
    QWidget window;
    window.resize(1300, 900);
    EXPECT_EQ(HorizontalPadding(&window).getHorizontalPadding(), QMarginsF(35, 0, 35, 0));
    EXPECT_EQ(HorizontalPadding::forWidth(700, 8), QMarginsF(29, 8, 29, 8));
}

TEST(ResponsiveTest, WhenPicksTheWindowTier) {
    QWidget window;
    // The child is never resized, so the changing results can come only from the window around it.
    auto* child = new QWidget(&window);
    window.resize(1700, 900);
    // 1700 is a large desktop, which has no value here, so the desktop's 3 is used. Given a value
    // of its own, as in the last call, it gets that 4.
    EXPECT_EQ(Responsive::when<int>(child, 1, 2, 3), 3);
    window.resize(500, 900);
    EXPECT_EQ(Responsive::when<int>(child, 1, 2, 3), 1);
    window.resize(1700, 900);
    EXPECT_EQ(Responsive::when<int>(child, 1, 2, 3, std::nullopt, 4), 4);
}

TEST(ResponsiveBuilderTest, ClassesOfWidthsAndUnboundedSpace) {
    const std::pair<double, DeviceClass> cases[] = {{599.9, DeviceClass::mobile},
                                                    {600, DeviceClass::tablet},
                                                    {1023.9, DeviceClass::tablet},
                                                    {1024, DeviceClass::desktop},
                                                    {1600, DeviceClass::largeDesktop}};
    for (const auto& [width, expected] : cases)
        EXPECT_EQ(ResponsiveClasses::forWidth(width).deviceClass, expected) << width;
    const ResponsiveClasses unbounded = ResponsiveClasses::forWidth(kInf);
    EXPECT_EQ(unbounded.windowSize, WindowSize::extraLarge);
    EXPECT_EQ(unbounded.deviceClass, DeviceClass::largeDesktop);
    EXPECT_TRUE(std::isinf(unbounded.info.width));
}

TEST(ResponsiveBuilderTest, RebuildsOnlyWhenItsOwnWidthCrossesABreakpoint) {
    QWidget window;
    window.resize(2000, 800);
    std::vector<std::pair<DeviceClass, bool>> builds;
    auto* builder = new ResponsiveBuilder(
        [&](QWidget* parent, WindowSize, DeviceClass deviceClass, ResponsiveInfo info) -> QWidget* {
            builds.emplace_back(deviceClass, info.isWide());
            return new QLabel(info.isWide() ? QStringLiteral("wide") : QStringLiteral("narrow"), parent);
        },
        &window);
    // Resized before the window is shown, so the first build already sees 1000. The window is 2000
    // wide, so a tablet result proves that the builder goes by its own width.
    builder->resize(1000, 400);  // tablet, wide: a pane narrower than the window
    window.show();
    builder->resize(1010, 400);  // same classes: no rebuild
    builder->resize(900, 400);   // crosses 920
    // Two limits are crossed in one resize, yet this makes one build, so three are expected in
    // all.
    builder->resize(1100, 400);  // crosses 920 and 1024
    // An assertion and not an expectation, because the lines below index into the vector.
    ASSERT_EQ(builds.size(), 3u);
    EXPECT_EQ(builds[0], std::pair(DeviceClass::tablet, true));
    EXPECT_EQ(builds[1], std::pair(DeviceClass::tablet, false));
    EXPECT_EQ(builds[2], std::pair(DeviceClass::desktop, true));
    EXPECT_EQ(qobject_cast<QLabel*>(builder->content())->text(), QStringLiteral("wide"));
    EXPECT_EQ(builder->content()->geometry(), builder->rect());
}

TEST(ConstrainedWidthTest, CapsAndCentresItsChild) {
    // Without a cap of its own the wrapper takes one from the width: 1280 at 700 and 1920 at 2400.
    // An explicit cap wins over both.
    EXPECT_EQ(ConstrainedWidth::capFor(700, std::nullopt), 1280);
    EXPECT_EQ(ConstrainedWidth::capFor(2400, std::nullopt), 1920);
    EXPECT_EQ(ConstrainedWidth::capFor(2400, 768), 768);
    auto* child = new QWidget;
    ConstrainedWidth wrapper(child);
    // Shown before it is resized, since Qt holds back the resize event of a hidden widget and the
    // child's geometry is read straight after.
    wrapper.show();
    wrapper.resize(2400, 300);
    // The 480 left over by the cap of 1920 is split evenly, which puts the child at 240.
    EXPECT_EQ(child->geometry(), QRect(240, 0, 1920, 300));
    wrapper.resize(700, 300);
    // 700 is below its cap of 1280, so the child fills the wrapper with no margin.
    EXPECT_EQ(child->geometry(), QRect(0, 0, 700, 300));
    auto* reading = new QWidget;
    ConstrainedWidth column(reading, 768);
    column.show();
    column.resize(1000, 100);
    EXPECT_EQ(reading->geometry(), QRect(116, 0, 768, 100));
}

TEST(DraggableSheetMetricsTest, ExpandedFromTheInitialFractionAndDownwardMoves) {
    const DraggableSheetMetrics metrics;
    EXPECT_TRUE(DraggableSheetMetrics::isExpandedAt(0.58));
    EXPECT_FALSE(DraggableSheetMetrics::isExpandedAt(0.579));
    // A drop of 0.002 counts as a move down; one of 0.0005 does not, so tiny jitters are ignored.
    EXPECT_TRUE(DraggableSheetMetrics::movesDown(0.7, 0.698));
    EXPECT_FALSE(DraggableSheetMetrics::movesDown(0.7, 0.6995));
    EXPECT_FALSE(DraggableSheetMetrics::movesDown(0.7, 0.8));
    // The argument is whether the sheet is expanded now; the result is the opposite end.
    EXPECT_EQ(metrics.toggleTarget(false), 0.98);
    EXPECT_EQ(metrics.toggleTarget(true), 0.57);
}
}  // namespace
