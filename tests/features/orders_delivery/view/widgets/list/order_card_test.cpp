/*
 * Puts real order cards and group cards on a stage and checks what they show, when their time pill
 * runs and what a tap sets off. The world supplies the clock, the JSON becomes orders through it,
 * and the cards are then read through `texts()` and `pillRect()` or clicked. Order cards share the
 * fixture's ticker, which runs only while a pill is shown, so a card left over from one case would
 * affect the next. Group cards report a selection through the bloc, whose state arrives later and
 * has to be waited for.
 */
#include <gtest/gtest.h>

#include "features/orders_delivery/view/delivery_view_world.h"
#include "features/orders_delivery/view/widgets/list/order_card.h"
#include "features/orders_delivery/view/widgets/shared/delivery_ticker.h"

namespace {

using namespace delivery;
using namespace delivery_view;
namespace p = driver_payloads;

class OrderCardTest : public ::testing::Test {
protected:
    OrderCardTest() : stage(GalleryCase{false, "en"}, {700, 900}) {}
    DeliveryWorld world;
    Stage stage;
    // Takes its time from the world's clock, so a test moves the pills on by advancing that clock
    // and never waits for real seconds.
    DeliveryTicker ticker{world.clock};
};

TEST_F(OrderCardTest, PillShownOnlyForOpenOrdersWithAReadableEnd) {
    struct Case {
        const char* status;
        bool withPeriod;
        const char* end;
        bool pill;
    };
    // The last two rows reach "no end" in different ways: one order has no `delivery_period` at
    // all, the other has one whose end cannot be parsed.
    const Case cases[] = {
        {"on the way", true, "2026-01-06T13:00:00Z", true},
        {"complete", true, "2026-01-06T13:00:00Z", false},
        {"holded", true, "2026-01-06T13:00:00Z", false},
        {"returned", true, "2026-01-06T13:00:00Z", false},
        {"canceled", true, "2026-01-06T13:00:00Z", false},
        {"on the way", false, "", false},
        {"on the way", true, "not a date", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        QJsonObject json = p::order(57, QString::fromLatin1(c.status));
        if (c.withPeriod) json["delivery_period"] = QJsonObject{{"display", "12-13"}, {"start", "2026-01-06T12:00:00Z"}, {"end", QString::fromLatin1(c.end)}};
        else json.remove("delivery_period");
        auto* card = stage.put(new OrderCard(orderOf(json, world.clock), {}, ticker));
        EXPECT_EQ(OrderCardPainter::showsPill(card->order()), c.pill);
        EXPECT_EQ(card->pillRect().isEmpty(), !c.pill);
        EXPECT_EQ(ticker.isRunning(), c.pill);  // only a shown pill keeps the beat
        stage.put(new QWidget);
        // The ticker is shared by all cases. Were the first card, which has a pill, still alive,
        // the ticker would still be running when the "complete" case expects it to be stopped.
        delete card;
    }
}

TEST_F(OrderCardTest, ShowsTheOrderAsSentAndTheSectionsTracker) {
    QJsonObject json = p::order(57, QStringLiteral("on the way"), QStringLiteral("1,115.50"));
    json["shipping_method"] = QStringLiteral("On Site Delivery");
    QList<SubOrder> sections;
    // Sections 2 and 5 are complete, which gives the "2/5" expected below.
    for (int i = 1; i <= 5; ++i)
        sections << subOrderOf(p::subOrder(i, 57, i == 2 || i == 5 ? QStringLiteral("complete") : QStringLiteral("processing")),
                               world.clock);
    OrderCard::Options options;
    options.sections = sections;
    auto* card = stage.put(new OrderCard(orderOf(json, world.clock), options, ticker));
    const QStringList texts = card->texts();
    EXPECT_TRUE(texts.contains("#ORD-57"));
    EXPECT_TRUE(texts.contains("1,115.50"));  // the total as received
    EXPECT_TRUE(texts.contains("Store 4"));   // on site: the drop-off name only
    EXPECT_TRUE(texts.contains("2/5"));
    EXPECT_TRUE(texts.contains("+2"));
    // Five sections with three rows shown leave two, which is the "+2" above.
    EXPECT_EQ(OrderCardPainter::trackerOf(sections).rows, 3);

    auto* home = stage.put(new OrderCard(orderOf(p::order(58), world.clock), {}, ticker));
    EXPECT_TRUE(home->texts().contains("Riyadh — Malqa"));  // home delivery: the drop-off address
    EXPECT_FALSE(home->texts().contains("Sub Orders"));
}

TEST_F(OrderCardTest, ATapRunsOnTapThenOpensTheDetails) {
    QStringList calls;
    OrderCard::Options options;
    // Both callbacks write to the same list, so its order shows which ran first, and the reference
    // number shows that the tapped order was passed on.
    options.onTap = [&] { calls << "tap"; };
    options.openDetailsOnTap = true;
    options.openDetails = [&](const Order& o) { calls << o.referenceNumber; };
    auto* card = stage.put(new OrderCard(orderOf(p::order(57), world.clock), options, ticker));
    // The card needs its full size before the click, so that the point 250,20 lies inside it.
    card->resize(500, card->heightForWidth(500));
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(250, 20));
    EXPECT_EQ(calls, (QStringList{"tap", "ORD-57"}));
}

TEST_F(OrderCardTest, ABeatRepaintsThePillOnly) {
    auto* card = stage.put(new OrderCard(orderOf(p::order(57), world.clock), {}, ticker));
    card->resize(500, card->heightForWidth(500));
    // Lets the paints caused by showing and resizing the card happen before the recorder is
    // installed; they cover more than the pill and would fail the check below.
    QApplication::processEvents();
    struct Recorder : QObject {
        QList<QRect> painted;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) painted << static_cast<QPaintEvent*>(e)->rect();
            // Returning false passes the event on, so the card still paints as usual.
            return false;
        }
    } recorder;
    card->installEventFilter(&recorder);
    world.clock.advance(std::chrono::seconds(1));
    QApplication::processEvents();
    // An empty list would let the loop below pass without a single beat having repainted anything.
    ASSERT_FALSE(recorder.painted.isEmpty());
    for (const QRect& r : recorder.painted) EXPECT_TRUE(card->pillRect().contains(r)) << r.width() << "x" << r.height();
}

