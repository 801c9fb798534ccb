/*
 * Drives the context helpers against real widgets: scope lookups, the window's size, snack bars,
 * the feedback after a copy, and popping a route. The snack bar and copy tests put a ManualClock
 * in place through FlashClockGuard before a bar is shown, so a bar's life is stepped with
 * advance() and not waited for. Bars are read back through SnackBar::shownIn, whose list holds the
 * waiting bar as well as the presented one. The pop test provides a counting navigator through the
 * scope, so that a closed dialog and a navigator pop can be told apart.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QDialog>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "core/helpers/type_name.h"
#include "support/kit_settings_guard.h"
#include "ui_kit/widgets/buttons/app_copyable_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/snack_bar.h"
#include "ui_kit/theme/wcag_contrast.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/kit_navigator.h"

using namespace std::chrono_literals;

namespace {
struct CartScopeValue {
    int items = 0;
};

// Turns a failed lookup into its message so that it can be compared as text. Any exception other
// than std::invalid_argument escapes into the test, and a lookup that succeeds gives "no failure",
// which matches neither expected message.
std::string failureOf(const std::function<void()>& lookup) {
    try {
        lookup();
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "no failure";
}

TEST(ContextHelpersTest, TypedLookupsFindWhatIsProvidedAndNameWhatIsMissing) {
    QWidget root;
    auto* child = new QWidget(&root);
    QWidget outside;
    CartScopeValue cart{3};
    Scope::provide<CartScopeValue>(&root, &cart);
    EXPECT_EQ(ctx::inhOf<CartScopeValue>(child).items, 3);
    // Comparing addresses shows that the lookup refers to the provided object itself and not to a
    // copy with equal items.
    EXPECT_EQ(&ctx::inheritFrom<CartScopeValue>(child), &cart);
    EXPECT_EQ(ctx::inhMaybeOf<CartScopeValue>(&outside, true), nullptr);
    // Taken at run time, so the expected messages do not depend on how a type in an unnamed
    // namespace is spelled.
    const std::string name = typeNameOf<CartScopeValue>().toStdString();
    EXPECT_EQ(failureOf([&] { ctx::inhOf<CartScopeValue>(&outside); }),
              "out_of_scope: Out of scope, not found inherited widget a " + name + " of the exact type");
    EXPECT_EQ(failureOf([&] { ctx::inheritFrom<CartScopeValue>(&outside); }),
              "out_of_scope: Out of scope, not found inherited model a " + name + " of the exact type");
}

TEST(ContextHelpersTest, DeviceSizeIsTheWindowsSize) {
    QWidget window;
    auto* inner = new QWidget(&window);
    // The inner widget has a size of its own, so a helper that read the widget and not its window
    // would give 50 by 40 and fail.
    inner->resize(50, 40);
    window.resize(900, 700);
    EXPECT_EQ(ctx::deviceSizeWidth(inner), 900);
    EXPECT_EQ(ctx::deviceSizeHeight(inner), 700);
}

TEST(ContextHelpersTest, SnackBarsTakeTheirColoursShowOneAtATimeAndAreClearedTogether) {
    ManualClock clock;
    // Declared after the clock and so destroyed before it; the guard never outlives the clock it
    // was given.
    FlashClockGuard flashClock(clock);
    QWidget window;
    window.resize(900, 700);
    window.show();
    ctx::showSnackBarMessage(&window, QStringLiteral("circle-check"), QStringLiteral("Saved"));
    ctx::showSnackBarMessage(&window, QStringLiteral("alert-circle"), QStringLiteral("Failed"), true);
    std::vector<SnackBar*> bars = SnackBar::shownIn(&window);
    ASSERT_EQ(bars.size(), 2u);
    // A QPointer turns null when its widget is deleted, so the later checks can ask whether a bar
    // still exists where a raw pointer would dangle.
    QPointer<SnackBar> saved = bars[0];
    QPointer<SnackBar> failed = bars[1];
    EXPECT_TRUE(saved->isPresented() && saved->isVisible());
    EXPECT_FALSE(failed->isPresented() || failed->isVisible()) << "the second waits for the first";
    const ColorScheme& s = ctx::colorScheme(&window);
    EXPECT_EQ(saved->background(), s.inverseSurface);
    EXPECT_EQ(saved->contentColor(), s.onPrimary);
    // rgb() leaves the alpha out, so the error colour and its 0.8 opacity are checked apart.
    EXPECT_EQ(failed->background().rgb(), s.error.rgb());
    EXPECT_NEAR(failed->background().alphaF(), 0.8, 0.01);
    EXPECT_EQ(failed->contentColor(), s.onError);
    EXPECT_EQ(failed->messageText()->text(), QStringLiteral("Failed"));

    clock.advance(4001ms);
    // An object released with deleteLater goes only when its DeferredDelete event is handled.
    // Sending those events here lets the pointer turn null without a return to an event loop.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(saved) << "a snack bar does not persist";
    {
        // In the dark theme the bar stays dark with light text, as the light theme's bar is.
        ThemedWindow dark(GalleryCase{true, "en"});
        auto* host = new QWidget;
        dark.scope().setChild(host);
        dark.window().resize(900, 700);
        dark.window().show();
        SnackBar* bar = SnackBar::show(host, QStringLiteral("circle-check"), QStringLiteral("Saved"), false);
        ASSERT_NE(bar, nullptr);
        EXPECT_LT(bar->background().lightnessF(), 0.35);
        EXPECT_GT(WcagContrast::ratio(bar->contentColor(), bar->background()), 4.5);
    }
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->isVisible());
    // QRect::bottom() is top + height - 1, so a bar ending 8 above the lower edge of a 700 high
    // window has its bottom at 691.
    EXPECT_EQ(failed->geometry().bottom(), 700 - 8 - 1) << "along the bottom of the window";
    clock.advance(4001ms);
    EXPECT_TRUE(SnackBar::shownIn(&window).empty());

    ctx::showSnackBarMessage(&window, QStringLiteral("circle-check"), QStringLiteral("One"));
    ctx::showSnackBarMessage(&window, QStringLiteral("circle-check"), QStringLiteral("Two"));
    ctx::clearSnackBarStack(&window);
    EXPECT_TRUE(SnackBar::shownIn(&window).empty());
    // An empty list could still be refilled by a timer left over from the cleared bars, so the
    // clock must have none pending.
    EXPECT_EQ(clock.pendingTimers(), 0) << "nothing waiting comes up after a clear";
}

TEST(ContextHelpersTest, CopyingAValueShowsCopiedForOneSecond) {
    ManualClock clock;
    FlashClockGuard flashClock(clock);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* copyable = new AppCopyableText(QStringLiteral("INV-12"), QStringLiteral("Invoice 12"), false);
    layout->addWidget(copyable);
    window.resize(600, 400);
    window.show();
    copyable->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("INV-12"));
    const std::vector<SnackBar*> bars = SnackBar::shownIn(&window);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0]->messageText()->text(), QStringLiteral("Copied"));
    // Still there at 999 ms and gone at 1001 ms: this brackets the one second without relying on
    // what happens at exactly 1000.
    clock.advance(999ms);
    EXPECT_EQ(SnackBar::shownIn(&window).size(), 1u);
    clock.advance(2ms);
    EXPECT_TRUE(SnackBar::shownIn(&window).empty());
}

// Counts pops and carries none of them out.
class CountingNavigator : public KitNavigator {
public:
    void pop() override { ++pops; }
    int pops = 0;
};

TEST(ContextHelpersTest, SafePopClosesOnlyTheTopmostRoute) {
    QWidget window;
    CountingNavigator navigator;
    Scope::provide<KitNavigator>(&window, &navigator);
    auto* page = new QWidget(&window);
    window.show();
    ctx::safePop(page);
    EXPECT_EQ(navigator.pops, 1) << "outside a dialog the navigator pops";

    auto* lower = new QDialog(&window);
    auto* lowerContent = new QWidget(lower);
    lower->setModal(true);
    lower->show();
    auto* upper = new QDialog(&window);
    upper->setModal(true);
    upper->show();
    QApplication::processEvents();
    // Every step below relies on upper being on top of the modal stack, so the test stops here if
    // it is not.
    ASSERT_EQ(QApplication::activeModalWidget(), upper);
    ctx::safePop(lowerContent);
    EXPECT_TRUE(lower->isVisible()) << "a dialog below another one is not closed";
    ctx::safePop(upper);
    EXPECT_FALSE(upper->isVisible());
    // With upper closed, lower has become the topmost dialog, so the call that was refused above
    // now closes it.
    ctx::safePop(lowerContent);
    EXPECT_FALSE(lower->isVisible());
    // Still the one pop from the page: neither the refused call nor the two closed dialogs reached
    // the navigator.
    EXPECT_EQ(navigator.pops, 1);
}
}  // namespace
