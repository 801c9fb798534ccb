/*
 * Checks how the order detail widgets turn order data into amounts, selections, fields and painted
 * text, and how they react to input and to new data. The pricing cases compare plain summary
 * values, while the footer and table tests lay widgets out in a themed window and measure where
 * things stand. The selection tests collect the reports of the items section and pass the latest
 * one to availabilityParams, which yields the answer to be sent. The section's first report needs
 * a pass of the event loop, so those tests process events before they change anything.
 */
#include <gtest/gtest.h>

#include <climits>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "ui_kit/widgets/bidi_text.h"
#include "features/orders_management/view/orders_view_fixtures.h"
#include "features/orders_management/view/widgets/detail/detail_client_section.h"
#include "features/orders_management/view/widgets/detail/detail_items_section.h"
#include "features/orders_management/view/widgets/detail/detail_order_info_section.h"
#include "features/orders_management/view/widgets/detail/detail_pricing_footer.h"
#include "features/orders_management/view/widgets/detail/order_field.h"
#include "features/orders_management/view/widgets/detail/order_item_card.h"
#include "features/orders_management/view/widgets/detail/order_items_table.h"
#include "features/orders_management/view/widgets/detail/quantity_editor.h"
#include "features/orders_management/view/widgets/shared/order_detail_actions.h"
#include "support/await.h"
#include "support/kit_settings_guard.h"
#include "support/painted_texts.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/buttons/app_copyable_text.h"
#include "ui_kit/widgets/display/kit_text.h"

using namespace orders_view_fixtures;

