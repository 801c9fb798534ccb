/*
 * Drives the orders delivery page through its wide and compact shells and compares what the
 * widgets show with the bloc's state. A test usually gives the tenant its canned answer first,
 * then opens the page, because opening starts the load. Taps, clicks, keys or events added
 * straight to the bloc follow, and event processing or a wait lets their effect through. Results
 * are read from the state, from the widgets, from w.log->events (the events sent) and from w.moves
 * (the pages opened). Tests clear the log just before the action they measure, so events from
 * opening don't count. Search delays run on the world's clock, which moves when a test advances
 * it.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>

#include <QListView>
#include <QRegularExpression>

#include "support/posted_events.h"
#include "core/dynamic_form/widgets/dynamic_filter_sheet.h"
#include "features/orders_delivery/view/pages/delivery_page_fixture.h"
#include "features/orders_delivery/view/widgets/overlays/order_filters_modal.h"
#include "ui_kit/widgets/app_bar/vanto_icon_button.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/chips/vanto_badge.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"
#include "features/orders_delivery/view/widgets/compact/orders_delivery_compact_shell.h"
#include "features/orders_delivery/view/widgets/list/delivery_list_model.h"
#include "features/orders_delivery/view/widgets/list/orders_list_view.h"
#include "features/orders_delivery/view/widgets/wide/delivery_list_pane.h"
#include "features/orders_delivery/view/widgets/wide/delivery_status_tabs.h"
#include "features/orders_delivery/view/widgets/wide/orders_delivery_wide_shell.h"
#include "ui_kit/layout/desktop_split_view.h"
#include "ui_kit/widgets/app_bar/vanto_icon_button.h"
#include "ui_kit/layout/draggable_sheet_layout.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/app_page_header.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/app_feedback_state.h"
#include "ui_kit/widgets/feedback/snack_bar.h"
#include "ui_kit/widgets/footers/app_wide_footer.h"
#include "ui_kit/widgets/footers/footer_btn.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/search/app_search_bar.h"
#include "ui_kit/widgets/skeleton/app_skeleton.h"

namespace {

using namespace delivery;
using namespace delivery_page;
namespace p = driver_payloads;

// Takes the payload of an ordinary order and overwrites its shipping method, so the two kinds
// differ in that one field. The tests rely on the difference: on the compact shell a tap on order
// 1 gives "details order 1", on order 57 "on-site 57".
QJsonObject onSite(int id) {
    QJsonObject o = p::order(id);
    o["shipping_method"] = QStringLiteral("On Site Delivery");
    return o;
}

// The children of a kit class without its own meta-object.
template <class T>
QList<T*> kindOf(const QWidget* root) {
    // findChildren matches a type by its meta-object, so a class without Q_OBJECT can't be
    // searched for directly. The descendants are gathered as QWidget and sorted by dynamic_cast
    // instead. The root itself isn't among them, and it must not be null.
    QList<T*> out;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<T*>(w)) out << t;
    return out;
}

TEST(OrdersDeliveryPageTest, From920TheWideShellBelowItTheCompactOne) {
    // 919 and 920 sit on either side of the breakpoint, so an off-by-one in the comparison fails
    // one of them; 1400 is a width well inside the wide range.
    for (const auto& [width, wide] : {std::pair{919, false}, std::pair{920, true}, std::pair{1400, true}}) {
        PageWorld w({false, "en"}, {width, 900});
        OrdersDeliveryPage* page = w.open();
        // The mode flag and both shell pointers are checked together, so a page holding two shells
        // at once, or none, fails even when isWide() is right.
        EXPECT_EQ(page->isWide(), wide) << width;
        EXPECT_EQ(page->wideShell() != nullptr, wide) << width;
        EXPECT_EQ(page->compactShell() != nullptr, !wide) << width;
        // Each shell asks for the list once.
        ASSERT_TRUE(test_support::waitUntil([&] { return w.loads() == 1; })) << width;
    }
}

TEST(OrdersDeliveryPageTest, CrossingTheBreakpointSwapsTheShellAndAsksAgain) {
    PageWorld w({false, "en"}, {1400, 900});
    OrdersDeliveryPage* page = w.openLoaded();
    // One pixel below the breakpoint, starting from 1400, so the resize alone has to cause the
    // swap.
    w.stage.window().resize(919, 900);
    ASSERT_TRUE(test_support::waitUntil([&] { return page->compactShell() != nullptr; }));
    // openLoaded() accounts for the first load and the newly built compact shell for the second.
    // The exact count also means the wide shell didn't ask again while it was being replaced.
    ASSERT_TRUE(test_support::waitUntil([&] { return w.loads() == 2; }));
}

TEST(OrdersDeliveryPageTest, WideLayoutTabsOverAThreeToFourSplitWithItsFooter) {
    PageWorld w;
    // Set before the page opens, since the shell asks for the list as it comes up and would
    // otherwise get whatever the tenant answers by default.
    w.world.tenant.setActiveOrders(p::activeOrders({p::order(1)}));
    OrdersDeliveryWideShell* shell = w.openLoaded()->wideShell();
    ASSERT_NE(shell, nullptr);
    test_support::drainPostedEvents();  // the layout's posted requests
    EXPECT_LT(shell->tabs()->geometry().bottom(), shell->split()->geometry().top());
    // Stored as double so that the division below isn't an integer one: panes of 600 and 800
    // pixels would give 0 instead of 0.75.
    const double left = shell->split()->leftPane()->width();
    const double right = shell->split()->rightPane()->width();
    // The tolerance accepts ratios from about 0.70 to 0.80, which leaves room for a divider and
    // for rounding to whole pixels.
    EXPECT_NEAR(left / right, 3.0 / 4.0, 0.05);
    EXPECT_TRUE(shell->split()->isAncestorOf(shell->listPane()));
    EXPECT_TRUE(shell->split()->isAncestorOf(shell->detailPane()));
    // Both panes have different parents inside the split, so their positions are mapped to the
    // shell before they are compared.
    EXPECT_LT(shell->listPane()->mapTo(shell, QPoint()).x(), shell->detailPane()->mapTo(shell, QPoint()).x());
    ASSERT_NE(shell->footer()->reloadButton(), nullptr);
    ASSERT_NE(shell->footer()->actionButton(), nullptr);
    EXPECT_EQ(shell->footer()->actionButton()->toolTip(), QStringLiteral("Wallet balance"));
    EXPECT_EQ(shell->footer()->actionButton()->glyph(), QStringLiteral("wallet"));
    shell->footer()->actionButton()->click();
    shell->walletButton()->click();
    shell->scanButton()->click();
    // The first "wallet" comes from the footer's action button and the second from the title's
    // wallet button: two ways to the same page. The list comparison also fixes the order, with the
    // scan last.
    EXPECT_EQ(w.moves, (QStringList{"wallet", "wallet", "scan"}));
    // "Reload": the state back to its start, then a load.
    w.log->events.clear();
    shell->footer()->reloadButton()->click();
    QApplication::processEvents();
    // The next lines read the first two entries by index, so the size has to be asserted first.
    // More events may follow, hence "at least" two.
    ASSERT_GE(w.log->events.size(), 2);
    EXPECT_TRUE(w.log->events[0].startsWith(QStringLiteral("initialize"))) << w.log->events[0].toStdString();
    // The full reset shows loading and targets everything. The compact field's reset differs in
    // both arguments: showLoading false and target [selectedStatus].
    EXPECT_TRUE(w.log->events[0].contains(QStringLiteral("showLoading: true, target: [all]")));
    EXPECT_TRUE(w.log->events[1].startsWith(QStringLiteral("listActiveOrders")));
}

TEST(OrdersDeliveryPageTest, TheTitleIsSplitAtItsLastSpaceWithTheActionsAtItsEnd) {
    PageWorld w;
    OrdersDeliveryWideShell* shell = w.open()->wideShell();
    AppPageHeader* title = shell->title();
    EXPECT_EQ(title->title()->text(), QStringLiteral("Order"));
    // The tail keeps the space it was split at, so the two texts side by side read as the whole
    // title without extra spacing between them.
    EXPECT_EQ(title->titleTail()->text(), QStringLiteral(" Delivery...."));
    EXPECT_NE(title->title()->color(), title->titleTail()->color());
    // Compares widget pointers, so the header must hold the very buttons the shell exposes, in
    // this order: scan, sub-order, wallet.
    EXPECT_EQ(title->actions(), (QList<QWidget*>{shell->scanButton(), shell->subOrderButton(), shell->walletButton()}));
    EXPECT_EQ(shell->walletButton()->toolTip(), QStringLiteral("Wallet balance"));
}

TEST(OrdersDeliveryPageTest, BeforeALoadSkeletonsAndNoCountAndAfterAFailedOneTheErrorStateAlone) {
    PageWorld w;
    // The failure is arranged before opening, so the page goes from its skeletons straight to an
    // error and has no earlier rows to fall back on.
    w.world.tenant.answer(ApiRoutes::driver_active_orders(), 500, "{}");
    OrdersDeliveryWideShell* shell = w.open()->wideShell();
    // Checked right after open(), without waiting, because the skeletons last only until the
    // answer has been handled.
    ASSERT_TRUE(shell->tabs()->showsSkeletons());
    const QList<SkeletonBox*> blocks = kindOf<SkeletonBox>(shell->tabs()->skeletons());
    ASSERT_EQ(blocks.size(), 6);
    for (SkeletonBox* b : blocks) EXPECT_EQ(b->size(), QSize(74, 25));
    EXPECT_TRUE(shell->listPane()->resultCount()->isHidden());
    // The failure ends the skeletons: the list's error state stands alone.
    ASSERT_TRUE(test_support::waitUntil([&] { return w.world.state().activeOrders.asError() != nullptr; }));
    // The state is already an error here, but the widgets rebuild from it later, so the tabs and
    // the list are each awaited on their own.
    ASSERT_TRUE(test_support::waitUntil([&] { return !shell->tabs()->showsSkeletons(); }));
    EXPECT_TRUE(shell->tabs()->tabs().isEmpty());
    ASSERT_TRUE(test_support::waitUntil([&] { return shell->listPane()->listView()->feedback() != nullptr; }));
    EXPECT_NE(shell->listPane()->listView()->feedback()->retryLink(), nullptr);

    // A second, separate world for the compact shell: same failure, but its chips use SkeletonWrap
    // placeholders, three of them, where the tabs use six blocks.
    PageWorld compact({false, "en"}, {919, 900});
    compact.world.tenant.answer(ApiRoutes::driver_active_orders(), 500, "{}");
    OrdersDeliveryCompactShell* phone = compact.open()->compactShell();
    EXPECT_EQ(kindOf<SkeletonWrap>(phone->chips()).size(), 3);
    ASSERT_TRUE(test_support::waitUntil([&] { return compact.world.state().activeOrders.asError() != nullptr; }));
    EXPECT_TRUE(test_support::waitUntil([&] { return kindOf<SkeletonWrap>(phone->chips()).isEmpty(); }));
}

TEST(OrdersDeliveryPageTest, AllCountsDistinctOrderAndSubOrderIdsWhateverTheSearch) {
    // Order 7 twice, sub-order 7 apart from order 7, sub-order 11 twice.
    const QJsonArray withAction{p::order(7), p::order(8, QStringLiteral("holded")), p::group(500, {p::subOrder(7), p::subOrder(11)})};
    // Distinct ids are orders 7 and 8 and sub-orders 7, 11 and 12, so "all" is 5, while the two
    // lists hold seven entries. A key made of the id alone would merge order 7 with sub-order 7
    // and give 4.
    const QJsonArray withoutAction{p::order(7), p::group(500, {p::subOrder(11), p::subOrder(12, 500, QStringLiteral("complete"))})};
    PageWorld w;
    w.world.tenant.setActiveOrders(p::activeOrders(withAction, withoutAction));
    OrdersDeliveryWideShell* shell = w.openLoaded()->wideShell();
    const QHash<QString, int> counts = DeliveryStatusTabs::counts(w.world.state().ordersWithAction, w.world.state().ordersWithoutAction);
    EXPECT_EQ(counts.value(QStringLiteral("all")), 5);
    // Order 7 stands in both lists but counts once here. The four statuses add up to the total: 1
    // + 1 + 2 + 1 = 5.
    EXPECT_EQ(counts.value(QStringLiteral("on the way")), 1);
    EXPECT_EQ(counts.value(QStringLiteral("holded")), 1);
    EXPECT_EQ(counts.value(QStringLiteral("ready for pickup")), 2);
    EXPECT_EQ(counts.value(QStringLiteral("complete")), 1);
    const auto allCount = [&] {
        for (DeliveryStatusTab* t : shell->tabs()->tabs())
            if (t->property("status").toString() == QLatin1String("all")) return t->count();
        // No count can be -1, so a missing "all" tab fails the comparison instead of passing for
        // an empty one.
        return -1;
    };
    EXPECT_EQ(allCount(), 5);
    // Goes straight to the bloc, past the search field and its own delay. The search would match
    // order 8 alone, which makes a count taken from the search results differ from 5.
    w.world.bloc->add(DeliverySearchOrder{QStringLiteral("ORD-8")});
    QApplication::processEvents();
    // The bloc holds a search back on the same clock, so without this step the wait below would
    // not see activeSearch set.
    w.world.clock.advance(std::chrono::milliseconds(400));
    ASSERT_TRUE(w.world.waitFor([](const auto& s) { return s.activeSearch; }));
    QApplication::processEvents();
    EXPECT_EQ(allCount(), 5);
}

TEST(OrdersDeliveryPageTest, TheSelectedTabSendsNothingAnotherSendsItsStatus) {
    PageWorld w;
    w.world.tenant.setActiveOrders(p::activeOrders({p::order(1)}));
    OrdersDeliveryWideShell* shell = w.openLoaded()->wideShell();
    QList<DeliveryStatusTab*> tabs = shell->tabs()->tabs();
    // One order gives two tabs: "all", selected at the start, and "on the way", the status of that
    // order. The indexes used below depend on this.
    ASSERT_EQ(tabs.size(), 2);
    ASSERT_TRUE(tabs[0]->isSelected());
    w.log->events.clear();
    tabs[0]->tap();
    QApplication::processEvents();
    // Events are processed before the check, so a queued filteredStatus would have reached the log
    // by now.
    EXPECT_TRUE(w.log->named(QStringLiteral("filteredStatus")).isEmpty());
    tabs[1]->tap();
    QApplication::processEvents();
    // The whole list is compared, which shows one event per tap and, with isLoad false, a change
    // of tab that asks for no load.
    EXPECT_EQ(w.log->named(QStringLiteral("filteredStatus")), QStringList{QStringLiteral("filteredStatus(status: on the way, isLoad: false)")});
}

TEST(OrdersDeliveryPageTest, DesktopSearchWaits400MsTrimsAndAnEmptiedFieldReturnsTheLocalList) {
    PageWorld w;
    w.world.tenant.setActiveOrders(p::activeOrders({p::order(123), p::order(9)}));
    DeliveryListPane* pane = w.openLoaded()->wideShell()->listPane();
    w.log->events.clear();
    // Five characters are typed, but the event logged below reports 3, so the spaces are trimmed
    // before it is sent. The keystrokes don't move the test clock, and the 400 ms therefore count
    // from one instant.
    QTest::keyClicks(pane->searchBar()->field(), QStringLiteral(" 123 "));
    w.world.clock.advance(std::chrono::milliseconds(399));
    QApplication::processEvents();
    EXPECT_TRUE(w.log->named(QStringLiteral("searchOrder")).isEmpty());
    // 399 + 1 = 400 ms, the exact end of the delay. The check before this line shows that nothing
    // leaves a millisecond early.
    w.world.clock.advance(std::chrono::milliseconds(1));
    QApplication::processEvents();
    EXPECT_EQ(w.log->named(QStringLiteral("searchOrder")), QStringList{QStringLiteral("searchOrder(query: 3 chars)")});
    QApplication::processEvents();
    // A second 400 ms: the first belonged to the field, this one to the bloc's handling of the
    // event it received.
    w.world.clock.advance(std::chrono::milliseconds(400));
    ASSERT_TRUE(w.world.waitFor([](const auto& s) { return s.activeSearch && s.activeOrders.asLoaded(); }));
    QApplication::processEvents();
    // Order 123 matches and order 9 doesn't. The text also shows the singular form; two rows read
    // "2 Orders".
    EXPECT_EQ(pane->resultCount()->text(), QStringLiteral("1 Order"));
    w.log->events.clear();
    // No clock step follows, so clearing the field has to send its events at once rather than
    // after the typing delay.
    pane->searchBar()->clear();
    QApplication::processEvents();
    // Other events may be logged in between. The filter keeps the two kinds whose order matters:
    // the empty search first, then the return to the local list.
    const QStringList sent = w.log->events.filter(QRegularExpression(QStringLiteral("^(searchOrder|returnLocalList)")));
    ASSERT_GE(sent.size(), 2);
    EXPECT_EQ(sent[0], QStringLiteral("searchOrder(query: 0 chars)"));
    EXPECT_TRUE(sent[1].startsWith(QStringLiteral("returnLocalList")));
}

TEST(OrdersDeliveryPageTest, EmptyTextsWhileSearchingAndOtherwise) {
    PageWorld w;
    w.world.tenant.setActiveOrders(p::activeOrders({}));
    OrdersListView* list = w.openLoaded()->wideShell()->listPane()->listView();
    ASSERT_EQ(list->shown(), OrdersListView::Shown::empty);
    EXPECT_EQ(list->feedback()->messageText()->text(), QStringLiteral("No assigned orders available at the moment"));
    // The list was empty before the search too, so shown() stays the same and the message is what
    // must change.
    w.world.bloc->add(DeliverySearchOrder{QStringLiteral("zzz")});
    QApplication::processEvents();
    w.world.clock.advance(std::chrono::milliseconds(400));
    // Both conditions are needed: activeSearch says that the search has taken over, asLoaded that
    // its answer is in and the list is no longer loading.
    ASSERT_TRUE(w.world.waitFor([](const auto& s) { return s.activeSearch && s.activeOrders.asLoaded(); }));
    QApplication::processEvents();
    ASSERT_EQ(list->shown(), OrdersListView::Shown::empty);
    EXPECT_EQ(list->feedback()->messageText()->text(), QStringLiteral("No Results Found"));
}

TEST(OrdersDeliveryPageTest, AFailedReloadKeepsTheRowsAFirstFailureOffersRetry) {
    PageWorld w;
    w.world.tenant.setActiveOrders(p::activeOrders({p::order(1), p::order(2)}));
    OrdersDeliveryWideShell* shell = w.openLoaded()->wideShell();
    OrdersListView* list = shell->listPane()->listView();
    ASSERT_EQ(list->shown(), OrdersListView::Shown::list);
    // A reload that fails: the rows stay, with their count.
    w.world.tenant.answer(ApiRoutes::driver_active_orders(), 503, "{}");
    // A bare load event, without the initialize that the footer button sends first. The state
    // keeps its orders, so the failure leaves rows to show.
    w.world.bloc->add(DeliveryListActiveOrders{});
    ASSERT_TRUE(w.world.waitFor([](const auto& s) { return s.activeOrders.asError() != nullptr; }));
    QApplication::processEvents();
    EXPECT_EQ(list->shown(), OrdersListView::Shown::list);
    EXPECT_EQ(list->model()->cardCount(), 2);
    EXPECT_EQ(shell->listPane()->resultCount()->text(), QStringLiteral("2 Orders"));
    // A refresh empties the state: its failure is a first load's, in the error style with "Re-try".
    const int reloads = w.loads();
    shell->footer()->reloadButton()->click();
    // The state still holds the first failure at this point, so waiting for an error alone could
    // succeed at once. The request count shows that the new load has really gone out.
    ASSERT_TRUE(test_support::waitUntil([&] { return w.loads() == reloads + 1; }));
    ASSERT_TRUE(w.world.waitFor([](const auto& s) { return s.activeOrders.asError() != nullptr; }));
    QApplication::processEvents();
    ASSERT_EQ(list->shown(), OrdersListView::Shown::error);
    const Failure& failure = *w.world.state().activeOrders.asError()->failure;
    // The world is in English, so the message shown is the failure's English text rather than one
    // of the list's own empty texts.
    EXPECT_EQ(list->feedback()->messageText()->text(), failure.en);
    EXPECT_EQ(list->feedback()->stateColor(), ctx::colorScheme(list).error);
    ASSERT_NE(list->feedback()->retryLink(), nullptr);
    const int before = w.loads();
    // The good answer replaces the 503 before the click; set after it, the retry could still pick
    // up the failure.
    w.world.tenant.answer(ApiRoutes::driver_active_orders(), 200, p::text(p::activeOrders({p::order(3)})));
    // A real mouse click at the link's centre, so the link has to be laid out and react to the
    // mouse, not just exist.
    QTest::mouseClick(list->feedback()->retryLink(), Qt::LeftButton, {}, list->feedback()->retryLink()->rect().center());
    ASSERT_TRUE(test_support::waitUntil([&] { return w.loads() == before + 1; }));
    ASSERT_TRUE(w.world.waitFor([](const auto& s) { return s.activeOrders.asLoaded() != nullptr; }));
    QApplication::processEvents();
    EXPECT_EQ(list->shown(), OrdersListView::Shown::list);
}

TEST(OrdersDeliveryPageTest, A400OpensTheAttendanceDialogOnceOthersASnackBar) {
    PageWorld w;
    // The status code decides: 400 opens the dialog, while the 500 in the Arabic test below shows
    // a snack bar and leaves the dialog closed.
    w.world.tenant.answer(ApiRoutes::driver_active_orders(), 400, R"({"message":{"en":"No attendance","ar":"لا حضور"}})");
    w.open();
    ASSERT_TRUE(w.world.waitFor([](const auto& s) { return s.activeOrders.asError() != nullptr; }));
    ASSERT_TRUE(test_support::waitUntil([&] { return delivery_view::openRoutes(w.stage) == 1; }));
    EXPECT_TRUE(w.attendance->isModalVisible());
    // The tenant still answers 400, so this reload fails in the same way while the dialog is
    // already up.
    w.world.bloc->add(DeliveryListActiveOrders{});
    ASSERT_TRUE(test_support::waitUntil([&] { return w.loads() == 2; }));
    test_support::drainPostedEvents();  // a second route would open from the reload's posted state
    EXPECT_EQ(delivery_view::openRoutes(w.stage), 1);
}

TEST(OrdersDeliveryPageTest, OnSiteOrderShowsItsGroupsInOneCardAndAHiddenParentsHeaderSelectsIt) {
    // On-site order 57 with its sub-orders in both lists, out of order; order 58's group has no
    // parent listed; on-site order 59 is held, so the "on the way" tab hides it.
    const QJsonArray withAction{onSite(57), p::group(57, {p::subOrder(31, 57), p::subOrder(12, 57)}),
                                p::group(59, {p::subOrder(40, 59, QStringLiteral("on the way"))})};
    QJsonObject held = onSite(59);
    held["localized_status"] = p::names(QStringLiteral("holded"), QStringLiteral("معلق"));
    const QJsonArray withoutAction{held, p::group(57, {p::subOrder(20, 57, QStringLiteral("complete"))})};
    PageWorld w;
    w.world.tenant.setActiveOrders(p::activeOrders(withAction, withoutAction));
    OrdersListView* list = w.openLoaded()->wideShell()->listPane()->listView();
    // Bound for reading the unfiltered rows. After the filter changes, the code below asks the
    // model for its entries again.
    const QList<DeliveryListEntry>& rows = list->model()->entries();
    ASSERT_GE(rows.size(), 3);
    ASSERT_TRUE(rows[0].order);
    EXPECT_EQ(rows[0].order->id, 57);
    QList<qint64> ids;
    for (const SubOrder& s : rows[0].sections) ids << s.id;
    // Sub-orders 31 and 12 come from one list and 20 from the other. The card merges both groups
    // and sorts by id, giving 12, 20, 31.
    EXPECT_EQ(ids, (QList<qint64>{12, 20, 31}));
    for (const DeliveryListEntry& e : rows)
        if (e.group) {
            // Order 57 is listed, so its groups belong in its card; a separate group row for it
            // would show the same sub-orders twice.
            EXPECT_NE(e.group->referenceNumber, QStringLiteral("ORD-57"));
        }
    // The "on the way" tab hides order 59 but keeps its group, whose header selects it.
    w.world.bloc->add(DeliveryFilteredStatus{w.world.state().statuses[1], false});
    ASSERT_TRUE(w.world.waitFor([](const auto& s) {
        return s.filteredStatus.value("en").toString() == QLatin1String("on the way");
    }));
    QApplication::processEvents();
    int groupRow = -1;
    for (int i = 0; i < list->model()->entries().size(); ++i)
        if (list->model()->entries()[i].group) groupRow = i;
    // groupRow stays -1 when no group row is left, and the index below would then be out of range.
    ASSERT_GE(groupRow, 0);
    // Copied out of the model, so a later update of the rows can't change the entry under test.
    const DeliveryListEntry group = list->model()->entries()[groupRow];
    // The group keeps its parent even though the filter hides that order's own row. Without it, a
    // tap on the header would have nothing to select.
    ASSERT_TRUE(group.parent);
    EXPECT_EQ(group.parent->id, 59);
    // QListView lays its items out lazily. Forcing it here makes visualRect() return the row's
    // real place for the tap.
    list->list()->doItemsLayout();
    const QRect item = list->list()->visualRect(list->model()->index(groupRow));
    // Ten pixels below the row's top and halfway across, which lands on the group's header and not
    // on the sub-order beneath it.
    list->tapAt(item.topLeft() + QPoint(item.width() / 2, 10));
    ASSERT_TRUE(w.world.waitFor([](const auto& s) {
        // The selection can be an order or a sub-order. The type is tested before std::get, which
        // would throw on the other one, and a sub-order with id 59 wouldn't pass.
        return s.selectedOrder && std::holds_alternative<Order>(*s.selectedOrder) && std::get<Order>(*s.selectedOrder).id == 59;
    }));
}

// The quick panel's Transfer opens the transfer page (it opened the wallet page).
TEST(OrdersDeliveryPageTest, TheQuickPanelsTransferOpensTheTransferPage) {
    PageWorld w({false, "en"}, {919, 900});
    OrdersDeliveryCompactShell* shell = w.openLoaded()->compactShell();
    ASSERT_NE(shell, nullptr);
    // Looked up by object name, which makes "walletTransfer" part of what this test relies on; a
    // renamed button gives null and stops at the assert.
    auto* transfer = shell->findChild<QAbstractButton*>(QStringLiteral("walletTransfer"));
    ASSERT_NE(transfer, nullptr);
    transfer->click();
    EXPECT_EQ(w.moves, QStringList{QStringLiteral("transfer")});
}

TEST(OrdersDeliveryPageTest, CompactTapsOpenTheOrderAndAChipDoesNothingWhileTheFieldHasFocus) {
    // Three kinds of row: an ordinary order, an on-site order with its sub-order inside its card,
    // and sub-order 71, whose parent 70 isn't listed.
    const QJsonArray withAction{p::order(1), onSite(57), p::group(57, {p::subOrder(31, 57)}), p::group(70, {p::subOrder(71, 70)})};
    PageWorld w({false, "en"}, {919, 900});
    w.world.tenant.setActiveOrders(p::activeOrders(withAction));
    OrdersDeliveryCompactShell* shell = w.openLoaded()->compactShell();
    ASSERT_NE(shell, nullptr);
    OrdersListView* list = shell->listView();
    list->list()->doItemsLayout();
    list->tapAt(list->pointOf(OrderKind::order, 1));
    // An on-site order opens its own page, not the details page the other two open. Each tap adds
    // one entry to w.moves, so the order of the taps is checked as well.
    list->tapAt(list->pointOf(OrderKind::order, 57));
    list->tapAt(list->pointOf(OrderKind::sub, 71));
    EXPECT_EQ(w.moves, (QStringList{"details order 1", "on-site 57", "details sub 71"}));
    // A chip while the field has focus does nothing; otherwise it clears the text and selects.
    shell->searchText()->setText(QStringLiteral("ORD"));
    shell->searchBar()->field()->setFocus();
    QApplication::processEvents();
    // Focus depends on the window being active. Without this assert, the check that the chip does
    // nothing would test the wrong case.
    ASSERT_TRUE(shell->searchBar()->field()->hasFocus());
    w.log->events.clear();
    const StatusEntry onTheWay = w.world.state().statuses[1];
    shell->tapChip(onTheWay);
    EXPECT_TRUE(w.log->named(QStringLiteral("filteredStatus")).isEmpty());
    EXPECT_EQ(shell->searchText()->text(), QStringLiteral("ORD"));
    // The same chip is tapped again with focus as the one difference, so focus is what held back
    // the first tap.
    shell->searchBar()->field()->clearFocus();
    QApplication::processEvents();
    shell->tapChip(onTheWay);
    QApplication::processEvents();
    EXPECT_TRUE(shell->searchText()->text().isEmpty());
    EXPECT_EQ(w.log->named(QStringLiteral("filteredStatus")).size(), 1);
}

}  // namespace

namespace {

// The filter sheet open in the page's window, once its route is up.
DynamicFilterSheet* openSheet(PageWorld& w) {
    // Waits for exactly one open route. The caller must have closed an earlier sheet, or the top
    // route could be the old one.
    if (!test_support::waitUntil([&] { return delivery_view::openRoutes(w.stage) == 1; })) return nullptr;
    ModalRoute* top = ModalHost::of(w.page).top();
    // Jumps to the end of the opening animation, so that the sheet has its final place and size
    // when a test measures it.
    top->finishTransition();
    QApplication::processEvents();
    // A missing child and a child of another type both come back as null, as does the timeout
    // above, so callers assert the result before they use it.
    return dynamic_cast<DynamicFilterSheet*>(top->findChild<QWidget*>(QStringLiteral("orderFiltersSheet")));
}

TEST(OrdersDeliveryPageTest, FiltersPreSelectResetThenApplyClearsAndTheCloseIconKeeps) {
    PageWorld w;
    w.world.tenant.setActiveOrders(p::activeOrders({p::order(1)}));
    DeliveryListPane* pane = w.openLoaded()->wideShell()->listPane();
    OrderFilters applied;
    applied.kinds = {OrderKind::order};
    applied.payments = {OrderPaymentFilter::cod};
    w.world.bloc->add(DeliveryApplyFilters{applied});
    ASSERT_TRUE(w.world.waitFor([&](const auto& s) { return s.filters == applied; }));
    QApplication::processEvents();
    ASSERT_TRUE(pane->filterButton()->badgeShown());
    // One kind and one payment make 2. U+2066 and U+2069 isolate the number as left-to-right, so
    // it keeps its form inside right-to-left text.
    EXPECT_EQ(pane->filterButton()->badgeText(), QStringLiteral("\u2066" "2\u2069"));

    pane->filterButton()->button()->click();
    DynamicFilterSheet* sheet = openSheet(w);
    ASSERT_NE(sheet, nullptr);
    // The sheet starts from the filters in force, not from an empty form. Otherwise opening and
    // applying it unchanged would drop them.
    EXPECT_EQ(sheet->draft(), OrderFiltersModal::initialValues(applied));
    EXPECT_LE(sheet->width(), 460);
    EXPECT_LT(sheet->mapTo(&w.stage.window(), QPoint()).x(), w.stage.window().width() / 2);  // from the start edge
    sheet->closeSheet();
    // The closed route has to be gone before the sheet is opened again, since openSheet() counts
    // open routes.
    ASSERT_TRUE(test_support::waitUntil([&] { return delivery_view::openRoutes(w.stage) == 0; }));
    test_support::drainPostedEvents();
    // Closing throws the draft away: the state still has both filters, although the sheet was open
    // with a copy of them.
    EXPECT_EQ(w.world.state().filters, applied);

    pane->filterButton()->button()->click();
    sheet = openSheet(w);
    ASSERT_NE(sheet, nullptr);
    sheet->reset();
    // Reset works on the sheet's draft and apply hands the result to the bloc. The state starts
    // with two active filters, so the wait can't succeed before the change has arrived.
    sheet->apply();
    ASSERT_TRUE(w.world.waitFor([](const auto& s) { return !s.filters.isActive(); }));
    QApplication::processEvents();
    EXPECT_EQ(w.world.state().filters.activeCount(), 0);
    EXPECT_FALSE(pane->filterButton()->badgeShown());
}

TEST(OrdersDeliveryPageTest, BelowTheBreakpointTheFiltersAreABottomSheet) {
    PageWorld w({false, "en"}, {919, 900});
    w.openLoaded();
    w.page->compactShell()->openFilters();
    DynamicFilterSheet* sheet = openSheet(w);
    ASSERT_NE(sheet, nullptr);
    const QRect at(sheet->mapTo(&w.stage.window(), QPoint()), sheet->size());
    // 460 is the most the side sheet may take on the wide layout; a wider sheet whose top lies
    // below the window's edge is the bottom form.
    EXPECT_GT(at.width(), 460);
    EXPECT_GT(at.top(), 0);
}

}  // namespace

namespace {

TEST(OrdersDeliveryPageTest, AnotherFailureShowsASnackBarInTheLanguageAndF5Refreshes) {
    PageWorld w({false, "ar"}, {1400, 900});
    w.world.tenant.answer(ApiRoutes::driver_active_orders(), 500, R"({"message":{"en":"Busy","ar":"مشغول"}})");
    w.open();
    const auto bars = [&] {
        QStringList texts;
        // Collects the texts of the snack bars in the window rather than one pointer, so the wait
        // below can poll while bars come and go.
        for (QWidget* child : w.stage.window().findChildren<QWidget*>())
            if (auto* bar = dynamic_cast<SnackBar*>(child)) texts << bar->messageText()->text();
        return texts;
    };
    // The answer carries both languages, and the Arabic world must pick "مشغول" over "Busy".
    ASSERT_TRUE(test_support::waitUntil([&] { return bars().contains(QStringLiteral("مشغول")); }));
    EXPECT_FALSE(w.attendance->isModalVisible());
    w.log->events.clear();
    // The key has to reach the page as the focused widget of an active window, so both are set up
    // before F5 is sent.
    QApplication::setActiveWindow(&w.stage.window());
    w.page->setFocus();
    QTest::keyClick(w.page, Qt::Key_F5);
    QApplication::processEvents();
    ASSERT_GE(w.log->events.size(), 2);
    // The same two events as the footer's reload button sends, in the same order: the full reset
    // first, then the load.
    EXPECT_TRUE(w.log->events[0].startsWith(QStringLiteral("initialize(showLoading: true, target: [all]")));
    EXPECT_TRUE(w.log->events[1].startsWith(QStringLiteral("listActiveOrders")));
}

TEST(OrdersDeliveryPageTest, CompactHeaderOfAHiddenOnSiteParentOpensItAndTheEmptyFieldReturnsToAll) {
    QJsonObject held = onSite(59);
    held["localized_status"] = p::names(QStringLiteral("holded"), QStringLiteral("معلق"));
    PageWorld w({false, "en"}, {919, 900});
    // Order 59 is held and its sub-order 40 is on the way, so the filter below hides the parent
    // and leaves its group as row 0.
    w.world.tenant.setActiveOrders(p::activeOrders({p::group(59, {p::subOrder(40, 59, QStringLiteral("on the way"))})}, {held}));
    OrdersDeliveryCompactShell* shell = w.openLoaded()->compactShell();
    w.world.bloc->add(DeliveryFilteredStatus{w.world.state().statuses[1], false});
    ASSERT_TRUE(w.world.waitFor([](const auto& s) { return s.filteredStatus.value("en").toString() == QLatin1String("on the way"); }));
    QApplication::processEvents();
    OrdersListView* list = shell->listView();
    list->list()->doItemsLayout();
    const QRect item = list->list()->visualRect(list->model()->index(0));
    ASSERT_TRUE(list->model()->entries()[0].parent);
    list->tapAt(item.topLeft() + QPoint(item.width() / 2, 10));
    // On the compact shell the header opens the on-site page of the hidden parent, where the wide
    // shell selects it.
    EXPECT_EQ(w.moves, QStringList{QStringLiteral("on-site 59")});

    w.log->events.clear();
    shell->searchText()->setText(QStringLiteral("40"));
    // Cleared again after the text is set, so that what the change of text logs isn't counted as
    // an effect of the tap.
    w.log->events.clear();
    shell->onFieldTapped();
    EXPECT_TRUE(w.log->named(QStringLiteral("initialize")).isEmpty());
    // Spaces alone count as an empty field. The tap then resets the selected status without
    // showing loading, while "40" kept the field's search as it was.
    shell->searchText()->setText(QStringLiteral("  "));
    shell->onFieldTapped();
    EXPECT_EQ(w.log->named(QStringLiteral("initialize")),
              QStringList{QStringLiteral("initialize(showLoading: false, target: [selectedStatus])")});
}

}  // namespace

namespace {

TEST(OrdersDeliveryPageTest, ADesktopTapSelectsAndAnOnSiteOrderWithoutSubOrdersAlsoReloads) {
    PageWorld w;
    // Order 57 comes without a group, the one case here in which a desktop tap also asks for the
    // list again.
    w.world.tenant.setActiveOrders(p::activeOrders({p::order(1), onSite(57)}));
    OrdersListView* list = w.openLoaded()->wideShell()->listPane()->listView();
    list->list()->doItemsLayout();
    w.log->events.clear();
    list->tapAt(list->pointOf(OrderKind::order, 1));
    QApplication::processEvents();
    // Checked between the two taps, so that the single load counted below can be put down to order
    // 57.
    EXPECT_TRUE(w.log->named(QStringLiteral("listActiveOrders")).isEmpty());
    list->tapAt(list->pointOf(OrderKind::order, 57));
    QApplication::processEvents();
    // Both taps select, but one of them loads: two selectOrder events against one
    // listActiveOrders.
    EXPECT_EQ(w.log->named(QStringLiteral("selectOrder")).size(), 2);
    EXPECT_EQ(w.log->named(QStringLiteral("listActiveOrders")).size(), 1);
    EXPECT_TRUE(w.moves.isEmpty());  // the desktop only selects
    ASSERT_TRUE(w.world.waitFor([](const auto& s) { return s.selectedOrder.has_value(); }));
    QApplication::processEvents();
    // The kind is compared along with the id, because an order and a sub-order may share a number.
    EXPECT_EQ(list->model()->selection(), (DeliverySelection{OrderKind::order, 57}));
}

}  // namespace
