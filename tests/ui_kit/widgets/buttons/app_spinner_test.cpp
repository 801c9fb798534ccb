/*
 * Shows that the spinner's picture depends on a clock found through its window and on the reduced
 * motion setting. A manual clock is provided on the window, the spinner is grabbed before and
 * after the clock is advanced, and the pictures are compared. No real time has to pass for this.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "core/helpers/clock.h"
#include "core/state/scope.h"
#include "support/kit_settings_guard.h"
#include "ui_kit/widgets/buttons/app_spinner.h"

namespace {

// A pixel counts from alpha 129 up, so faint antialiased edges are left out.
int inkedPixels(const QImage& picture) {
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) n += qAlpha(picture.pixel(x, y)) > 128 ? 1 : 0;
    return n;
}

}  // namespace

TEST(AppSpinnerTest, TurnsWithItsWindowsClockAndStandsAtOneFrameWhileMotionIsReduced) {
    struct Case {
        bool reduced;
        bool turns;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        const char* at = c.reduced ? "reduced" : "full motion";
        ReduceMotionGuard motion(c.reduced);
        // Declared before the window, so it outlives the window and the spinners that are its
        // children.
        ManualClock clock;
        QWidget window;
        // The clock is on the window before a spinner is made there, so the spinner can find it
        // from the start.
        Scope::provide<Clock>(&window, &clock);
        auto* spinner = new AppSpinner(32, 3, QColor(Qt::black), &window);
        window.resize(64, 64);
        window.show();
        QApplication::processEvents();
        const QImage first = spinner->grab().toImage();
        clock.advance(std::chrono::milliseconds(350));
        const QImage later = spinner->grab().toImage();
        EXPECT_GT(inkedPixels(first), 0) << at;
        EXPECT_EQ(first != later, c.turns) << at;
        EXPECT_EQ(spinner->isAnimating(), c.turns) << at;
        // One shown later, on another reading of the clock, stands where the first does.
        auto* another = new AppSpinner(32, 3, QColor(Qt::black), &window);
        // This one first shows at 350 ms and is compared at 850 ms. With motion, their different
        // starting times keep the two pictures apart.
        another->show();
        clock.advance(std::chrono::milliseconds(500));
        EXPECT_EQ(another->grab().toImage() == spinner->grab().toImage(), !c.turns) << at;
    }
}
