/*
 * Checks the opacity, size and painting of a dot that can pulse. No test waits for time to pass:
 * the dot's animation is paused and set to a chosen time, then discOpacity(), discDiameter() or
 * the pixels of a grab are read. Two builder functions make the Pulse and Options values, so a
 * case names only what it varies. A ReduceMotionGuard comes before the dots in each test, because
 * the motion setting decides whether a dot pulses at all.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QVariantAnimation>

#include "support/kit_settings_guard.h"
#include "ui_kit/widgets/display/app_dot.h"

using namespace std::chrono_literals;

namespace {

const QColor kRed(0xE5, 0x39, 0x35);

AppDot::Options pulsing(AppDot::Pulse pulse, double diameter = 8, int box = 0) {
    AppDot::Options options;
    options.diameter = diameter;
    options.color = [](const QWidget*) { return kRed; };
    options.box = box;
    options.pulse = pulse;
    return options;
}

// With the defaults the dot keeps its size, rests at the far end of its pulse (a level of 1 means
// opacityTo) and has no halo.
AppDot::Pulse pulse(std::chrono::milliseconds half, QEasingCurve::Type easing, double opacityFrom, double opacityTo,
                    double scaleTo = 1, double stillLevel = 1, double halo = 0) {
    AppDot::Pulse p;
    p.halfPeriod = half;
    p.easing = easing;
    p.opacityFrom = opacityFrom;
    p.opacityTo = opacityTo;
    p.scaleTo = scaleTo;
    p.stillLevel = stillLevel;
    p.haloDiameter = halo;
    return p;
}

struct PulseCase {
    const char* name;
    AppDot::Pulse pulse;
    int atMs;
    double opacity;
    double diameter;
};

}  // namespace

// The pulses the screens use, stepped on a paused animation: out over one half period, back over
// the next, through the easing each way.
TEST(AppDotTest, APulseRunsOutAndBackThroughItsEasing) {
    ReduceMotionGuard motion(false);
    const AppDot::Pulse linear = pulse(1900ms, QEasingCurve::Linear, 0, 1);
    // At 1350 ms the pulse is 450 ms into its way back, at level 0.5: the opacity is 0.45 + 0.55 *
    // 0.5 = 0.725 and the diameter 8 * (1 + 0.6 * 0.5) = 10.4.
    const AppDot::Pulse growing = pulse(900ms, QEasingCurve::Linear, 0.45, 1, 1.6, 0);
    // InOutSine at a quarter gives (1 - cos 45°) / 2 = 0.1464466, so at 375 ms the opacity is
    // about 0.4025 and not the 0.475 of a linear run.
    const AppDot::Pulse sine = pulse(1500ms, QEasingCurve::InOutSine, 0.3, 1);
    // InOutQuad at a quarter gives 2 * 0.25 * 0.25 = 0.125, so at 400 ms the opacity is 0.1575 and
    // the diameter 8.5. For a dot with a halo these readings describe the halo.
    const AppDot::Pulse halo = pulse(1600ms, QEasingCurve::InOutQuad, 0.18, 0, 1.5, 0, 8);
    // The case at 3800 + 475 ms needs an animation that loops: one loop of the linear pulse takes
    // 3800 ms, and 475 ms into the next is a quarter of the way out.
    const PulseCase cases[] = {
        {"opacity at the start", linear, 0, 0, 8},
        {"opacity half way out", linear, 950, 0.5, 8},
        {"opacity at the turn", linear, 1900, 1, 8},
        {"opacity half way back", linear, 2850, 0.5, 8},
        {"opacity round again", linear, 3800 + 475, 0.25, 8},
        {"growth at the start", growing, 0, 0.45, 8},
        {"growth at the turn", growing, 900, 1, 12.8},
        {"growth half way back", growing, 1350, 0.725, 10.4},
        {"eased a quarter out", sine, 375, 0.3 + 0.7 * 0.1464466, 8},
        {"eased at the turn", sine, 1500, 1, 8},
        {"eased a quarter back", sine, 3000 - 375, 0.3 + 0.7 * 0.1464466, 8},
        {"halo a quarter out", halo, 400, 0.18 * (1 - 0.125), 8 * (1 + 0.5 * 0.125)},
        {"halo at the turn", halo, 1600, 0, 12},
    };
    for (const PulseCase& c : cases) {
        AppDot dot(pulsing(c.pulse));
        dot.show();
        ASSERT_TRUE(dot.isPulsing()) << c.name;
        QVariantAnimation* animation = dot.animation();
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->duration(), 2 * c.pulse.halfPeriod.count()) << c.name;
        // Paused first, so that running time cannot move the level between setting it and reading
        // it.
        animation->pause();
        animation->setCurrentTime(c.atMs);
        EXPECT_NEAR(dot.discOpacity(), c.opacity, 1e-3) << c.name;
        EXPECT_NEAR(dot.discDiameter(), c.diameter, 1e-3) << c.name;
    }
}

TEST(AppDotTest, ItPulsesOnlyWhileShownAndRestsAtItsStillLevelUnderReducedMotion) {
    struct Case {
        const char* name;
        bool reduce;
        double stillLevel;
        bool pulses;
        double restingOpacity;
    };
    // The still level picks a point between the pulse's two opacities, 0.3 and 1: level 1 rests at
    // 1 and level 0 at 0.3.
    const Case cases[] = {
        {"motion", false, 1, true, 1},
        {"reduced, resting lit", true, 1, false, 1},
        {"reduced, resting at the start", true, 0, false, 0.3},
    };
    for (const Case& c : cases) {
        ReduceMotionGuard motion(c.reduce);
        AppDot dot(pulsing(pulse(1500ms, QEasingCurve::InOutSine, 0.3, 1, 1, c.stillLevel)));
        EXPECT_FALSE(dot.isPulsing()) << c.name << ": not before it is shown";
        dot.show();
        EXPECT_EQ(dot.isPulsing(), c.pulses) << c.name;
        if (!c.pulses) {
            EXPECT_DOUBLE_EQ(dot.discOpacity(), c.restingOpacity) << c.name;
        }
        dot.hide();
        EXPECT_FALSE(dot.isPulsing()) << c.name << ": stops when hidden";
        // A pulsing dot also returns to its resting opacity when hidden, so no half faded level is
        // left behind.
        EXPECT_DOUBLE_EQ(dot.discOpacity(), c.restingOpacity) << c.name;
        dot.show();
        EXPECT_EQ(dot.isPulsing(), c.pulses) << c.name << ": again when shown again";
    }
}

TEST(AppDotTest, AStillDotFillsItsBoxAndAHaloPulsesBehindAFullDot) {
    ReduceMotionGuard motion(false);
    AppDot still(7, kRed);
    EXPECT_EQ(still.size(), QSize(7, 7));
    EXPECT_EQ(still.animation(), nullptr);
    EXPECT_DOUBLE_EQ(still.discOpacity(), 1);
    // Pixel (3, 3) is the middle of the 7 by 7 box, while the corner lies outside the circle and
    // must stay transparent.
    const QImage plain = still.grab().toImage();
    EXPECT_EQ(plain.pixelColor(3, 3), kRed);
    EXPECT_EQ(plain.pixelColor(0, 0).alpha(), 0) << "round, not square";

    // The dot is 4 wide, its halo 8 and its box 14; the box alone sets the widget's size.
    AppDot halo(pulsing(pulse(1600ms, QEasingCurve::InOutQuad, 0.18, 0, 1.5, 0, 8), 4, 14));
    EXPECT_EQ(halo.size(), QSize(14, 14));
    halo.show();
    halo.animation()->pause();
    halo.animation()->setCurrentTime(0);
    const QImage lit = halo.grab().toImage();
    EXPECT_EQ(lit.pixelColor(7, 7), kRed) << "the dot itself never fades";
    const int haloAlpha = lit.pixelColor(7, 4).alpha();  // inside the 8 halo, outside the 4 dot
    // The halo's starting opacity of 0.18 gives an alpha of about 46 of 255.
    EXPECT_NEAR(haloAlpha, 0.18 * 255, 3);
    halo.animation()->setCurrentTime(1600);
    EXPECT_EQ(halo.grab().toImage().pixelColor(7, 4).alpha(), 0) << "the halo has faded at the turn";
}