namespace {

// Builds a line of quantity 1 with its amounts as text, the form in which the entity holds them. A
// null discount leaves the field as item made it, which is a different case from the text "0".
OrderItemEntity priced(int id, const char* rowTotal, const char* subTotal, const char* discount = nullptr) {
    OrderItemEntity line = item(id, 1);
    line.rowTotalInclTax = QString::fromLatin1(rowTotal);
    line.subTotal = QString::fromLatin1(subTotal);
    if (discount) line.discountAmount = QString::fromLatin1(discount);
    return line;
}

// When lines carry amounts, the summary adds them up and the expected tax is what remains between
// the totals and the subtotals, as in 115 - 100 = 15.00. When they carry none, the texts of the
// order are shown unchanged.
TEST(OrderPricingSummaryTest, LineSumsAreExactAndRoundedOnce) {
    // Copied by value, because the order made in this statement does not outlive it.
    const MainOrderDetails details = mainOf(mainOrder(1, QStringLiteral("processing")));
    struct Case {
        const char* name;
        QList<OrderItemEntity> items;
        OrderPricingSummary expected;
    };
    OrderItemEntity fifteen = priced(1, "115", "100", "0");
    fifteen.taxPercent = 15.0;
    OrderItemEntity twelveAndHalf = priced(1, "112.5", "100");
    twelveAndHalf.taxPercent = 12.5;
    // A percentage that is not finite may only drop out of the label; the amounts are still
    // expected as 100.00, 15.00 and 115.00.
    OrderItemEntity infinite = priced(1, "115", "100");
    infinite.taxPercent = std::numeric_limits<double>::infinity();
    // The expected texts run subtotal, discount, tax, total and label. Three lines of 3.335 show
    // why rounding comes last: the exact sum 10.005 becomes 10.01 and the tax 1.005 becomes 1.01,
    // whereas rounding each line first would give 3 x 3.34 = 10.02. An unreadable row total counts
    // as 0, so the tax turns to 0 - 100 = -100.00.
    const std::vector<Case> cases = {
        {"115 / 100 / 0", {fifteen}, {"100.00", "0.00", "15.00", "115.00", "Tax (15%)"}},
        {"12.5 %", {twelveAndHalf}, {"100.00", "0.00", "12.50", "112.50", "Tax (12.5%)"}},
        // Decimal, not binary, rounding: 1.05 / 8.05, not 1.04 / 8.04.
        {"8.045 over 7.00", {priced(1, "8.045", "7.00")}, {"7.00", "0.00", "1.05", "8.05", "Tax"}},
        {"three of 3.335", {priced(1, "3.335", "3"), priced(2, "3.335", "3"), priced(3, "3.335", "3")},
         {"9.00", "0.00", "1.01", "10.01", "Tax"}},
        {"unreadable amounts count 0", {priced(1, "abc", "100")}, {"100.00", "0.00", "-100.00", "0.00", "Tax"}},
        {"no percentage finite", {infinite}, {"100.00", "0.00", "15.00", "115.00", "Tax"}},
        // Without line pricing the order's texts stay as sent.
        {"as sent", {item(1, 1)}, {"100", "0", "15", "115.00", "Tax"}},
    };
    for (const Case& c : cases) EXPECT_EQ(OrderPricingSummary::of(false, details, c.items), c.expected) << c.name;
    EXPECT_EQ(OrderPricingSummary::of(true, details, {item(1, 1)}).taxLabel, QStringLiteral("الضريبة"));
    // The percentage is wrapped by bidi::ltr, so the number and its sign keep their order inside
    // the Arabic label.
    EXPECT_EQ(OrderPricingSummary::of(true, details, {fifteen}).taxLabel, QStringLiteral("الضريبة (") + bidi::ltr(QStringLiteral("15%")) + u')');
    // With no lines and only a total set, the amounts that were not sent become dashes while the
    // total stays as it came.
    MainOrderDetails bare;
    bare.totalPrice = QStringLiteral("0.00");
    EXPECT_EQ(OrderPricingSummary::of(false, bare, {}), (OrderPricingSummary{"—", "—", "—", "0.00", "Tax"}));
}

// Measures the four price cells of the wide footer in window coordinates, once left to right and
// once right to left, so that an amount standing under a neighbour's label or on the wrong side is
// noticed.
TEST(DetailPricingFooterTest, EachAmountStandsUnderItsOwnLabelInBothDirections) {
    ReduceMotionGuard still(true);
    PrefersDarkGuard platformLight(false);
    for (const GalleryCase& c : {GalleryCase{false, "en"}, GalleryCase{false, "ar"}}) {
        SCOPED_TRACE(c.language);
        ThemedWindow themed(c);
        ASSERT_TRUE(themed.ready());
        auto order = mainOrder(1042, QStringLiteral("processing"));
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        auto* footer = new DetailPricingFooter(mainOf(order), order->items);
        column->addWidget(footer);
        column->addStretch(1);
        themed.scope().setChild(page);
        QWidget& window = themed.window();
        window.resize(1400, 600);
        window.show();
        QApplication::processEvents();
        // The measurements below are meant for the wide layout, so the test stops here if 1400
        // pixels did not produce it.
        ASSERT_TRUE(footer->isWideLayout());
        // Cells, labels and amounts have different parents, so their rectangles can be compared
        // only after mapping them to the window.
        const auto rectIn = [&](const QWidget* w) { return QRect(w->mapTo(&window, QPoint(0, 0)), w->size()); };
        // The loop takes the cells in object tree order, so that order has to match the reading
        // order for the comparisons with previousX to hold.
        const QList<QWidget*> cells = footer->content()->findChildren<QWidget*>(QStringLiteral("priceCell"));
        ASSERT_EQ(cells.size(), 4);
        // The starting value lets the first cell pass: x must fall from cell to cell in Arabic and
        // rise in English.
        int previousX = c.arabic() ? INT_MAX : INT_MIN;
        for (const QWidget* cell : cells) {
            const KitText* label = nullptr;
            // Looks at direct children only, so a KitText nested deeper in the cell is not taken
            // for the label.
            for (QObject* child : cell->children())
                if (auto* text = dynamic_cast<KitText*>(child)) label = text;
            const auto* amount = cell->findChild<QWidget*>(QStringLiteral("priceAmount"));
            ASSERT_TRUE(label && amount);
            const QRect cellRect = rectIn(cell);
            const QRect labelRect = rectIn(label);
            // Measures the box around the amount rather than the amount widget itself.
            const QRect amountRect = rectIn(amount->parentWidget());
            const QString name = label->text();
            // The cells run in reading order, each label on its cell's leading side, its amount below it on that side.
            EXPECT_EQ(label->layoutDirection(), c.arabic() ? Qt::RightToLeft : Qt::LeftToRight) << name.toStdString();
            EXPECT_TRUE(cellRect.contains(amountRect)) << name.toStdString();
            // QRect::bottom() is the last row inside the rectangle. A label with top 10 and height
            // 20 has bottom 29, so the amount may start at 29 or lower, which tolerates one shared
            // row.
            EXPECT_GT(amountRect.top(), labelRect.bottom() - 1) << name.toStdString();
            if (c.arabic()) {
                EXPECT_LT(cellRect.x(), previousX) << name.toStdString();
                EXPECT_EQ(amountRect.right(), labelRect.right()) << name.toStdString();
            } else {
                EXPECT_GT(cellRect.x(), previousX) << name.toStdString();
                EXPECT_EQ(amountRect.left(), labelRect.left()) << name.toStdString();
            }
            previousX = cellRect.x();
        }
        themed.scope().setChild(nullptr);
        delete page;
    }
}

// Holds an items section under a plain window and records what it reports. Members are destroyed
// in reverse order, so the window and the sections below it go before reports, which their
// callback writes to.
class ItemsSectionTest : public ::testing::Test {
protected:
    // One entry for each report, and each entry is the whole selection at that moment, not just
    // the line that changed.
    QList<QList<ItemAvailability>> reports;
    QWidget window;
    // The section belongs to window, so tests use the returned pointer without deleting it.
    DetailItemsSection* make(QList<OrderItemEntity> items, bool editable) {
        auto* section = new DetailItemsSection(std::move(items), editable,
                                               [this](const QList<ItemAvailability>& s) { reports.append(s); }, {}, &window);
        return section;
    }
};

// Follows an order of 3 and 1 pieces through all, some and none available, and checks the answer
// that each selection leads to.
TEST_F(ItemsSectionTest, ReportsTheFullSelectionAfterTheStepAndEachChangeAtOnce) {
    const auto order = mainOrder(1, QStringLiteral("pending"));
    order->items = {item(1, 3), item(2, 1)};
    DetailItemsSection* section = make(order->items, true);
    // Building the section must not call back at once; the first report comes with the next pass
    // of the event loop.
    EXPECT_TRUE(reports.isEmpty());
    QCoreApplication::processEvents();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(availabilityParams(*order, reports.last()).availability, QStringLiteral("full_available"));

    // From here on no events are processed, so each change has to report from within the call
    // itself. Offering 2 of 3 makes the answer partial, and the untouched second line is still
    // sent with its 1.
    section->setQuantity(0, 2);
    ASSERT_EQ(reports.size(), 2);
    ConfirmAvailabilityParams params = availabilityParams(*order, reports.last());
    EXPECT_EQ(params.availability, QStringLiteral("partial_available"));
    EXPECT_EQ(params.items, (QList<OrderItemQuantity>{{1, 2}, {2, 1}}));

    // The first line goes back to its full 3 and the second is unchecked. An unchecked line is
    // left out of the answer instead of being sent with quantity 0.
    section->setQuantity(0, 3);
    section->toggle(1);
    params = availabilityParams(*order, reports.last());
    EXPECT_EQ(params.availability, QStringLiteral("partial_available"));
    EXPECT_EQ(params.items, (QList<OrderItemQuantity>{{1, 3}}));

    section->toggleAll();  // some unchecked: all checked
    EXPECT_TRUE(section->allChecked());
    section->toggleAll();  // all checked: none
    params = availabilityParams(*order, reports.last());
    EXPECT_EQ(params.availability, QStringLiteral("not_available"));
    EXPECT_TRUE(params.items.isEmpty());
    EXPECT_EQ(params.toJson().value(QStringLiteral("items")).toArray().size(), 0);

    // Out of range quantities are refused.
    const qsizetype before = reports.size();
    section->setQuantity(0, 0);
    section->setQuantity(0, 4);
    EXPECT_EQ(reports.size(), before);
}

// The section keeps the user's choice across new data as long as the line ids and ordered
// quantities are the same. Otherwise it starts again with each line checked at its ordered
// quantity.
TEST_F(ItemsSectionTest, KeepsTheSelectionOnlyWhileIdsAndQuantitiesHold) {
    QList<OrderItemEntity> items{item(1, 3), item(2, 1)};
    DetailItemsSection* section = make(items, true);
    QCoreApplication::processEvents();
    section->setQuantity(0, 2);
    section->toggle(1);

    // The same lines again (a realtime copy): the user's choice stays.
    items[0].name.en = QStringLiteral("Renamed");
    // Only a name differs, which does not count as a change of the lines, so the chosen 2 and the
    // unchecked second line survive.
    section->setConfiguration(items, true);
    QCoreApplication::processEvents();
    EXPECT_EQ(section->quantityAt(0), 2);
    EXPECT_FALSE(section->isChecked(1));

    // An ordered quantity lowered from 3 to 2 starts the selection again (a stale 3 would report a
    // full check).
    items[0].quantity = 2;
    section->setConfiguration(items, true);
    QCoreApplication::processEvents();
    EXPECT_EQ(section->quantityAt(0), 2);
    // The earlier choice of 2 equals the new ordered 2, so the quantity alone cannot show the
    // restart; the second line being checked again does.
    EXPECT_TRUE(section->isChecked(1));
    const auto order = mainOrder(1, QStringLiteral("pending"));
    order->items = items;
    EXPECT_EQ(availabilityParams(*order, reports.last()).availability, QStringLiteral("full_available"));

    // Ending the check starts again too.
    section->toggle(0);
    // Leaving the editable state resets the selection during the call, with no event pass in
    // between.
    section->setConfiguration(items, false);
    EXPECT_TRUE(section->isChecked(0));
}

// A line ordered with quantity 0 has no valid quantity to confirm, so it stays out of the reports
// and cannot be checked singly or with all others.
TEST_F(ItemsSectionTest, AnItemOrderedBelowOneHasNoEditorAndIsNeverSelected) {
    DetailItemsSection* section = make({item(1, 0), item(2, 1)}, true);
    QCoreApplication::processEvents();
    ASSERT_EQ(reports.size(), 1);
    ASSERT_EQ(reports.last().size(), 1);
    EXPECT_EQ(reports.last().front().item.id, 2);
    section->toggle(0);
    EXPECT_FALSE(section->isChecked(0));
    // Toggling everything twice has to end with the second line checked, while the first stays
    // unchecked.
    section->toggleAll();
    section->toggleAll();
    EXPECT_FALSE(section->isChecked(0));
    EXPECT_TRUE(section->isChecked(1));
    const QList<OrderItemCard*> cards = section->cards();  // a narrow window: cards
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[0]->stepper(), nullptr);
    EXPECT_NE(cards[1]->stepper(), nullptr);
}

