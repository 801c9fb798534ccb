/*
 * Checks how flash cards and toasts appear, stack, time out, keep to their window and cast
 * shadows. The timed tests follow one pattern: show something, advance a manual clock by an exact
 * amount, let Qt process its events, then read the items, cards or timers left. No test waits for
 * real time, so lifetimes can be checked to the exact moment. The shadow tests instead grab a
 * white window and compare the darkness of single pixels.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include "core/helpers/clock.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/app_flash.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"
#include "support/kit_settings_guard.h"

using namespace std::chrono_literals;

namespace {
// Gives each test a shown window and a clock of its own. Members are destroyed in reverse order,
// so the window goes first, while the guards and the clock its cards may still refer to are alive.
class AppFlashTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(1200, 800);
        window.show();
    }
    // Runs events still queued at the end of a test while the fixture's members all exist.
    void TearDown() override { QApplication::processEvents(); }
    // Returns an empty list when the window has no overlay, which is the normal state once the
    // last card has left. The pointers are good only until a card goes, so tests fetch the list
    // again after moving the clock.
    std::vector<FlashCard*> cards() const {
        FlashStack* stack = AppFlash::overlay(&window);
        return stack ? stack->cards() : std::vector<FlashCard*>{};
    }

    ManualClock clock;
    ReduceMotionGuard motion{true};
    // Bound to clock by reference, so it has to stay declared after it.
    FlashClockGuard flashClock{clock};
    QWidget window;
};

// On the clock the first card goes up at 0 and the second at 1500 ms. The next step reaches 4000
// ms, where the first ends and the second has been up 2500 ms; the last reaches 5500 ms, where the
// second has had its 4 s.
TEST_F(AppFlashTest, StackedFlashesShowOldestOnTopAndEachLeavesAfterFourSeconds) {
    AppFlash::show(&window, AppFlashStatus::success, QStringLiteral("Saved"), QStringLiteral("Order 12"), true);
    clock.advance(1500ms);
    AppFlash::show(&window, AppFlashStatus::error, QStringLiteral("Failed"), {}, true);
    QApplication::processEvents();

    auto shown = cards();
    ASSERT_EQ(shown.size(), 2u);
    // Ids grow in the order of showing, so together with the next line this proves that the older
    // card stands higher.
    EXPECT_LT(shown[0]->itemId(), shown[1]->itemId());
    EXPECT_LT(shown[0]->geometry().top(), shown[1]->geometry().top());
    EXPECT_EQ(shown[0]->message()->titleText()->text(), QStringLiteral("Saved"));

    clock.advance(2500ms);  // the first has been up 4 s
    QApplication::processEvents();
    shown = cards();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->message()->titleText()->text(), QStringLiteral("Failed"));

    clock.advance(1500ms);  // the second too
    QApplication::processEvents();
    EXPECT_TRUE(AppFlash::items(&window).empty());
    // The overlay goes along with its last card, and no timer may be left waiting on the clock.
    EXPECT_EQ(AppFlash::overlay(&window), nullptr);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(AppFlashTest, AFlashWithoutStackReplacesTheCardsOnScreenAtOnce) {
    AppFlash::show(&window, AppFlashStatus::info, QStringLiteral("One"), {}, true);
    AppFlash::show(&window, AppFlashStatus::info, QStringLiteral("Two"), {}, true);
    // Leaves out the last argument, so this call replaces the stacked cards already up.
    AppFlash::show(&window, AppFlashStatus::warning, QStringLiteral("Three"));
    QApplication::processEvents();

    const auto shown = cards();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->message()->titleText()->text(), QStringLiteral("Three"));
    ASSERT_EQ(AppFlash::items(&window).size(), 1u);
    // The cleared cards' timers are gone: only the new one runs, and it ends the overlay alone.
    EXPECT_EQ(clock.pendingTimers(), 1);
    clock.advance(4000ms);
    QApplication::processEvents();
    EXPECT_EQ(AppFlash::overlay(&window), nullptr);
}

TEST_F(AppFlashTest, ClosingACardThenLettingItsTimerRunEndsItOnce) {
    // Both cards go up at the same clock time, so the later advance of 4000 ms also reaches the
    // moment when the closed card's timer was due. That moment must pass without a second removal.
    AppFlash::show(&window, AppFlashStatus::neutral, QStringLiteral("First"), {}, true);
    AppFlash::show(&window, AppFlashStatus::neutral, QStringLiteral("Second"), {}, true);
    QApplication::processEvents();
    // The button is looked up by object name, so renaming it in the card breaks this test. Index 0
    // is the oldest card, First.
    auto* close = cards()[0]->findChild<QAbstractButton*>(QStringLiteral("appFlashClose"));
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(AppFlash::items(&window).size(), 1u);
    EXPECT_EQ(AppFlash::items(&window)[0].title, QStringLiteral("Second"));
    clock.advance(4000ms);
    QApplication::processEvents();
    EXPECT_TRUE(AppFlash::items(&window).empty());
}

// Each window keeps its own cards: a flash in one, stacked or not, neither shows in nor clears
// another's, and a window's cards end with it.
TEST_F(AppFlashTest, AFlashShownInOneWindowStaysOutOfAnother) {
    QWidget other;
    other.resize(900, 600);
    other.show();
    AppFlash::show(&window, AppFlashStatus::success, QStringLiteral("Here"), {}, true);
    AppFlash::show(&other, AppFlashStatus::error, QStringLiteral("There"), {}, true);
    AppFlash::show(&other, AppFlashStatus::info, QStringLiteral("There again"));  // replaces the other's only
    QApplication::processEvents();

    ASSERT_EQ(AppFlash::items(&window).size(), 1u);
    EXPECT_EQ(AppFlash::items(&window)[0].title, QStringLiteral("Here"));
    ASSERT_EQ(AppFlash::items(&other).size(), 1u);
    EXPECT_EQ(AppFlash::items(&other)[0].title, QStringLiteral("There again"));
    ASSERT_NE(AppFlash::overlay(&window), nullptr);
    ASSERT_NE(AppFlash::overlay(&other), nullptr);
    // Being a child of its window, an overlay is destroyed with it.
    EXPECT_EQ(AppFlash::overlay(&window)->parentWidget(), &window);
    EXPECT_EQ(AppFlash::overlay(&other)->parentWidget(), &other);
    ASSERT_EQ(cards().size(), 1u);

    AppFlash::clear(&other);
    EXPECT_TRUE(AppFlash::items(&other).empty());
    EXPECT_EQ(AppFlash::items(&window).size(), 1u);
    // The remaining card still ends on time, which shows that clearing the other window did not
    // stop this one's timer.
    clock.advance(4000ms);
    QApplication::processEvents();
    EXPECT_TRUE(AppFlash::items(&window).empty());
}

// One window width and layout direction with the side expected for them. An expected text other
// than right or left is checked as centre.
struct PlacementCase {
    int width;
    Qt::LayoutDirection direction;
    const char* expected;  // "right", "left", "centre"
};

class AppFlashPlacementTest : public AppFlashTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(AppFlashPlacementTest, StandsByWidthAndDirection) {
    const PlacementCase c = GetParam();
    window.resize(c.width, 700);
    // Arabic is the language; its direction comes with it.
    window.setLayoutDirection(c.direction);
    window.setLocale(QLocale(c.direction == Qt::RightToLeft ? QLocale::Arabic : QLocale::English));
    AppFlash::show(&window, AppFlashStatus::success, QStringLiteral("Placed"));
    QApplication::processEvents();
    FlashStack* stack = AppFlash::overlay(&window);
    ASSERT_NE(stack, nullptr);
    const QRect g = stack->geometry();
    EXPECT_EQ(g.top(), 0);
    EXPECT_LE(g.width(), 460);
    const std::string where = c.expected;
    if (where == "right") {
        // QRect::right() is the last column inside the rectangle, so a stack touching the edge of
        // a 1200 wide window has right() at 1199.
        EXPECT_EQ(g.right(), c.width - 1);
    } else if (where == "left") {
        EXPECT_EQ(g.left(), 0);
    } else {
        // One pixel of tolerance covers integer halves: a width of 919 halves to 459.
        EXPECT_NEAR(g.center().x(), c.width / 2, 1);
    }
    window.setLayoutDirection(Qt::LeftToRight);
    window.setLocale(QLocale(QLocale::English));
}

// The pair 920 and 919 pins the switch from side to centre. At 1200 the side follows the
// direction, while the 700 case shows that right to left makes no difference once the stack is
// centred.
INSTANTIATE_TEST_SUITE_P(Placements, AppFlashPlacementTest,
                         ::testing::Values(PlacementCase{1200, Qt::LeftToRight, "right"},
                                           PlacementCase{1200, Qt::RightToLeft, "left"},
                                           PlacementCase{920, Qt::RightToLeft, "left"},
                                           PlacementCase{919, Qt::LeftToRight, "centre"},
                                           PlacementCase{700, Qt::RightToLeft, "centre"}));

TEST(AppFlashMessageTest, AccentAndIconFollowTheStatus) {
    QWidget host;
    const AppThemeData& theme = ctx::theme(&host);
    struct Case {
        AppFlashStatus status;
        QColor accent;
        const char* icon;
    };
    // Expected accents come from the theme and not from written values, so a palette change does
    // not break the test. Info and neutral share an icon and are told apart by accent alone.
    for (const Case& c : {Case{AppFlashStatus::error, theme.colorScheme.error, "circle-x"},
                          Case{AppFlashStatus::warning, theme.colors.warning, "alert-triangle"},
                          Case{AppFlashStatus::success, theme.colors.success, "circle-check"},
                          Case{AppFlashStatus::info, theme.colors.info, "info-circle"},
                          Case{AppFlashStatus::neutral, theme.colorScheme.primary, "info-circle"}}) {
        AppFlashMessage message(c.status, QStringLiteral("Title"), {}, {});
        EXPECT_EQ(message.accent(), c.accent);
        EXPECT_EQ(message.iconName(), QString::fromLatin1(c.icon));
        EXPECT_EQ(message.messageText(), nullptr);  // an empty message shows the title alone
        // Fully opaque, so the page behind a card never shows through it.
        EXPECT_EQ(message.background().alpha(), 255);
    }
}

TEST(ToastTest, ClosedByItsIconBeforeItsTimerIsRemovedOnce) {
    ReduceMotionGuard motion(true);
    ManualClock clock;
    FlashClockGuard flashClock(clock);
    QWidget window;
    window.resize(1000, 700);
    window.show();
    // QPointer turns null when its object is deleted, which lets the test see the moment each
    // toast is really gone.
    QPointer<ToastOverlay> first = showCustomSnackBarOverlay(&window, QStringLiteral("Printed"));
    QPointer<ToastOverlay> second = showCustomSnackBarOverlay(&window, QStringLiteral("Failed"), true);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->geometry(), second->geometry());  // toasts are not queued: they overlap
    EXPECT_NE(first->fill(), second->fill());
    first->dismiss();
    QApplication::processEvents();
    // Deferred deletes wait for an event loop that a test does not run, and processEvents alone
    // leaves them queued, so they are delivered explicitly.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    // Only the second toast's timer is left: dismissing the first took its timer along.
    EXPECT_EQ(clock.pendingTimers(), 1);
    clock.advance(3000ms);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(second);
}
// A white page for reading a shadow's pixels.
class ShadowTest : public ::testing::Test {
protected:
    // The white page makes the readings simple: an untouched pixel has a grey value of 255 and so
    // a darkness of 0. The window can be used here because members are built before the
    // constructor's body runs.
    ShadowTest() {
        window.setStyleSheet(QStringLiteral("background: white;"));
        window.setAutoFillBackground(true);
        window.resize(1000, 700);
        window.show();
    }
    ReduceMotionGuard motion{true};
    ManualClock clock;
    FlashClockGuard flashClock{clock};
    QWidget window;
};

TEST_F(ShadowTest, AToastCastsItsShadowBelowItself) {
    ToastOverlay* toast = showCustomSnackBarOverlay(&window, QStringLiteral("Printed"));
    ASSERT_NE(toast, nullptr);
    QApplication::processEvents();
    const QRect box = toast->toastGeometry();
    // For a window 700 high this is 21, and the width below comes to 400, with 300 left free on
    // each side.
    EXPECT_EQ(box.top(), int(0.03 * 700));
    EXPECT_EQ(box.width(), 1000 - 2 * 300);
    // The samples use widget coordinates as pixel coordinates, which agree at a device pixel ratio
    // of 1.
    const QImage image = window.grab().toImage();
    const int x = box.center().x();
    auto darkness = [&](int y) { return 255 - qGray(image.pixel(x, y)); };
    EXPECT_GT(darkness(box.bottom() + 3), 20) << "just under the toast: its shadow, 4 down";
    EXPECT_GT(darkness(box.bottom() + 3), darkness(box.bottom() + 12)) << "fading with the blur";
    EXPECT_LT(darkness(box.bottom() + 18), 3) << "beyond offset and blur: the page";
    EXPECT_LT(darkness(box.bottom() + 3), darkness(box.center().y())) << "lighter than the toast itself";
}

// The card's shadow reaches past the card on every side as a soft edge: none of it is cut where
// the card's own bounds end.
TEST_F(ShadowTest, AFlashCardsShadowFallsSoftlyBesideAndBelowTheCard) {
    AppFlash::show(&window, AppFlashStatus::info, QStringLiteral("The POS session's access was renewed."), {}, true);
    QApplication::processEvents();
    FlashStack* stack = AppFlash::overlay(&window);
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->cards().size(), 1u);
    FlashCard* card = stack->cards()[0];
    // Measures the visible message and maps it into the window, so the rectangle shares its
    // coordinates with the grabbed picture.
    const QRect box(card->message()->mapTo(&window, QPoint(0, 0)), card->message()->size());
    const QImage image = window.grab().toImage();
    auto darkness = [&](int x, int y) { return 255 - qGray(image.pixel(x, y)); };
    const int middle = box.center().y();
    // right() is the last column inside the box, so both samples lie on the second pixel outside
    // it, one on each side.
    for (const int x : {box.left() - 2, box.right() + 2}) {
        EXPECT_GT(darkness(x, middle), 2) << "beside the card at " << x << ": its shadow";
        // The second sample moves 12 further away from the card: to the left of the left edge, to
        // the right of the right one.
        EXPECT_LE(darkness(x + (x < box.left() ? -12 : 12), middle), darkness(x, middle)) << "fading outwards";
    }
    const int below = box.bottom() + 4;
    EXPECT_GT(darkness(box.center().x(), below), 2) << "under the card";
    // Under its corners the shadow runs on past the card's sides, as it does along them.
    EXPECT_GT(darkness(box.left() - 2, below), 0) << "under the start corner";
    EXPECT_GT(darkness(box.right() + 2, below), 0) << "under the end corner";
}
}  // namespace
