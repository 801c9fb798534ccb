/*
 * Checks the small blocks of the order detail one by one: the call and WhatsApp links, the contact
 * card, date texts, the view of a finished order, the sub-order card, the countdown and the
 * banner. Link tests use an opener that records each address and gives a chosen answer, so nothing
 * leaves the process. Widget tests put the block on a Stage and read it back through its own
 * accessors, and time moves only through a ManualClock.
 */
#include <gtest/gtest.h>

#include "core/constant/kit_texts.h"
#include "features/orders_delivery/view/delivery_view_world.h"
#include "features/orders_delivery/view/widgets/detail/customer_contact_card.h"
#include "features/orders_delivery/view/widgets/detail/customer_contact_links.h"
#include "features/orders_delivery/view/widgets/detail/detail_fields.h"
#include "features/orders_delivery/view/widgets/detail/order_action_banner.h"
#include "features/orders_delivery/view/widgets/detail/order_without_action_details.h"
#include "features/orders_delivery/view/widgets/detail/sub_order_action_card.h"
#include "features/orders_delivery/view/widgets/shared/delivery_ticker.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/display/kit_text.h"

namespace {

using namespace delivery;
using namespace delivery_view;
namespace p = driver_payloads;

// Stands in for the system's link handler. An address is recorded whatever the answer is, so a
// refused attempt can still be counted.
struct FakeOpener final : LinkOpener {
    bool open(const QUrl& url) override {
        opened << url;
        return answer;
    }
    QList<QUrl> opened;
    bool answer = true;
};

// The two links treat a number differently. The call link only adds a missing plus and keeps the
// rest, so 050-123 becomes +050-123; the WhatsApp phone also drops spaces and dashes and becomes
// +050123.
TEST(CustomerContactLinksTest, CallAndWhatsappLinks) {
    EXPECT_EQ(CustomerContactLinks::callUrl(QStringLiteral("+966501234567")).toString(), QStringLiteral("tel:+966501234567"));
    EXPECT_EQ(CustomerContactLinks::callUrl(QStringLiteral("966501234567")).toString(), QStringLiteral("tel:+966501234567"));
    EXPECT_EQ(CustomerContactLinks::callUrl(QStringLiteral("050-123")).toString(), QStringLiteral("tel:+050-123"));
    EXPECT_EQ(CustomerContactLinks::whatsappPhone(QStringLiteral("+966 50 123")), QStringLiteral("+96650123"));
    EXPECT_EQ(CustomerContactLinks::whatsappPhone(QStringLiteral("050-123")), QStringLiteral("+050123"));

    // Emoji, Arabic letters, a space and a line break in one message: each of them has to be
    // percent-encoded to survive in a query.
    const QString message = QStringLiteral("مرحبا 👋\n*** hi there");
    const QUrl url = CustomerContactLinks::whatsappUrl(QStringLiteral("+966 50 123"), message);
    // Compared as encoded bytes, because a decoded comparison would hide a character left raw or
    // encoded twice.
    const QByteArray expected = "whatsapp://send?phone=+96650123&text=" + QUrl::toPercentEncoding(message);
    EXPECT_EQ(url.toEncoded(), expected);
    EXPECT_FALSE(url.toEncoded().contains(' '));
    EXPECT_FALSE(url.toEncoded().contains('\n'));

    auto opener = std::make_shared<FakeOpener>();
    CustomerContactLinks links(opener, QStringLiteral("أكمي"), QStringLiteral("Acme"));
    // The return value is the opener's own answer; further down the same call with a refusing
    // opener gives false.
    EXPECT_TRUE(links.whatsapp(QStringLiteral("050-123"), true));
    ASSERT_EQ(opener->opened.size(), 1);
    EXPECT_EQ(opener->opened[0], CustomerContactLinks::whatsappUrl(QStringLiteral("050-123"),
                                                                   whatsUpMsgSentToCustomer(true, QStringLiteral("أكمي"), QStringLiteral("Acme"))));
    EXPECT_NE(links.message(true), links.message(false));  // the location request only off site
    opener->answer = false;
    EXPECT_FALSE(links.whatsapp(QStringLiteral("050-123"), false));
}

TEST(CustomerContactCardTest, ButtonsOpenTheLinksAndAMissingWhatsappSays) {
    Stage stage(GalleryCase{false, "en"});
    auto opener = std::make_shared<FakeOpener>();
    auto links = std::make_shared<CustomerContactLinks>(opener, QString(), QStringLiteral("Acme"));
    auto* card = stage.put(new CustomerContactCard(QStringLiteral("Noura"), QStringLiteral("966 50 123"), true, false, links));
    press(card->callButton());
    ASSERT_EQ(opener->opened.size(), 1);
    // The card passes the number on as it is written: the spaces stay and are encoded as %20, and
    // only the plus is added.
    EXPECT_EQ(opener->opened[0].toEncoded(), QByteArray("tel:+966%2050%20123"));
    opener->answer = false;
    press(card->whatsappButton());
    // The refused attempt was recorded too, which proves that the card did try to open WhatsApp
    // before it reported anything.
    ASSERT_EQ(opener->opened.size(), 2);
    // Gives the message a turn of the event loop to appear before it is looked for.
    QApplication::processEvents();
    bool said = false;
    // Searches the whole window, since the message need not be a child of the card, and picks the
    // texts by their C++ type.
    for (QWidget* w : stage.window().findChildren<QWidget*>())
        if (auto* t = dynamic_cast<KitText*>(w); t && t->text() == QStringLiteral("WhatsApp is not installed")) said = true;
    EXPECT_TRUE(said);
    // Never put on a stage, so it has no parent to free it and is deleted by hand.
    auto* bare = new CustomerContactCard(QStringLiteral("Noura"), QStringLiteral("1"), false, false, links);
    EXPECT_EQ(bare->whatsappButton(), nullptr);
    delete bare;
}

TEST(DeliveryDateTextTest, NameTablesAndWesternDigits) {
    const QDateTime monday(QDate(2026, 1, 5), QTime(9, 0));
    EXPECT_EQ(deliveryDateText(monday, false), QStringLiteral("Mon 5 Jan 2026"));
    EXPECT_EQ(deliveryDateText(monday, true), QStringLiteral("الاثنين 5 يناير 2026"));
    // A Sunday in December is the last entry of both name tables: Qt numbers the weekday 7 and the
    // month 12, so an index off by one would show here.
    EXPECT_EQ(deliveryDateText(QDateTime(QDate(2025, 12, 28), QTime(1, 0)), true), QStringLiteral("الأحد 28 ديسمبر 2025"));
    EXPECT_EQ(deliveryDateText(std::nullopt, false), QString());
}

// Shows one finished order or sub-order per call, on a window tall enough for the whole view.
class FinishedViewTest : public ::testing::Test {
protected:
    // Assigning the new stage destroys the old one, so a view returned by an earlier call must not
    // be used after the next call.
    OrderWithoutActionDetails* show(std::variant<Order, SubOrder> value, const GalleryCase& c = {false, "en"}) {
        stage = std::make_unique<Stage>(c, QSize(600, 1400));
        return stage->put(new OrderWithoutActionDetails(std::move(value)));
    }
    ManualClock clock;
    std::unique_ptr<Stage> stage;
};

TEST_F(FinishedViewTest, HeldCompleteAndSubOrderSections) {
    QJsonObject held = p::order(57, QStringLiteral("holded"));
    held["customer_payment_method"] = QStringLiteral("cash");
    OrderWithoutActionDetails* view = show(orderOf(held, clock));
    // A held order has an issue section where a completed one has Delivery Info. The item count
    // stands between the Unicode isolates U+2066 and U+2069, which keep it in place inside
    // right-to-left text.
    EXPECT_EQ(view->sectionTitles(),
              (QStringList{"Order Details", "  Shipping Details", "Order Issue", "Order Items (\u2066" "2\u2069)"}));
    // The text joins two fields, the order's payment method and, in brackets, what the customer
    // paid with: cash gives (Cash) here, visa gives (Card) below.
    EXPECT_EQ(view->rowValue("Payment Method"), QStringLiteral("Cash On Delivery (Cash)"));
    EXPECT_TRUE(view->rowValue("Reported Issue").has_value());
    EXPECT_TRUE(view->rowValue("Issued On").has_value());

    QJsonObject complete = p::order(58, QStringLiteral("complete"), QStringLiteral("10"), QStringLiteral("Online"), 0);
    complete["customer_payment_method"] = QStringLiteral("visa");
    // Without the field the row is left out altogether; it isn't shown blank.
    complete.remove("delivery_period");
    view = show(orderOf(complete, clock));
    EXPECT_EQ(view->sectionTitles(), (QStringList{"Order Details", "  Shipping Details", "Delivery Info"}));  // no items
    EXPECT_EQ(view->rowValue("Payment Method"), QStringLiteral("Online (Card)"));
    EXPECT_FALSE(view->rowValue("Delivery Period").has_value());
    EXPECT_TRUE(view->rowValue("Delivery Proof").has_value());

    // A sub-order with no items, in Arabic. Unlike the order above it keeps its items section, and
    // it has no payment row.
    view = show(subOrderOf(p::subOrder(9, 500, QStringLiteral("complete"), 0), clock), {false, "ar"});
    EXPECT_EQ(view->sectionTitles().size(), 3);
    EXPECT_TRUE(view->sectionTitles().last().startsWith(QStringLiteral("عناصر الطلب")));  // even without items
    EXPECT_FALSE(view->rowValue(QStringLiteral("طريقة الدفع")).has_value());
    EXPECT_TRUE(view->rowValue(QStringLiteral("تاريخ التوصيل")).has_value());
}

TEST(SubOrderActionCardTest, TheStepFollowsTheStatus) {
    ManualClock clock;
    Stage stage(GalleryCase{false, "en"});
    int pickups = 0, completes = 0;
    // One status with the step text the card should show and whether there is a button to press.
    struct Case {
        const char* status;
        const char* step;
        bool button;
    };
    // Two statuses leave the driver nothing to press. Canceled is treated like on the way and
    // offers completion.
    const Case cases[] = {
        {"complete", "Completed", false},
        {"processing", "Waiting for the pickup location to prepare the order", false},
        {"ready for pickup", "Pickup order", true},
        {"on the way", "Complete Order", true},
        {"canceled", "Complete Order", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        auto* card = stage.put(new SubOrderActionCard(subOrderOf(p::subOrder(9, 500, QString::fromLatin1(c.status), 0), clock),
                                                      [&] { ++pickups; }, [&] { ++completes; }, false));
        EXPECT_EQ(card->stepText(), QString::fromLatin1(c.step));
        EXPECT_EQ(card->actionButton() != nullptr, c.button);
        card->toggleItems();  // no items: nothing opens
        EXPECT_FALSE(card->isExpanded());
        if (card->actionButton()) press(card->actionButton());
    }
    // One press came from ready for pickup, two from on the way and canceled; the other two cards
    // had no button.
    EXPECT_EQ(pickups, 1);
    EXPECT_EQ(completes, 2);
    // The default payload has items, so this card can expand, and the last argument marks it busy.
    auto* withItems = stage.put(new SubOrderActionCard(subOrderOf(p::subOrder(9), clock), {}, {}, true));
    withItems->toggleItems();
    EXPECT_TRUE(withItems->isExpanded());
    EXPECT_TRUE(withItems->actionButton()->isLoading());
    // Busy: the spinner shows, and a press still runs the card's action.
    for (const char* status : {"on the way", "ready for pickup"}) {
        SCOPED_TRACE(status);
        // The sum is compared, so the loop needn't know which of the two actions a status runs;
        // the totals after it settle that.
        const int before = pickups + completes;
        auto* busy = stage.put(new SubOrderActionCard(subOrderOf(p::subOrder(9, 500, QString::fromLatin1(status)), clock),
                                                      [&] { ++pickups; }, [&] { ++completes; }, true));
        ASSERT_TRUE(busy->actionButton()->isLoading());
        EXPECT_TRUE(busy->actionButton()->isEnabled());
        press(busy->actionButton());
        EXPECT_EQ(pickups + completes, before + 1);
    }
    // Each counter rose by exactly one, so each busy card ran the action of its own status.
    EXPECT_EQ(pickups, 2);
    EXPECT_EQ(completes, 3);
}

TEST(DeliveryTimerTest, CountsDownAndStopsAtZeros) {
    // Two seconds before the period's end at 12:00:00, hence the first text of 2s.
    ManualClock clock{QDateTime(QDate(2026, 1, 5), QTime(11, 59, 58), Qt::UTC)};
    DeliveryTicker ticker(clock);
    Stage stage(GalleryCase{false, "en"});
    auto period = std::make_shared<DeliveryPeriod>(DeliveryPeriod::of(QStringLiteral("10-12"), QStringLiteral("2026-01-05T12:00:00Z")));
    auto* timer = stage.put(new DeliveryTimer(period, ticker, Qt::red));
    EXPECT_EQ(timer->text(), QStringLiteral("2s"));
    EXPECT_TRUE(ticker.isRunning());
    // Moves the clock to one second past the end, where the text must stay at zeros and not go
    // negative. The new text is there when advance returns, so the test needs no waiting.
    clock.advance(std::chrono::seconds(3));
    EXPECT_EQ(timer->text(), QStringLiteral("00:00:00"));
}

TEST(DetailBlocksTest, BannerLinkOnlyWithLabelAndAction) {
    Stage stage(GalleryCase{false, "en"});
    const QString driver = QStringLiteral(":/widgets/animations/driver.json");
    // The link needs both a label and something to run; the two banners below lack one of them
    // each.
    EXPECT_TRUE(OrderActionBanner(driver, "On your way", "Notify", [] {}).hasLink());
    EXPECT_FALSE(OrderActionBanner(driver, "On your way", "", [] {}).hasLink());
    EXPECT_FALSE(OrderActionBanner(driver, "On your way", "Notify", {}).hasLink());
    auto* empty = stage.put(new ItemsList({}));
    // A list without items takes up no height, so it leaves no gap in the column.
    EXPECT_EQ(empty->height(), 0);
    ManualClock clock;
    const SubOrder sub = subOrderOf(p::subOrder(9), clock);
    EXPECT_TRUE(ItemRow(sub.items[0], true).isStriped());
}

}  // namespace
