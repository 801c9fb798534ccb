/*
 * Exercises the mobile order list, its shell and the detail page it opens. A first test checks how
 * orders are cut into day groups; the others drive the shell against the loopback server with a
 * clock moved by hand. The usual path is to queue an answer, send an event or touch the interface,
 * wait for the state holder, settle the window and then read widgets. Answers must be queued
 * before the action that asks for them. Load-more spacing, the refresh limit and the search delay
 * follow the clock the tests advance.
 */
#include "features/orders_management/view/orders_http_world.h"

#include <QWheelEvent>

#include "core/state/scope.h"
#include "features/orders_management/view/orders_view_fixtures.h"
#include "features/orders_management/view/pages/orders_mobile_detail_page.h"
#include "features/orders_management/view/utils/order_flag_ticker.h"
#include "features/orders_management/view/widgets/shell/orders_mobile_shell.h"
#include "ui_kit/widgets/app_bar/compact_app_bar.h"
#include "features/orders_management/view/widgets/list/list_placeholders.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/chips/app_chip.h"

namespace {

using namespace orders_http_world;
using namespace orders_mobile;

TEST(MobileOrdersModelTest, GroupsConsecutiveDaysWithoutADividerAboveTheFirst) {
    using orders_view_fixtures::local;
    using orders_view_fixtures::mainOrder;
    const QDateTime now = local(5, 15, 0);
    struct Case {
        const char* name;
        QList<QDateTime> created;
        QString kinds;  // o an order, d a divider
    };
    // A divider marks a change of day between neighbours, not a distinct date. Days 3, 2, 3 give
    // ododo, with the 3rd split into two groups, while days 4, 3, 3 give odoo. An empty list gives
    // no entries.
    const QList<Case> cases{
        {"one day", {local(3, 9, 0), local(3, 8, 0)}, QStringLiteral("oo")},
        {"two days", {local(4, 9, 0), local(3, 9, 0), local(3, 8, 0)}, QStringLiteral("odoo")},
        {"a day again further down", {local(3, 9, 0), local(2, 9, 0), local(3, 8, 0)}, QStringLiteral("ododo")},
        {"nothing", {}, QString()},
    };
    for (const Case& c : cases) {
        QList<OrderPtr> list;
        int id = 1;
        for (const QDateTime& t : c.created) list.append(mainOrder(id++, QStringLiteral("pending"), t));
        QString kinds;
        for (const OrderListEntry& e : MobileOrdersModel::entriesFor(list, false, now))
            kinds += std::holds_alternative<DayDividerEntry>(e) ? u'd' : u'o';
        EXPECT_EQ(kinds, c.kinds) << c.name;
    }
    // While more load, one spinner row follows the entries.
    MobileOrdersModel model;
    const QList<OrderPtr> two{mainOrder(1, QStringLiteral("pending"), local(3, 9, 0)), mainOrder(2, QStringLiteral("pending"), local(2, 9, 0))};
    model.setOrders(two, true, false, now);
    // Two orders on different days make three entries, order, divider, order; the spinner is the
    // fourth row at index 3 and goes when loading ends.
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_TRUE(model.index(3).data(MobileOrdersModel::kSpinnerRole).toBool());
    EXPECT_FALSE(model.index(2).data(MobileOrdersModel::kSpinnerRole).toBool());
    model.setOrders(two, false, false, now);
    EXPECT_EQ(model.rowCount(), 3);
}

// Ids run upward from first, so orders(200, 15) covers 200 to 214 and does not overlap a page that
// started at 100. Overlapping ids could hide whether a page was appended.
QJsonArray orders(int first, int count, const QString& status = QStringLiteral("pending")) {
    QJsonArray out;
    for (int i = 0; i < count; ++i) out.append(order_payloads::mainOrder(first + i, 2, 0, status));
    return out;
}

// The mobile shell over the real state holder and the loopback server in a narrow window.
class OrdersMobileShellTest : public OrdersHttpWorld {
protected:
    void SetUp() override {
        // The base runs first because the page and window are used right after it; the clock is
        // provided on the page before a shell is built there.
        OrdersHttpWorld::SetUp();
        Scope::provide<Clock>(page_, &clock_);
        themed_->window().resize(400, 860);
    }
    // Call once per test: it installs a layout on the page, and a widget can hold just one. The
    // shell becomes a child of the page.
    OrdersMobileShell* makeShell() {
        OrdersMobileShellDeps deps;
        deps.detail = OrdersDetailPaneDeps{deps_, &ticker_};
        deps.clock = &clock_;
        deps.openFilter = [this](QWidget*) { ++filters_; };
        auto* shell = new OrdersMobileShell(*bloc_, deps, page_);
        auto* layout = new QVBoxLayout(page_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(shell);
        settle();
        return shell;
    }
    // The answer is queued before the event, since the load may ask the server at once. Ids start
    // at 100, so the first order is 100.
    void loadFirst(int count) {
        server_.onNext("GET", u'/' + ApiRoutes::location_orders(), reply(200, bytes(order_payloads::flatPage(orders(100, count), {}))));
        bloc_->add(LoadTab{});
        ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().scope().currentList().isLoaded(); }));
        settle();
    }
    // Counts GETs by exact path over all recorded requests, so tests compare with an earlier value
    // instead of expecting an absolute number.
    int orderGets() const {
        int count = 0;
        for (const auto& r : server_.requests())
            if (r.method == u"GET" && r.path == u'/' + ApiRoutes::location_orders()) ++count;
        return count;
    }
    void scrollToEnd(MobileScrollableList* list) {
        QScrollBar* bar = list->view()->verticalScrollBar();
        bar->setValue(bar->maximum());
        settle();
    }
    OrderFlagTicker ticker_{clock_};
    int filters_ = 0;
};