// A product's name cut to its column ends in its ellipsis at its own end in either language:
// a Latin one on its right, an Arabic one on its left.
TEST(OrderItemsTableTest, ACutProductNameEndsInItsEllipsisAtItsOwnEnd) {
    const QString latin = QStringLiteral("Grilled chicken shawarma plate with garlic sauce, pickles and fries");
    const QString arabic = QStringLiteral("صحن شاورما دجاج مشوي مع صوص الثوم والمخللات والبطاطس المقلية");
    // Each item has the same text in both languages, so switching the language changes the layout
    // direction but not the name that is painted.
    QList<OrderItemEntity> items{item(1, 1), item(2, 1)};
    items[0].name = BilingualMessage{latin, latin};
    items[1].name = BilingualMessage{arabic, arabic};
    const ItemSelectionState selection{{false, false}, {1, 1}};
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        ThemedWindow themed{GalleryCase{false, language}};
        ASSERT_TRUE(themed.ready());
        auto* table = new OrderItemsTable(items, selection, {});
        themed.scope().setChild(table);
        // The names must be wider than their column at this window width, or there would be no
        // ellipsis to find.
        themed.window().resize(700, 500);
        themed.window().show();
        QApplication::processEvents();
        for (int row = 0; row < 2; ++row) {
            const QModelIndex index = table->model()->index(row, OrderItemsTableModel::name);
            // The expected side depends on the row, that is on the script of the name, and not on
            // the language of the window.
            EXPECT_EQ(test_support::ellipsisSide(test_support::paintedItem(table, index)), row == 0 ? Qt::AlignRight : Qt::AlignLeft)
                << row;
        }
        themed.scope().setChild(nullptr);
        delete table;
    }
}

