/*
 * Runs the camera scanner pane against a fake camera, a hand-driven clock and a small catalog. A
 * detection goes from the fake camera through the scanner bloc to a catalog lookup, and then
 * either opens the edit sheet or, in multi mode, adds straight to the order. The sheet is edited
 * by keypad taps, and confirming it changes the shared orders bloc, which the tests read back.
 * Results arrive through the event loop, so a test has to pump events between an action and its
 * check.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>

#include "features/point_of_sale/view/widgets/scanner_widget/camera_scanner_pane.h"
#include "features/point_of_sale/view/widgets/scanner_widget/scanner_fixture.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"

using namespace std::chrono_literals;
using namespace scanner_test;

namespace {

// Finds the keypad's own key for a character, with '<' standing for backspace, so "12<" taps 1, 2
// and backspace. A character the keypad lacks gives a default key instead of failing the test.
KeypadKey key(char c) {
    for (const auto& row : KeypadKey::scannerKeypad())
        for (const KeypadKey& k : row)
            if ((c == '<' && k.type == KeypadKeyType::backspace) || (c != '<' && k.label == QString(QChar::fromLatin1(c))))
                return k;
    return {};
}

// ScannerWorld is a base class and the panes are locals of each test, so a pane is destroyed
// before the blocs and the clock it points to.
class CameraScannerPaneTest : public ::testing::Test, protected ScannerWorld {
protected:
    // The pane owns the controller, and the fixture keeps only a plain pointer to it. That pointer
    // is set when the pane calls the factory, and a second pane redirects it to its own camera.
    std::unique_ptr<CameraScannerPane> makePane(bool available = true, bool torch = false) {
        CameraScannerPaneDeps deps;
        deps.orders = &orders;
        deps.scanner = &scanner;
        deps.catalog = useCase;
        deps.clock = &clock;
        deps.makeController = [this, available, torch](Clock&) {
            auto fake = std::make_unique<FakeCameraController>(available, torch);
            camera = fake.get();
            return fake;
        };
        auto pane = std::make_unique<CameraScannerPane>(std::move(deps), [this] { ++backs; });
        pane->resize(900, 800);
        return pane;
    }
    // Taps one key at a time, so each key acts on the buffer the one before it left.
    void keys(CameraScannerPane& pane, const char* typed) {
        for (const char* c = typed; *c; ++c) pane.onKeyTap(key(*c));
    }
    // Delivers a capture holding one code, then pumps events so that the lookup and its outcome
    // are done before the caller checks anything.
    void detect(const char* code) {
        camera->detect({QString::fromLatin1(code)});
        settle();
    }
    // Without a toast this gives an empty string, so a comparison fails with a readable message
    // rather than on a null pointer.
    QString toastOf(CameraScannerPane& pane) const { return pane.toast() ? pane.toast()->text() : QString(); }

    FakeCameraController* camera = nullptr;
    int backs = 0;
};

TEST_F(CameraScannerPaneTest, ASingleScanOpensTheSheetAndAddsItsQuantity) {
    openTab();
    auto pane = makePane();
    EXPECT_TRUE(camera->isRunning());
    detect("1234");
    EXPECT_FALSE(camera->isRunning());  // stopped at the first detection
    ASSERT_TRUE(pane->isSheetOpen());
    EXPECT_EQ(pane->shownPrice(), QStringLiteral("11.50"));
    EXPECT_EQ(pane->shownQuantity(), QStringLiteral("1"));

    // The first key replaces the shown 1 and the second is appended, which gives 12 and not 112.
    // Two backspaces then empty the buffer, and the quantity falls back to 1.
    keys(*pane, "12");
    EXPECT_EQ(pane->sheetQuantity(), 12);
    keys(*pane, "<<");
    EXPECT_EQ(pane->sheetQuantity(), 1);
    EXPECT_EQ(pane->shownQuantity(), QStringLiteral("1"));
    // A typed zero stays visible, but the quantity that would be added does not go below 1.
    keys(*pane, "0");
    EXPECT_EQ(pane->shownQuantity(), QStringLiteral("0"));
    EXPECT_EQ(pane->sheetQuantity(), 1);
    pane->setActiveField(QStringLiteral("qty"));
    keys(*pane, "2");
    // The button carries the line total: 2 x 11.50 = 23.00.
    EXPECT_EQ(pane->confirmText(), QStringLiteral("Add to Cart · 23.00"));
    pane->setActiveField(QStringLiteral("total"));  // refused
    EXPECT_EQ(pane->activeField(), QStringLiteral("qty"));

    pane->addToCart();
    settle();
    EXPECT_FALSE(pane->isSheetOpen());
    // Closing the sheet starts the camera again for the next product.
    EXPECT_TRUE(camera->isRunning());
    EXPECT_EQ(orders.getItemQty(1), 2);
    EXPECT_EQ(toastOf(*pane), QStringLiteral("Added to cart"));
}

TEST_F(CameraScannerPaneTest, ThePriceBufferTakesTwoDecimalsAndFallsBackToTheItemsPrice) {
    openTab();
    auto pane = makePane();
    detect("1234");
    pane->setActiveField(QStringLiteral("price"));
    // A leading point is accepted: ".5" reads as 0.5.
    keys(*pane, ".5");
    EXPECT_EQ(pane->sheetPrice(), amount("0.5"));
    // The 0 still fits as the second decimal and makes ".50"; the 5 after it is the one dropped.
    keys(*pane, "05");  // a third decimal is refused
    EXPECT_EQ(pane->shownPrice(), QStringLiteral(".50"));
    EXPECT_EQ(pane->sheetPrice(), amount("0.5"));
    // The buffer already has a point, so both of these are ignored.
    keys(*pane, "..");
    EXPECT_EQ(pane->inputBuffer(), QStringLiteral(".50"));
    // Three backspaces remove the three characters of ".50".
    keys(*pane, "<<<");
    EXPECT_EQ(pane->sheetPrice(), amount("11.50"));  // an empty buffer gives back the item's own price
    EXPECT_EQ(pane->shownPrice(), QStringLiteral("11.50"));
    // Typing now starts from an empty buffer, and the final 5 would be a third decimal, so "1.00"
    // remains.
    keys(*pane, "1.005");
    EXPECT_EQ(pane->inputBuffer(), QStringLiteral("1.00"));
    EXPECT_EQ(pane->sheetPrice(), amount("1"));
}

// Follows one line through an edit, which sets its quantity, and then through a scan of the same
// product, which adds to it.
TEST_F(CameraScannerPaneTest, EditingALineSendsTheQuantityThenThePrice) {
    openTab();
    orders.add(PosOrdersAddItem{catalog->items.at(QStringLiteral("1234")), 3});
    settle();
    auto pane = makePane();
    const PosCartLineEntity line = orders.state().activeTab().order.items.values().front();
    pane->openCartItemPopup(line);
    EXPECT_FALSE(camera->isRunning());
    EXPECT_EQ(pane->editedLine(), std::optional<qint64>(1));
    // The sheet opens on the line's own values: 3 x 11.50 = 34.50.
    EXPECT_EQ(pane->confirmText(), QStringLiteral("Update · 34.50"));
    keys(*pane, "5");  // typing right after opening replaces the shown value
    pane->setActiveField(QStringLiteral("price"));
    keys(*pane, "10");
    pane->addToCart();
    settle();
    const PosCartLineEntity updated = orders.state().activeTab().order.items.values().front();
    // Editing replaces the quantity, so 3 becomes 5 and not 8.
    EXPECT_EQ(updated.quantity, 5);
    EXPECT_EQ(updated.unitPrice, amount("10"));
    EXPECT_EQ(toastOf(*pane), QStringLiteral("Added to cart"));

    // A scanned product already on the tab adds its quantity; the line keeps its price.
    clock.advance(3s);
    detect("1234");
    pane->setActiveField(QStringLiteral("price"));
    keys(*pane, "99");
    pane->addToCart();
    settle();
    // 5 + 1 = 6, and the 99 typed into the sheet has no effect on the line's price of 10.
    EXPECT_EQ(orders.state().activeTab().order.items.values().back().quantity, 6);
    EXPECT_EQ(orders.state().activeTab().order.items.values().back().unitPrice, amount("10"));
}

// In single mode a detection stops the camera, so each outcome that opens no sheet has to start it
// again, or scanning would end there.
TEST_F(CameraScannerPaneTest, UnknownCodesAndFailedLookupsRestartTheCamera) {
    openTab();
    auto pane = makePane();
    detect("0000");
    EXPECT_EQ(toastOf(*pane), QStringLiteral("Barcode not found: 0000"));
    EXPECT_TRUE(camera->isRunning());
    EXPECT_FALSE(pane->isSheetOpen());

    catalog->fails = true;
    detect("5678");
    EXPECT_EQ(toastOf(*pane), QStringLiteral("Barcode lookup failed: database is locked"));
    EXPECT_TRUE(camera->isRunning());
    EXPECT_FALSE(pane->isSheetOpen());

    // Captures without a first value, or with one longer than any product code, are ignored.
    camera->detect({QString(129, u'4')});
    // Only the first value of a capture counts: the 1234 behind an empty first value is not looked
    // up.
    camera->detect({});
    camera->detect({QString(), QStringLiteral("1234")});
    settle();
    // The two lookups are 0000 and the failed 5678; the three captures above add none.
    EXPECT_EQ(catalog->lookups.size(), 2u);
}

// No tab is opened here, so the add is refused. The sheet stays open with its entry, and the
// camera stays stopped behind it.
TEST_F(CameraScannerPaneTest, NoOpenOrderKeepsTheSheet) {
    auto pane = makePane();
    detect("1234");
    ASSERT_TRUE(pane->isSheetOpen());
    pane->addToCart();
    settle();
    EXPECT_TRUE(pane->isSheetOpen());
    EXPECT_EQ(toastOf(*pane), QStringLiteral("No open order"));
    EXPECT_TRUE(pane->toast()->isError());
    EXPECT_FALSE(camera->isRunning());
}

// The window runs from the last time a code was sent, not from when it was last seen; otherwise a
// code held in view would never be sent again.
TEST_F(CameraScannerPaneTest, MultiModeResendsAHeldCodeEvery2sOnTheMonotonicClock) {
    openTab();
    auto pane = makePane();
    pane->setSingleMode(false);
    // Detections fall at 0, 500, 1000, 1500 and 2000 ms. The first and last are sent, so exactly 2
    // s is enough to send again. The clock stands at 2500 ms after the loop.
    for (int i = 0; i < 5; ++i) {  // held in view: a detection every 500 ms for 2 s
        detect("1234");
        clock.advance(500ms);
    }
    EXPECT_EQ(catalog->lookups.size(), 2u);  // at 0 and at 2 s
    EXPECT_EQ(orders.getItemQty(1), 2);
    EXPECT_FALSE(pane->isSheetOpen());

    // Another code is sent at once (the window holds repeats of one code only).
    detect("5678");
    EXPECT_EQ(orders.getItemQty(2), 1);
    clock.advance(1s);
    // A wall clock set back an hour neither reopens nor closes the window.
    clock.setNow(clock.now().addSecs(-3600));
    // Only 1 s of monotonic time has passed since 5678 was sent, so it is held back; the next
    // second completes the window.
    detect("5678");
    EXPECT_EQ(orders.getItemQty(2), 1);
    clock.advance(1s);
    detect("5678");
    EXPECT_EQ(orders.getItemQty(2), 2);
}

TEST_F(CameraScannerPaneTest, WithoutACameraThePreviewSaysSoAndBackStillWorks) {
    auto pane = makePane(false);
    auto* text = pane->findChild<QLabel*>(QStringLiteral("noCameraText"));
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->isHidden());
    EXPECT_EQ(text->text(), QStringLiteral("No camera available"));
    EXPECT_TRUE(pane->findChild<QAbstractButton*>(QStringLiteral("cameraTorch"))->isHidden());
    pane->findChild<QAbstractButton*>(QStringLiteral("cameraBack"))->click();
    EXPECT_EQ(backs, 1);
    // Without a camera the toggle leaves the torch off.
    pane->toggleTorch();
    EXPECT_FALSE(pane->isTorchOn());

    // From here on the camera pointer means this second pane's controller, although the first pane
    // is still alive.
    auto lit = makePane(true, true);
    EXPECT_TRUE(lit->findChild<QLabel*>(QStringLiteral("noCameraText"))->isHidden());
    EXPECT_FALSE(lit->findChild<QAbstractButton*>(QStringLiteral("cameraTorch"))->isHidden());
    lit->toggleTorch();
    // The pane's state and the controller's are both checked, so a toggle that only changed the
    // button would fail.
    EXPECT_TRUE(lit->isTorchOn());
    EXPECT_TRUE(camera->isTorchOn());
}

TEST_F(CameraScannerPaneTest, TheStripListsTheTabNewestFirstAndRemovesLines) {
    openTab();
    orders.add(PosOrdersAddItem{catalog->items.at(QStringLiteral("1234")), 1});
    orders.add(PosOrdersAddItem{catalog->items.at(QStringLiteral("5678")), 2});
    settle();
    auto pane = makePane();
    auto* strip = pane->findChild<QWidget*>(QStringLiteral("cartStrip"));
    ASSERT_TRUE(strip);
    EXPECT_FALSE(strip->isHidden());
    auto* row = strip->findChild<QWidget*>(QStringLiteral("cartStripRow"));
    ASSERT_TRUE(row);
    QList<QWidget*> chips;
    // Direct children come back in the order they were added to the row, so the front chip is the
    // first one built. Other widgets in the row are skipped by name.
    for (QWidget* w : row->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->objectName().startsWith(QStringLiteral("cartChip_"))) chips << w;
    ASSERT_EQ(chips.size(), 2);
    EXPECT_EQ(chips.front()->objectName(), QStringLiteral("cartChip_2"));
    pane->removeCartItem(2);
    settle();
    // The line held two pieces, and removing it takes both, not one.
    EXPECT_EQ(orders.getItemQty(2), 0);
}

}  // namespace
