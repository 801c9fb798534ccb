/*
 * Checks how an order appears in the list: its chips, its age flag, and the two ways of drawing a
 * card, as a widget or through a list delegate. Time comes from a ManualClock that feeds an
 * OrderFlagTicker, so a test moves time by hand and sees whether the widget or the delegate
 * listens, repaints or fades. The window is built hidden, and showing or hiding it starts or stops
 * the listening. The last suite draws cards and skeletons for the gallery cases at two widths and
 * saves the pictures.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QListView>
#include <QTest>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "features/orders_management/view/orders_view_fixtures.h"
#include "features/orders_management/view/widgets/list/order_card.h"
#include "features/orders_management/view/widgets/list/order_card_delegate.h"
#include "features/orders_management/view/widgets/list/order_card_skeleton.h"
#include "features/orders_management/view/widgets/list/orders_list_model.h"
#include "support/await.h"
#include "support/gallery_check.h"
#include "support/kit_settings_guard.h"
#include "support/themed_window.h"
#include "support/window_waits.h"

using namespace orders_view_fixtures;

namespace {

QStringList labels(const std::vector<OrderChipLook>& chips) {
    QStringList out;
    for (const OrderChipLook& chip : chips) out.append(chip.label);
    return out;
}

class OrderCardTest : public ::testing::Test {
protected:
    // Fixed at 15:04 local time, from which the flag ages below are counted. Members are built
    // from top to bottom, so the clock has to stand before the ticker made from it. The window
    // comes last and so is destroyed first, taking its child cards along while their ticker still
    // exists.
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(15, 4)).toUTC()};
    OrderFlagTicker ticker{clock};
    QWidget window;
    // A list 600 x 500 of the model's cards, painted by the delegate.
    QListView* listOf(OrdersListModel& model, OrderCardDelegate& delegate) {
        auto* view = new QListView(&window);
        view->setModel(&model);
        delegate.attach(view);
        window.resize(600, 500);
        view->resize(600, 500);
        return view;
    }
};

TEST_F(OrderCardTest, ChipsSayMethodKindShippingAndItems) {
    const auto cash = mainOrder(1042, QStringLiteral("processing"));
    EXPECT_EQ(labels(OrderCardPainter::chipsOf(*cash, OrderCardPainter::Form::desktop, &window)),
              (QStringList{QStringLiteral("Cash On Del."), QStringLiteral("Order"), QStringLiteral("Home Del."), QStringLiteral("3 Items")}));
    EXPECT_EQ(OrderCardPainter::chipsOf(*cash, OrderCardPainter::Form::desktop, &window).front().icon, QStringLiteral("cash-banknote"));
    EXPECT_EQ(labels(OrderCardPainter::chipsOf(*mainOrder(1, QStringLiteral("pending")), OrderCardPainter::Form::desktop, &window))[1],
              QStringLiteral("New"));

    const auto sub = subOrder(77, QStringLiteral("pending"), 9);
    const QStringList wide = labels(OrderCardPainter::chipsOf(*sub, OrderCardPainter::Form::desktop, &window));
    EXPECT_EQ(wide.size(), 3);
    EXPECT_EQ(wide[0], QStringLiteral("Sub Order"));
    EXPECT_TRUE(wide[1].contains(QStringLiteral("#ORD-9")));
    const QStringList compact = labels(OrderCardPainter::chipsOf(*sub, OrderCardPainter::Form::compact, &window));
    EXPECT_TRUE(compact[1].contains(QStringLiteral("#ORD-9")));  // the same reference in both forms
    EXPECT_EQ(compact[2], QStringLiteral("1"));
    // Without a number in the third argument there is no reference to show, and two chips remain
    // of the three.
    EXPECT_EQ(labels(OrderCardPainter::chipsOf(*subOrder(5, QStringLiteral("pending"), std::nullopt), OrderCardPainter::Form::desktop, &window)).size(),
              2);
}

TEST_F(OrderCardTest, ATickRepaintsTheFlagAndNoShownCardMeansNoTimer) {
    // Created 59 minutes before now.
    const auto order = mainOrder(1, QStringLiteral("processing"), QDateTime(QDate(2026, 3, 5), QTime(14, 5)));
    auto* card = new OrderCard(order, ticker, {}, false, false, &window);
    card->resize(520, card->heightForWidth(520));
    EXPECT_EQ(order_chip_styles::flagForOrder(false, *order, ticker.now())->label, QStringLiteral("Ordered 59 min ago"));
    EXPECT_FALSE(ticker.isRunning());
    window.show();
    EXPECT_TRUE(card->isListening());
    EXPECT_TRUE(ticker.isRunning());
    // From 14:05 to 15:04 is 59 minutes; one more minute completes the hour and the label changes
    // from minutes to hours.
    clock.advance(std::chrono::seconds(60));
    EXPECT_EQ(card->ticks(), 1);
    EXPECT_EQ(order_chip_styles::flagForOrder(false, *order, ticker.now())->label, QStringLiteral("Ordered 1 hr ago"));
    window.hide();
    EXPECT_FALSE(ticker.isRunning());
    EXPECT_EQ(clock.pendingTimers(), 0);

    // A compact card shows no flag and does not listen.
    auto* compact = new OrderCard(order, ticker, {}, false, true, &window);
    Q_UNUSED(compact);
    // An explicitly hidden child stays hidden when its window is shown again, so from here the
    // compact card is the one on screen and a running ticker could come only from it.
    card->hide();
    window.show();
    EXPECT_FALSE(ticker.isRunning());
}

TEST_F(OrderCardTest, TheDelegateRepaintsOnlyVisibleFlagsAndListensOnlyWhileShown) {
    QList<OrderPtr> orders;
    for (int i = 0; i < 100; ++i) orders.append(mainOrder(i + 1, QStringLiteral("processing"), QDateTime(QDate(2026, 3, 5), QTime(14, 0))));
    OrdersListModel model;
    model.setOrders(orders);
    OrderCardDelegate delegate(ticker, OrderCardPainter::Form::desktop);
    QListView* view = listOf(model, delegate);
    EXPECT_FALSE(delegate.isListening());
    window.show();
    // Lets the view handle its show, layout and paint events, so that there are visible rows when
    // the tick comes.
    QApplication::processEvents();
    EXPECT_TRUE(delegate.isListening());
    clock.advance(std::chrono::seconds(60));
    // One row takes a card's height plus the gap. The division gives the rows that fit whole, and
    // the 2 allows for rows cut at the edges: at 120 per row, 500 / 120 + 2 = 6 of the 100 cards
    // may be repainted.
    const int cardHeight = OrderCardPainter::heightFor(*orders.front(), OrderCardPainter::Form::desktop, 600, view) + OrderCardDelegate::kGap;
    EXPECT_GT(delegate.lastTickRepaints(), 0);
    EXPECT_LE(delegate.lastTickRepaints(), 500 / cardHeight + 2);

    // Being shown is not enough: an emptied model ends the listening in a visible view, and new
    // orders resume it.
    model.setOrders({});
    EXPECT_FALSE(delegate.isListening());
    model.setOrders(orders);
    EXPECT_TRUE(delegate.isListening());
    window.hide();
    EXPECT_FALSE(delegate.isListening());
    EXPECT_EQ(clock.pendingTimers(), 0);
}

// A tick that changes a shown flag fades it from its old look over 180 ms; a tick that changes
// nothing starts no fade.
TEST_F(OrderCardTest, AFlagChangedByATickFadesOver180Ms) {
    OrdersListModel model;
    model.setOrders({mainOrder(1, QStringLiteral("processing"), QDateTime(QDate(2026, 3, 5), QTime(14, 5)))});
    OrderCardDelegate delegate(ticker, OrderCardPainter::Form::desktop);
    QListView* view = listOf(model, delegate);
    window.show();
    ASSERT_TRUE(test_support::waitUntilExposed(window));
    // repaint() draws at once instead of queuing an update, so the old flag has been painted
    // before the clock moves.
    view->viewport()->repaint();  // "Ordered 59 min ago" is shown
    ASSERT_NE(delegate.flagFade(), nullptr);
    EXPECT_EQ(delegate.flagFade()->state(), QAbstractAnimation::Stopped);
    clock.advance(std::chrono::seconds(60));  // "Ordered 1 hr ago"
    EXPECT_EQ(delegate.flagFade()->state(), QAbstractAnimation::Running);
    EXPECT_EQ(delegate.flagFade()->duration(), 180);
    // The fade is a Qt animation and runs in real time, not on the manual clock, so its end has to
    // be waited for.
    ASSERT_TRUE(test_support::waitUntil([&] { return delegate.flagFade()->state() == QAbstractAnimation::Stopped; }));
    view->viewport()->repaint();
    // From 15:05 to 15:06 the age goes from 60 to 61 minutes, and the label stays.
    clock.advance(std::chrono::seconds(60));  // still "Ordered 1 hr ago"
    EXPECT_EQ(delegate.flagFade()->state(), QAbstractAnimation::Stopped);
}

TEST_F(OrderCardTest, TheSelectionRepaintsItsRowsAndATapRunsTheAction) {
    OrdersListModel model;
    // The two orders share the id 1 and differ in type, so a selection matched by id alone would
    // mark both.
    const auto a = mainOrder(1, QStringLiteral("processing"));
    const auto b = subOrder(1, QStringLiteral("pending"));
    model.setOrders({a, b});
    model.setSelected(OrderKey{1, OrderType::subOrder});
    EXPECT_FALSE(model.isSelected(*a));
    EXPECT_TRUE(model.isSelected(*b));
    EXPECT_EQ(OrdersListModel::orderAt(model.index(1)), b.get());

    int taps = 0;
    auto* card = new OrderCard(a, ticker, [&] { ++taps; }, true, std::nullopt, &window);
    card->resize(420, 200);
    window.show();
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(card->form(), OrderCardPainter::Form::compact);  // a window below 920
}

class OrderCardsGalleryTest : public ::testing::TestWithParam<GalleryCase> {};

TEST_P(OrderCardsGalleryTest, CardsAndSkeletonsWideAndNarrow) {
    const GalleryCase c = GetParam();
    ReduceMotionGuard still(true);
    PrefersDarkGuard platformLight(false);
    ThemedWindow themed(c);
    ASSERT_TRUE(themed.ready());
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(15, 4)).toUTC()};
    OrderFlagTicker ticker(clock);
    for (const int width : {1400, 800}) {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(12);
        auto late = mainOrder(1042, QStringLiteral("processing"), QDateTime(QDate(2026, 3, 5), QTime(14, 5)));
        // The slot ended at 14:54, ten minutes before the clock's 15:04, which makes this order
        // late.
        mainOf(late).deliveryTimeSlot.end = QDateTime(QDate(2026, 3, 5), QTime(14, 54)).toString(Qt::ISODate);
        column->addWidget(new OrderCard(late, ticker, {}, true));
        column->addWidget(new OrderCard(mainOrder(1043, QStringLiteral("pending")), ticker, {}));
        column->addWidget(new OrderCard(subOrder(77, QStringLiteral("ready for pickup")), ticker, {}, false, true));
        column->addWidget(new OrderCardSkeleton(false));
        column->addWidget(new OrderCardSkeleton(true));
        column->addStretch(1);
        themed.scope().setChild(page);
        QWidget& window = themed.window();
        window.resize(width, 900);
        window.show();
        QApplication::processEvents();
        const QStringList problems = test_support::galleryProblems(window, c.picture({QStringLiteral("Sara Ali")}));
        // A non-fatal check: the picture below is still saved when problems are found, so it can
        // be looked at beside their list.
        EXPECT_TRUE(problems.isEmpty()) << width << "\n" << problems.join(QLatin1Char('\n')).toStdString();
        const QString path = c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/orders_management"),
                                            QStringLiteral("order_cards_%1").arg(width));
        ASSERT_TRUE(window.grab().toImage().save(path)) << path.toStdString();
        // The page is taken out of the scope before it is deleted, so that the scope is not left
        // holding a dead child and the next width can put in its own.
        themed.scope().setChild(nullptr);
        delete page;
    }
}

// GoogleTest needs a distinct name for each case, here theme and language joined, in the form
// light_en.
INSTANTIATE_TEST_SUITE_P(AllCases, OrderCardsGalleryTest, ::testing::ValuesIn(allGalleryCases()),
                         [](const auto& info) { return std::string(info.param.dark ? "dark_" : "light_") + info.param.language; });

}  // namespace