TEST_F(OrderCardTest, SubCardsSelectOrRunTheHeaderCallback) {
    const SubGroup group{QStringLiteral("ORD-500"),
                         {subOrderOf(p::subOrder(11), world.clock), subOrderOf(p::subOrder(12), world.clock)}};
    QList<qint64> opened;
    PartialOrderCard::Options options;
    options.openDetailsOnTap = true;
    options.openDetails = [&](const SubOrder& s) { opened << s.id; };
    auto* card = stage.put(new PartialOrderCard(group, options, *world.bloc));
    card->resize(500, card->heightForWidth(500));
    EXPECT_TRUE(card->texts().contains("2 Sub Orders"));
    // The point is looked up by sub-order id, so the test does not depend on the layout of the
    // rows.
    QTest::mouseClick(card, Qt::LeftButton, {}, card->pointOf(12));
    EXPECT_EQ(opened, QList<qint64>{12});
    // `openDetails` has run by the time the click returns, but the selection goes through the bloc
    // and is only seen once its state changes.
    ASSERT_TRUE(world.waitFor([](const auto& s) { return s.selectedOrder.has_value(); }));
    EXPECT_EQ(std::get<SubOrder>(*world.state().selectedOrder).id, 12);

    int headers = 0;
    // The details options stay set for the second card. `opened` staying at one entry therefore
    // shows that the header callback takes over the tap, even one on sub-card 11.
    options.onHeaderTap = [&] { ++headers; };
    auto* tappable = stage.put(new PartialOrderCard(group, options, *world.bloc));
    tappable->resize(500, tappable->heightForWidth(500));
    QTest::mouseClick(tappable, Qt::LeftButton, {}, tappable->pointOf(11));
    EXPECT_EQ(headers, 1);            // the callback replaces selecting
    EXPECT_EQ(opened.size(), 1);
}

}  // namespace