TEST_F(OrdersMobileShellTest, NearTheEndOneLoadMoreThenNoneWithin800ms) {
    OrdersMobileShell* shell = makeShell();
    loadFirst(15);
    MobileOrdersList* list = shell->ordersList();
    // Pane numbers as these tests see them: 0 while loading, 1 for an error, 2 for an empty list,
    // 3 for the orders.
    ASSERT_EQ(list->shownPane(), 3);
    MobileScrollableList* scroll = list->list();
    ASSERT_NE(scroll, nullptr);
    // Without more scroll range than the end distance, every position would count as near the end
    // and the next check would mean nothing.
    ASSERT_GT(scroll->view()->verticalScrollBar()->maximum(), MobileScrollableList::kEndDistance);
    const int before = orderGets();
    // Far from the end: nothing.
    scroll->view()->verticalScrollBar()->setValue(10);
    settle();
    EXPECT_EQ(orderGets(), before);

    server_.onNext("GET", u'/' + ApiRoutes::location_orders(), reply(200, bytes(order_payloads::flatPage(orders(200, 15), {}))));
    scrollToEnd(scroll);
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().scope().currentList().itemsOrEmpty().size() == 30; }));
    settle();
    EXPECT_EQ(orderGets(), before + 1);
    EXPECT_EQ(list->list(), scroll);  // the same list, appended
    // Within 800 ms: further movements near the end send nothing.
    clock_.advance(std::chrono::milliseconds(500));
    // The bar moves away by 50 first, because setting a scroll bar to the value it already has
    // emits no signal. Both movements stay near the end.
    scroll->view()->verticalScrollBar()->setValue(scroll->view()->verticalScrollBar()->maximum() - 50);
    scrollToEnd(scroll);
    EXPECT_EQ(orderGets(), before + 1);
    // After it, the next movement asks again.
    server_.onNext("GET", u'/' + ApiRoutes::location_orders(), reply(200, bytes(order_payloads::flatPage(orders(300, 15), {}))));
    clock_.advance(std::chrono::milliseconds(300));
    // 500 ms and 300 ms add up to exactly 800 ms, so the limit itself already allows the next
    // request. The third page brings 15 more orders, 45 in all.
    scroll->view()->verticalScrollBar()->setValue(scroll->view()->verticalScrollBar()->maximum() - 60);
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().scope().currentList().itemsOrEmpty().size() == 45; }));
    EXPECT_EQ(orderGets(), before + 2);
}