// The editor starts at 5 with a maximum of 12, and two typed digits are enough for that range.
TEST(QuantityEditorTest, CommitsOnlyWholeNumbersInRange) {
    QList<int> changes;
    QuantityEditor editor(5, 12, [&](int v) { changes.append(v); });
    EXPECT_EQ(editor.field()->maxLength(), 2);
    // These are a value just below the range, an empty field and a value just above it. Each must
    // put the 5 back without a callback. The signal is emitted by hand because setText does not
    // send editingFinished.
    for (const char* typed : {"0", "", "13"}) {
        editor.field()->setText(QString::fromLatin1(typed));
        Q_EMIT editor.field()->editingFinished();
        EXPECT_EQ(editor.field()->text(), QStringLiteral("5")) << typed;
    }
    EXPECT_TRUE(changes.isEmpty());
    editor.field()->setText(QStringLiteral("7"));
    Q_EMIT editor.field()->returnPressed();
    EXPECT_EQ(changes, (QList<int>{7}));
    editor.setValue(7);
    EXPECT_EQ(editor.menu()->actions().size(), 12);
    // The menu has one action for each quantity from 1 to 12, so the action at index 2 stands for
    // 3.
    editor.menu()->actions().at(2)->trigger();
    EXPECT_EQ(changes.last(), 3);
}

