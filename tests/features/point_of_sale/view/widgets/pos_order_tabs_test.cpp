/*
 * Tests the ways to switch between and delete open orders, and the drawer that holds the order
 * pane in the compact layout. The rules for the delete control are checked on plain state values;
 * the strip, selector and menu are then driven with such states and with real mouse events, and
 * report back through callbacks. The drawer runs on the fixture's order bloc instead, so events
 * must settle before its texts are read. Its drags are fed as positions with explicit times, which
 * makes the release speed independent of how fast the test runs.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include "features/point_of_sale/domain/entities/receipt_data.h"
#include "features/point_of_sale/view/order_pane.h"
#include "features/point_of_sale/view/widgets/pos_order_drawer.h"
#include "features/point_of_sale/view/widgets/pos_order_tabs.h"
#include "features/point_of_sale/view/widgets/pos_widgets_fixture.h"
#include "support/await.h"
#include "ui_kit/theme/kit_theme_holder.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/display/kit_text.h"

using namespace std::chrono_literals;

namespace {

// Each line gets its own item id, counting from 100, and a quantity of 5, so the number of lines
// and the number of pieces differ.
SectionState tab(qint64 id, int lines = 0) {
    SectionState s = SectionState::initial(id);
    for (int i = 0; i < lines; ++i) {
        PosCartLineEntity line;
        line.itemId = 100 + i;
        line.quantity = 5;
        line.unitPrice = *Money::parse(QStringLiteral("2.00"));
        s.order.items.append(line);
    }
    return s;
}

TenderEntity card(TenderStatus status) {
    TenderEntity t;
    t.id = QStringLiteral("c");
    t.method = QStringLiteral("Card");
    t.amount = *Money::parse(QStringLiteral("10"));
    t.status = status;
    return t;
}

TEST(PosOrderTabsRules, DeleteControlPerTab) {
    PosOrdersState one;
    // A single empty tab cannot be deleted, but the same tab can once it holds a line.
    one.tabs = {tab(3)};
    EXPECT_FALSE(pos_tabs::deletableRule(one));
    one.tabs = {tab(3, 1)};
    EXPECT_TRUE(pos_tabs::deletableRule(one));

    SectionState approved = tab(4, 1);
    approved.payment.tenders = {card(TenderStatus::approved)};
    SectionState pending = tab(5, 1);
    pending.payment.tenders = {card(TenderStatus::pending)};
    SectionState collecting = tab(6, 1);
    collecting.viewMode = PosViewMode::collecting;
    SectionState completed = tab(7, 1);
    completed.payment.completedReceiptData = std::make_shared<ReceiptData>();
    PosOrdersState many;
    many.tabs = {tab(1), approved, pending, collecting, completed};
    ASSERT_TRUE(pos_tabs::deletableRule(many));
    // A pending tender alone still allows deletion. An approved tender, the collecting view and a
    // completed receipt each withhold the control, even though the rule for the whole set of tabs,
    // passed as true, permits it.
    const std::vector<bool> expected{true, false, true, false, false};
    for (std::size_t i = 0; i < many.tabs.size(); ++i)
        EXPECT_EQ(pos_tabs::offersDelete(many.tabs[i], true), expected[i]) << i;

    QWidget w;
    EXPECT_EQ(pos_tabs::label(&w, 42), QStringLiteral("Order ") + bidi::ltr(QStringLiteral("#42")));  // "#42" in Arabic too
}

TEST(PosOrderTabsStrip, ChipsFollowTheState) {
    QWidget window;
    window.resize(1400, 200);
    std::vector<int> selected;
    std::vector<qint64> deleted;
    auto* strip = new PosOrderTabStrip([&](int i) { selected.push_back(i); }, [&](qint64 id) { deleted.push_back(id); }, &window);
    strip->setGeometry(0, 0, 1000, 40);
    window.show();
    PosOrdersState state;
    state.tabs = {tab(3)};
    strip->setState(state);
    ASSERT_EQ(strip->chips().size(), 1u);
    EXPECT_FALSE(strip->chips()[0]->hasClose());
    EXPECT_TRUE(strip->chips()[0]->isActive());

    state.tabs = {tab(5), tab(4, 2), tab(3)};
    state.activeTabIndex = 1;
    strip->setState(state);
    // Lets the layout of the new chips run before their widths are checked and their positions
    // clicked.
    QCoreApplication::processEvents();
    ASSERT_EQ(strip->chips().size(), 3u);
    OrderTabChip* second = strip->chips()[1];
    EXPECT_EQ(second->label(), QStringLiteral("Order ") + bidi::ltr(QStringLiteral("#4")));
    EXPECT_TRUE(second->isActive());
    EXPECT_GE(second->width(), OrderTabChip::kMinWidth);
    EXPECT_LE(second->width(), OrderTabChip::kMaxWidth);
    QTest::mouseClick(strip->chips()[2], Qt::LeftButton, {}, QPoint(20, 18));
    // Selecting reports the tab's index, deleting its order id: the third chip gives 2, the second
    // gives 4. The selected list staying at one entry also shows that a click on the close area
    // does not select the tab.
    QTest::mouseClick(second, Qt::LeftButton, {}, second->closeRect().center());
    EXPECT_EQ(selected, std::vector<int>{2});
    EXPECT_EQ(deleted, std::vector<qint64>{4});
}

TEST(PosOrderTabsMenu, OpensUnderTheSelectorAndClosesWithTheAction) {
    QWidget window;
    window.resize(800, 600);
    auto* selector = new PosOrderTabSelector([] {}, &window);
    selector->move(200, 10);
    PosOrdersState state;
    // The ids run down from 30 to 11, so the active index 2 is order 28.
    for (int i = 0; i < 20; ++i) state.tabs.push_back(tab(30 - i, 1));
    state.activeTabIndex = 2;
    selector->setState(state);
    window.show();
    EXPECT_EQ(selector->width(), 400);
    EXPECT_EQ(selector->label(), QStringLiteral("Order ") + bidi::ltr(QStringLiteral("#28")));

    std::vector<OrderTabPopupItem> items;
    // The first entry carries no delete action, which is why no delete button is expected for it
    // below.
    for (int i = 0; i < 20; ++i)
        items.push_back({pos_tabs::label(&window, 30 - i), i == 2, OrderTabMenuAction::select(i),
                         i == 0 ? std::optional<OrderTabMenuAction>() : OrderTabMenuAction::deletion(i)});
    // The outer optional tells whether the callback has run, the inner one whether an action was
    // chosen. Closing without a choice therefore still counts as a result.
    std::optional<std::optional<OrderTabMenuAction>> result;
    // The guarded pointer turns null when the menu is destroyed, which lets the test wait for that
    // without touching a dead object.
    QPointer<PosOrderTabsMenu> menu = PosOrderTabsMenu::open(selector, items, [&](auto action) { result = action; });
    QCoreApplication::processEvents();
    EXPECT_EQ(menu->panelGeometry().width(), selector->width());
    EXPECT_EQ(menu->panelGeometry().left(), 200);
    // The limit is 180 for this window of 600, however many entries there are.
    EXPECT_LE(menu->panelGeometry().height(), int(600 * 0.3));
    EXPECT_EQ(menu->entryCount(), 20);
    EXPECT_EQ(menu->deleteButton(0), nullptr);
    ASSERT_NE(menu->deleteButton(3), nullptr);
    EXPECT_EQ(menu->deleteButton(3)->toolTip(), QStringLiteral("Delete"));

    static_cast<QAbstractButton*>(menu->deleteButton(3))->click();
    EXPECT_FALSE(result.has_value());  // 16 ms later
    EXPECT_TRUE(test_support::waitUntil([&] { return result.has_value(); }, 1s));
    EXPECT_EQ(*result, OrderTabMenuAction::deletion(3));
    EXPECT_TRUE(test_support::waitUntil([&] { return menu.isNull(); }, 1s));

    // A tap outside closes it with nothing.
    result.reset();
    menu = PosOrderTabsMenu::open(selector, items, [&](auto action) { result = action; });
    // The panel starts at x 200, so a press at x 5 is outside it. Here the callback runs within
    // the press itself, unlike the delayed delete above, so there is no wait.
    QTest::mousePress(menu, Qt::LeftButton, {}, QPoint(5, 590));
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->has_value());
}

class PosOrderDrawerTest : public ::testing::Test, protected PosWidgetsFixture {};

// The compact bar is built before the window turns Arabic: its texts follow the language.
TEST_F(PosOrderDrawerTest, TextsFollowALanguageSwitch) {
    QWidget window;
    KitThemeHolder holder;
    holder.provideOn(&window);
    window.resize(800, 1000);
    auto* drawer = new PosOrderDrawer(orders, {}, &window);
    drawer->setGeometry(0, 935, 800, 65);
    window.show();
    EXPECT_EQ(drawer->badgeText(), QStringLiteral("0 Items"));
    // The theme's locale, the window's locale and the layout direction are set separately, and the
    // texts are read only after the events settle.
    holder.setLocale(QLocale(QLocale::Arabic));
    window.setLocale(QLocale(QLocale::Arabic));
    window.setLayoutDirection(Qt::RightToLeft);
    settle();
    EXPECT_EQ(drawer->badgeText(), QStringLiteral("0 عنصر"));
    const auto texts = drawer->findChildren<QWidget*>();  // KitText has no meta-object of its own
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QWidget* w) {
        const auto* t = dynamic_cast<const KitText*>(w);
        return t && t->text() == QStringLiteral("تفاصيل الطلب");
    }));
}

TEST_F(PosOrderDrawerTest, HandleAndDrag) {
    QWidget window;
    window.resize(800, 1000);
    auto* drawer = new PosOrderDrawer(orders, {}, &window);
    drawer->setGeometry(0, 935, 800, 65);
    window.show();
    EXPECT_EQ(drawer->badgeText(), QStringLiteral("0 Items"));
    const auto items = sampleItems();
    orders.add(PosOrdersCreateNewOrder{});
    // Two items of five pieces each would give 10 if pieces were counted; the badge must say 2.
    orders.add(PosOrdersAddItem{items[0], 5});
    orders.add(PosOrdersAddItem{items[1], 5});
    settle();
    // Lines, not pieces.
    EXPECT_EQ(drawer->badgeText(), QStringLiteral("2 Items"));
    EXPECT_EQ(drawer->totalText(), orders.state().activeTab().total().text(2));
    EXPECT_FALSE(drawer->customerChipShown());
    EXPECT_EQ(drawer->openHeight(), 870);
    EXPECT_EQ(drawer->drawnHeight(), PosOrderDrawer::kClosedHeight);

    // A fast upward drag opens it from near the bottom.
    drawer->dragStarted(900, 1000);
    // The arguments are the vertical position and the time in milliseconds. From 900 to 850 in 60
    // ms is about 833 pixels a second upward, so the speed opens the drawer although it has moved
    // only 50 pixels.
    drawer->dragMoved(880, 1030);
    drawer->dragMoved(850, 1060);
    drawer->dragEnded(1070);
    // Takes the animation to its end at once, so the open state and the exact end value can be
    // checked without waiting.
    drawer->finishAnimation();
    EXPECT_TRUE(drawer->isOpen());
    EXPECT_EQ(drawer->value(), 1.0);
    EXPECT_TRUE(drawer->customerChipShown());
    EXPECT_EQ(drawer->customerText(), QStringLiteral("Select a customer"));
    ASSERT_NE(drawer->pane(), nullptr);
    EXPECT_TRUE(drawer->pane()->inDrawer());

    // A slow drag released below half closes it.
    drawer->dragStarted(200, 5000);
    drawer->dragMoved(500, 5400);
    drawer->dragMoved(700, 5800);
    // The last move was 200 ms earlier, outside the 100 ms that count for the speed, so the
    // position decides where the drawer settles.
    drawer->dragEnded(6000);
    // Read before the animation is finished, to show that the release itself happened below half.
    EXPECT_LT(drawer->value(), 0.5);
    drawer->finishAnimation();
    EXPECT_FALSE(drawer->isOpen());
    EXPECT_EQ(drawer->value(), 0.0);

    // The speed counts only the last 100 ms.
    const std::deque<std::pair<qint64, double>> samples{{0, 0}, {500, 400}, {950, 400}, {1000, 370}};
    // Samples are pairs of time and position. At 1000 only those from 950 and 1000 count: 30
    // pixels up in 50 ms is -600 a second, and the earlier 400 pixel jump downward has no effect.
    EXPECT_DOUBLE_EQ(PosOrderDrawer::velocityOf(samples, 1000), -600.0);
    // One sample gives no time span to divide by, so the speed is zero.
    EXPECT_EQ(PosOrderDrawer::velocityOf({{0, 0}}, 10), 0.0);

    // A tap on the handle toggles it.
    QTest::mouseClick(drawer->handle(), Qt::LeftButton, {}, QPoint(100, 30));
    drawer->finishAnimation();
    EXPECT_TRUE(drawer->isOpen());
    QTest::mouseClick(drawer->handle(), Qt::LeftButton, {}, QPoint(100, 30));
    drawer->finishAnimation();
    EXPECT_FALSE(drawer->isOpen());
}

}  // namespace
