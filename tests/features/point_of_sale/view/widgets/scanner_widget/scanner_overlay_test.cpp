/*
 * Checks how the overlay tells a keyboard scanner from a person typing, and what it does with the
 * code. Key events go to the focused widget while a manual clock sets the gaps between them; a
 * fast run ended by Enter becomes a lookup, whose outcome appears as a toast. Focus, window
 * activity and visibility all decide whether keys count, so the fixture activates its window and
 * focuses the overlay before each test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "app_setup/app/app_shortcuts.h"
#include "core/routing/app_router.h"
#include "ui_kit/widgets/scanner/keyboard_scanner_listener.h"
#include "features/point_of_sale/view/widgets/scanner_widget/scanner_fixture.h"
#include "features/point_of_sale/view/widgets/scanner_widget/scanner_overlay.h"
#include "support/await.h"
#include "support/log_capture.h"
#include "support/window_waits.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"

using namespace std::chrono_literals;
using namespace scanner_test;

namespace {

// The window is a member and the blocs sit in the base class, so the overlay inside the window is
// destroyed before the blocs it refers to.
class ScannerOverlayTest : public ::testing::Test, protected ScannerWorld {
protected:
    ScannerOverlayTest() {
        openTab();
        window.resize(1200, 800);
        auto* column = new QVBoxLayout(&window);
        pin = new QLineEdit(&window);
        pin->setObjectName(QStringLiteral("pinField"));
        column->addWidget(pin);
        ScannerOverlay::Options options;
        options.clock = &clock;
        options.onDismiss = [this] { ++pops; };
        overlay = new ScannerOverlay(orders, scanner, false, options, &window);
        column->addWidget(overlay, 1);
        window.show();
        QApplication::setActiveWindow(&window);
        // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used
        // in a constructor.
        EXPECT_TRUE(test_support::waitUntilActive(window));
        // The PIN field shares the window, and keys typed there would be text rather than a scan.
        overlay->setFocus();
        settle();
    }

    // Types the text with the gap between keys, then Enter after the same gap.
    void type(const QString& text, std::chrono::milliseconds gap, bool enter = true) {
        // Keys go where a real keyboard would send them; with nothing focused they go to the
        // window itself.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        for (const QChar c : text) {
            // The key code is unknown on purpose: the character is carried by the event's text
            // alone, so any script can be typed this way.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
            // The gap passes on the manual clock only, so even slow typing takes no real time. It
            // also follows the last character and so precedes Enter.
            clock.advance(gap);
        }
        if (enter) QTest::keyClick(target, Qt::Key_Return);
        settle();
    }
    qint64 quantityOf(qint64 itemId) const { return orders.getItemQty(itemId); }

    QWidget window;
    QLineEdit* pin;
    ScannerOverlay* overlay;
    int pops = 0;
};

TEST_F(ScannerOverlayTest, AScannerTypesOneCodeAndSlowTypingNone) {
    // Thirteen keys at 10 ms apart are to arrive as one code, not as several pieces.
    catalog->items.emplace(QStringLiteral("6281000000113"), item(3, "Dates", "تمر", "30", "6281000000113"));
    type(QStringLiteral("6281000000113"), 10ms);
    EXPECT_EQ(catalog->lookups, (std::vector<QString>{QStringLiteral("6281000000113")}));
    EXPECT_EQ(quantityOf(3), 1);

    // Moves well past the repeat hold, so the missing lookup below can only come from the slow
    // typing.
    clock.advance(2s);
    type(QStringLiteral("6281000000113"), 150ms);
    EXPECT_EQ(catalog->lookups.size(), 1u);

    // Digits of another script (a scanner under an Arabic layout) read as ASCII.
    clock.advance(2s);
    type(QString::fromUtf8("١٢٣٤"), 10ms);
    EXPECT_EQ(catalog->lookups.back(), QStringLiteral("1234"));
    EXPECT_EQ(quantityOf(1), 1);

    // A code over 128 characters is dropped; the next one counts again.
    clock.advance(2s);
    // The count stays at 2, from the Dates scan and the 1234 scan.
    type(QString(129, u'7'), 1ms);
    EXPECT_EQ(catalog->lookups.size(), 2u);
    clock.advance(2s);
    type(QStringLiteral("5678"), 1ms);
    EXPECT_EQ(catalog->lookups.back(), QStringLiteral("5678"));
}

// Scans fall at 0, 300, 750 and 1350 ms. The one at 750 ms is 450 ms after the renewed time and is
// held back; measured from the first scan it would have been sent. The one at 1350 ms is 600 ms
// later and goes through.
TEST_F(ScannerOverlayTest, ARepeatWithin450msIsHeldBackOnTheMonotonicClock) {
    overlay->onBarcodeScanned(QStringLiteral("1234"));
    clock.advance(300ms);
    // The spaces are trimmed before comparing, so this is the same code as before.
    overlay->onBarcodeScanned(QStringLiteral(" 1234 "));  // a repeat: held back, its time renewed
    settle();
    EXPECT_EQ(catalog->lookups.size(), 1u);
    clock.advance(450ms);
    overlay->onBarcodeScanned(QStringLiteral("1234"));  // 450 ms exactly still repeats
    settle();
    EXPECT_EQ(catalog->lookups.size(), 1u);
    clock.advance(600ms);
    // A wall clock set back an hour changes nothing.
    clock.setNow(clock.now().addSecs(-3600));
    overlay->onBarcodeScanned(QStringLiteral("1234"));
    settle();
    EXPECT_EQ(catalog->lookups.size(), 2u);
    EXPECT_EQ(quantityOf(1), 2);
    // Only spaces remain after trimming nothing else, so there is no code to look up.
    overlay->onBarcodeScanned(QStringLiteral("   "));
    settle();
    EXPECT_EQ(catalog->lookups.size(), 2u);
}

// Each part types fast enough to pass for a scanner, so only the focus, the active window or the
// hidden overlay can be what stops the lookup.
TEST_F(ScannerOverlayTest, KeysForATextInputOrAnInactiveWindowAreNeverCodes) {
    LogCapture log;
    pin->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), pin);
    type(QStringLiteral("482913"), 5ms);
    EXPECT_TRUE(catalog->lookups.empty());
    EXPECT_EQ(pin->text(), QStringLiteral("482913"));
    // Digits typed into the PIN field must not appear in the log either.
    EXPECT_FALSE(log.allMessages().join(QLatin1Char('\n')).contains(QStringLiteral("482913")));

    // Another window is active: its keys are not the scanner's.
    overlay->setFocus();
    QWidget other;
    other.resize(200, 200);
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(test_support::waitUntilActive(other));
    ASSERT_FALSE(window.isActiveWindow());
    for (const QChar c : QStringLiteral("1234")) {
        // These go straight to the overlay, bypassing focus, so the inactive window is the only
        // reason left to ignore them.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(overlay, &press);
    }
    QTest::keyClick(overlay, Qt::Key_Return);
    settle();
    EXPECT_TRUE(catalog->lookups.empty());

    // Nor while the overlay is hidden.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(test_support::waitUntilActive(window));
    overlay->hide();
    type(QStringLiteral("1234"), 5ms);
    EXPECT_TRUE(catalog->lookups.empty());
    overlay->show();
    // Hiding a widget takes its focus away, so it is given back before typing. The lookup that
    // follows shows that the overlay listens again.
    overlay->setFocus();
    type(QStringLiteral("1234"), 5ms);
    EXPECT_EQ(catalog->lookups.size(), 1u);
}

TEST_F(ScannerOverlayTest, OutcomesShowAsToastsWithErrorsAlone) {
    overlay->onBarcodeScanned(QStringLiteral("1234"));
    settle();
    ASSERT_TRUE(overlay->toast());
    EXPECT_EQ(overlay->toast()->text(), QStringLiteral("The item Espresso has been added successfully"));
    EXPECT_FALSE(overlay->toast()->isError());

    // Leaves a pause between scans so that the outcomes stay separate.
    clock.advance(1s);
    overlay->onBarcodeScanned(QStringLiteral("9999"));
    settle();
    EXPECT_EQ(overlay->toast()->text(), QStringLiteral("9999 was not found"));
    EXPECT_TRUE(overlay->toast()->isError());

    // A failure's text is shown as it is, not as a code that was not found.
    PosOrdersBloc empty;
    // Shares the catalog but has a cart without an open order: the product is found, and adding it
    // is what fails.
    PosScannerBloc alone(useCase, empty, clock);
    ScannerOverlay::Options options;
    options.clock = &clock;
    // Declared after the blocs it uses, so it is destroyed first and leaves the window's children
    // by itself.
    ScannerOverlay lonely(empty, alone, false, options, &window);
    lonely.onBarcodeScanned(QStringLiteral("1234"));
    settle();
    ASSERT_TRUE(lonely.toast());
    EXPECT_EQ(lonely.toast()->text(), QStringLiteral("No open order"));
    EXPECT_TRUE(lonely.toast()->isError());

    catalog->fails = true;
    // The earlier toast is still the overlay's last one, so the new text shows that the failure
    // replaced it.
    clock.advance(1s);
    overlay->onBarcodeScanned(QStringLiteral("5678"));
    settle();
    EXPECT_EQ(overlay->toast()->text(), QStringLiteral("database is locked"));
}

// Escape publishes idle and closes one route, though the window's Escape shortcut also listens.
TEST(ScannerOverlayEscapeTest, EscapeGivesIdleAndOnePop) {
    ScannerWorld world;
    world.openTab();
    // Puts the scanner into its opened state first, so that the idle state at the end is the work
    // of Escape.
    world.scanner.add(PosScannerOpened{});
    settle();
    auto* router = new AppRouter;
    router->setAnimated(false);
    for (AppRoute route : AppRouteNavigation::all())
        router->setPageBuilder(route, [](const RouteMatch&) { return new QWidget; });
    // Replaces one of the blank pages with the overlay, so Escape meets a real route stack. No
    // onDismiss is given, and the closing is read from the router's depth.
    router->setPageBuilder(AppRoute::customersPage, [&world](const RouteMatch&) -> QWidget* {
        ScannerOverlay::Options options;
        options.clock = &world.clock;
        return new ScannerOverlay(world.orders, world.scanner, false, options);
    });
    AppShortcuts shortcuts(router, router);
    router->go(QStringLiteral("/landing/pos-landing/customers-page"));
    // Each part of the path is a page: landing, pos-landing and customers-page.
    ASSERT_EQ(router->depth(), 3);
    shortcuts.resize(900, 700);
    shortcuts.show();
    QApplication::setActiveWindow(&shortcuts);
    ASSERT_TRUE(test_support::waitUntilActive(shortcuts));
    // Escape is sent to the focused widget below, so the overlay's page must hold the focus in an
    // active window.
    router->currentPage()->setFocus();
    settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    // Depth goes from 3 to 2; had both the overlay and the shortcut acted, it would be 1.
    EXPECT_EQ(router->depth(), 2);
    EXPECT_EQ(world.scanner.state(), PosScannerState(PosScannerIdle{}));
}

// A digit maps by its offset from its script's zero: 0x0663 - 0x0660 = 3 and 0x06F7 - 0x06F0 = 7.
// Other characters come back unchanged.
TEST(KeyboardScannerListenerTest, DigitsOfOtherScriptsAndTextInputs) {
    EXPECT_EQ(KeyboardScannerListener::asciiDigit(QChar(0x0663)), QChar(u'3'));  // Arabic-Indic
    EXPECT_EQ(KeyboardScannerListener::asciiDigit(QChar(0x06F7)), QChar(u'7'));  // Extended Arabic-Indic
    EXPECT_EQ(KeyboardScannerListener::asciiDigit(QChar(u'A')), QChar(u'A'));
    QLineEdit field;
    QWidget plain;
    EXPECT_TRUE(KeyboardScannerListener::isTextInput(&field));
    EXPECT_FALSE(KeyboardScannerListener::isTextInput(&plain));
    // Null is a normal input, since there may be no focused widget; it counts as no text input.
    EXPECT_FALSE(KeyboardScannerListener::isTextInput(nullptr));
}

}  // namespace