TEST_F(OrdersMobileShellTest, APullOf64RefreshesAndAnUnansweredOneClosesAfter8s) {
    OrdersMobileShell* shell = makeShell();
    loadFirst(3);
    MobileOrdersList* list = shell->ordersList();
    ASSERT_NE(list->list(), nullptr);
    QWidget* viewport = list->list()->view()->viewport();
    // Sends one wheel notch, 120 units upward, straight to the viewport. At the top of the list
    // each notch adds 40 to the pull.
    const auto wheelUp = [&] {
        const QPointF at(viewport->width() / 2.0, 20);
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    };
    const int before = orderGets();
    // 40 past the top: no refresh yet.
    wheelUp();
    settle();
    EXPECT_FALSE(list->isRefreshing());
    // A short list still pulls; the second step passes 64.
    auto late = std::make_shared<test_support::AnswerHold>();
    // The hold keeps the answer back until release is called, which makes the unanswered state
    // last as long as the test needs.
    server_.onNext("GET", u'/' + ApiRoutes::location_orders(),
                   reply(200, bytes(order_payloads::flatPage(orders(100, 3), {})), "application/json", {}, late));
    wheelUp();
    settle();
    // Two notches make 80, which is past 64, so the refresh has begun.
    EXPECT_TRUE(list->isRefreshing());
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().scope().currentList().isLoading(); }));
    ASSERT_TRUE(test_support::waitUntil([&] { return late->holding() == 1; }));
    settle();
    EXPECT_EQ(list->shownPane(), 0);
    clock_.advance(std::chrono::milliseconds(7900));
    settle();
    EXPECT_TRUE(list->isRefreshing());
    // 7900 ms left the indicator open; another 100 ms reaches 8000 and closes it, though the
    // request is still unanswered.
    clock_.advance(std::chrono::milliseconds(100));
    settle();
    EXPECT_FALSE(list->isRefreshing());
    // The late answer lands in the list; the list starts again at the top.
    late->release();
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().scope().currentList().isLoaded(); }));
    settle();
    // One request in total: closing the indicator neither cancels the load nor sends another.
    EXPECT_EQ(orderGets(), before + 1);
    EXPECT_EQ(list->shownPane(), 3);
}

TEST_F(OrdersMobileShellTest, AnAnsweredRefreshClosesWithTheList) {
    OrdersMobileShell* shell = makeShell();
    loadFirst(3);
    MobileOrdersList* list = shell->ordersList();
    // Two orders instead of three, so the wait can tell the new list from the old one.
    server_.onNext("GET", u'/' + ApiRoutes::location_orders(), reply(200, bytes(order_payloads::flatPage(orders(100, 2), {}))));
    list->refresh();
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().scope().currentList().itemsOrEmpty().size() == 2; }));
    settle();
    EXPECT_FALSE(list->isRefreshing());
}

// A double tap opens one page; closing it clears the selection.
TEST_F(OrdersMobileShellTest, ADoubleTapOpensOnePageAndClosingItClearsTheSelection) {
    OrdersMobileShell* shell = makeShell();
    loadFirst(3);
    MobileScrollableList* scroll = shell->ordersList()->list();
    ASSERT_NE(scroll, nullptr);
    const QRect first = scroll->view()->visualRect(scroll->model()->index(0));
    QTest::mouseClick(scroll->view()->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseClick(scroll->view()->viewport(), Qt::LeftButton, {}, first.center());
    settle();
    // The third click comes after the page is open. It is sent to the viewport directly, so it
    // reaches the list even with the page on top, and must not open a second route.
    QTest::mouseClick(scroll->view()->viewport(), Qt::LeftButton, {}, first.center());
    settle();
    EXPECT_EQ(host().routes().size(), 1u);
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().scope().selectedOrderId == 100; }));
    QPointer<ModalRoute> route = shell->ordersList()->pageRoute();
    ASSERT_TRUE(route);
    auto* page = dynamic_cast<OrdersMobileDetailPage*>(route->content());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->scaffold(), nullptr);
    EXPECT_EQ(page->scaffold()->order()->id, 100);

    route->pop();
    ASSERT_TRUE(test_support::waitUntil([&] { return !bloc_->state().scope().selectedOrderId.has_value(); }));
    settle();
    EXPECT_FALSE(shell->ordersList()->isPageOpen());
    // Another tap opens a page again.
    QTest::mouseClick(scroll->view()->viewport(), Qt::LeftButton, {}, first.center());
    settle();
    EXPECT_TRUE(shell->ordersList()->isPageOpen());
}

