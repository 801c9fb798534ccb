/*
 * Drives the orders page in its table view against a scripted server and checks what the grid, the
 * search field, the pages footer and the detail pane then show. A test first scripts the GET
 * answers, then opens the page, and from there acts by mouse and keyboard or by adding events to
 * bloc_. Effects arrive through the event loop, so the tests wait for a state before they read the
 * widgets. The parameterised suite at the end reuses the same fixture to save pictures of the
 * page, with the pane shut and open.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include "features/orders_management/view/orders_page_world.h"
#include "features/orders_management/view/widgets/list/cursor_page_window.h"
#include "features/orders_management/view/widgets/list/list_placeholders.h"
#include "features/orders_management/view/widgets/table/orders_data_table.h"
#include "features/orders_management/view/widgets/table/orders_table_view.h"
#include "support/animations.h"
#include "support/answer_hold.h"
#include "support/posted_events.h"
#include "support/scoped_time_zone.h"
#include "support/gallery_check.h"
#include "support/painted_texts.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/footers/app_pages_footer.h"
#include "ui_kit/widgets/toolbar/app_toolbar_icon_button.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/search/app_search_bar.h"
#include "ui_kit/widgets/table/app_data_grid.h"
#include "ui_kit/widgets/table/app_data_table_card.h"
#include "ui_kit/widgets/table/grid_controller.h"
#include "ui_kit/widgets/table/grid_row_model.h"

namespace {

using namespace orders_page_world;
using namespace std::chrono_literals;
using test_support::waitUntil;
namespace payloads = order_payloads;

// The order comes by value, so the insert changes a copy. It replaces a total_price that is
// already there, which lets one payload builder serve amounts and plain text alike.
QJsonObject withTotal(QJsonObject order, const QString& total) {
    order.insert(QStringLiteral("total_price"), total);
    return order;
}

// Four main orders and one sub-order make the five rows that the row counts below rely on. Id 1
// belongs both to a main order and to the sub-order, so an id alone doesn't name a row. The totals
// are unsorted and one is no number, which gives the sort test its cases.
QByteArray mixedPage() {
    const QJsonArray orders{withTotal(payloads::mainOrder(1, 2, 0), QStringLiteral("250.50")),
                            withTotal(payloads::mainOrder(2, 1, 0), QStringLiteral("1200.00")),
                            withTotal(payloads::mainOrder(3, 3, 0), QStringLiteral("on request")),
                            withTotal(payloads::mainOrder(4, 1, 0), QStringLiteral("99.99"))};
    return bytes(payloads::flatPage(orders, {payloads::subOrder(1, 2)}));
}

class OrdersTableViewTest : public OrdersPageWorld {
protected:
    // The details route answers 404 throughout, so a test that taps a row scripts the orders list
    // alone.
    void SetUp() override {
        OrdersPageWorld::SetUp();
        server_.on("GET", u'/' + ApiRoutes::location_order_details(), reply(404));
    }
    // Looked up by object name at each call and not kept, so no pointer goes stale here when the
    // page rebuilds its view. Wait conditions test it for null until the table exists.
    OrdersTableView* table() const { return find<OrdersTableView>(QStringLiteral("ordersTableView")); }
    // The page in its table view, its first rows shown.
    OrdersTableView& openTable(QSize size = QSize(1400, 900), GalleryCase c = GalleryCase{false, "en"}) {
        open(std::nullopt, std::nullopt, size, c);
        bloc_->add(SetView{OrderView::table});
        // The scripted answer must hold at least one row, or this wait runs out; a test of a
        // failing first load has to open the page itself. The check is an EXPECT because the
        // ASSERT forms return void and this method returns a reference.
        EXPECT_TRUE(waitUntil([&] { return table() && grid() && grid()->model()->rowCount() > 0 && manager(); }));
        settle();
        return *table();
    }
    // This and manager() pass on a missing table as null, so a wait condition can call them before
    // the table is built.
    AppDataGrid* grid() const { return table() ? table()->card()->grid() : nullptr; }
    GridController* manager() const { return table() ? table()->card()->stateManager() : nullptr; }
    // Walks the columns in the manager's order and leaves out the hidden ones, so comparing the
    // result checks the order of the fields as well as their presence. It needs an open table, as
    // manager() is used here without a null test.
    QStringList shownFields() const {
        QStringList out;
        for (const GridColumn& c : manager()->columns())
            if (!manager()->isHidden(c.field)) out.append(c.field);
        return out;
    }
    // Taps the row shown at `visualRow` (after any sorting).
    void tapRow(int visualRow) {
        // The index is taken from the view's own model, which has the sorted order, and not from
        // grid()->model(). visualRect answers in viewport coordinates, so the click must go to the
        // viewport, and the row has to be in sight since nothing scrolls to it.
        QTableView* view = grid()->view();
        const QModelIndex index = view->model()->index(visualRow, 2);
        const QRect r = view->visualRect(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Handling one event can post another, so a single pass may stop halfway through a chain of
    // updates. Four rounds serve the effects for which a test has no state to wait on.
    void settle() {
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
    }
};

// Goes through three datasets on one open page. In each, selecting a row must narrow the grid to
// that dataset's four fields and open the pane, and clearing the selection must bring back the
// twelve in their order.
TEST_F(OrdersTableViewTest, SelectingKeepsTheCompactColumnsOfTheDatasetAndClosingShowsTwelve) {
    struct Case {
        OrderDataset dataset;
        QStringList kept;
    };
    const QStringList twelve{QStringLiteral("order_id"), QStringLiteral("status"), QStringLiteral("type"), QStringLiteral("payment"),
                             QStringLiteral("delivery"), QStringLiteral("items_count"), QStringLiteral("customer"), QStringLiteral("date"),
                             QStringLiteral("total"), QStringLiteral("driver"), QStringLiteral("source"), QStringLiteral("destination")};
    server_.on("GET", u'/' + ApiRoutes::location_orders(), reply(200, mixedPage()));
    openTable();
    EXPECT_EQ(shownFields(), twelve);
    for (const Case& c : {Case{OrderDataset::all, {"order_id", "status", "customer", "total"}},
                          Case{OrderDataset::orders, {"order_id", "status", "customer", "total"}},
                          Case{OrderDataset::subOrders, {"order_id", "status", "source", "destination"}}}) {
        bloc_->add(SelectDataset{c.dataset});
        bloc_->add(SetView{OrderView::table});  // each scope keeps its own view
        // The active dataset changes before its rows need be there, so the wait also asks for a
        // loaded list and a filled grid; the tap below needs a row to hit.
        ASSERT_TRUE(waitUntil([&] {
            return bloc_->state().activeDataset == c.dataset && bloc_->state().scope().currentList().isLoaded() &&
                   grid() && grid()->model()->rowCount() > 0;
        }));
        settle();
        tapRow(0);
        // The selection sits in the state and the columns in the widget, and the two needn't
        // change in the same pass, so both are waited for together.
        ASSERT_TRUE(waitUntil([&] { return bloc_->state().scope().selectedOrder() && shownFields() == c.kept; }))
            << describeOrderDataset(c.dataset).toStdString() << ": " << shownFields().join(u',').toStdString();
        EXPECT_TRUE(table()->detailPane()->isOpen());
        // The user's own choice goes at the next pass.
        table()->card()->toggleColumn(QStringLiteral("status"));
        // Status is among the four kept fields in each case, so the toggle above acts on a column
        // that is shown. Closing must restore it together with the other eight, or the comparison
        // with the twelve fails.
        bloc_->add(ClearSelection{});
        ASSERT_TRUE(waitUntil([&] { return shownFields() == twelve; })) << shownFields().join(u',').toStdString();
        EXPECT_FALSE(table()->detailPane()->isOpen());
    }
}

TEST_F(OrdersTableViewTest, TotalsSortByTheirAmountATextSortsAsZeroAndTapsMapBackThroughTheSort) {
    server_.on("GET", u'/' + ApiRoutes::location_orders(), reply(200, mixedPage()));
    openTable();
    // The section is looked up by field name, so the test holds if the columns are reordered.
    const int total = grid()->model()->sectionOf(QStringLiteral("total"));
    grid()->sortBy(total, Qt::DescendingOrder);
    // The view's model gives the rows as sorted; grid()->model() is the source and is used here
    // only to find sections.
    QAbstractItemModel* shown = grid()->view()->model();
    QStringList order;
    for (int r = 0; r < shown->rowCount(); ++r) order.append(shown->index(r, total).data().toString());
    // 1200.00, 250.50, 99.99, then the text (0) and the sub-order's dash (0).
    ASSERT_EQ(order.size(), 5);
    // Only the first three places are compared in order. The last two rows both count as 0, so
    // their order between themselves is left open and they are checked by presence.
    EXPECT_EQ(order.mid(0, 3), (QStringList{QStringLiteral("1200.00"), QStringLiteral("250.50"), QStringLiteral("99.99")}));
    EXPECT_TRUE(order.mid(3).contains(QStringLiteral("on request")));
    EXPECT_TRUE(order.mid(3).contains(QStringLiteral("—")));

    // The top row is now 1200.00, which is order 2, although order 1 comes first in the payload. A
    // tap that used the visual row as a source row would select id 1.
    tapRow(0);
    ASSERT_TRUE(waitUntil([&] { return bloc_->state().scope().selectedOrderId == 2; }));
    EXPECT_EQ(bloc_->state().scope().selectedOrderType, OrderType::order);
    // The order ID column sorts as text; the sub-order of id 1 and the main order 1 never meet.
    grid()->sortBy(grid()->model()->sectionOf(QStringLiteral("type")), Qt::DescendingOrder);
    // Descending by type brings the sub-order to the top. Its id 1 is also that of a main order,
    // so the selection is right only if the type travels with the id.
    tapRow(0);
    ASSERT_TRUE(waitUntil([&] { return bloc_->state().scope().selectedOrderType == OrderType::subOrder; }));
    EXPECT_EQ(bloc_->state().scope().selectedOrderId, 1);
}

// Calls selectRow directly with rows that a tap on the grid wouldn't produce: one without an id,
// one without a type, one whose id 77 is not on the page, and id 2 as a sub-order, which exists
// only as a main order. None may lead to a selectOrder event.
TEST_F(OrdersTableViewTest, ARowWithoutItsKeysOrWhoseOrderLeftSelectsNothing) {
    server_.on("GET", u'/' + ApiRoutes::location_orders(), reply(200, mixedPage()));
    OrdersTableView& view = openTable();
    // The events are counted before and after, so whatever opening the page has logged doesn't
    // matter.
    const int before = int(events(QStringLiteral("selectOrder")).size());
    for (const GridRow& row : {GridRow{{QStringLiteral("_type"), QStringLiteral("order")}},
                               GridRow{{QStringLiteral("_id"), 1}},
                               GridRow{{QStringLiteral("_id"), 77}, {QStringLiteral("_type"), QStringLiteral("order")}},
                               GridRow{{QStringLiteral("_id"), 2}, {QStringLiteral("_type"), QStringLiteral("subOrder")}}})
        view.selectRow(row);
    settle();
    EXPECT_EQ(int(events(QStringLiteral("selectOrder")).size()), before);
    // The counterpart: the same call with an id and type that are on the page does select. This
    // shows that the silence above came from the rows and not from a call without effect.
    view.selectRow(GridRow{{QStringLiteral("_id"), 1}, {QStringLiteral("_type"), QStringLiteral("subOrder")}});
    ASSERT_TRUE(waitUntil([&] { return bloc_->state().scope().selectedOrderType == OrderType::subOrder; }));
}

TEST_F(OrdersTableViewTest, RowsShowTheirCellsAndASubOrderItsDriverTwice) {
    server_.on("GET", u'/' + ApiRoutes::location_orders(), reply(200, mixedPage()));
    openTable();
    const GridRows& rows = grid()->model()->rows();
    // Finds a row by id and type together, since id 1 occurs twice. A miss gives an empty row,
    // whose values read as 0 or empty text and could satisfy some of the checks below; hence the
    // assertion that the row found is not empty.
    const auto rowOf = [&](int id, const QString& type) {
        for (const GridRow& r : rows)
            if (r.value(QStringLiteral("_id")).toInt() == id && r.value(QStringLiteral("_type")).toString() == type) return r;
        return GridRow{};
    };
    const GridRow sub = rowOf(1, QStringLiteral("subOrder"));
    ASSERT_FALSE(sub.isEmpty());
    // The driver's name fills both the customer and the driver cell of a sub-order, while payment
    // and delivery show a dash.
    EXPECT_EQ(sub.value(QStringLiteral("customer")).toString(), QStringLiteral("Fahad"));
    EXPECT_EQ(sub.value(QStringLiteral("driver")).toString(), QStringLiteral("Fahad"));
    for (const char* field : {"payment", "delivery"}) EXPECT_EQ(sub.value(QString::fromLatin1(field)).toString(), QStringLiteral("—"));
    EXPECT_EQ(sub.value(QStringLiteral("total")).toLongLong(), 0);
    EXPECT_EQ(sub.value(QStringLiteral("source")).toString(), QStringLiteral("Riyadh Store"));
    // A total of 0 would also be read from a missing row, so the items count of 3 is what proves
    // that order 3 was found.
    const GridRow main = rowOf(3, QStringLiteral("order"));
    EXPECT_EQ(main.value(QStringLiteral("total")).toLongLong(), 0);  // "on request"
    EXPECT_EQ(main.value(QStringLiteral("items_count")).toInt(), 3);
    // The cell holds the amount as a whole number of millionths: 250.50 times 1,000,000 is
    // 250,500,000. Sorting can then compare numbers and not texts.
    EXPECT_EQ(rowOf(1, QStringLiteral("order")).value(QStringLiteral("total")).toLongLong(), 250'500'000);
    // Joining id and type keeps the main order 1 and the sub-order 1 apart as row keys.
    EXPECT_EQ(orderRowKey(7, QStringLiteral("subOrder")), QStringLiteral("7:subOrder"));
}

// A cell cut to its column ends in its ellipsis at the text's own end in Arabic: a Latin
// customer's name on its right, an Arabic one on its left.
TEST_F(OrdersTableViewTest, ACutCellEndsInItsEllipsisAtItsTextsOwnEnd) {
    // Both names have to be wider than their column at this window size, or no ellipsis would be
    // painted and the test would have nothing to measure.
    const QString latin = QStringLiteral("Abdulrahman Mohammed Abdullah Al-Qahtani of the Olaya branch");
    const QString arabic = QStringLiteral("عبدالرحمن محمد عبدالله القحطاني من فرع العليا في مدينة الرياض");
    QJsonObject first = payloads::mainOrder(1, 2, 0), second = payloads::mainOrder(2, 1, 0);
    first.insert(QStringLiteral("customer"), QJsonObject{{QStringLiteral("id"), 77}, {QStringLiteral("full_name"), latin}});
    second.insert(QStringLiteral("customer"), QJsonObject{{QStringLiteral("id"), 78}, {QStringLiteral("full_name"), arabic}});
    server_.on("GET", u'/' + ApiRoutes::location_orders(), reply(200, bytes(payloads::flatPage(QJsonArray{first, second}, {}))));
    openTable(QSize(1400, 900), GalleryCase{false, "ar"});
    QTableView* view = grid()->view();
    // The column is found by the name shown in the first row, whichever of the two that is. If
    // neither is found, the assertion stops the test before an index with column -1 is used.
    int column = -1;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        if (const QString text = view->model()->index(0, c).data().toString(); text == latin || text == arabic) column = c;
    ASSERT_GE(column, 0);
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QModelIndex index = view->model()->index(row, column);
        const QString name = index.data().toString();
        SCOPED_TRACE(name.left(10).toStdString());
        // Fixes that the row holds one of the two names, so that the choice of the expected side
        // below can't take some other text for the Arabic one.
        ASSERT_TRUE(name == latin || name == arabic);
        // The side is read from the painted cell, as the model holds the full text either way.
        // Latin runs left to right and so ends on the right, even though the page itself is
        // Arabic; Arabic ends on the left.
        EXPECT_EQ(test_support::ellipsisSide(test_support::paintedItem(view, index)), name == latin ? Qt::AlignRight : Qt::AlignLeft);
    }
}

// Follows one search field through three switches. Each scope must show its own text again, and
// text that was still waiting to be sent when the scope changed must be sent for neither scope.
TEST_F(OrdersTableViewTest, ADatasetSwitchShowsItsScopesSearchTextAndSendsNothing) {
    server_.on("GET", u'/' + ApiRoutes::location_orders(), reply(200, mixedPage()));
    openTable();
    // Both scopes show the table, so one table sees the switches.
    bloc_->add(SelectDataset{OrderDataset::subOrders});
    bloc_->add(SetView{OrderView::table});
    bloc_->add(SelectDataset{OrderDataset::all});
    ASSERT_TRUE(waitUntil([&] { return bloc_->state().activeDataset == OrderDataset::all && table(); }));
    settle();
    // The pointer is kept on purpose: comparing it with table() after each switch proves that the
    // same widget lived on. A rebuilt table would start with a fresh field and the test would show
    // nothing.
    OrdersTableView* view = table();
    AppSearchBar* bar = view->card()->searchBar();
    bar->field()->setFocus();
    QTest::keyClicks(bar->field(), QStringLiteral("ORD"));
    // Typed text becomes a search only after a delay measured on clock_, so the test moves that
    // clock by hand; without it the state would not receive ORD.
    clock_.advance(400ms);
    ASSERT_TRUE(waitUntil([&] { return bloc_->state().all.search == QStringLiteral("ORD"); }));
    bloc_->add(SelectDataset{OrderDataset::subOrders});
    ASSERT_TRUE(waitUntil([&] { return bloc_->state().activeDataset == OrderDataset::subOrders; }));
    settle();
    ASSERT_EQ(table(), view);
    EXPECT_TRUE(view->searchText()->text().isEmpty()) << view->searchText()->text().toStdString();
    // A half-typed text of the sub-orders, then back to "all" before it goes.
    QTest::keyClicks(bar->field(), QStringLiteral("77"));
    // The clock has not moved since 77 was typed, so that text is still waiting when the dataset
    // changes.
    bloc_->add(SelectDataset{OrderDataset::all});
    ASSERT_TRUE(waitUntil([&] { return bloc_->state().activeDataset == OrderDataset::all; }));
    settle();
    ASSERT_EQ(table(), view);
    EXPECT_EQ(view->searchText()->text(), QStringLiteral("ORD"));
    // Counted before the clock moves on. Had the 77 survived the switch, the next 400 ms would
    // send it and raise this number.
    const int searches = int(events(QStringLiteral("searchOrders")).size());
    clock_.advance(400ms);
    settle();
    EXPECT_EQ(int(events(QStringLiteral("searchOrders")).size()), searches);
    EXPECT_EQ(bloc_->state().all.search, QStringLiteral("ORD"));
    EXPECT_TRUE(bloc_->state().subOrders.search.isEmpty());
}

TEST_F(OrdersTableViewTest, NextOnTheLastLoadedPageSendsOneLoadMoreAndMovesOnceItLands) {
    // Ids 1 to 15 fill the first page, with more to come; the second answer starts at id 16 and
    // ends the list. onNext answers are used up in turn, so the order of these two calls matters.
    server_.onNext("GET", u'/' + ApiRoutes::location_orders(), reply(200, ordersPage(1, 15, true)));
    // The hold is shared between the test and the answer, which stays back until release() is
    // called. That gives time to look at the page while the load is under way.
    auto hold = std::make_shared<test_support::AnswerHold>();
    auto slow = reply(200, ordersPage(16, 15, false));
    slow.hold = hold;
    server_.onNext("GET", u'/' + ApiRoutes::location_orders(), slow);
    openTable();
    auto* pages = dynamic_cast<AppPagesFooter*>(table()->findChild<QWidget*>(QStringLiteral("ordersTablePages")));
    ASSERT_NE(pages, nullptr);
    const int before = int(events(QStringLiteral("loadMore")).size());
    QTest::mouseClick(pages->nextButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return bloc_->state().scope().currentList().isLoadingMore(); }));
    // A count of 1 says that the request has reached the server and its answer is being held, so
    // the checks that follow see the state in between.
    ASSERT_TRUE(waitUntil([&] { return hold->holding() == 1; }));
    // Looked up again, so the spinner check doesn't rely on the footer found before the load
    // began.
    pages = dynamic_cast<AppPagesFooter*>(table()->findChild<QWidget*>(QStringLiteral("ordersTablePages")));
    EXPECT_NE(pages->spinner(), nullptr);
    // The page stays on the last loaded rows until the next page lands.
    EXPECT_EQ(grid()->model()->rows().first().value(QStringLiteral("_id")).toInt(), 1);
    hold->release();
    // Still 15 rows but now starting at id 16: the grid holds one page at a time and doesn't
    // append the new rows to the old.
    ASSERT_TRUE(waitUntil([&] {
        return grid()->model()->rowCount() == 15 &&
               grid()->model()->rows().first().value(QStringLiteral("_id")).toInt() == 16;
    }));
    // One click gives one loadMore event, and the move to the new page must not cause another.
    EXPECT_EQ(int(events(QStringLiteral("loadMore")).size()), before + 1);
}

TEST_F(OrdersTableViewTest, ThePanesContentKeepsItsOpenWidthWhileThePaneGrows) {
    // Motion has to be on, or there would be no growth to catch halfway.
    ReduceMotionGuard motion(false);
    server_.on("GET", u'/' + ApiRoutes::location_orders(), reply(200, mixedPage()));
    OrdersTableView& view = openTable();
    TableDetailPane* pane = view.detailPane();
    EXPECT_EQ(pane->width(), 0);
    tapRow(0);
    // Catches the pane in mid-growth. Its content must already have the full 660 by then, so that
    // it isn't laid out anew at each step of the animation.
    ASSERT_TRUE(waitUntil([&] { return pane->isAnimating() && pane->width() > 0; }));
    const int open = TableDetailPane::openWidthFor(window().width());
    EXPECT_EQ(open, 660);
    EXPECT_LT(pane->width(), open + TableDetailPane::kGap);
    EXPECT_EQ(pane->content()->width(), open);
    ASSERT_TRUE(waitUntil([&] { return !pane->isAnimating(); }));
    // At rest the pane is wider than its content by kGap, which it keeps free beside it.
    EXPECT_EQ(pane->width(), open + TableDetailPane::kGap);
    EXPECT_EQ(pane->content()->width(), open);
}

TEST_F(OrdersTableViewTest, ASearchKeepsTheRowsUnderAProgressLineWithoutTheFooterAndKeepsTheKeyboard) {
    // The first answer serves the opening and the second, which is held, the search. Its two rows
    // differ from the five shown before, so the row count tells which answer the grid is showing.
    server_.onNext("GET", u'/' + ApiRoutes::location_orders(), reply(200, mixedPage()));
    auto hold = std::make_shared<test_support::AnswerHold>();
    auto slow = reply(200, ordersPage(1, 2, false));
    slow.hold = hold;
    server_.onNext("GET", u'/' + ApiRoutes::location_orders(), slow);
    OrdersTableView& view = openTable();
    QWidget* footer = view.findChild<QWidget*>(QStringLiteral("ordersTableFooter"));
    ASSERT_NE(footer, nullptr);
    EXPECT_TRUE(footer->isVisible());
    // The search goes straight to bloc_, so the field has to take its text from the state and not
    // from typing.
    bloc_->add(SearchOrders{QStringLiteral("Noura")});
    ASSERT_TRUE(waitUntil([&] { return bloc_->state().scope().currentList().isLoading(); }));
    settle();
    EXPECT_TRUE(view.card()->progressShown());
    EXPECT_EQ(view.card()->body(), AppDataTableCard::Body::grid);
    EXPECT_EQ(grid()->model()->rowCount(), 5);
    EXPECT_FALSE(footer->isVisible());
    // The field took the scope's text and, the search running, the keyboard.
    EXPECT_EQ(view.searchText()->text(), QStringLiteral("Noura"));
    ASSERT_TRUE(waitUntil([&] { return view.card()->searchBar()->field()->hasFocus(); }));
    // The loading state can come before the request reaches the server, so the progress line and
    // the old rows are checked again once the answer is known to be held.
    ASSERT_TRUE(waitUntil([&] { return hold->holding() == 1; }));
    EXPECT_TRUE(view.card()->progressShown());
    EXPECT_EQ(grid()->model()->rowCount(), 5);
    hold->release();
    ASSERT_TRUE(waitUntil([&] { return grid()->model()->rowCount() == 2; }));
    EXPECT_TRUE(footer->isVisible());
    EXPECT_FALSE(view.card()->progressShown());
}

TEST_F(OrdersTableViewTest, AnErrorBeforeTheGridShowsTheErrorViewWhoseRetryReloads) {
    server_.onNext("GET", u'/' + ApiRoutes::location_orders(), reply(422, R"({"message":{"en":"<i>Down</i>","ar":"متوقف"}})"));
    // Uses open() directly, because openTable waits for rows and this load brings none.
    open();
    bloc_->add(SetView{OrderView::table});
    ASSERT_TRUE(waitUntil([&] { return table() && table()->card()->body() == AppDataTableCard::Body::error; }));
    auto* error = dynamic_cast<ListErrorView*>(table()->findChild<QWidget*>(QStringLiteral("ordersListError")));
    ASSERT_NE(error, nullptr);
    // The message carries tags on purpose: they must come through as written and not be stripped
    // or turned into formatting.
    EXPECT_EQ(error->text(), QStringLiteral("<i>Down</i>"));
    // The good answer has to be scripted before the click, since the retry sends its request at
    // once.
    server_.onNext("GET", u'/' + ApiRoutes::location_orders(), reply(200, mixedPage()));
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return grid() && grid()->model()->rowCount() == 5; }));
    // One loadTab comes from the first load and one from the retry; more are accepted.
    EXPECT_EQ(int(events(QStringLiteral("loadTab")).size()) >= 2, true);
}

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class OrdersTableGalleryTest : public OrdersTableViewTest, public ::testing::WithParamInterface<GalleryCase> {};

TEST_P(OrdersTableGalleryTest, TheTableWithThePaneShutAndOpenAtBothWidths) {
    const GalleryCase c = GetParam();
    // Reduced motion and a fixed light platform setting keep the pictures the same from run to
    // run. Both guards last until the test ends, so they cover both widths.
    ReduceMotionGuard still(true);
    PrefersDarkGuard platformLight(false);
    // The pictures are the store's: its zone's times, whatever zone the run is in.
    test_support::ScopedTimeZone store("Asia/Riyadh");
    clock_.setNow(QDateTime(QDate(2026, 3, 1), QTime(11, 30), Qt::UTC));  // the orders' day
    server_.on("GET", u'/' + ApiRoutes::location_orders(), reply(200, mixedPage()));
    // Each width gets a page and a bloc of its own, so the second starts without the selection and
    // state of the first.
    for (const int width : {1400, 920}) {
        close();
        makeBloc();  // a visit's holder closes with its page
        openTable(QSize(width, 900), c);
        // Shut comes first and open second on the same page, because the tap in the second pass
        // needs the table as the first one left it.
        for (const bool selected : {false, true}) {
            if (selected) {
                // With an order open the window is tall enough for the whole detail.
                window().resize(width, 2400);
                settle();
                tapRow(0);
                ASSERT_TRUE(waitUntil([&] { return table()->detailPane()->isOpen() && table()->detailPane()->detail()->body(); }));
            }
            // Animations are finished first and the events they post are drained after, so the
            // window is at rest when it is checked and grabbed.
            test_support::finishAnimations(window());
            ASSERT_TRUE(test_support::drainPostedEvents());
            const QStringList problems = test_support::galleryProblems(
                window(), c.picture({QStringLiteral("Noura Al-Harbi"), QStringLiteral("Fahad"), QStringLiteral("Riyadh Store"),
                                     QStringLiteral("Jeddah Store"), QStringLiteral("on request"), QStringLiteral("cod"),
                                     QStringLiteral("home_delivery")}));
            EXPECT_TRUE(problems.isEmpty()) << width << (selected ? " open: " : " shut: ") << problems.join(QLatin1Char('\n')).toStdString();
            // Width and pane state go into the name, such as orders_table_920_open, so the four
            // pictures of a case don't overwrite one another. The check before it is an EXPECT, so
            // a picture with problems is still saved for a look.
            const QString path = c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/orders_management"),
                                                QStringLiteral("orders_table_%1_%2").arg(width).arg(selected ? "open" : "shut"));
            ASSERT_TRUE(window().grab().toImage().save(path)) << path.toStdString();
        }
        bloc_->add(ClearSelection{});
        settle();
    }
}

// The names read like dark_ar. GoogleTest wants them unique and made of letters, digits and
// underscores, which a mode and a language code joined by an underscore satisfy.
INSTANTIATE_TEST_SUITE_P(AllCases, OrdersTableGalleryTest, ::testing::ValuesIn(allGalleryCases()),
                         [](const auto& info) { return std::string(info.param.dark ? "dark_" : "light_") + info.param.language; });

}  // namespace
