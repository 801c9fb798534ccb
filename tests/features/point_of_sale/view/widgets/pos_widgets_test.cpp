/*
 * Drives the point-of-sale widgets through taps, key presses and bloc events, and checks both what
 * they show and what they leave in the bloc state. The order pane tests send events to the orders
 * bloc and keypad keys to the pane, settling after each, so every tap meets an up-to-date pane.
 * The catalog pane tests replace time with a manual clock and the download phase with a captured
 * listener, so waits of seconds pass at once. Where data comes from the database or layout runs in
 * batches, they poll with a deadline instead of settling. The stepper, the note page and the grid
 * model are tested without the panes.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "core/helpers/clock.h"
#include "features/point_of_sale/view/catalog_pane.h"
#include "features/point_of_sale/view/order_pane.h"
#include "features/point_of_sale/view/widgets/category_chip_strip.h"
#include "features/point_of_sale/view/widgets/product_note_modal.h"
#include "features/point_of_sale/view/widgets/quantity_stepper.h"
#include "support/await.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/snack_bar.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "features/point_of_sale/view/widgets/pos_widgets_fixture.h"

namespace {

// Only for valid literals, since a failed parse would be dereferenced.
Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }
KeypadKey digit(const char* d) { return {KeypadKeyType::number, QString::fromLatin1(d), {}, {}, {}}; }
const KeypadKey kDot{KeypadKeyType::dot, QStringLiteral("."), {}, {}, {}};
const KeypadKey kDel{KeypadKeyType::backspace, QStringLiteral("Del"), QStringLiteral("backspace"), {}, {}};
KeypadKey field(KeypadMode mode) { return {KeypadKeyType::selectField, QStringLiteral("f"), {}, mode, {}}; }

TEST(PosQuantityStepper, ClampsTypingAndShowsTheDeleteIconAtOne) {
    std::vector<int> reported;
    // Starts at 5 in the range 0 to 999.
    pos::QuantityStepper stepper({0, 999, 5, [&](int v) { reported.push_back(v); }, true, pos::QtyStepperSize::sm});
    // Select all and Backspace empty the field, which then falls back to the minimum, 0, and
    // reports it.
    QTest::keyClick(stepper.field(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(stepper.field(), Qt::Key_Backspace);
    EXPECT_EQ(stepper.text(), QStringLiteral("0"));
    QTest::keyClick(stepper.field(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(stepper.field(), QStringLiteral("1500"));
    EXPECT_EQ(stepper.text(), QStringLiteral("999"));
    // Only the first and last reports are checked, so what is reported while the digits of 1500
    // arrive one by one stays open.
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.front(), 0);
    EXPECT_EQ(reported.back(), 999);

    // From here the list must hold only what clicks report: setValue itself reports nothing. Minus
    // at 1 reports 0, while minus at 0 and plus at 999 are at the ends of the range and add no
    // entry.
    reported.clear();
    stepper.setValue(1);
    EXPECT_TRUE(stepper.minusDeletes());
    stepper.minusButton()->click();
    EXPECT_EQ(reported, (std::vector<int>{0}));
    stepper.setValue(0);
    stepper.minusButton()->click();
    stepper.setValue(999);
    stepper.plusButton()->click();
    EXPECT_EQ(reported, (std::vector<int>{0}));
}

class OrderPaneTest : public ::testing::Test, protected PosWidgetsFixture {
protected:
    // The pane works on the fixture's orders bloc. That bloc sits in a base class, so it exists
    // before the pane and is destroyed after it.
    OrderPaneTest() : pane(orders) { pane.resize(380, 800); }
    void send(PosOrdersEvent e) {
        orders.add(std::move(e));
        settle();
    }
    void tap(const KeypadKey& key) {
        pane.onKeyTap(key);
        settle();
    }
    // Needs an open tab that holds the id, since the lookup is dereferenced unchecked. Call it
    // again after each event rather than keeping the reference, because the state may have been
    // replaced.
    const PosCartLineEntity& line(qint64 id) { return *orders.state().activeTab().order.items.find(id); }
    OrderPane pane;
};

TEST_F(OrderPaneTest, KeypadEditsTheSelectedLine) {
    tap(digit("1"));  // no tab: nothing
    send(PosOrdersCreateNewOrder{});
    send(PosOrdersAddItem{item(1, "Tea", "شاي", "10"), 1});
    // A typed 0 leaves the quantity at 1 instead of removing the line, and the 5 that follows
    // replaces the zero, giving 5 and not 05.
    tap(digit("0"));
    EXPECT_EQ(line(1).quantity, 1);
    tap(digit("5"));
    EXPECT_EQ(line(1).quantity, 5);
    // Quantities are whole here, so the dot leaves the input at "5".
    tap(kDot);
    EXPECT_EQ(pane.inputText(), QStringLiteral("5"));  // a lone zero gives way to the next digit

    // Choosing another field loads the line's current value into the input, with two decimals for
    // a price.
    tap(field(KeypadMode::price));
    EXPECT_EQ(pane.inputText(), QStringLiteral("10.00"));
    // An empty key input clears the loaded "10.00", so that the next digits start a new number.
    send(PosOrdersKeyInput{QString()});
    for (const char* k : {"1", "2"}) tap(digit(k));
    tap(kDot);
    EXPECT_EQ(line(1).unitPrice, m("12"));  // "12." prices 12
    // A second dot is dropped, so the 5 that follows makes 12.5.
    tap(kDot);
    EXPECT_EQ(pane.inputText(), QStringLiteral("12."));
    tap(digit("5"));
    EXPECT_EQ(line(1).unitPrice, m("12.5"));

    tap(field(KeypadMode::discount));
    // The digits 1, 5, 0 would make 150 percent; the discount is held at 100.
    send(PosOrdersKeyInput{QString()});
    for (const char* k : {"1", "5", "0"}) tap(digit(k));
    EXPECT_EQ(line(1).discountPercent, m("100"));
    EXPECT_TRUE(pane.discountRowShown());

    // A line without a discount shows "0" in the field; typing 10 reads "10", not "010".
    send(PosOrdersAddItem{item(2, "Cake", "كعكة", "20"), 1});
    tap(field(KeypadMode::discount));
    EXPECT_EQ(pane.inputText(), QStringLiteral("0"));
    for (const char* k : {"1", "0"}) tap(digit(k));
    EXPECT_EQ(pane.inputText(), QStringLiteral("10"));
    EXPECT_EQ(line(2).discountPercent, m("10"));
}

TEST_F(OrderPaneTest, DeleteOnAnEmptyQuantityStepsDownAndRemoves) {
    send(PosOrdersCreateNewOrder{});
    send(PosOrdersAddItem{item(1, "Tea", "شاي", "10"), 2});
    EXPECT_FALSE(pane.discountRowShown());
    // Nothing has been typed since the line was added, so Delete acts on the quantity itself: 2
    // becomes 1, and the next Delete removes the line.
    tap(kDel);
    EXPECT_EQ(line(1).quantity, 1);
    tap(kDel);
    EXPECT_TRUE(orders.state().activeTab().order.items.empty());
    // An order without lines cannot be continued.
    EXPECT_FALSE(pane.continueButton()->isEnabled());
}

TEST_F(OrderPaneTest, ALockedLineKeepsItsQuantityPriceAndRemoveButton) {
    send(PosOrdersCreateNewOrder{});
    // With no tax, 2 x 10 comes to exactly the 20 of the card tender below, so the approved
    // payment covers the whole order.
    send(PosOrdersAddItem{item(4, "Tea", "شاي", "10", "0"), 2});
    send(PosOrdersAddTender{QStringLiteral("Card"), m("20"), QStringLiteral("card")});
    send(PosOrdersBeginCollection{});
    send(PosOrdersUpdateTenderStatus{QStringLiteral("card"), TenderStatus::approved, {}, {}, {}, {}});
    // Pausing leads back to editing with the approved tender still in place, and that is what
    // locks the line already there.
    send(PosOrdersPauseCollection{});
    EXPECT_TRUE(pane.lockBannerShown());
    // Neither key has an effect: Delete would have made the quantity 1, and the price key would
    // have moved the active field away from qty.
    tap(kDel);
    tap(field(KeypadMode::price));
    EXPECT_EQ(orders.state().activeTab().order.activeField, KeypadMode::qty);
    EXPECT_EQ(line(4).quantity, 2);
    EXPECT_TRUE(pane.lineModel()->isLocked(0));
    // The lock holds for single lines, not for the order: a line added after the payment stays
    // editable.
    send(PosOrdersAddItem{item(9, "Water", "ماء", "2"), 1});
    EXPECT_FALSE(pane.lineModel()->isLocked(1));
}

TEST_F(OrderPaneTest, ScannerFocusShowsTheSelectedLineOnly) {
    send(PosOrdersCreateNewOrder{});
    send(PosOrdersAddItem{item(1, "Tea", "شاي", "10"), 1});
    send(PosOrdersAddItem{item(2, "Water", "ماء", "2"), 1});
    // The change of view narrows this pane to one line and hides its totals, though the order
    // still holds two.
    send(PosOrdersChangeView{});
    EXPECT_EQ(pane.lineModel()->rowCount(), 1);
    EXPECT_FALSE(pane.totalsShown());
    EXPECT_EQ(pane.titleText(), QStringLiteral("Item Details"));
    // Built with the flag set, a pane over the same bloc ignores the narrowed view and shows both
    // lines and the totals.
    OrderPane drawer(orders, true);
    EXPECT_EQ(drawer.lineModel()->rowCount(), 2);
    EXPECT_TRUE(drawer.totalsShown());
    EXPECT_EQ(drawer.continueButton()->height(), 52);
}

// Typing a quantity whose figures Money cannot hold used to crash the pane's render.
TEST_F(OrderPaneTest, AQuantityTooLargeForTheCartIsRefusedWithAMessage) {
    send(PosOrdersCreateNewOrder{});
    send(PosOrdersAddItem{item(1, "Tea", "شاي", "1000000"), 1});
    for (const char* k : {"5", "5", "5", "5", "5", "5", "5", "5"}) tap(digit(k));  // 55,555,555 x 1,000,000
    // Seven fives at 1,000,000 each come to about 5.6 trillion and are accepted. The eighth would
    // make it ten times as much, so the line keeps its last accepted quantity.
    EXPECT_EQ(line(1).quantity, 5'555'555);  // the last digit was refused
    const auto bars = SnackBar::shownIn(&pane);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_TRUE(bars.front()->isError());
    EXPECT_EQ(bars.front()->messageText()->text(), QStringLiteral("This amount is too large for the cart."));
    SnackBar::clear(&pane);
}

TEST_F(OrderPaneTest, TotalsShowTheExactFigures) {
    send(PosOrdersCreateNewOrder{});
    send(PosOrdersAddItem{item(1, "Tea", "شاي", "8.70"), 1});
    // 8.70 plus 15 percent is exactly 10.005, which rounds up to 10.01. In binary floating point
    // the product can fall just below the half and show 10.00.
    EXPECT_EQ(pane.totalText(), QStringLiteral("10.01"));
}

class CatalogPaneTest : public ::testing::Test, protected PosWidgetsFixture {
protected:
    // The pane uses the fixture's blocs, search field and clock, so a test must let it go before
    // the fixture ends; a local variable in the test body does.
    std::unique_ptr<CatalogPane> makePane(bool narrow = false) {
        return std::make_unique<CatalogPane>(catalog, orders, &search, CatalogPane::Options{narrow, {}, phase(), &clock});
    }
    // Captures the pane's listener so that a test can announce phases by hand. The listener is
    // empty until a pane is built, and a second pane replaces it.
    BootstrapPhaseSource phase() {
        return [this](QObject*, std::function<void(const QString&)> onValue) {
            phaseListener = std::move(onValue);
            return db::WatchSubscription();
        };
    }
    ManualClock clock;
    TextController search;
    std::function<void(const QString&)> phaseListener;
};

TEST_F(CatalogPaneTest, ColumnsFollowTheGridWidth) {
    // The checks stand on both sides of a step: the second column starts at 520 and the fourth at
    // 980.
    EXPECT_EQ(CatalogPane::columnsFor(979), 3);
    EXPECT_EQ(CatalogPane::columnsFor(980), 4);
    EXPECT_EQ(CatalogPane::columnsFor(519), 1);
    EXPECT_EQ(CatalogPane::columnsFor(520), 2);
    auto pane = makePane();
    catalog.add(PosCatalogItemsUpdated{sampleItems()});
    settle();
    // The item view itself is fixed at 980, the narrowest width with four columns, because the
    // columns follow the grid and not the pane around it.
    pane->itemView()->setFixedWidth(980);
    pane->resize(980, 600);
    pane->show();
    settle();
    EXPECT_EQ(pane->gridColumns(), 4);
    // The fourth card shares its top with the first, so four cards really stand in one row.
    EXPECT_EQ(pane->cardRect(3).top(), pane->cardRect(0).top()) << pane->itemView()->viewport()->width() << " "
                                                                << pane->itemView()->gridSize().width() << " "
                                                                << pane->cardRect(3).left();
}

TEST_F(CatalogPaneTest, AnEmptyCatalogLoadsForTwoAndAHalfSecondsThenShowsTheEmptyView) {
    auto pane = makePane();
    pane->resize(900, 600);
    EXPECT_TRUE(pane->loadingShown());
    phaseListener(QStringLiteral("in_progress"));
    // 2600 ms is just past the two and a half seconds, so only the running download keeps the
    // loading view up.
    clock.advance(std::chrono::milliseconds(2600));
    EXPECT_TRUE(pane->loadingShown());  // the first download is running
    phaseListener(QStringLiteral("completed"));
    // The clock has not moved since, so the end of the download alone brings the empty view.
    EXPECT_TRUE(pane->emptyViewShown());
    EXPECT_EQ(pane->emptyText(), QStringLiteral("No Items Found"));
}

TEST_F(CatalogPaneTest, TheEmptyCatalogOfATillWhoseFirstDownloadNeverRanOffersTheReload) {
    int reloads = 0;
    CatalogPane pane(catalog, orders, &search, CatalogPane::Options{false, {}, phase(), &clock, [&reloads] { ++reloads; }});
    pane.resize(900, 600);
    pane.show();
    // No download is running here, so the wait ends after two and a half seconds with the empty
    // view, this time with the reload button.
    phaseListener(QStringLiteral("not_started"));
    clock.advance(std::chrono::milliseconds(2600));
    settle();
    ASSERT_TRUE(pane.emptyViewShown());
    EXPECT_TRUE(pane.offersReload());
    auto* reload = pane.findChild<QPushButton*>(QStringLiteral("catalogReload"));
    ASSERT_NE(reload, nullptr);
    EXPECT_EQ(reload->text(), QStringLiteral("Reload Data"));
    reload->click();
    EXPECT_EQ(reloads, 1);
    phaseListener(QStringLiteral("completed"));  // downloaded, and nothing to sell: no offer
    EXPECT_FALSE(pane.offersReload());
}

TEST_F(CatalogPaneTest, APaneMadeAnewWithAnEmptyFieldShowsTheWholeCatalog) {
    catalog.add(PosCatalogItemsUpdated{sampleItems()});
    catalog.add(PosCatalogSearched{QStringLiteral("tea")});
    settle();
    // Makes sure that the old query is really in the state; otherwise the final check would pass
    // without the pane doing anything.
    ASSERT_EQ(catalog.state().searchQuery, QStringLiteral("tea"));
    auto pane = makePane();  // a rebind rebuilds the shell, its search field empty
    settle();
    EXPECT_TRUE(catalog.state().searchQuery.isEmpty());
}

TEST_F(CatalogPaneTest, AReloadThatEmptiesTheCatalogWaitsAtMostThirtySeconds) {
    catalog.add(PosCatalogItemsUpdated{sampleItems()});
    settle();
    auto pane = makePane();
    // Uses up the opening wait while there are items, so the loading view seen below can only come
    // from the list becoming empty.
    clock.advance(std::chrono::milliseconds(2600));
    catalog.add(PosCatalogItemsUpdated{{}});
    settle();
    EXPECT_TRUE(pane->loadingShown());
    // One second past the limit of thirty, with no phase announced at all.
    clock.advance(std::chrono::seconds(31));
    EXPECT_TRUE(pane->emptyViewShown());
}

TEST_F(CatalogPaneTest, CardActionsChangeTheCart) {
    orders.add(PosOrdersCreateNewOrder{});
    settle();
    auto pane = makePane();
    const PosItemEntity tea = sampleItems().front();
    // The number is the new total and not a step: 1 and then 2 give 2, not 3. Zero takes the item
    // out of the cart.
    pane->quantityChanged(tea, 1);
    settle();
    EXPECT_EQ(orders.getItemQty(1), 1);
    pane->quantityChanged(tea, 2);
    settle();
    EXPECT_EQ(orders.getItemQty(1), 2);
    pane->quantityChanged(tea, 0);
    settle();
    EXPECT_EQ(orders.getItemQty(1), 0);
}

TEST_F(CatalogPaneTest, CategoryChipsChooseAndClearTheCategory) {
    // Stored before the bloc starts, so the first lists it reads already hold the samples.
    storeSamples();
    catalog.add(PosCatalogStarted{});
    auto pane = makePane();
    pane->resize(900, 600);
    pane->show();
    clock.advance(std::chrono::milliseconds(2600));
    // "All" and the three main categories make four chips; the two sub-categories are not in this
    // row.
    ASSERT_TRUE(test_support::waitUntil([&] { return pane->categoryStrip() && pane->categoryStrip()->count() == 4; }))
        << catalog.state().describe().toStdString() << (pane->categoryStrip() ? pane->categoryStrip()->count() : -1);
    // Fetches the strip anew for each tap, since a pointer kept from before could be stale if the
    // pane had replaced it.
    auto tap = [&](int index) {
        CategoryChipStrip* strip = pane->categoryStrip();
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->chipRect(index).center());
        settle();
    };
    struct Step {
        const char* name;
        int chip;
        std::optional<qint64> category;
        std::vector<CategoryChipStrip::Chip> shown;
    };
    // The categories come sorted by name: Bakery, Drinks (with Cold and Hot), Snacks.
    const std::vector<Step> steps = {
        {"a main category without sub-categories", 1, 2,
         {{QStringLiteral("All"), false}, {QStringLiteral("Bakery"), true}, {QStringLiteral("Drinks"), false},
          {QStringLiteral("Snacks"), false}}},
        {"its chip again", 1, std::nullopt,
         {{QStringLiteral("All"), true}, {QStringLiteral("Bakery"), false}, {QStringLiteral("Drinks"), false},
          {QStringLiteral("Snacks"), false}}},
        {"one with sub-categories", 2, 1, {{QStringLiteral("All"), true}, {QStringLiteral("Cold"), false}, {QStringLiteral("Hot"), false}}},
    };
    // The steps build on each other: the second taps the chip chosen by the first and so clears
    // it, and the third starts from no category. Their order must be kept.
    for (const Step& step : steps) {
        tap(step.chip);
        // The state is awaited before the row, because the chips follow the state and may still
        // show the old list.
        ASSERT_TRUE(test_support::waitUntil([&] { return catalog.state().selectedCategoryId == step.category; })) << step.name;
        ASSERT_TRUE(test_support::waitUntil([&] {
            CategoryChipStrip* strip = pane->categoryStrip();
            if (!strip || strip->count() != int(step.shown.size())) return false;
            for (int i = 0; i < strip->count(); ++i)
                if (!(strip->chip(i) == step.shown[std::size_t(i)])) return false;
            return true;
        })) << step.name;
    }
    // The row now reads All, Cold, Hot, so chip 1 is the sub-category with id 12.
    tap(1);  // "Cold"
    ASSERT_TRUE(test_support::waitUntil([&] { return catalog.state().selectedSubcategoryId == 12; }));
    auto* main = pane->findChild<QPushButton*>(QStringLiteral("mainCategoryChip"));
    ASSERT_NE(main, nullptr);
    // Inside a main category this chip is the way back: a click clears the choice.
    main->click();
    ASSERT_TRUE(test_support::waitUntil([&] { return !catalog.state().selectedCategoryId; }));
}

// The row keeps its strip and gives it new chips: a tap leaves the row scrolled where it was;
// another list (a main category's sub-categories) starts at its first chip.
TEST_F(CatalogPaneTest, ATapLeavesTheRowWhereItWasAndAnotherListStartsAtItsFirstChip) {
    std::vector<db::CategoriesCompanion> categories;
    for (int id = 1; id <= 60; ++id) {
        // The two-digit padding makes the order by name equal the order by id, so chip n is
        // category n, with "All" at 0. Unpadded, "Category 10" would sort before "Category 2".
        db::CategoriesCompanion values = db::CategoriesCompanion::insert(QStringLiteral("{\"en\":\"Category %1\"}").arg(id, 2, 10, QLatin1Char('0')));
        values.id = id;
        values.isActive = true;
        categories.push_back(values);
    }
    db::CategoriesCompanion sub = db::CategoriesCompanion::insert(QStringLiteral("{\"en\":\"Sub\"}"));
    sub.id = 1001;
    // Makes 41 the one category whose tap opens another list; 20, tapped first, has no
    // sub-categories and keeps the row.
    sub.parentId = 41;
    sub.isActive = true;
    categories.push_back(sub);
    test_support::await(dao->upsertCategories(categories));
    catalog.add(PosCatalogStarted{});
    auto pane = makePane();
    pane->resize(900, 600);
    pane->show();
    clock.advance(std::chrono::milliseconds(2600));
    ASSERT_TRUE(test_support::waitUntil([&] { return pane->categoryStrip() && pane->categoryStrip()->count() == 61; }));
    CategoryChipStrip* strip = pane->categoryStrip();
    auto* area = pane->findChild<QScrollArea*>(QStringLiteral("chipStrip"));
    ASSERT_NE(area, nullptr);
    // The scroll bar limits a value to its range, so 1500 would not hold before the sixty-one
    // chips are laid out.
    ASSERT_TRUE(test_support::waitUntil([&] { return area->horizontalScrollBar()->maximum() > 1500; }));
    area->horizontalScrollBar()->setValue(1500);
    strip->tap(20);
    ASSERT_TRUE(test_support::waitUntil([&] { return strip->chip(20).selected && catalog.state().selectedCategoryId == 20; }));
    // The pointer is compared to show that the strip was updated and not rebuilt, which would have
    // lost the scroll position.
    EXPECT_EQ(pane->categoryStrip(), strip);
    EXPECT_EQ(area->horizontalScrollBar()->value(), 1500);
    strip->tap(41);
    // The new row holds "All" and "Sub".
    ASSERT_TRUE(test_support::waitUntil([&] { return pane->categoryStrip() && pane->categoryStrip()->count() == 2; }));
    EXPECT_EQ(pane->categoryStrip()->chip(1).text, QStringLiteral("Sub"));
    EXPECT_EQ(area->horizontalScrollBar()->value(), 0);
    EXPECT_NE(pane->findChild<QPushButton*>(QStringLiteral("mainCategoryChip")), nullptr);
}

// A long list is laid out a batch at a time: the first cards stand at once, and every card,
// the last included, gets its place in the grid.
TEST_F(CatalogPaneTest, ALongListShowsItsFirstCardsAtOnceThenPlacesEveryCard) {
    std::vector<PosItemEntity> items;
    for (int id = 1; id <= 20'000; ++id) items.push_back(item(id, "Tea", "شاي", "8.70"));
    auto pane = makePane();
    pane->resize(1000, 700);
    pane->show();
    clock.advance(std::chrono::milliseconds(2600));
    catalog.add(PosCatalogItemsUpdated{items});
    ASSERT_TRUE(test_support::waitUntil([&] { return pane->itemModel()->rowCount() == 20'000; }));
    settle();
    EXPECT_EQ(pane->gridColumns(), 4);
    EXPECT_TRUE(pane->cardRect(0).isValid());
    EXPECT_EQ(pane->cardRect(3).top(), pane->cardRect(0).top());
    // A card has no valid rectangle until its batch has been laid out, so the last one has to be
    // waited for.
    ASSERT_TRUE(test_support::waitUntil([&] { return pane->cardRect(19'999).isValid(); }));
    // 19,995 and 19,999 are four apart, one row in a grid of four columns, so the distance must
    // equal that between cards 0 and 4. A gap or overlap between late batches would show here.
    EXPECT_EQ(pane->cardRect(19'999).top() - pane->cardRect(19'995).top(), pane->cardRect(4).top() - pane->cardRect(0).top());
    pane->itemView()->scrollToBottom();
    settle();
    EXPECT_TRUE(pane->itemView()->viewport()->rect().intersects(pane->cardRect(19'999)));
}

// An emptied note was passed as none and kept the old note.
TEST(PosProductNotePage, AnEmptiedNoteIsHandedOverAsEmpty) {
    std::optional<std::pair<int, QString>> added;
    PosProductNotePage page(2, PosWidgetsFixture::item(1, "Tea", "شاي", "10"), QStringLiteral("no ice"),
                            [&](int q, QString note) -> QCoro::Task<> {
                                added = {q, note};
                                co_return;
                            },
                            false);
    EXPECT_TRUE(page.captionShown());
    // Three spaces count as an empty note: the caption goes, and the note arrives as an empty
    // string rather than as blanks.
    page.noteField()->setPlainText(QStringLiteral("   "));
    EXPECT_FALSE(page.captionShown());
    // Runs the add to its end, so that the result is there for the checks.
    test_support::await(page.handleAdd());
    ASSERT_TRUE(added);
    EXPECT_EQ(added->first, 2);
    EXPECT_TRUE(added->second.isEmpty());
}

TEST(PosProductNotePage, AProductNotInTheTabStartsAtZeroWithAddDisabled) {
    PosProductNotePage page(0, PosWidgetsFixture::item(1, "Tea", "شاي", "10"), QString(),
                            [](int, QString) -> QCoro::Task<> { co_return; }, false);
    EXPECT_FALSE(page.addButton()->isEnabled());
    EXPECT_FALSE(page.stepper()->field()->isEnabled());
    // The first piece has to come from the plus button, because the field takes no typing at zero.
    // Reaching 1 enables the add button.
    page.stepper()->plusButton()->click();
    EXPECT_EQ(page.quantity(), 1);
    EXPECT_TRUE(page.addButton()->isEnabled());
    // With the last argument true, the field can be typed in even at zero.
    PosProductNotePage compact(0, PosWidgetsFixture::item(1, "Tea", "شاي", "10"), QString(),
                               [](int, QString) -> QCoro::Task<> { co_return; }, true);
    EXPECT_TRUE(compact.stepper()->field()->isEnabled());
}

}  // namespace

// The grid's model takes each new list as it is shared: the same list again changes nothing, a
// changed figure in place repaints that row only (the model still reads the new figure), and
// other items reset the grid.
TEST(ProductListModelTest, ANewListRepaintsOnlyItsChangedRowsOrResetsTheGrid) {
    using Fixture = PosWidgetsFixture;
    const SharedList<PosItemEntity> first = std::vector{Fixture::item(1, "Tea", "شاي", "8.70"),
                                                        Fixture::item(2, "Cake", "كعكة", "12.00"),
                                                        Fixture::item(3, "Juice", "عصير", "6.50")};
    std::vector<PosItemEntity> restocked = first.vector();
    restocked[1].stock = 4;
    // Another id in the third row makes it a different item, which a repaint in place cannot
    // express.
    std::vector<PosItemEntity> others = first.vector();
    others[2].id = 9;
    ProductListModel model;
    model.setItems(first);
    // Counting starts after the first list is in, so the signals of that load are left out.
    std::vector<std::pair<int, int>> changed;
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&](const QModelIndex& from, const QModelIndex& to) {
        changed.emplace_back(from.row(), to.row());
    });
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });

    model.setItems(first);
    // An equal list in storage of its own must be as silent as the shared one, so the contents
    // decide and not only the identity.
    model.setItems(SharedList<PosItemEntity>(first.vector()));
    EXPECT_TRUE(changed.empty());
    EXPECT_EQ(resets, 0);

    model.setItems(restocked);
    EXPECT_EQ(changed, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(model.item(1).stock, 4);
    EXPECT_EQ(resets, 0);

    model.setItems(others);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(model.item(2).id, 9);
    // Going from the restocked list to this one also changes the stock in row 1, but the reset
    // covers it and no further row is announced.
    EXPECT_EQ(changed.size(), 1u);
}