// The list of fields depends on the width and on the kind of order: a main order shows nine fields
// in the 800 pixel window, a sub-order six, and the 1400 pixel window reduces a sub-order to four.
TEST(DetailSectionsTest, InformationFieldsFollowTheLayoutAndTheOrderKind) {
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(15, 0)).toUTC()};
    OrderFlagTicker ticker(clock);
    QWidget window;
    window.resize(800, 600);
    auto main = mainOrder(1042, QStringLiteral("processing"));
    auto* section = new DetailOrderInfoSection(main, std::nullopt, ticker, &window);
    EXPECT_EQ(section->fieldLabels(),
              (QStringList{"Order ID", "Status updated at", "Order Items", "Created By", "Status", "Delivery Slot", "Payment Status",
                           "Created At", "Delivery Type"}));
    // The same order object is changed in place and passed in again, so setOrder has to read it
    // afresh. A missing shipping method removes its field instead of showing a dash.
    mainOf(main).shippingMethod.reset();
    section->setOrder(main, std::nullopt);
    EXPECT_FALSE(section->fieldLabels().contains(QStringLiteral("Delivery Type")));
    // This sub-order has no parent, yet the Parent Order field stays and shows a dash.
    section->setOrder(subOrder(77, QStringLiteral("pending"), std::nullopt), std::nullopt);
    EXPECT_EQ(section->fieldLabels(),
              (QStringList{"Order ID", "Status updated at", "Order Items", "Parent Order", "Status", "Created At"}));
    const QList<TextOrderField*> fields = childWidgetsOf<TextOrderField>(section->content());
    // Starts as false, so the test also fails when the Parent Order field is absent altogether.
    bool parentDash = false;
    for (const TextOrderField* field : fields)
        if (field->label()->text() == u"Parent Order") parentDash = field->text()->text() == QStringLiteral("—");
    EXPECT_TRUE(parentDash);
    // The server's slot text keeps its own order inside a right-to-left line.
    section->setOrder(main, std::nullopt);
    for (const TextOrderField* field : childWidgetsOf<TextOrderField>(section->content()))
        if (field->label()->text() == u"Delivery Slot") {
            EXPECT_EQ(field->text()->text(), bidi::isolated(QStringLiteral("5 Mar, 4 - 6 PM")));
        }

    window.resize(1400, 800);  // wide: the four fields
    window.show();
    // Lets the window's new size reach the section, so that the wide layout is in force before the
    // next order is set.
    QCoreApplication::processEvents();
    section->setOrder(subOrder(77, QStringLiteral("pending"), 9), std::nullopt);
    EXPECT_EQ(section->fieldLabels(), (QStringList{"Order Items", "Created By", "Status", "Parent Order"}));
}

// Covers values that are missing, or present in Arabic only, in the client and driver sections.
TEST(DetailSectionsTest, MissingPhoneAndArabicOnlyLocationsShowTheDash) {
    QWidget window;
    CustomerEntity customer;
    customer.fullName = QStringLiteral("Sara Ali");
    auto* client = new DetailClientSection(customer, false, &window);
    auto* copy = childWidgetOf<AppCopyableText>(client->content());
    ASSERT_NE(copy, nullptr);
    // Copying a missing phone number puts the displayed dash on the clipboard, not an empty text.
    copy->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("—"));

    auto sub = subOrder(77, QStringLiteral("pending"));
    // The English name is empty and the Arabic one filled; the dash expected below shows that the
    // Arabic name is not used as a substitute.
    subOf(sub).destination.name = BilingualMessage{QString(), QStringLiteral("مركز جدة")};
    subOf(sub).driver = QJsonObject{{QStringLiteral("name"), QStringLiteral("Omar")}};
    auto* driver = new DetailDriverSection(sub, &window);
    QStringList values;
    // Collects the plain text fields only, in the order driver, from, to.
    for (const TextOrderField* field : childWidgetsOf<TextOrderField>(driver->content())) values.append(field->text()->text());
    EXPECT_EQ(values, (QStringList{"Omar", "Riyadh Store", "—"}));
}

}  // namespace