TEST_F(OrdersMobileShellTest, ASwapAwayClosesTheOpenPageAndKeepsTheSelection) {
    OrdersMobileShell* shell = makeShell();
    loadFirst(3);
    MobileScrollableList* scroll = shell->ordersList()->list();
    const QRect first = scroll->view()->visualRect(scroll->model()->index(0));
    QTest::mouseClick(scroll->view()->viewport(), Qt::LeftButton, {}, first.center());
    settle();
    // The route may be deleted while it closes; the QPointer then turns null, which the wait below
    // accepts as closed.
    QPointer<ModalRoute> route = shell->ordersList()->pageRoute();
    ASSERT_TRUE(route);
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().scope().selectedOrderId == 100; }));
    // Deleting the shell takes the open page with it, but the selection stays in the state holder,
    // unlike when the page itself is closed.
    delete shell;
    ASSERT_TRUE(test_support::waitUntil([&] { return !route || route->isClosing(); }));
    settle();
    EXPECT_EQ(bloc_->state().scope().selectedOrderId, 100);
}

// After a dataset switch the field shows that scope's text and sends nothing.
TEST_F(OrdersMobileShellTest, ADatasetSwitchShowsItsScopesTextSendingNothing) {
    OrdersMobileShell* shell = makeShell();
    loadFirst(3);
    CompactAppBar* bar = shell->appBar();
    bar->openSearch();
    // Finishes the opening at once, so the field can take keys without waiting for the transition.
    bar->finishTransition();
    server_.on("GET", u'/' + ApiRoutes::location_orders(), reply(200, bytes(order_payloads::flatPage(orders(100, 1), {}))));
    auto* field = bar->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, QStringLiteral("ab"));
    // Typing is not sent at once; the search reaches the state after the clock has moved 300 ms.
    clock_.advance(std::chrono::milliseconds(300));
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().scope().search == QStringLiteral("ab"); }));
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().scope().queryList.isLoaded(); }));
    settle();

    bloc_->add(SelectDataset{OrderDataset::orders});
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().activeDataset == OrderDataset::orders; }));
    settle();
    // The other dataset has no search of its own, so the field is emptied. The 400 ms step is
    // longer than the typing delay and would release a search if setting the text had counted as
    // typing.
    EXPECT_EQ(bar->controller()->text(), QString());
    clock_.advance(std::chrono::milliseconds(400));
    settle();
    EXPECT_EQ(bloc_->state().scope().search, QString());
    EXPECT_EQ(bloc_->state().scopeOf(OrderDataset::all).search, QStringLiteral("ab"));

    bloc_->add(SelectDataset{OrderDataset::all});
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().activeDataset == OrderDataset::all; }));
    settle();
    // Counted after the switch back, so requests made by the switch itself are left out and just
    // those caused by the field would show.
    const int gets = orderGets();
    EXPECT_EQ(bar->controller()->text(), QStringLiteral("ab"));
    EXPECT_TRUE(bar->isSearchOpen());
    clock_.advance(std::chrono::milliseconds(400));
    settle();
    EXPECT_EQ(orderGets(), gets);
    EXPECT_EQ(bloc_->state().scopeOf(OrderDataset::orders).search, QString());
}

