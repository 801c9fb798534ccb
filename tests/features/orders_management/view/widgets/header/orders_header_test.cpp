/*
 * Drives the orders page's header through mouse, keys and bloc events: the title with its dataset
 * toggle, the search field, the filter button and sheet, the status tabs and the result count. A
 * test sets the server's replies, opens the page, waits for it and then reads two sides: the event
 * log for what was sent and the widgets for what is shown. The log is cleared ahead of the steps
 * whose events are counted, so those of the opening do not mix in. The clock moves only when a
 * test advances it, which makes the 400 ms search delay exact.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QLabel>

#include "core/dynamic_form/widgets/dynamic_filter_sheet.h"
#include "features/orders_management/view/orders_page_world.h"
#include "features/orders_management/view/widgets/header/orders_filter_sheet.h"
#include "features/orders_management/view/widgets/header/orders_result_count.h"
#include "features/orders_management/view/widgets/header/orders_search_bar.h"
#include "features/orders_management/view/widgets/header/orders_status_tabs.h"
#include "features/orders_management/view/widgets/header/orders_title_bar.h"
#include "features/orders_management/view/widgets/list/orders_list_pane.h"
#include "support/animations.h"
#include "support/gallery_check.h"
#include "support/posted_events.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/buttons/app_filter_button.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/app_page_header.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/modals/modal_route.h"
#include "ui_kit/widgets/search/app_search_bar.h"
#include "ui_kit/widgets/skeleton/app_skeleton.h"

namespace {

using namespace orders_page_world;
using namespace std::chrono_literals;
using test_support::waitUntil;

// A configuration with two order fields and two sub-order fields, one key shared.
QByteArray configReply() {
    // Keys must have the form "filters[...]". The Arabic label ends in the length of the name, so
    // "customer" gets 8 while "search" and "driver" both get 6; tell fields apart by key, not by
    // that label.
    const auto field = [](const QString& key, const QString& type) {
        const QString name = key.mid(8).chopped(1);  // "filters[customer]": "customer"
        return QJsonObject{{QStringLiteral("order-type"), type},
                           {QStringLiteral("display"), QJsonObject{{QStringLiteral("en"), name}, {QStringLiteral("ar"), QStringLiteral("حقل ") + QString::number(name.size())}}},
                           {QStringLiteral("meta"), QJsonObject{{QStringLiteral("req_key"), key}, {QStringLiteral("input_type"), QStringLiteral("text")}}}};
    };
    // The search key stands under both types: four entries, but only three different keys, which
    // the union check of the filter test relies on.
    return bytes(QJsonObject{{QStringLiteral("status"), QStringLiteral("success")},
                             {QStringLiteral("data"), QJsonArray{field(QStringLiteral("filters[search]"), QStringLiteral("order")),
                                                                 field(QStringLiteral("filters[customer]"), QStringLiteral("order")),
                                                                 field(QStringLiteral("filters[search]"), QStringLiteral("sub-order")),
                                                                 field(QStringLiteral("filters[driver]"), QStringLiteral("sub-order"))}}});
}

// Keeps order and repeats, so a comparison with its result also catches a wrong order or a doubled
// field.
QStringList keysOf(const QList<DynamicFilterField>& fields) {
    QStringList keys;
    for (const DynamicFilterField& f : fields) keys.append(f.key);
    return keys;
}

class OrdersHeaderTest : public OrdersPageWorld {
protected:
    OrdersListPane* pane() const { return find<OrdersListPane>(QStringLiteral("ordersListPane")); }
    bool listShown() const { return pane() && pane()->shown() == OrdersListPane::Shown::list; }
    OrdersTitleBar* titleBar() const { return find<OrdersTitleBar>(QStringLiteral("ordersTitleBar")); }
    OrdersStatusTabs* tabs() const { return find<OrdersStatusTabs>(QStringLiteral("ordersStatusTabs")); }
    // Goes through pane() without a null check, and type() and backspace() go through it in turn:
    // use them once listShown() has been true.
    BareLineEdit* field() const { return pane()->searchBar()->field()->field(); }
    void type(const QString& text) { QTest::keyClicks(field(), text); }
    void backspace() { QTest::keyClick(field(), Qt::Key_Backspace); }
};

TEST_F(OrdersHeaderTest, TheTitleTailIsPrimaryAndTheDatasetToggleSendsOnlyForAnotherDataset) {
    server_.on("GET", u'/' + ApiRoutes::location_orders(), reply(200, bytes(order_payloads::flatPage({order_payloads::mainOrder(1, 2, 0)}, {}))));
    open();
    ASSERT_TRUE(waitUntil([&] { return listShown(); }));
    AppPageHeader* title = titleBar()->title();
    EXPECT_EQ(title->title()->text(), QStringLiteral("Orders"));
    EXPECT_EQ(title->titleTail()->text(), QStringLiteral(" List...."));
    EXPECT_EQ(title->titleTail()->color(), ctx::colorScheme(title).primary);
    EXPECT_EQ(title->title()->color(), ctx::colorScheme(title).onSurface);
    // The counts of the page's totals: orders 40, sub-orders 12, all their sum.
    const auto& segments = titleBar()->datasetToggle()->segments();
    // The index is the dataset: 0 is all, 1 orders and 2 sub-orders; the clicks below rely on this
    // order.
    ASSERT_EQ(segments.size(), 3);
    EXPECT_EQ(segments[0]->count(), 52);
    EXPECT_EQ(segments[1]->count(), 40);
    EXPECT_EQ(segments[2]->count(), 12);
    EXPECT_TRUE(segments[0]->isSelectedSegment());
    EXPECT_EQ(segments[0]->labelColor(), ctx::colorScheme(title).primary);
    log_->events.clear();
    QTest::mouseClick(segments[0], Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(events(QStringLiteral("selectDataset")).isEmpty());
    QTest::mouseClick(segments[2], Qt::LeftButton);
    EXPECT_EQ(events(QStringLiteral("selectDataset")), QStringList{QStringLiteral("OrdersEvent.selectDataset(dataset: subOrders)")});
    // The event is logged at the click itself, but the segment's look follows the bloc's state and
    // so has to be waited for.
    ASSERT_TRUE(waitUntil([&] { return segments[2]->isSelectedSegment(); }));
    EXPECT_FALSE(segments[0]->isSelectedSegment());
}

TEST_F(OrdersHeaderTest, TypingAndDeletingWithinTheDebounceSendsOneEmptySearch) {
    server_.on("GET", u'/' + ApiRoutes::location_orders(), reply(200, ordersPage(1, 2, false)));
    open();
    ASSERT_TRUE(waitUntil([&] { return listShown(); }));
    log_->events.clear();
    // The keys come at 0, 150 and 300 ms and each one starts the 400 ms anew, so nothing is due
    // before 700. The clock then stands at 800 ms, with one search sent for the last text. An
    // empty text is sent too, though the field is back where it started.
    type(QStringLiteral("ab"));
    clock_.advance(150ms);
    backspace();
    clock_.advance(150ms);
    backspace();
    clock_.advance(500ms);
    QApplication::processEvents();
    // The log shows the length of the query, not its words, so the checks here compare lengths.
    EXPECT_EQ(events(QStringLiteral("searchOrders")), QStringList{QStringLiteral("OrdersEvent.searchOrders(query: <0 chars>)")});
    // A text still for 400 ms goes as typed; Enter sends at once.
    log_->events.clear();
    // The blank counts: two characters are sent, so the text is not trimmed. The delay is hit
    // exactly, with nothing after 399 ms and the search after 1 more.
    type(QStringLiteral("a "));
    clock_.advance(399ms);
    EXPECT_TRUE(events(QStringLiteral("searchOrders")).isEmpty());
    clock_.advance(1ms);
    EXPECT_EQ(events(QStringLiteral("searchOrders")), QStringList{QStringLiteral("OrdersEvent.searchOrders(query: <2 chars>)")});
    type(QStringLiteral("b"));
    // Return ends the wait as well as sending: the count stays at 2, for "a " and "a b", after
    // another 500 ms.
    QTest::keyClick(field(), Qt::Key_Return);
    EXPECT_EQ(events(QStringLiteral("searchOrders")).size(), 2);
    clock_.advance(500ms);
    EXPECT_EQ(events(QStringLiteral("searchOrders")).size(), 2);
}

TEST_F(OrdersHeaderTest, EachDatasetShowsItsOwnSearchTextSendingNothingAndTypedTextStaysInItsDataset) {
    server_.on("GET", u'/' + ApiRoutes::location_orders(), reply(200, ordersPage(1, 2, false)));
    open();
    ASSERT_TRUE(waitUntil([&] { return listShown(); }));
    type(QStringLiteral("ORD"));
    clock_.advance(400ms);
    ASSERT_TRUE(waitUntil([&] { return bloc_->state().scope().search == QStringLiteral("ORD") && listShown(); }));
    log_->events.clear();
    // Each dataset keeps its own scope, so "ORD" stays with "all" and the field goes empty for
    // orders.
    bloc_->add(SelectDataset{OrderDataset::orders});
    ASSERT_TRUE(waitUntil([&] { return bloc_->state().activeDataset == OrderDataset::orders; }));
    QApplication::processEvents();
    EXPECT_EQ(pane()->searchBar()->controller()->text(), QString());
    // Typed here, then back to "all" before it went: the old scope's text shows and nothing is sent.
    type(QStringLiteral("x"));
    bloc_->add(SelectDataset{OrderDataset::all});
    ASSERT_TRUE(waitUntil([&] { return bloc_->state().activeDataset == OrderDataset::all; }));
    QApplication::processEvents();
    EXPECT_EQ(pane()->searchBar()->controller()->text(), QStringLiteral("ORD"));
    // Well past the 400 ms the "x" was waiting for: had the switch not dropped it, it would go out
    // now, under the wrong dataset.
    clock_.advance(500ms);
    QApplication::processEvents();
    EXPECT_TRUE(events(QStringLiteral("searchOrders")).isEmpty()) << log_->events.join(u'\n').toStdString();
    EXPECT_EQ(bloc_->state().scopeOf(OrderDataset::orders).search, QString());
    // A search from elsewhere fills an empty field only.
    bloc_->add(SelectDataset{OrderDataset::subOrders});
    ASSERT_TRUE(waitUntil([&] { return bloc_->state().activeDataset == OrderDataset::subOrders; }));
    bloc_->add(SearchOrders{QStringLiteral("SUB-9")});
    ASSERT_TRUE(waitUntil([&] { return pane()->searchBar()->controller()->text() == QStringLiteral("SUB-9"); }));
    // Makes the field hold "SUB-91", so the next search from outside, "SUB-7", reaches the bloc's
    // state but must leave the typed text alone.
    type(QStringLiteral("1"));
    bloc_->add(SearchOrders{QStringLiteral("SUB-7")});
    ASSERT_TRUE(waitUntil([&] { return bloc_->state().scope().search == QStringLiteral("SUB-7"); }));
    QApplication::processEvents();
    EXPECT_EQ(pane()->searchBar()->controller()->text(), QStringLiteral("SUB-91"));
}

TEST_F(OrdersHeaderTest, TheFilterBadgeCountsKeysAndTheAllSheetWithoutATypeShowsTheUnion) {
    server_.on("GET", u'/' + ApiRoutes::location_order_config(), reply(200, configReply()));
    server_.on("GET", u'/' + ApiRoutes::location_orders(), reply(200, ordersPage(1, 2, false)));
    open();
    ASSERT_TRUE(waitUntil([&] { return listShown() && bloc_->state().config.has_value(); }));
    AppFilterButton* button = pane()->searchBar()->filterButton();
    EXPECT_FALSE(button->badgeShown());
    // Both keys count, also "order_type", which is no field of the configuration: hence the 2.
    bloc_->add(SetFilters{FilterValues{{QStringLiteral("filters[customer]"), QJsonValue(QStringLiteral("Sara"))},
                                       {QStringLiteral("order_type"), QJsonValue(QStringLiteral("order"))}}});
    ASSERT_TRUE(waitUntil([&] { return button->activeCount() == 2; }));
    EXPECT_TRUE(button->badgeShown());
    EXPECT_EQ(button->button()->currentStyle().foreground, ctx::colorScheme(button).primary);
    // U+2066 and U+2069 isolate the digit, so right-to-left text around it does not move it; they
    // are invisible and must be spelled out to match.
    EXPECT_EQ(button->badgeText(), QStringLiteral("\u2066" "2\u2069"));
    // An empty set replaces the two earlier values and is not merged with them, so the count falls
    // to 0.
    bloc_->add(SetFilters{FilterValues{}});
    ASSERT_TRUE(waitUntil([&] { return button->activeCount() == 0; }));
    EXPECT_FALSE(button->badgeShown());
    EXPECT_NE(button->button()->currentStyle().foreground, ctx::colorScheme(button).primary);

    // The union, each key once, order fields first, and the type selector on "all".
    EXPECT_EQ(keysOf(ordersFilterFieldsFor(bloc_->state().config, OrderDataset::all, std::nullopt)),
              (QStringList{QStringLiteral("filters[search]"), QStringLiteral("filters[customer]"), QStringLiteral("filters[driver]")}));
    // The filter's value is "sub_order" with an underscore, the configuration's type is
    // "sub-order" with a hyphen; the function has to match the two.
    EXPECT_EQ(keysOf(ordersFilterFieldsFor(bloc_->state().config, OrderDataset::all, QStringLiteral("sub_order"))),
              (QStringList{QStringLiteral("filters[search]"), QStringLiteral("filters[driver]")}));
    // On a single dataset the type is ignored: orders keep their own fields even with "sub_order".
    EXPECT_EQ(keysOf(ordersFilterFieldsFor(bloc_->state().config, OrderDataset::orders, QStringLiteral("sub_order"))),
              (QStringList{QStringLiteral("filters[search]"), QStringLiteral("filters[customer]")}));
    EXPECT_TRUE(ordersFilterFieldsFor(std::nullopt, OrderDataset::subOrders, std::nullopt).isEmpty());
    button->button()->click();
    DynamicFilterSheet* sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (sheet = window().findChild<DynamicFilterSheet*>(QStringLiteral("ordersFilterSheet"))); }));
    EXPECT_EQ(keysOf(sheet->shownFields()),
              (QStringList{QStringLiteral("filters[search]"), QStringLiteral("filters[customer]"), QStringLiteral("filters[driver]")}));
    EXPECT_NE(sheet->leadingSwitcher(), nullptr);
    // Apply closes the sheet and then sends the whole draft.
    sheet->set(QStringLiteral("filters[driver]"), QJsonValue(QStringLiteral("7")));
    log_->events.clear();
    // Its event is checked without waiting, so apply() must send it before it returns. The sheet
    // is closing from here on and is not touched again.
    sheet->apply();
    ASSERT_EQ(events(QStringLiteral("setFilters")).size(), 1);
    ASSERT_TRUE(waitUntil([&] { return bloc_->state().scope().filterValues.size() == 1 && button->activeCount() == 1; }));
}

TEST_F(OrdersHeaderTest, EightPlaceholdersWhileTheConfigurationLoadsThenTheBuiltInSixAfterAFailure) {
    // Holds the 500 answer back until release(), which keeps the page in its loading state for as
    // long as the test looks at it.
    auto config = std::make_shared<test_support::AnswerHold>();
    server_.on("GET", u'/' + ApiRoutes::location_order_config(), reply(500, "{}", "application/json", {}, config));
    server_.on("GET", u'/' + ApiRoutes::location_orders(), reply(200, ordersPage(1, 2, false)));
    open();
    ASSERT_TRUE(waitUntil([&] { return config->holding() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return bloc_->state().configStatus == SchemaStatus::loading; }));
    QApplication::processEvents();
    ASSERT_TRUE(tabs()->showsSkeletons());
    // Counts by size, 74 by 25, so skeleton boxes of another size inside the tabs are left out.
    int pills = 0;
    for (SkeletonBox* box : tabs()->findChildren<SkeletonBox*>())
        if (box->size() == QSize(74, 25)) ++pills;
    EXPECT_EQ(pills, OrdersTabSkeletons::kCount);
    config->release();
    ASSERT_TRUE(waitUntil([&] { return bloc_->state().configStatus == SchemaStatus::error; }));
    QApplication::processEvents();
    EXPECT_FALSE(tabs()->showsSkeletons());
    QStringList keys;
    for (OrdersStatusTab* tab : tabs()->tabs()) keys.append(tab->tab().key);
    EXPECT_EQ(keys, (QStringList{QStringLiteral("all"), QStringLiteral("pending"), QStringLiteral("processing"),
                                 QStringLiteral("ready"), QStringLiteral("delivered"), QStringLiteral("canceled")}));
    // Key and label differ here: the tab with key "ready" reads "Ready For Pickup".
    EXPECT_EQ(tabs()->tabs().at(3)->label(), QStringLiteral("Ready For Pickup"));
    EXPECT_TRUE(tabs()->tabs().front()->isSelectedTab());
    EXPECT_EQ(tabs()->tabs().front()->labelColor(), ctx::colorScheme(tabs()).primary);
    // The selected tab sends nothing; another one its key.
    log_->events.clear();
    QTest::mouseClick(tabs()->tabs().front(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(events(QStringLiteral("selectTab")).isEmpty());
    QTest::mouseClick(tabs()->tabs().at(2), Qt::LeftButton);
    EXPECT_EQ(events(QStringLiteral("selectTab")), QStringList{QStringLiteral("OrdersEvent.selectTab(tab: processing)")});
    // A key no tab shows selects none, and every tab can be pressed.
    bloc_->add(SelectTab{QStringLiteral("mystery")});
    ASSERT_TRUE(waitUntil([&] { return bloc_->state().scope().activeTab == QStringLiteral("mystery"); }));
    QApplication::processEvents();
    for (OrdersStatusTab* tab : tabs()->tabs()) EXPECT_FALSE(tab->isSelectedTab()) << tab->tab().key.toStdString();
    log_->events.clear();
    // The same click sent nothing while "all" was selected; with no tab selected it must send
    // again.
    QTest::mouseClick(tabs()->tabs().front(), Qt::LeftButton);
    EXPECT_EQ(events(QStringLiteral("selectTab")), QStringList{QStringLiteral("OrdersEvent.selectTab(tab: all)")});
}

TEST_F(OrdersHeaderTest, TheResultCountShowsTheLoadedTotalAndGoesWhileLoading) {
    // onNext() answers one request, the page's first load with a total of 40; the later one gets
    // the standing reply with 7, held back until release().
    server_.onNext("GET", u'/' + ApiRoutes::location_orders(), reply(200, ordersPage(1, 2, false, 40)));
    auto reload = std::make_shared<test_support::AnswerHold>();
    server_.on("GET", u'/' + ApiRoutes::location_orders(), reply(200, ordersPage(1, 2, false, 7), "application/json", {}, reload));
    open();
    ASSERT_TRUE(waitUntil([&] { return listShown(); }));
    OrdersResultCount* count = pane()->resultCount();
    EXPECT_EQ(count->text(), QStringLiteral("\u2066" "40\u2069 Orders"));
    bloc_->add(LoadTab{std::nullopt, std::nullopt, true, false});
    ASSERT_TRUE(waitUntil([&] { return bloc_->state().scope().currentList().isLoading(); }));
    QApplication::processEvents();
    EXPECT_TRUE(count->isHidden());
    reload->release();
    ASSERT_TRUE(waitUntil([&] { return listShown() && count->total() == 7; }));
    EXPECT_FALSE(count->isHidden());
}

TEST_F(OrdersHeaderTest, TheToggleGroupWrapsBelowTheTitleWhenShort) {
    server_.on("GET", u'/' + ApiRoutes::location_orders(), reply(200, ordersPage(1, 2, false)));
    open();
    ASSERT_TRUE(waitUntil([&] { return listShown(); }));
    EXPECT_FALSE(titleBar()->isWrapped());
    // A second bar without a parent, so it is its own window and can be resized apart from the
    // page. It has no owner and uses the fixture's bloc, so it has to be deleted here; the checks
    // are EXPECT, so a failed one still reaches the delete.
    auto* bar = new OrdersTitleBar(*bloc_);
    bar->resize(420, 160);
    bar->show();
    QApplication::processEvents();
    EXPECT_TRUE(bar->isWrapped());
    // Both positions are mapped to the bar, as y() values of widgets with different parents cannot
    // be compared directly.
    EXPECT_GT(bar->datasetToggle()->mapTo(bar, QPoint()).y(), bar->title()->title()->mapTo(bar, QPoint()).y());
    bar->resize(1300, 80);
    QApplication::processEvents();
    EXPECT_FALSE(bar->isWrapped());
    delete bar;
}

// The fixture already derives from a gtest Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class OrdersFilterSheetGalleryTest : public OrdersHeaderTest, public ::testing::WithParamInterface<GalleryCase> {};

TEST_P(OrdersFilterSheetGalleryTest, TheAllSheetOverThePage) {
    const GalleryCase c = GetParam();
    ReduceMotionGuard still(true);
    PrefersDarkGuard platformLight(false);
    // Set before the page opens, so whatever it shows relative to the current time is the same in
    // every run.
    clock_.setNow(QDateTime(QDate(2026, 3, 1), QTime(11, 30), Qt::UTC));
    server_.on("GET", u'/' + ApiRoutes::location_order_config(), reply(200, configReply()));
    server_.on("GET", u'/' + ApiRoutes::location_orders(), reply(200, ordersPage(1, 3, false)));
    open(std::nullopt, std::nullopt, QSize(1400, 900), c);
    ASSERT_TRUE(waitUntil([&] { return listShown() && bloc_->state().config.has_value(); }));
    // Opened the way other views open it: from the page's scope.
    DynamicFilterSheet* sheet = openOrdersFilter(pane(), false);
    ASSERT_NE(sheet, nullptr);
    // An unfinished entrance or an event still in the queue could change the sheet between the
    // check and the grab, so both are brought to an end first.
    test_support::finishAnimations(window());  // the sheet's entrance
    ASSERT_TRUE(test_support::drainPostedEvents());
    const QStringList data{QStringLiteral("cod"), QStringLiteral("home_delivery"), QStringLiteral("search"),
                           QStringLiteral("customer"), QStringLiteral("driver")};
    // The sheet itself: the page under its barrier is checked by the page's own gallery.
    const QStringList problems = test_support::galleryProblems(*sheet, c.picture(data));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    // The saved picture is of the whole window, page and sheet together, though only the sheet was
    // checked.
    const QString path = c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/orders_management"), QStringLiteral("orders_filter_sheet"));
    ASSERT_TRUE(window().grab().toImage().save(path)) << path.toStdString();
    sheet->closeSheet();
}

INSTANTIATE_TEST_SUITE_P(AllCases, OrdersFilterSheetGalleryTest, ::testing::ValuesIn(allGalleryCases()),
                         [](const auto& info) { return std::string(info.param.dark ? "dark_" : "light_") + info.param.language; });

}  // namespace
