/*
 * Checks the small shared pieces of the delivery views: status style, countdown pill, ticker,
 * wallet figures, order counts, typed sub-order numbers and the action slider. Most are plain
 * functions from input to shown value, tested by tables that sit on the boundaries. Where time
 * matters a manual clock supplies it, so a reading or a number of beats is exact. The slider tests
 * then put the same wallet figures into a real widget and run its actions.
 */
#include <gtest/gtest.h>

#include "features/orders_delivery/view/delivery_view_world.h"
#include "features/orders_delivery/view/widgets/shared/carousel_models.h"
#include "features/orders_delivery/view/widgets/shared/code_text.h"
#include "features/orders_delivery/view/widgets/shared/delivery_ticker.h"
#include "features/orders_delivery/view/widgets/shared/order_status_style.h"
#include "features/orders_delivery/view/widgets/shared/order_actions_and_wallet_info_carousel.h"
#include "ui_kit/widgets/buttons/app_action_button.h"

namespace {

using namespace delivery;

// The label is the server's localized text if there is one, else the app's own wording for a known
// status, else the English text as it came, else a dash. Tone and icon depend on the English
// status alone, so "Done" with "complete" keeps the green check.
TEST(OrderStatusStyleTest, LabelsTonesAndTheNeutralStyle) {
    struct Case {
        std::optional<QString> localized;
        std::optional<QString> english;
        bool arabic;
        const char* label;
        // Written as ARGB; the leading FF is full opacity, which rgba() returns as well.
        QRgb tone;
        const char* icon;
    };
    const Case cases[] = {
        {std::nullopt, QStringLiteral("complete"), false, "Delivered", 0xFF2BA55B, "circle-check"},  // fallback only
        {QStringLiteral("Done"), QStringLiteral("complete"), false, "Done", 0xFF2BA55B, "circle-check"},  // server wins
        {std::nullopt, QStringLiteral("complete"), true, "تم التسليم", 0xFF2BA55B, "circle-check"},
        {std::nullopt, QStringLiteral("processing"), false, "Processing", 0xFFC98A1B, "history"},
        {std::nullopt, QStringLiteral("holded"), false, "Holded", 0xFFE5484D, "alert-triangle"},
        {std::nullopt, QStringLiteral("made up"), false, "made up", 0xFF64748B, "dots"},       // its English text
        {QStringLiteral("x"), QStringLiteral("made up"), false, "x", 0xFF64748B, "dots"},
        {std::nullopt, std::nullopt, false, "—", 0xFF64748B, "dots"},
        {std::nullopt, QStringLiteral("returned"), false, "returned", 0xFF64748B, "dots"},       // not styled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const OrderStatusStyle s = OrderStatusStyle::fromStatus(c.arabic, c.localized, c.english);
        EXPECT_EQ(s.label, QString::fromUtf8(c.label));
        EXPECT_EQ(s.color.rgba(), c.tone);
        EXPECT_EQ(s.icon, QString::fromLatin1(c.icon));
    }
}

TEST(TimerPillTest, UrgencyAndTextAroundTheEnd) {
    ManualClock clock{QDateTime(QDate(2026, 1, 5), QTime(10, 0), Qt::UTC)};
    // Builds a period whose end lies the given number of seconds from the clock's time; a negative
    // number puts the end in the past. The text form carries whole seconds, which is enough
    // because the clock starts on one.
    auto periodEnding = [&](qint64 secondsFromNow) {
        return DeliveryPeriod::of(QStringLiteral("10-12"), clock.now().addSecs(secondsFromNow).toString(Qt::ISODate));
    };
    struct Case {
        qint64 left;
        TimerUrgency urgency;
        const char* text;
    };
    // Exactly 1800 seconds left is still normal and 1799 is a warning; 0 is a warning and -1 is
    // overdue. Leading units that are zero are left out, but zeros after the first shown unit
    // stay: 86400 + 300 + 3 seconds reads 1d:0h:5m:3s.
    const Case cases[] = {
        {30 * 60, TimerUrgency::normal, "30m:0s"},
        {30 * 60 - 1, TimerUrgency::warning, "29m:59s"},
        {0, TimerUrgency::warning, "0s"},
        {-1, TimerUrgency::overdue, "Time Left"},
        {86400 + 5 * 60 + 3, TimerUrgency::normal, "1d:0h:5m:3s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto reading = timerPillReading(periodEnding(c.left), clock, false);
        ASSERT_TRUE(reading.has_value());
        EXPECT_EQ(reading->urgency, c.urgency);
        EXPECT_EQ(reading->text, QString::fromLatin1(c.text));
    }
    EXPECT_EQ(timerPillReading(periodEnding(-1), clock, true)->text, QStringLiteral("الوقت المتبقي"));
    // An end that can't be read as a date gives no pill at all and a dash in the detail text,
    // while a period already over stops at 00:00:00 and does not count into negative time.
    const DeliveryPeriod noDate = DeliveryPeriod::of(QStringLiteral("soon"), QStringLiteral("tomorrow-ish"));
    EXPECT_FALSE(timerPillReading(noDate, clock, false).has_value());
    EXPECT_EQ(detailTimerText(noDate, clock), QStringLiteral("—"));
    EXPECT_EQ(detailTimerText(periodEnding(-1), clock), QStringLiteral("00:00:00"));
    // Colours: the fixed light and dark tones, and the tint at 10 % / 18 %.
    EXPECT_EQ(TimerUrgencyColors::fg(TimerUrgency::overdue, false, Qt::gray).rgba(), 0xFFDC2626);
    // The gray passed in must not show through for warning or overdue, which have tones of their
    // own.
    EXPECT_EQ(TimerUrgencyColors::fg(TimerUrgency::warning, true, Qt::gray).rgba(), 0xFFFBBF24);
    // The tolerance allows for the rounding of a colour's stored alpha.
    EXPECT_NEAR(TimerUrgencyColors::bg(TimerUrgency::warning, true, Qt::gray).alphaF(), 0.18, 0.01);
    EXPECT_NEAR(TimerUrgencyColors::bg(TimerUrgency::warning, false, Qt::gray).alphaF(), 0.10, 0.01);
}

// The ticker runs as long as at least one object is attached. It has to stop both on an explicit
// detach and when an attached object is simply destroyed.
TEST(DeliveryTickerTest, RunsOnlyWhileSomethingIsShown) {
    ManualClock clock{QDateTime(QDate(2026, 1, 5), QTime(10, 0), Qt::UTC)};
    DeliveryTicker ticker(clock);
    int beats = 0;
    QObject::connect(&ticker, &DeliveryTicker::ticked, [&] { ++beats; });
    EXPECT_FALSE(ticker.isRunning());
    {
        QObject a, b;
        ticker.attach(&a);
        ticker.attach(&b);
        // Two objects are attached, yet three seconds give 3 beats and not 6: the beat is shared,
        // one per second.
        clock.advance(std::chrono::seconds(3));
        EXPECT_EQ(beats, 3);
        // One of two leaves, so the ticker goes on for b. Nobody detaches b; its destruction at
        // the end of the block must do that.
        ticker.detach(&a);
        EXPECT_TRUE(ticker.isRunning());
    }  // b goes away
    EXPECT_FALSE(ticker.isRunning());
    // A stopped ticker lets this time pass without a beat, so the count stays at 3.
    clock.advance(std::chrono::seconds(3));
    EXPECT_EQ(beats, 3);
}

// The inactive amount counts as both collected and part of the total.
TEST(WalletFiguresTest, ExactPercentAndSums) {
    // The parse result is dereferenced unchecked, so the table may hold valid amounts only.
    auto money = [](const char* text) { return *Money::parse(QString::fromLatin1(text)); };
    struct Case {
        const char *activeTotal, *activeCollected, *inactive;
        const char *collected, *total;
        int percent;
    };
    // In the first row 10 + 10 = 20 is collected out of 40 + 10 = 50, which is 40 percent. A total
    // of zero gives 0 percent with no division by it, and one of three gives 33.
    const Case cases[] = {
        {"40", "10", "10", "20.00", "50.00", 40},
        {"0", "0", "0", "0.00", "0.00", 0},
        {"100", "57", "0", "57.00", "100.00", 57},  // 57 / 100 in binary reads 56.99999999999999
        {"-5", "-5", "0", "0.00", "0.00", 0},       // a negative sum shows 0
        {"3", "1", "0", "1.00", "3.00", 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.collected);
        const WalletFigures f = WalletFigures::of(WalletBalance{money(c.activeTotal), money(c.activeCollected), money(c.inactive)});
        EXPECT_EQ(f.collected.text(2), QString::fromLatin1(c.collected));
        EXPECT_EQ(f.total.text(2), QString::fromLatin1(c.total));
        EXPECT_EQ(f.percent, c.percent);
    }
}

TEST(OrdersCountsTest, TilesFromTheStatistics) {
    Statistics s;
    s.allOrders = {{"complete", 2}, {"on the way", 5}};
    s.allOrdersWithoutAction = {{"complete", 2}};
    s.allOrdersWithAction = {{"on the way", 4}, {"picked up", 1}};
    const QList<OrdersCounts> tiles = ordersCountsOf(s);
    ASSERT_EQ(tiles.size(), 4);
    // The parts add up: 2 + 5 = 7. Counts are texts, and statistics without any entries must show
    // "0" and not a blank.
    EXPECT_EQ(tiles[0].count, "7");
    EXPECT_EQ(tiles[1].count, "2");
    EXPECT_EQ(tiles[2].count, "0");  // no "holded" key
    EXPECT_EQ(tiles[3].count, "5");
    for (const OrdersCounts& t : ordersCountsOf(Statistics{})) EXPECT_EQ(t.count, "0");
}

TEST(SubOrderNumberTest, TypedNumbers) {
    EXPECT_EQ(subOrderNumberOf(QStringLiteral(" 42 ")), 42);
    // Arabic-Indic digits four and two, then an Extended Arabic-Indic seven: digits typed on such
    // keyboards must read like 42 and 7.
    EXPECT_EQ(subOrderNumberOf(QString::fromUtf8("\u0664\u0662")), 42);
    EXPECT_EQ(subOrderNumberOf(QString::fromUtf8("\u06F7")), 7);
    // Signs, decimals, letters and blanks are refused whole, not read up to the first bad
    // character. The twenty digit number exceeds a signed 64-bit integer and must give no value
    // instead of a wrapped one.
    for (const char* bad : {"", "  ", "12a", "12345678901234567890", "-4", "+4", "4.0"})
        EXPECT_FALSE(subOrderNumberOf(QString::fromLatin1(bad)).has_value()) << bad;
}

TEST(OrderActionSliderTest, FiguresShimmerAndActions) {
    delivery_view::Stage stage(GalleryCase{false, "en"}, {600, 900});
    QStringList ran;
    // Each action leaves its name in ran, so the list shows which ones ran and in what order.
    OrderActionSlider::Actions actions{[&] { ran << "details"; }, [&] { ran << "transfer"; }, [&] { ran << "scan"; },
                                       [&] { ran << "sub"; }};
    OrdersDeliveryState state;  // no result yet
    auto* slider = stage.put(new OrderActionSlider(state, actions, &stage.window()));
    EXPECT_TRUE(slider->isShimmering());
    EXPECT_TRUE(slider->balanceText().isEmpty());
    // Setting the statuses and the balance stands for a finished load; until then the slider
    // shimmers and shows no amount.
    state.statuses = {allStatusEntry()};
    state.walletBalance = WalletBalance{*Money::parse(u"40"), *Money::parse(u"10"), *Money::parse(u"10")};
    slider->setState(state);
    EXPECT_EQ(slider->balanceText(), QStringLiteral("20.00"));
    EXPECT_EQ(slider->figures().percent, 40);
    EXPECT_EQ(slider->remainingText(), QStringLiteral("20.00 of 50.00"));
    // Tapping every tab runs scan and sub only, so details and transfer are not reached through
    // the tabs.
    for (const ActionsTab& tab : slider->tabs()) tab.onTap();
    EXPECT_EQ(ran, (QStringList{"scan", "sub"}));
}

TEST(OrderActionSliderTest, TheTransferChevronPointsToTheEndOfTheLine) {
    delivery_view::Stage stage(GalleryCase{false, "en"}, {600, 900});
    int transfers = 0;
    // The other actions stay unset, as this test presses nothing but the transfer button.
    OrderActionSlider::Actions actions;
    actions.transfer = [&] { ++transfers; };
    auto* slider = stage.put(new OrderActionSlider(OrdersDeliveryState{}, actions, &stage.window()));
    auto* transfer = slider->findChild<AppActionButton*>(QStringLiteral("walletTransfer"));
    ASSERT_NE(transfer, nullptr);
    EXPECT_EQ(transfer->shownIcon(), QStringLiteral("chevrons-right"));
    // The language changes under a living slider, so the same button must take the new text and
    // turn its chevron to the left for right-to-left reading. The press afterwards shows that its
    // action survived the switch.
    ASSERT_TRUE(stage.themed.switchLanguage("ar"));
    QApplication::processEvents();
    EXPECT_EQ(transfer->text(), QStringLiteral("تحويل"));
    EXPECT_EQ(transfer->shownIcon(), QStringLiteral("chevrons-left"));
    delivery_view::press(transfer);
    EXPECT_EQ(transfers, 1);
}

}  // namespace
