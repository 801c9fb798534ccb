/*
 * Checks the texts and colours that order cards, tabs and chips are built from, in English and
 * Arabic. Times are passed in as fixed values, so relative labels do not depend on the machine's
 * clock. Large sets of inputs run through tables whose rows hold the expected text, while
 * fallbacks, flags and paging answers are tested one by one. One test lays out real text, because
 * the order of characters in a string does not show where they appear on screen.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QRegularExpression>
#include <QTextLayout>

#include "features/orders_management/view/utils/order_chip_styles.h"
#include "features/orders_management/view/utils/order_format.h"
#include "features/orders_management/view/utils/order_method_labels.h"
#include "features/orders_management/view/utils/orders_pages_footer.h"
#include "features/orders_management/view/orders_view_fixtures.h"

using namespace orders_view_fixtures;
using namespace order_format;

namespace {

// One row of the table: run receives the language flag and returns the text to compare. The
// function and input fields are labels for the failure message, so changing input does not change
// what is tested.
struct FormatCase {
    const char* function;
    bool arabic;
    const char* input;
    std::function<QString(bool)> run;
    QString expected;
};

// Five March 2026, 14:05 local, and the moments it is seen at.
const QDateTime kOrdered = local(5, 14, 5);

// Day labels follow the calendar, not elapsed hours: 23:50 seen at 00:05 is 15 minutes old but
// reads "Yesterday". Within the same day orderDayLabel rounds down to coarse steps, so 12 minutes
// gives 10, 59 gives 30 and 61 gives 1 hr. orderElapsedSince keeps the remainder instead: 125
// minutes is 2 hr 5 min, and a zero remainder is dropped, so 120 is just 2 hr.
std::vector<FormatCase> formatCases() {
    // The rows capture these by copy, since their lambdas run after this function has returned and
    // references would dangle.
    const auto order = mainOrder(1042, QStringLiteral("processing"));
    const auto sub = subOrder(77, QStringLiteral("pending"));
    // Counts back from 14:05, the same moment as now, so minutesAgo(125) is 12:00 and stays on the
    // same day.
    const auto minutesAgo = [](int minutes) { return local(5, 14, 5).addSecs(-60 * minutes); };
    const QDateTime now = local(5, 14, 5);
    // The elapsedSince rows take seconds and show one unit, rounded down: 45 days is 1 mo and 400
    // days is 1 y. Zero and negative ages are raised to 1 sec, which covers a timestamp slightly
    // ahead of the clock. Method labels are matched with outer spaces ignored, but an unknown
    // method comes back untouched, trailing space included, and a missing one gives an empty
    // string.
    return {
        {"orderRef", false, "main 1042", [=](bool ar) { return orderRef(ar, *order); }, QStringLiteral("#ORD-1042")},
        {"orderRef", false, "sub 77", [=](bool ar) { return orderRef(ar, *sub); }, QStringLiteral("#SUB-77")},
        {"orderRef", true, "main 1042", [=](bool ar) { return orderRef(ar, *order); }, QStringLiteral("#طلب-1042")},
        {"orderRef", true, "sub 77", [=](bool ar) { return orderRef(ar, *sub); }, QStringLiteral("#فرعي-77")},
        {"orderDateTime", false, "two days later", [](bool ar) { return orderDateTime(ar, kOrdered, local(7, 10, 0)); },
         QStringLiteral("5-3-2026 2:05 PM")},
        {"orderDateTime", true, "two days later", [](bool ar) { return orderDateTime(ar, kOrdered, local(7, 10, 0)); },
         QStringLiteral("5-3-2026 2:05 م")},
        {"orderDateTime", false, "same day", [](bool ar) { return orderDateTime(ar, kOrdered, local(5, 20, 0)); },
         QStringLiteral("Today 2:05 PM")},
        {"orderDateTime", false, "23:50 seen at 00:05", [](bool ar) { return orderDateTime(ar, local(4, 23, 50), local(5, 0, 5)); },
         QStringLiteral("Yesterday 11:50 PM")},
        {"orderDate", false, "23:50 seen at 00:05", [](bool ar) { return orderDate(ar, local(4, 23, 50), local(5, 0, 5)); },
         QStringLiteral("Yesterday")},
        {"orderDate", true, "same day", [](bool ar) { return orderDate(ar, kOrdered, local(5, 20, 0)); }, QStringLiteral("اليوم")},
        {"orderDayLabel", false, "3 min", [=](bool ar) { return orderDayLabel(ar, minutesAgo(3), now); }, QStringLiteral("Now")},
        {"orderDayLabel", false, "12 min", [=](bool ar) { return orderDayLabel(ar, minutesAgo(12), now); }, QStringLiteral("10 min ago")},
        {"orderDayLabel", false, "59 min", [=](bool ar) { return orderDayLabel(ar, minutesAgo(59), now); }, QStringLiteral("30 min ago")},
        {"orderDayLabel", false, "61 min", [=](bool ar) { return orderDayLabel(ar, minutesAgo(61), now); }, QStringLiteral("1 hr ago")},
        {"orderDayLabel", true, "12 min", [=](bool ar) { return orderDayLabel(ar, minutesAgo(12), now); }, QStringLiteral("منذ 10 د")},
        {"orderDayLabel", true, "61 min", [=](bool ar) { return orderDayLabel(ar, minutesAgo(61), now); }, QStringLiteral("منذ 1 س")},
        {"orderDayLabel", false, "23:50 seen at 00:05", [](bool ar) { return orderDayLabel(ar, local(4, 23, 50), local(5, 0, 5)); },
         QStringLiteral("Yesterday")},
        {"orderDayLabel", false, "a week later", [](bool ar) { return orderDayLabel(ar, kOrdered, local(12, 9, 0)); },
         QStringLiteral("Thu 5-3-2026")},
        {"orderElapsedSince", false, "125 min", [=](bool ar) { return orderElapsedSince(ar, minutesAgo(125), now); },
         QStringLiteral("2 hr 5 min")},
        {"orderElapsedSince", false, "120 min", [=](bool ar) { return orderElapsedSince(ar, minutesAgo(120), now); },
         QStringLiteral("2 hr")},
        {"orderElapsedSince", false, "30 s", [=](bool ar) { return orderElapsedSince(ar, now.addSecs(-30), now); }, QStringLiteral("Now")},
        {"orderElapsedSince", true, "125 min", [=](bool ar) { return orderElapsedSince(ar, minutesAgo(125), now); },
         QStringLiteral("2 س 5 د")},
        {"elapsedSince", false, "0 s", [](bool ar) { return elapsedSince(ar, 0); }, QStringLiteral("1 sec")},
        {"elapsedSince", false, "-5 s", [](bool ar) { return elapsedSince(ar, -5); }, QStringLiteral("1 sec")},
        {"elapsedSince", false, "40 s", [](bool ar) { return elapsedSince(ar, 40); }, QStringLiteral("40 sec")},
        {"elapsedSince", false, "45 d", [](bool ar) { return elapsedSince(ar, 45 * 86400); }, QStringLiteral("1 mo")},
        {"elapsedSince", false, "400 d", [](bool ar) { return elapsedSince(ar, 400 * 86400); }, QStringLiteral("1 y")},
        {"elapsedSince", true, "3 d", [](bool ar) { return elapsedSince(ar, 3 * 86400); }, QStringLiteral("3 ي")},
        {"orderKindLabel", false, "processing", [=](bool ar) { return orderKindLabel(ar, *order); }, QStringLiteral("Order")},
        {"orderKindLabel", false, "sub", [=](bool ar) { return orderKindLabel(ar, *sub); }, QStringLiteral("Sub Order")},
        {"orderKindLabel", true, "placed", [](bool ar) { return orderKindLabel(ar, *mainOrder(1, QStringLiteral("placed"))); },
         QStringLiteral("جديد")},
        {"shippingMethodLabel", false, "' Store Pickup ' short",
         [](bool ar) { return order_method_labels::shippingMethodLabel(ar, QStringLiteral(" Store Pickup "), true); }, QStringLiteral("Pickup")},
        {"shippingMethodLabel", false, "unknown carrier",
         [](bool ar) { return order_method_labels::shippingMethodLabel(ar, QStringLiteral("SMSA "), true); }, QStringLiteral("SMSA ")},
        {"shippingMethodLabel", false, "none", [](bool ar) { return order_method_labels::shippingMethodLabel(ar, std::nullopt); }, QString()},
        {"shippingMethodLabel", true, "On Site Delivery long",
         [](bool ar) { return order_method_labels::shippingMethodLabel(ar, QStringLiteral("On Site Delivery")); },
         QStringLiteral("توصيل داخل الموقع")},
        {"paymentMethodLabel", false, "cash short",
         [](bool ar) { return order_method_labels::paymentMethodLabel(ar, QStringLiteral("Cash On Delivery"), true); },
         QStringLiteral("Cash On Del.")},
        {"paymentMethodLabel", false, "cash long",
         [](bool ar) { return order_method_labels::paymentMethodLabel(ar, QStringLiteral("Cash On Delivery")); }, QStringLiteral("Cash")},
        {"paymentMethodLabel", false, "pay at location long",
         [](bool ar) { return order_method_labels::paymentMethodLabel(ar, QStringLiteral("Pay At Location")); }, QStringLiteral("Pay At Loc.")},
    };
}

TEST(OrderFormatTest, FormatsReadAsTheTableSays) {
    for (const FormatCase& c : formatCases()) {
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the message
        // names the row by function, language and input.
        EXPECT_EQ(c.run(c.arabic), c.expected) << c.function << " " << (c.arabic ? "ar " : "en ") << c.input;
    }
}

// An Arabic reference shown in a right-to-left line keeps its number after (right of) its
// prefix, as in "#طلب-1042"; the number must not join the prefix's right-to-left run.
TEST(OrderFormatTest, AShownArabicReferenceKeepsItsNumberAfterThePrefix) {
    const auto main = mainOrder(1042, QStringLiteral("processing"));
    const auto sub = subOrder(77, QStringLiteral("pending"));
    for (const QString& shown : {shownRef(true, *main), shownRef(true, *sub), shownParentRef(true, 90)}) {
        // The Arabic words in front put the reference inside a right-to-left line, where a bare
        // number could be drawn on the wrong side. They hold no digits, so the digit search below
        // finds the reference's own number.
        const QString line = QStringLiteral("رقم الطلب ") + shown;
        QTextLayout layout(line, QFont());
        QTextOption option;
        option.setTextDirection(Qt::RightToLeft);
        layout.setTextOption(option);
        // QTextLayout accepts createLine only between beginLayout and endLayout, and positions can
        // be read once the layout has ended.
        layout.beginLayout();
        QTextLine text = layout.createLine();
        // Wide enough to keep the text on one line, so both cursor positions are measured along
        // the same line.
        text.setLineWidth(1000);
        layout.endLayout();
        // Cursors between two letters of the prefix and between two digits (never at the edge
        // of a run, where a cursor's place is ambiguous).
        const int prefix = int(line.indexOf(u'#')) + 2;
        const int digits = int(line.indexOf(QRegularExpression(QStringLiteral("[0-9]")))) + 1;
        // In the string itself the digits follow the prefix, so the next check is about the drawn
        // order alone. A reference without digits also stops here: indexOf gives -1, digits
        // becomes 0, and prefix is at least 1.
        ASSERT_GT(digits, prefix);
        // x grows to the right whatever the text direction, so the smaller value is the one
        // further left.
        EXPECT_LT(text.cursorToX(prefix), text.cursorToX(digits)) << shown.toStdString();
    }
}

TEST(OrderMethodLabelsTest, WireCodesOnTheChipsHaveBothLabelsAndUnknownOnesShowAsTheyCame) {
    struct Case {
        const char* kind;
        // The code or name as the order carries it; an unknown one is expected back unchanged in
        // both languages.
        QString wire;
        bool isShort;
        QString en, ar;
    };
    // The label depends on the wire text as well as the length. The long form of "cod" is "Cash On
    // Delivery", while the wire text "Cash On Delivery" has the long form "Cash" in the format
    // table above. Their short forms agree.
    const QList<Case> cases{
        {"payment", "cod", true, "Cash On Del.", u"دفع عند الاستلام"_qs},
        {"payment", "cod", false, "Cash On Delivery", u"الدفع عند الاستلام"_qs},
        {"payment", "prepaid", true, "Prepaid", u"مدفوع مسبقاً"_qs},
        {"payment", "online", true, "Online", u"إلكتروني"_qs},
        {"payment", "Cash On Delivery", true, "Cash On Del.", u"دفع عند الاستلام"_qs},
        {"payment", "wallet", true, "wallet", "wallet"},
        {"shipping", "home_delivery", true, "Home Del.", u"توصيل منزلي"_qs},
        {"shipping", "store_pickup", false, "Store Pickup", u"استلام من المتجر"_qs},
        {"shipping", "on_site_delivery", true, "On site del.", u"داخل الموقع"_qs},
        {"shipping", "drone", true, "drone", "drone"},
        {"item", "simple", true, "Simple", u"بسيط"_qs},
        {"item", "configurable", true, "Configurable", u"قابل للتخصيص"_qs},
        {"item", "bundle", true, "Bundle", u"حزمة"_qs},
        {"item", "Drinks", true, "Drinks", "Drinks"},
    };
    using namespace order_method_labels;
    for (const Case& c : cases) {
        const auto label = [&](bool ar) {
            // Wrapping kind in a QByteArray compares the characters; two plain char pointers would
            // be compared by address.
            if (QByteArray(c.kind) == "payment") return paymentMethodLabel(ar, c.wire, c.isShort);
            if (QByteArray(c.kind) == "shipping") return shippingMethodLabel(ar, c.wire, c.isShort);
            // Item types have one label length, so isShort has no effect on these rows.
            return itemTypeLabel(ar, c.wire);
        };
        EXPECT_EQ(label(false), c.en) << c.kind << " " << c.wire.toStdString();
        EXPECT_EQ(label(true), c.ar) << c.kind << " " << c.wire.toStdString();
    }
}

TEST(OrderFormatTest, BilingualMapsFallBackToTheOtherLanguageThenTheFallback) {
    // The first text is English and the second Arabic. Here Arabic is asked for but empty, so the
    // English one is used; the next check goes the other way.
    EXPECT_EQ(localizedMap(true, BilingualMessage{QStringLiteral("Out of stock"), QString()}, QStringLiteral("x")),
              QStringLiteral("Out of stock"));
    EXPECT_EQ(localizedMap(false, BilingualMessage{QString(), QStringLiteral("نفد")}, QStringLiteral("x")), QStringLiteral("نفد"));
    EXPECT_EQ(localizedMap(false, BilingualMessage{}, QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(localizedMap(true, std::optional<QJsonObject>(), QStringLiteral("x")), QStringLiteral("x"));
    // A JSON null counts as a missing translation, just like an absent or empty one, and must not
    // turn into an empty label.
    EXPECT_EQ(localizedMap(true, std::optional<QJsonObject>(QJsonObject{{QStringLiteral("en"), QStringLiteral("Done")},
                                                                         {QStringLiteral("ar"), QJsonValue::Null}})),
              QStringLiteral("Done"));

    // A configured status without names shows the wire status, even with the order's own map.
    const OrderStatusDef unnamed{QStringLiteral("holded"), {}, QStringLiteral("issue")};
    EXPECT_EQ(localizedStatusLabel(false, unnamed, BilingualMessage{QStringLiteral("On hold"), {}}, QStringLiteral("holded")),
              QStringLiteral("holded"));
    // With no configured status, the order's own map is tried next; it is empty here, so the wire
    // status is what remains.
    EXPECT_EQ(localizedStatusLabel(true, std::nullopt, BilingualMessage{}, QStringLiteral("holded")), QStringLiteral("holded"));
    EXPECT_EQ(localizedStatusLabel(true, std::nullopt, BilingualMessage{QStringLiteral("On hold"), QStringLiteral("معلق")},
                                   QStringLiteral("holded")),
              QStringLiteral("معلق"));
}

TEST(OrderFormatTest, TabLabelsTakeTheirOwnNameThenTheBuiltInOne) {
    // This tab has no built-in name, so its English name also serves Arabic.
    const OrderTabDef late{QStringLiteral("late"), BilingualMessage{QStringLiteral("Late"), QString()}, {QStringLiteral("late")}};
    EXPECT_EQ(orderTabLabel(false, late), QStringLiteral("Late"));
    EXPECT_EQ(orderTabLabel(true, late), QStringLiteral("Late"));
    const OrderTabDef pending{QStringLiteral("pending"), BilingualMessage{QStringLiteral("Waiting"), QString()}, {}};
    // The built-in Arabic name comes before the tab's own name in the other language; otherwise
    // this would read "Waiting".
    EXPECT_EQ(orderTabLabel(true, pending), QStringLiteral("قيد الانتظار"));
    EXPECT_EQ(orderTabLabel(false, OrderTabDef{QStringLiteral("ready for pickup"), std::nullopt, {}}), QStringLiteral("Ready For Pickup"));
    // With neither an own nor a built-in name, the tab's key is shown as it is.
    EXPECT_EQ(orderTabLabel(false, OrderTabDef{QStringLiteral("mystery"), std::nullopt, {}}), QStringLiteral("mystery"));
}

TEST(OrderChipStylesTest, ColoursFollowMethodKindTypeAndTone) {
    using namespace order_chip_styles;
    // Outer spaces are ignored here too, so the chip's colour and its label agree on the method.
    EXPECT_EQ(deliveryColors(QStringLiteral(" Store Pickup ")), ChipColors::blue());
    // A missing delivery method still gets a colour, so callers need no separate case for it.
    EXPECT_EQ(deliveryColors(std::nullopt), ChipColors::amber());
    EXPECT_EQ(paymentColors(QStringLiteral("Pay At Location")), ChipColors::violet());
    EXPECT_EQ(paymentColors(QStringLiteral("Paid with Tamara")), ChipColors::green());
    EXPECT_EQ(paymentColors(QStringLiteral("Cash On Delivery")), ChipColors::indigo());
    EXPECT_EQ(kindColors(*mainOrder(1, QStringLiteral("pending"))), ChipColors::green());
    EXPECT_EQ(kindColors(*mainOrder(1, QStringLiteral("processing"))), ChipColors::sky());
    // A sub-order stays slate even when pending, the status that turns a main order green.
    EXPECT_EQ(kindColors(*subOrder(1, QStringLiteral("pending"))), ChipColors::slate());
    // Different item types may share a colour, so a colour can't be used to identify a type.
    EXPECT_EQ(itemTypeColors(QStringLiteral("Drinks")), itemTypeColors(QStringLiteral("Dairy")));
    EXPECT_NE(itemTypeColors(QStringLiteral("Drinks")), itemTypeColors(QStringLiteral("Bakery")));
    EXPECT_EQ(itemTypeColors(QString()), ChipColors::slate());
    // Status colours take two steps, from status to tone and from tone to colours. An unknown
    // status ends up slate, as an empty item type does.
    EXPECT_EQ(chipColorsForTone(chipToneForStatus(QStringLiteral("canceled"))), ChipColors::red());
    EXPECT_EQ(chipColorsForTone(chipToneForStatus(QStringLiteral("no-such"))), ChipColors::slate());
}

TEST(OrderChipStylesTest, FlagsTellDelayBeforeAge) {
    using order_chip_styles::flagForOrder;
    const QDateTime now = local(5, 16, 0);
    // Created at 15:01 with a slot that ends at 15:50, and seen at 16:00: the order is 59 minutes
    // old and 10 minutes late. Both flags would apply, and the delay wins.
    auto late = mainOrder(1, QStringLiteral("processing"), local(5, 15, 1));
    mainOf(late).deliveryTimeSlot.end = local(5, 15, 50).toString(Qt::ISODate);
    EXPECT_EQ(flagForOrder(false, *late, now), (OrderFlag{QStringLiteral("Delayed 10 min"), ChipColors::red()}));
    EXPECT_EQ(flagForOrder(true, *late, now)->label, QStringLiteral("متأخر 10 د"));

    // A slot end that is no ISO date gives no delay flag.
    mainOf(late).deliveryTimeSlot.end = QStringLiteral("tomorrow evening");
    // With the delay out of the way the age shows, 16:00 - 15:01 = 59 minutes. It is not rounded
    // down to 30 as in orderDayLabel.
    EXPECT_EQ(flagForOrder(false, *late, now), (OrderFlag{QStringLiteral("Ordered 59 min ago"), ChipColors::blue()}));

    auto ready = mainOrder(2, QStringLiteral("ready for pickup"), local(5, 13, 0));
    EXPECT_EQ(flagForOrder(false, *ready, now)->label, QStringLiteral("Ready 3 hr ago"));  // from creation without an entry
    // Once the status entry has a time, the flag counts from it: 15:40 to 16:00 is 20 minutes, not
    // the 3 hours since creation.
    ready->currentStatusEntry = StatusEntry{local(5, 15, 40)};
    EXPECT_EQ(flagForOrder(false, *ready, now), (OrderFlag{QStringLiteral("Ready 20 min ago"), ChipColors::amber()}));
    // The wording follows the status while the age is the same: both sub-orders date from 15:00,
    // so each is 1 hr old.
    EXPECT_EQ(flagForOrder(false, *subOrder(3, QStringLiteral("pending"), 9, local(5, 15, 0)), now)->label,
              QStringLiteral("Placed 1 hr ago"));
    EXPECT_EQ(flagForOrder(false, *subOrder(3, QStringLiteral("picked up"), 9, local(5, 15, 0)), now),
              (OrderFlag{QStringLiteral("Picked up 1 hr ago"), ChipColors::green()}));
    // Closed orders get no flag at all, neither for delay nor for age.
    for (const char* closed : {"complete", "canceled", "returned"})
        EXPECT_FALSE(flagForOrder(false, *mainOrder(4, QString::fromLatin1(closed)), now)) << closed;
}

TEST(OrdersPagesFooterTest, AnswersPerDataset) {
    using namespace orders_pages_footer;
    // The one cursor given, "c2", belongs to the sub-orders, so more pages exist for them and for
    // the combined dataset but not for main orders. The totals are 40 orders and 7 sub-orders,
    // which add up to 47.
    const OrderPaginationEntity meta =
        OrderPaginationEntity::of(std::nullopt, QStringLiteral("c2"), std::nullopt, std::nullopt, 40, 7);
    EXPECT_TRUE(hasMoreForDataset(&meta, OrderDataset::all));
    EXPECT_FALSE(hasMoreForDataset(&meta, OrderDataset::orders));
    EXPECT_TRUE(hasMoreForDataset(&meta, OrderDataset::subOrders));
    // Null stands for a list with no meta yet and means no further page.
    EXPECT_FALSE(hasMoreForDataset(nullptr, OrderDataset::all));
    EXPECT_EQ(totalForDataset(&meta, OrderDataset::all), 47);
    EXPECT_EQ(totalForDataset(&meta, OrderDataset::subOrders), 7);
    // An unknown total is nullopt rather than 0, so it can be told apart from an empty dataset.
    EXPECT_EQ(totalForDataset(nullptr, OrderDataset::orders), std::nullopt);
}

}  // namespace
