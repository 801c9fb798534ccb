/*
 * Shows the inventory screen in a test window, with a test server behind it, and checks both what
 * the widgets display and which events reach the bloc. The fixture tests open the screen through
 * one helper and then read two traces: the recorded event strings and the queries sent to the
 * stock path. Work finishes asynchronously, so most actions are followed by waitUntil or settle
 * before their outcome is judged, and clearEvents marks the point from which events count. The
 * language test builds its own themed window instead, because the language has to change while the
 * screen is open.
 */
#include "features/inventory/view/pages/inventory_screen.h"

#include <gtest/gtest.h>

#include <QTest>

#include "features/inventory/inventory_screens_world.h"
#include "features/inventory/view/pages/inventory_add_product_page.h"
#include "features/inventory/view/widgets/inventory_header_row.h"
#include "features/inventory/view/widgets/inventory_two_pane_card.h"
#include "support/kit_settings_guard.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/feedback/snack_bar.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"
#include "ui_kit/widgets/search/app_search_bar.h"
#include "ui_kit/widgets/toolbar/app_toolbar_icon_button.h"

namespace {

using namespace inventory_test;

// Permission names handed to ScreensWorld. With this one alone the add button ends in a refusal
// message, while kMoving opens the add page.
const QString kAdd = QStringLiteral("add location stock");
const QString kMoving = QStringLiteral("create moving stock order");

class InventoryScreenTest : public ::testing::Test {
protected:
    // The default width of 1400 gives the wide layout; tests that need the card list use 800. A
    // nullopt query means the screen is opened without a search of its own.
    InventoryScreen* open(ScreensWorld& s, std::optional<QString> query, QSize size = QSize(1400, 900)) {
        return s.show(new InventoryScreen(s.services(), std::move(query)), size);
    }
    QStringList stockQueries(ScreensWorld& s) const {
        QStringList out;
        for (const auto& r : s.w.requestsTo(kStockPath)) out.append(r.query);
        return out;
    }
};

TEST_F(InventoryScreenTest, AGlobalSearchQueryIsTrimmedAndSearchedOtherwiseTheLastSearchIsShown) {
    ScreensWorld s;
    // Clears what building the world may have logged, so that the missing started() below is
    // judged from opening the screen alone.
    s.clearEvents();
    auto* screen = open(s, QStringLiteral(" abc "));
    ASSERT_TRUE(test_support::waitUntil([&] { return !stockQueries(s).isEmpty(); }));
    EXPECT_EQ(screen->searchText()->text(), QStringLiteral("abc"));
    // The log holds the length of the text, so 3 also proves that trimming came before the event:
    // the untrimmed " abc " would have logged 5.
    EXPECT_TRUE(s.events().contains(QStringLiteral("searchChanged(3 characters)")));
    EXPECT_FALSE(s.events().contains(QStringLiteral("started()")));
    EXPECT_TRUE(stockQueries(s).first().contains(QStringLiteral("search_query=abc")));
    // The second half reads this search back from the bloc, so the answer has to land there before
    // the screen is removed.
    ASSERT_TRUE(test_support::waitUntil([&] { return s.bloc->state().stockQuery() == QStringLiteral("abc"); }));
    // Removes the screen but not the bloc, which carries the last search over to the next screen.
    s.scope->setChild(nullptr);
    s.settle();

    // Opened again without a query: the holder's last search and `started`.
    s.clearEvents();
    auto* again = open(s, std::nullopt);
    EXPECT_EQ(again->searchText()->text(), QStringLiteral("abc"));
    s.settle();
    EXPECT_TRUE(s.events().contains(QStringLiteral("started()")));
}

TEST_F(InventoryScreenTest, TheWideLayoutAsksForPageOneWhenTheStockIsNotLoaded) {
    ScreensWorld s;
    s.clearEvents();
    auto* screen = open(s, std::nullopt);
    s.settle();
    EXPECT_TRUE(screen->isWide());
    EXPECT_NE(screen->wideBody(), nullptr);
    EXPECT_TRUE(s.events().contains(QStringLiteral("goToStockPage(1)"))) << s.events().join(", ").toStdString();

    // Narrow: the card list; going wide again makes the same check.
    s.window.resize(800, 900);
    s.settle();
    EXPECT_FALSE(screen->isWide());
    EXPECT_NE(screen->narrowBody(), nullptr);
    s.clearEvents();
    s.w.world.server.on("GET", kStockPath, answer(200, page(rows(1, 3))));
    s.bloc->started();  // loaded without page meta of a page
    s.window.resize(1400, 900);
    s.settle();
    EXPECT_TRUE(screen->isWide());
}

TEST_F(InventoryScreenTest, ANarrowFirstPageShorterThanItsViewAsksForMoreOnce) {
    ScreensWorld s;
    // The next address says there is more to load, and three rows leave a view of this height
    // partly empty. Both are needed for the screen to ask by itself.
    s.w.world.server.on("GET", kStockPath, answer(200, page(rows(1, 3), tenantUrl(kStockPath + QStringLiteral("?page=2")))));
    auto* screen = open(s, std::nullopt, QSize(800, 900));
    ASSERT_TRUE(test_support::waitUntil([&] { return screen->list() != nullptr; }));
    s.settle();
    s.clearEvents();
    s.clock.advance(std::chrono::milliseconds(500));
    EXPECT_EQ(s.events().count(QStringLiteral("loadMore()")), 1) << s.events().join(", ").toStdString();
    // Two more seconds and a settle give a repeated request time to show up, so the count of 1
    // means once and not merely once so far.
    s.clock.advance(std::chrono::seconds(2));
    s.settle();
    EXPECT_EQ(s.events().count(QStringLiteral("loadMore()")), 1);  // an unchanged range asks nothing more
}

TEST_F(InventoryScreenTest, AddItemAsksForMovingStockOrdersAndOpensASideSheetAThirdWide) {
    {
        ScreensWorld s({kAdd});
        // Declared before the guard that takes it, so it is destroyed after the guard.
        ManualClock flashes;
        FlashClockGuard guard(flashes);
        auto* screen = open(s, std::nullopt);
        screen->header()->pressAdd();
        s.settle();
        const std::vector<SnackBar*> bars = SnackBar::shownIn(&s.window);
        ASSERT_EQ(bars.size(), 1u);
        EXPECT_EQ(bars[0]->messageText()->text(), QStringLiteral("You don't have permission to perform this action."));
        ModalHost* host = ModalHost::maybeOf(&s.window);
        // A window that has never shown a modal may have no host, so a null host passes as well;
        // with a host, the page must be absent.
        EXPECT_TRUE(!host || !s.window.findChild<QWidget*>(QStringLiteral("inventoryAddProductPage")));
    }
    ScreensWorld s({kMoving});
    auto* screen = open(s, std::nullopt);
    s.clearEvents();
    screen->header()->pressAdd();
    ASSERT_TRUE(test_support::waitUntil([&] { return s.window.findChild<QWidget*>(QStringLiteral("inventoryAddProductPage")) != nullptr; }));
    s.settle();
    auto* page = s.window.findChild<QWidget*>(QStringLiteral("inventoryAddProductPage"));
    EXPECT_TRUE(s.events().contains(QStringLiteral("resetSourceCatalog()")));
    ModalRoute* route = ModalRoute::enclosing(page);
    ASSERT_NE(route, nullptr);
    // A third of 1400 is 466.67, and the tolerance of 2 accepts whole widths from 465 to 468.
    EXPECT_NEAR(route->panel()->width(), 1400 / 3.0, 2);
    EXPECT_EQ(SnackBar::shownIn(&s.window).size(), 0u);
}

// A language switch with the screen open reaches the search field's hint and name.
TEST(InventoryScreenLanguageTest, TheSearchHintFollowsALanguageSwitch) {
    ScreensWorld s;
    ThemedWindow themed(GalleryCase{false, "en"});
    ASSERT_TRUE(themed.ready());
    themed.window().resize(1400, 900);
    themed.window().show();
    auto* session = new AppSessionScope(s.w.world.session.get());
    themed.scope().setChild(session);
    auto* screen = new InventoryScreen(s.services(), std::nullopt);
    session->setChild(screen);
    // Looks the field up again on each poll and gives an empty string while there is no search
    // bar, so the waits below can start before it exists.
    const auto hint = [&] { return screen->searchBar() ? screen->searchBar()->field()->placeholderText() : QString(); };
    ASSERT_TRUE(test_support::waitUntil([&] { return hint() == QStringLiteral("Search…"); })) << hint().toStdString();
    ASSERT_TRUE(themed.switchLanguage("ar"));
    EXPECT_TRUE(test_support::waitUntil([&] { return hint() == QStringLiteral("بحث…"); })) << hint().toStdString();
    EXPECT_EQ(screen->searchBar()->field()->accessibleName(), QStringLiteral("بحث"));
    // Takes the session scope and the screen out of the window while the ScreensWorld they use is
    // still alive.
    themed.scope().setChild(nullptr);
}

TEST_F(InventoryScreenTest, InlineListeningClearsTheSearchFillsScannedCodesAndDisablesTheField) {
    ScreensWorld s;
    auto* screen = open(s, QStringLiteral("tea"));
    s.settle();
    s.clearEvents();
    // The same call starts and ends listening, and it clears the search both times. Opening with
    // "tea" gives this first call something to clear.
    screen->scanBarcode();
    EXPECT_TRUE(screen->isListening());
    EXPECT_TRUE(screen->searchText()->isEmpty());
    EXPECT_TRUE(s.events().contains(QStringLiteral("clearSearch()")));
    EXPECT_FALSE(screen->searchBar()->field()->isEnabled());
    EXPECT_EQ(screen->searchBar()->field()->placeholderText(), QStringLiteral("Search…"));  // the kit's one hint
    EXPECT_EQ(screen->scanButton()->toolTip(), QStringLiteral("Cancel"));
    EXPECT_NE(screen->findChild<QWidget*>(QStringLiteral("inventoryListeningBanner")), nullptr);

    s.clearEvents();
    // With the field disabled, the code arrives through this call. It is trimmed to "123" and
    // searched like typed text, and listening goes on so that another code can follow.
    screen->applyScannedBarcode(QStringLiteral(" 123 "));
    EXPECT_EQ(screen->searchText()->text(), QStringLiteral("123"));
    s.settle();
    EXPECT_TRUE(s.events().contains(QStringLiteral("searchChanged(3 characters)")));
    EXPECT_TRUE(screen->isListening());
    EXPECT_TRUE(screen->scanButton()->isVisible());  // Cancel stays with text in the field
    // A blank code is ignored; it does not empty the field, so the previous code stays.
    screen->applyScannedBarcode(QStringLiteral("   "));
    EXPECT_EQ(screen->searchText()->text(), QStringLiteral("123"));

    s.clearEvents();
    screen->scanBarcode();
    EXPECT_FALSE(screen->isListening());
    EXPECT_TRUE(screen->searchText()->isEmpty());
    s.settle();
    EXPECT_TRUE(s.events().contains(QStringLiteral("clearSearch()")));
    EXPECT_TRUE(screen->searchBar()->field()->isEnabled());
    EXPECT_EQ(screen->scanButton()->toolTip(), QStringLiteral("Scan a barcode..."));
}

}  // namespace
