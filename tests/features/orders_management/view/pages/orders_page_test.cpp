/*
 * Drives the whole orders page in a window against a scripted server and checks three things: what
 * the widgets show, which events the bloc logs and which requests go out. A test scripts the
 * orders route first, opens the page, and then waits for the list pane to show its list or an
 * error before it reads the widgets under it. Events go in both straight through the bloc and
 * through the page's own controls, so the wiring is checked in both directions. The gallery
 * fixture at the end builds on the same lookups to take pictures over language, theme, width and
 * selection.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTest>
#include <QLabel>
#include <QScrollBar>

#include "features/orders_management/view/orders_page_world.h"
#include "features/orders_management/view/widgets/detail/orders_detail_pane.h"
#include "features/orders_management/view/widgets/header/orders_search_bar.h"
#include "features/orders_management/view/widgets/header/orders_status_tabs.h"
#include "features/orders_management/view/widgets/header/orders_title_bar.h"
#include "features/orders_management/view/widgets/list/list_placeholders.h"
#include "features/orders_management/view/widgets/list/orders_cards_view.h"
#include "features/orders_management/view/widgets/list/orders_list_model.h"
#include "features/orders_management/view/widgets/list/orders_list_pane.h"
#include "features/orders_management/view/widgets/shell/orders_mobile_shell.h"
#include "features/orders_management/view/widgets/shell/orders_split.h"
#include "features/orders_management/view/widgets/shell/orders_v2_shell.h"
#include "features/orders_management/view/widgets/shell/orders_wide_shell.h"
#include "support/posted_events.h"
#include "support/gallery_check.h"
#include "support/running_animations.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/app_bar/compact_app_bar.h"
#include "ui_kit/widgets/app_bar/wide_app_bar.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/footers/app_wide_footer.h"
#include "ui_kit/widgets/footers/footer_btn.h"
#include "ui_kit/widgets/inputs/text_controller.h"

namespace {

using namespace orders_page_world;
using test_support::waitUntil;

// The lookups search by object name on each call and give null when the widget is absent. Nothing
// is cached, because a resize across the width limit replaces the shell and the widgets inside it.
class OrdersPageTest : public OrdersPageWorld {
protected:
    OrdersWideShell* wide() const { return find<OrdersWideShell>(QStringLiteral("ordersWideShell")); }
    OrdersListPane* listPane() const { return find<OrdersListPane>(QStringLiteral("ordersListPane")); }
    // Checks the pane for null first, so it can be polled while the page is still being built or
    // is swapping shells.
    bool listShown() const { return listPane() && listPane()->shown() == OrdersListPane::Shown::list; }
};

// A search result with a single pending main order, enough for the page to show a list before it
// has asked the server for anything.
OrderResponseEntity seedOf(int id) {
    OrderResponseEntity seed;
    auto order = std::make_shared<OrderEntity>();
    order->id = id;
    order->status = QStringLiteral("pending");
    order->details = MainOrderDetails{};
    seed.orders = {order};
    return seed;
}

// The page starts with the configuration and then picks one of three second events. A query that
// is blank after trimming counts as no query, and a seed counts only together with a real query.
// So a seed of order 77 without a query is passed over and the tab is loaded as usual.
TEST_F(OrdersPageTest, TheFirstEventsFollowTheQueryAndTheSeed) {
    server_.on("GET", u'/' + ApiRoutes::location_orders(), reply(200, ordersPage(1, 3, false)));
    // An empty second list marks the seeded case, whose event text is compared by its beginning
    // only.
    struct Case {
        const char* name;
        std::optional<QString> query;
        bool seed;
        QStringList second;  // the event after LoadConfig
        bool asksOrders;
    };
    // Both nulls mean that the page names neither a dataset nor a tab of its own when it opens.
    const QString loadTab = QStringLiteral("OrdersEvent.loadTab(dataset: null, tab: null, refresh: false, ignoreQuery: false)");
    // The log gives the length of a search and not its words: " ORD-7 " has seven characters, and
    // the five in the expected text show that it was trimmed before it was sent.
    const std::vector<Case> cases = {
        {"none", std::nullopt, false, {loadTab}, true},
        {"blanks", QStringLiteral("   "), false, {loadTab}, true},
        {"blanks with a seed", QStringLiteral(" \t "), true, {loadTab}, true},
        {"a seed without a query", std::nullopt, true, {loadTab}, true},
        {"a query", QStringLiteral(" ORD-7 "), false, {QStringLiteral("OrdersEvent.searchOrders(query: <5 chars>)")}, true},
        {"a query with a seed", QStringLiteral("ORD-77"), true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh bloc and an empty request list, since the checks below read
        // events 0 and 1 and take any recorded request as this case's own.
        close();
        makeBloc();
        server_.clearRequests();
        OrdersPage& page = open(c.query, c.seed ? std::optional(seedOf(77)) : std::nullopt);
        ASSERT_TRUE(waitUntil([&] { return listShown(); }));
        // Stops the test here if an event is missing, because reading past the end of the list
        // below would abort the whole run.
        ASSERT_GE(log_->events.size(), 2);
        EXPECT_EQ(log_->events.at(0), QStringLiteral("OrdersEvent.loadConfig()"));
        if (!c.second.isEmpty()) {
            EXPECT_EQ(log_->events.at(1), c.second.front());
        } else {
            EXPECT_TRUE(log_->events.at(1).startsWith(QStringLiteral("OrdersEvent.seedSearched("))) << log_->events.at(1).toStdString();
            // The seed shows at once, without a request.
            EXPECT_EQ(listPane()->list()->ordersModel()->orders().size(), 1);
            EXPECT_EQ(listPane()->list()->ordersModel()->orders().front()->id, 77);
        }
        if (c.asksOrders) {
            ASSERT_TRUE(waitUntil([&] { return !orderRequests().empty(); }));
        }
        // The seeded case expects no request at all, so work that is still queued must run first.
        // Otherwise a late request would go unnoticed.
        ASSERT_TRUE(test_support::drainPostedEvents());
        EXPECT_EQ(!orderRequests().empty(), c.asksOrders);
        // Only the plain query case gets here; the seeded query makes no request whose search
        // value could be read.
        if (c.query && !c.query->trimmed().isEmpty() && c.asksOrders) {
            EXPECT_EQ(QUrlQuery(orderRequests().front().query).queryItemValue(QStringLiteral("search")), QStringLiteral("ORD-7"));
        }
        // The page works on the bloc it was given and does not make one of its own.
        EXPECT_EQ(&page.bloc(), bloc_.get());
    }
}

// The limit lies between 919 and 920 pixels. What the user chose lives in the bloc, so a shell
// built from nothing must show it again: the mobile one as an open search with its text, the wide
// one as the selected segment, tab, search text and open order.
TEST_F(OrdersPageTest, CrossingNineTwentySwapsTheShellsAndKeepsDatasetTabSearchAndSelection) {
    server_.on("GET", u'/' + ApiRoutes::location_orders(), reply(200, ordersPage(10, 4, false)));
    OrdersPage& page = open();
    ASSERT_TRUE(waitUntil([&] { return listShown(); }));
    ASSERT_NE(wide(), nullptr);
    // Orders dataset, the processing tab, a search and a selected order.
    bloc_->add(SelectDataset{OrderDataset::orders});
    // Each step waits for the new state value as well as for the list, since the list of the step
    // before may still be on show when the event is added.
    ASSERT_TRUE(waitUntil([&] { return listShown() && bloc_->state().activeDataset == OrderDataset::orders; }));
    bloc_->add(SelectTab{QStringLiteral("processing")});
    ASSERT_TRUE(waitUntil([&] { return listShown() && bloc_->state().scope().activeTab == QStringLiteral("processing"); }));
    bloc_->add(SearchOrders{QStringLiteral("ORD-1")});
    ASSERT_TRUE(waitUntil([&] { return listShown() && bloc_->state().scope().search == QStringLiteral("ORD-1"); }));
    // Held apart from the list's model, because its id is compared again after the wide shell has
    // gone and come back.
    const OrderPtr first = listPane()->list()->ordersModel()->orders().front();
    bloc_->add(SelectOrder{first});
    ASSERT_TRUE(waitUntil([&] { return bloc_->state().scope().selectedOrderId == first->id; }));

    // One pixel below the limit, the widest window that still gets the mobile shell.
    window().resize(919, 900);
    ASSERT_TRUE(waitUntil([&] { return !page.shell()->isWide(); }));
    QApplication::processEvents();
    EXPECT_EQ(wide(), nullptr);
    // Looked up as a plain widget and then cast, so a missing widget and one of another type both
    // end as null at the assertion below.
    auto* mobile = dynamic_cast<OrdersMobileShell*>(find<QWidget>(QStringLiteral("ordersMobileShell")));
    ASSERT_NE(mobile, nullptr);
    EXPECT_TRUE(mobile->appBar()->isSearchOpen());
    EXPECT_EQ(mobile->appBar()->controller()->text(), QStringLiteral("ORD-1"));

    // The narrowest wide window. The list is awaited too, as the new shell has to fill its pane
    // again from the state.
    window().resize(920, 900);
    ASSERT_TRUE(waitUntil([&] { return page.shell()->isWide() && listShown(); }));
    // One swap down at 919 and one back at 920; building the first shell is not counted.
    EXPECT_EQ(page.shell()->swaps(), 2);
    const OrdersState& state = bloc_->state();
    EXPECT_EQ(state.activeDataset, OrderDataset::orders);
    EXPECT_EQ(state.scope().activeTab, QStringLiteral("processing"));
    EXPECT_EQ(state.scope().selectedOrderId, first->id);
    auto* segments = wide()->titleBar()->datasetToggle();
    EXPECT_TRUE(segments->segments().at(1)->isSelectedSegment());
    // Stays false when no tab has this key, so a missing tab fails the test just as an unselected
    // one does.
    bool processingSelected = false;
    for (OrdersStatusTab* tab : wide()->statusTabs()->tabs())
        if (tab->tab().key == QStringLiteral("processing")) processingSelected = tab->isSelectedTab();
    EXPECT_TRUE(processingSelected);
    EXPECT_EQ(listPane()->searchBar()->controller()->text(), QStringLiteral("ORD-1"));
    // The detail body appears some time after the list, so each pointer is checked on the way to
    // the order and the whole chain is polled.
    ASSERT_TRUE(waitUntil([&] {
        auto* cards = find<OrdersCardsView>(QStringLiteral("ordersCardsView"));
        return cards && cards->detailPane()->body() && cards->detailPane()->body()->order()->id == first->id;
    }));
}

// Goes from cards to kitchen, table and back to cards. The kitchen has no use for tabs or datasets
// and hides both, while the pending tab stays in the state and is selected again on return.
TEST_F(OrdersPageTest, TheKitchenHidesTheTabsAndCardsComeBackOnTheEarlierTabWithTheSharedPage) {
    server_.on("GET", u'/' + ApiRoutes::location_orders(), reply(200, ordersPage(1, 15, true)));
    open();
    ASSERT_TRUE(waitUntil([&] { return listShown(); }));
    bloc_->add(SelectTab{QStringLiteral("pending")});
    ASSERT_TRUE(waitUntil([&] { return listShown() && bloc_->state().scope().activeTab == QStringLiteral("pending"); }));
    // The same split is read after each change of view: a view change swaps what is inside the
    // split and leaves the split itself in place.
    OrdersSplit* split = wide()->split();
    split->window().setPage(1);
    EXPECT_TRUE(wide()->tabsShown());

    wide()->titleBar()->viewToggle()->choose(OrderView::kitchen);
    ASSERT_TRUE(waitUntil([&] { return split->view() == OrderView::kitchen; }));
    EXPECT_FALSE(wide()->tabsShown());
    // The view toggle has to stay when the dataset toggle goes, as it is the control the next step
    // uses to leave the kitchen.
    EXPECT_FALSE(wide()->titleBar()->datasetToggle()->isVisible());
    EXPECT_TRUE(wide()->titleBar()->viewToggle()->isVisible());
    EXPECT_NE(find<QWidget>(QStringLiteral("ordersKitchenView")), nullptr);

    wide()->titleBar()->viewToggle()->choose(OrderView::table);
    ASSERT_TRUE(waitUntil([&] { return split->view() == OrderView::table; }));
    EXPECT_TRUE(wide()->tabsShown());
    // Taken in the table view and compared by address in the cards view. Two separate windows that
    // merely stood on the same page would not pass.
    CursorPageWindow* shared = &split->window();
    wide()->titleBar()->viewToggle()->choose(OrderView::cards);
    ASSERT_TRUE(waitUntil([&] { return split->view() == OrderView::cards && listShown(); }));
    EXPECT_EQ(&listPane()->window(), shared);
    bool pendingSelected = false;
    for (OrdersStatusTab* tab : wide()->statusTabs()->tabs())
        if (tab->tab().key == QStringLiteral("pending")) pendingSelected = tab->isSelectedTab();
    EXPECT_TRUE(pendingSelected);
    // Choosing the shown view sends nothing.
    const int views = int(events(QStringLiteral("setView")).size());
    wide()->titleBar()->viewToggle()->choose(OrderView::cards);
    QApplication::processEvents();
    EXPECT_EQ(int(events(QStringLiteral("setView")).size()), views);
}

// Reload asks for the configuration before the orders, and its loadTab carries refresh: true where
// the opening one has false. The log is read straight after each click without waiting, so the
// buttons must add their events within the click.
TEST_F(OrdersPageTest, TheFooterReloadsConfigurationFirstAndItsOrdersButtonClosesTheOrder) {
    server_.on("GET", u'/' + ApiRoutes::location_orders(), reply(200, ordersPage(1, 2, false)));
    open();
    ASSERT_TRUE(waitUntil([&] { return listShown(); }));
    // Drops the events of the opening, so that index 0 is the first one the reload button sends.
    log_->events.clear();
    wide()->footer()->reloadButton()->click();
    ASSERT_GE(log_->events.size(), 2);
    EXPECT_EQ(log_->events.at(0), QStringLiteral("OrdersEvent.loadConfig()"));
    EXPECT_EQ(log_->events.at(1), QStringLiteral("OrdersEvent.loadTab(dataset: null, tab: null, refresh: true, ignoreQuery: false)"));
    log_->events.clear();
    wide()->footer()->actionButton()->click();
    // The whole log is compared, so the button must send this one event and nothing besides, even
    // though no order is selected here.
    EXPECT_EQ(log_->events, QStringList{QStringLiteral("OrdersEvent.clearSelection()")});
    // Calls the bar's back callback directly and expects the page to have passed it on exactly
    // once.
    wide()->appBar()->options().onBack();
    EXPECT_EQ(backs_, 1);
}

// The first request gets the 422 from onNext and later ones get the standing 200, so a single
// retry is enough to recover.
TEST_F(OrdersPageTest, AFailedLoadShowsTheServersMessageAsPlainTextRetriesAndTheHolderClosesWithThePage) {
    server_.onNext("GET", u'/' + ApiRoutes::location_orders(),
                   reply(422, R"({"message":{"en":"<b>Closed</b> store","ar":"المتجر مغلق"}})"));
    server_.on("GET", u'/' + ApiRoutes::location_orders(), reply(200, ordersPage(1, 2, false)));
    open();
    ASSERT_TRUE(waitUntil([&] { return listPane() && listPane()->shown() == OrdersListPane::Shown::error; }));
    ListErrorView* error = listPane()->errorView();
    // The English half of the message is expected with its tags still in it as ordinary
    // characters.
    EXPECT_EQ(error->text(), QStringLiteral("<b>Closed</b> store"));
    // Painted by the kit's text, which draws the characters as they are.
    EXPECT_NE(dynamic_cast<KitText*>(error->findChild<QWidget*>(QStringLiteral("ordersListErrorMessage"))), nullptr);
    // Clears the failed load's own events, so the single loadTab expected below can only come from
    // the retry button.
    log_->events.clear();
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    EXPECT_EQ(events(QStringLiteral("loadTab")),
              QStringList{QStringLiteral("OrdersEvent.loadTab(dataset: null, tab: null, refresh: true, ignoreQuery: false)")});
    ASSERT_TRUE(waitUntil([&] { return listShown(); }));
    // The bloc is reached through the fixture's own pointer, which is why it can still be asked
    // after the page has gone.
    close();
    EXPECT_TRUE(bloc_->isClosed());
}

// A list long enough to scroll up and down never scrolls sideways, in either direction: the cards
// keep to the width the vertical scroll bar leaves.
TEST_F(OrdersPageTest, ALongListNeverScrollsSideways) {
    QJsonArray orders;
    // Thirty orders, 1001 to 1030, are more than a window 900 pixels high can show at once.
    for (int id = 1001; id <= 1030; ++id) orders.append(order_payloads::mainOrder(id, 2, 0));
    server_.on("GET", u'/' + ApiRoutes::location_orders(), reply(200, bytes(order_payloads::flatPage(orders, {}))));
    // English runs left to right and Arabic right to left, which puts the vertical scroll bar on
    // opposite sides.
    for (const GalleryCase& c : {GalleryCase{false, "en"}, GalleryCase{true, "ar"}}) {
        SCOPED_TRACE(c.language);
        open(std::nullopt, std::nullopt, QSize(1400, 900), c);
        ASSERT_TRUE(waitUntil([&] { return listShown(); }));
        OrdersList* list = listPane()->list();
        // The vertical range must exist first. Before the cards are laid out the sideways range
        // could be 0 for want of content, and the next check would prove nothing.
        ASSERT_TRUE(waitUntil([&] { return list->verticalScrollBar()->maximum() > 0; }));
        // Polled because the cards may need another layout pass once the vertical bar has taken
        // its share of the width.
        EXPECT_TRUE(waitUntil([&] { return list->horizontalScrollBar()->maximum() == 0; }))
            << list->horizontalScrollBar()->maximum();
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    }
}

// The name goes into both the test's name and the picture's file name, so it must be unique among
// the shots and keep to letters, digits and underscores.
struct PageShot {
    const char* name;
    int width;
    bool selected;
};

class OrdersPageGalleryTest : public OrdersPageTest, public ::testing::WithParamInterface<std::tuple<GalleryCase, PageShot>> {};

// Takes one picture for each case and shot, and checks the window for gallery problems before
// saving it.
TEST_P(OrdersPageGalleryTest, CardsWithAndWithoutSelection) {
    const auto& [c, shot] = GetParam();
    // Without motion the picture shows the settled page and not a moment within a transition. The
    // platform is pinned to light, so a dark picture can only come from the case itself.
    ReduceMotionGuard still(true);
    PrefersDarkGuard platformLight(false);
    clock_.setNow(QDateTime(QDate(2026, 3, 1), QTime(11, 30), Qt::UTC));  // the orders' day
    server_.on("GET", u'/' + ApiRoutes::location_orders(),
               reply(200, bytes(order_payloads::flatPage({order_payloads::mainOrder(1042, 2, 0),
                                                          order_payloads::mainOrder(1043, 3, 0, QStringLiteral("processing"))},
                                                         {order_payloads::subOrder(77, 1)}))));
    // With an order open the window is tall enough for the whole detail.
    open(std::nullopt, std::nullopt, QSize(shot.width, shot.selected ? 2400 : 900), c);
    ASSERT_TRUE(waitUntil([&] { return listShown(); }));
    // Goes on as soon as the configuration is no longer loading, whether it arrived or failed; a
    // picture taken earlier could catch the page half configured.
    ASSERT_TRUE(waitUntil([&] { return bloc_->state().configStatus != SchemaStatus::loading; }));
    if (shot.selected) {
        bloc_->add(SelectOrder{listPane()->list()->ordersModel()->orders().front()});
        ASSERT_TRUE(waitUntil([&] {
            auto* cards = find<OrdersCardsView>(QStringLiteral("ordersCardsView"));
            return cards && cards->detailPane()->body();
        }));
        // The items' scroll, set off by a posted call.
        ASSERT_TRUE(test_support::drainPostedEvents());
        ASSERT_TRUE(waitUntil([] { return !test_support::animating(); }));
    }
    QApplication::processEvents();
    // The server's wire texts of payment and shipping.
    const QStringList problems = test_support::galleryProblems(window(), c.picture({QStringLiteral("cod"), QStringLiteral("home_delivery")}));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    const QString path = c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/orders_management"),
                                        QStringLiteral("orders_page_%1").arg(QString::fromLatin1(shot.name)));
    // A picture that cannot be written fails the test and names the path.
    ASSERT_TRUE(window().grab().toImage().save(path)) << path.toStdString();
}

// Each gallery case is combined with four shots, two widths with and without a selection. The
// names join shot, theme and language, as in 920_selected_dark_ar, which keeps them unique as the
// test library demands.
INSTANTIATE_TEST_SUITE_P(AllCases, OrdersPageGalleryTest,
                         ::testing::Combine(::testing::ValuesIn(allGalleryCases()),
                                            ::testing::Values(PageShot{"1400", 1400, false}, PageShot{"1400_selected", 1400, true},
                                                              PageShot{"920", 920, false}, PageShot{"920_selected", 920, true})),
                         [](const auto& info) {
                             const GalleryCase& c = std::get<0>(info.param);
                             return std::string(std::get<1>(info.param).name) + (c.dark ? "_dark_" : "_light_") + c.language;
                         });

}  // namespace