TEST_F(OrdersMobileShellTest, TabsAndChipsFollowTheStateAndSendTheirEvents) {
    OrdersMobileShell* shell = makeShell();
    loadFirst(3);
    CompactStatusBadges* chips = shell->statusBadges();
    EXPECT_FALSE(chips->showsPlaceholders());
    const QStringList labels = chips->labels();
    ASSERT_EQ(labels.size(), 6);
    EXPECT_TRUE(labels.first().startsWith(QStringLiteral("All:"))) << labels.first().toStdString();
    // The count of 4 is not the number of loaded rows, which is 3, so the chip does not simply
    // count the list.
    EXPECT_EQ(labels.at(1), QStringLiteral("Pending:") + bidi::ltr(QStringLiteral("4")));
    EXPECT_EQ(labels.at(5), QStringLiteral("Canceled:") + bidi::ltr(QStringLiteral("0")));
    // The selected chip has no press action; another one selects its tab.
    server_.on("GET", u'/' + ApiRoutes::location_orders(), reply(200, bytes(order_payloads::flatPage(orders(100, 1), {}))));
    QTest::mouseClick(chips->chip(QStringLiteral("pending")), Qt::LeftButton);
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().scope().activeTab == QStringLiteral("pending"); }));
    settle();
    EXPECT_TRUE(static_cast<AppFilterChip*>(chips->chip(QStringLiteral("pending")))->isSelected());

    CompactDatasetTabs* datasets = shell->datasetTabs();
    ASSERT_EQ(datasets->tabs().size(), 3);
    EXPECT_TRUE(datasets->tabs().at(0)->isSelected());
    // The number of builds shows whether a click caused a rebuild; it must stay the same for a tab
    // that is already active.
    const int builds = datasets->buildCount();
    QTest::mouseClick(datasets->tabs().at(0), Qt::LeftButton);
    settle();
    EXPECT_EQ(datasets->buildCount(), builds);  // the active tab has no press action
    QTest::mouseClick(datasets->tabs().at(2), Qt::LeftButton);
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().activeDataset == OrderDataset::subOrders; }));
    settle();
    EXPECT_TRUE(shell->datasetTabs()->tabs().at(2)->isSelected());
    // Each dataset keeps its own tab: moving to sub-orders leaves pending selected under all.
    EXPECT_EQ(bloc_->state().scopeOf(OrderDataset::all).activeTab, QStringLiteral("pending"));
    // On a narrow window the labels shrink rather than lose their ends.
    themed_->window().resize(300, 860);
    settle();
    for (DatasetTab* tab : shell->datasetTabs()->tabs())
        EXPECT_FALSE(tab->label()->isElidedAt(tab->label()->width())) << tab->label()->text().toStdString();
}

TEST_F(OrdersMobileShellTest, EmptyErrorAndSearchVariants) {
    OrdersMobileShell* shell = makeShell();
    MobileOrdersList* list = shell->ordersList();
    EXPECT_EQ(list->shownPane(), 0);
    server_.onNext("GET", u'/' + ApiRoutes::location_orders(), reply(500, R"({"message":{"en":"Server down","ar":"الخادم متوقف"}})"));
    bloc_->add(LoadTab{});
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().scope().currentList().isError(); }));
    settle();
    EXPECT_EQ(list->shownPane(), 1);
    server_.onNext("GET", u'/' + ApiRoutes::location_orders(), reply(200, bytes(order_payloads::flatPage({}, {}))));
    auto* error = list->findChild<ListErrorView*>(QStringLiteral("mobileListError"));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(list->messageText(), error->text());
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().scope().currentList().isLoaded(); }));
    settle();
    EXPECT_EQ(list->shownPane(), 2);
    EXPECT_EQ(list->messageText(), QStringLiteral("No orders to display"));
    server_.onNext("GET", u'/' + ApiRoutes::location_orders(), reply(200, bytes(order_payloads::flatPage({}, {}))));
    bloc_->add(SearchOrders{QStringLiteral("zz")});
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().scope().queryList.isLoaded(); }));
    settle();
    // The list is empty as before, but an active search changes the wording, so the text names the
    // search as the reason.
    EXPECT_EQ(list->messageText(), QStringLiteral("couldn't find any results matching your search"));
    // The filter action opens the compact sheet.
    auto* filter = shell->appBar()->findChild<QAbstractButton*>(QStringLiteral("compactBarFilter"));
    ASSERT_NE(filter, nullptr);
    filter->click();
    EXPECT_EQ(filters_, 1);
}

}  // namespace
