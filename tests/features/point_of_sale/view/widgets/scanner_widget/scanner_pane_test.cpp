#include <gtest/gtest.h>

#include <QLabel>
#include <QRegularExpression>

#include "features/point_of_sale/view/widgets/scanner_widget/scanner_fixture.h"
#include "features/point_of_sale/view/widgets/scanner_widget/scanner_pane.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/widgets/table/app_data_grid.h"
#include "ui_kit/widgets/table/grid_controller.h"
#include "ui_kit/widgets/table/pos_data_grid.h"

using namespace scanner_test;

namespace {

// A row that is not shown and an empty cell both read as an empty text, so check shownCount first
// where the difference matters.
QString cell(PosDataGrid* grid, int row, const char* field) {
    const std::optional<GridRow> shown = grid->shownRow(row);
    return shown ? shown->value(QString::fromLatin1(field)).toString() : QString();
}

// The grid's controller is used without a null check, so it must be set before the call. A field
// with no column gives an empty title.
QString titleOf(PosDataGrid* grid, const char* field) {
    for (const GridColumn& column : grid->grid()->controller()->columns())
        if (column.field == QString::fromLatin1(field)) return column.title;
    return {};
}

QString shownAmount(QWidget* root, const char* name) {
    // SarPrice has no meta-object of its own: find it by name.
    auto* price = dynamic_cast<SarPrice*>(root->findChild<QWidget*>(QString::fromLatin1(name)));
    // A missing widget and one that is not a SarPrice both read "(none)". That is how a test sees
    // that a zero discount shows no amount.
    return price ? price->amountText().trimmed() : QStringLiteral("(none)");
}

// The world is a base class, so orders and catalog exist before a test body runs and outlive the
// panes on its stack.
class ScannerPaneTest : public ::testing::Test, protected ScannerWorld {
protected:
    void add(const PosItemEntity& entity, qint64 quantity) {
        orders.add(PosOrdersAddItem{entity, quantity});
        // Settling here lets the next check, or the next event, start from an order that already
        // holds this line.
        settle();
    }
};

TEST_F(ScannerPaneTest, EmptyTabTableTotalsAndBackToEmpty) {
    openTab();
    // false picks the wide layout with grid and totals; true, as in the card tests, gives a card
    // list and neither of those.
    ScannerPane pane(orders, false);
    pane.resize(1000, 700);
    EXPECT_TRUE(pane.showsEmpty());

    const PosItemEntity espresso = catalog->items.at(QStringLiteral("1234"));
    const PosItemEntity tea = catalog->items.at(QStringLiteral("5678"));
    add(espresso, 2);
    add(tea, 1);
    settle();
    EXPECT_FALSE(pane.showsEmpty());
    PosDataGrid* grid = pane.itemsView()->grid();
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->shownCount(), 2);
    EXPECT_EQ(cell(grid, 0, "name"), QStringLiteral("Espresso"));
    EXPECT_EQ(cell(grid, 0, "discount"), QStringLiteral("0.0"));
    ScannerTotalsSection* totals = pane.itemsView()->totals();
    // 2 x 11.50 + 8.70 = 31.70. The tax of 4.76 fits 15 percent of that (4.755, rounded), and
    // 31.70 + 4.76 = 36.46.
    EXPECT_EQ(shownAmount(totals, "totalValue_subtotal"), QStringLiteral("31.70"));
    EXPECT_EQ(shownAmount(totals, "totalValue_discount"), QStringLiteral("(none)"));
    EXPECT_EQ(shownAmount(totals, "totalValue_tax"), QStringLiteral("4.76"));
    EXPECT_EQ(shownAmount(totals, "totalValue_total"), QStringLiteral("36.46"));

    // A discounted line: the grid's total and the totals after the discount.
    orders.add(PosOrdersApplyLineDiscount{1, amount("10")});
    settle();
    EXPECT_EQ(cell(grid, 0, "discount"), QStringLiteral("10.0"));
    // Parsed and written again with two decimals, so the check does not depend on how many digits
    // the cell holds.
    EXPECT_EQ(Money::parse(cell(grid, 0, "total"))->text(2), QStringLiteral("20.70"));
    EXPECT_EQ(shownAmount(totals, "totalValue_discount"), QStringLiteral("-2.30"));
    // The subtotal stays at its value before the discount; the 2.30 appears in the discount row
    // alone.
    EXPECT_EQ(shownAmount(totals, "totalValue_subtotal"), QStringLiteral("31.70"));

    // Tapping a row selects its line; the cross removes it.
    pane.itemsView()->tapRow(0);
    settle();
    EXPECT_EQ(orders.state().activeTab().order.selectedItem, std::optional<qint64>(1));
    EXPECT_EQ(ScannerPane::selectedIndex(orders.state()), 0);
    // The field name tells the tap which column was hit. Row 0 is the espresso here and the tea at
    // the next such tap, because the rows move up.
    pane.itemsView()->tapRow(0, QStringLiteral("actions"));
    settle();
    // Brings the grid in line with its rows at once, so the count and the cell below are those
    // after the removal.
    pane.itemsView()->grid()->grid()->syncNow();
    ASSERT_EQ(grid->shownCount(), 1);
    EXPECT_EQ(cell(grid, 0, "name"), QStringLiteral("Green tea"));
    pane.itemsView()->tapRow(0, QStringLiteral("actions"));
    settle();
    EXPECT_TRUE(pane.showsEmpty());
}

// The index is a position among the lines, not a line id, and -1 stands for nothing selected.
TEST_F(ScannerPaneTest, SelectedIndexFollowsTheTab) {
    EXPECT_EQ(ScannerPane::selectedIndex(orders.state()), -1);  // no tab
    openTab();
    EXPECT_EQ(ScannerPane::selectedIndex(orders.state()), -1);  // no lines
    add(catalog->items.at(QStringLiteral("1234")), 1);
    add(catalog->items.at(QStringLiteral("5678")), 1);
    // A newly added line takes the selection: the second of two is index 1.
    EXPECT_EQ(ScannerPane::selectedIndex(orders.state()), 1);
    // This event takes a position, unlike the discount and quantity events, which take a line id.
    orders.add(PosOrdersSelectLine{0});
    settle();
    EXPECT_EQ(ScannerPane::selectedIndex(orders.state()), 0);
    // The line raised by a scan moves to the end and is selected.
    add(catalog->items.at(QStringLiteral("1234")), 1);
    EXPECT_EQ(ScannerPane::selectedIndex(orders.state()), 1);
    EXPECT_EQ(ScannerPane::inputOf(orders.state()).lines.back().itemId, 1);
}

TEST_F(ScannerPaneTest, NarrowCardsShowTheTotalBeforeTheDiscount) {
    openTab();
    add(catalog->items.at(QStringLiteral("1234")), 2);
    // The discount is in the order before the pane is built, so the first build of the card has to
    // cope with it.
    orders.add(PosOrdersApplyLineDiscount{1, amount("10")});
    settle();
    ScannerPane pane(orders, true);
    ASSERT_TRUE(pane.itemsView()->cardList());
    EXPECT_FALSE(pane.itemsView()->grid());
    EXPECT_FALSE(pane.itemsView()->totals());
    auto* card = pane.itemsView()->cardList()->findChild<QWidget*>(QStringLiteral("scannedCard_1"));
    ASSERT_TRUE(card);
    // The wide grid totals this same line at 20.70; the card keeps 2 x 11.50 = 23.00.
    EXPECT_EQ(shownAmount(card, "cardTotalValue"), QStringLiteral("23.00"));
    pane.itemsView()->tapRow(0, QStringLiteral("actions"));
    settle();
    EXPECT_TRUE(pane.showsEmpty());
}

TEST_F(ScannerPaneTest, ACartChangeRebuildsOnlyTheCardsOfChangedLines) {
    openTab();
    add(catalog->items.at(QStringLiteral("1234")), 1);
    add(catalog->items.at(QStringLiteral("5678")), 1);
    ScannerPane pane(orders, true);
    auto card = [&](const char* name) { return pane.itemsView()->cardList()->findChild<QWidget*>(QString::fromLatin1(name)); };
    // Kept to compare by address later: a rebuilt card would have the same name but be another
    // widget.
    QWidget* espresso = card("scannedCard_1");
    ASSERT_TRUE(espresso && card("scannedCard_2"));
    orders.add(PosOrdersUpdateQuantity{2, 3, std::nullopt});
    settle();
    EXPECT_EQ(card("scannedCard_1"), espresso);  // unchanged line, same card
    ASSERT_TRUE(card("scannedCard_2"));
    EXPECT_EQ(shownAmount(card("scannedCard_2"), "cardTotalValue"), QStringLiteral("26.10"));
    orders.add(PosOrdersRemoveItem{1});
    settle();
    EXPECT_FALSE(card("scannedCard_1"));
    EXPECT_EQ(pane.itemsView()->cardList()->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^scannedCard_"))).size(), 1);
}

TEST_F(ScannerPaneTest, ALanguageChangeBuildsTheGridAgainWithItsTitles) {
    ThemedWindow themed({false, "en"});
    ASSERT_TRUE(themed.ready());
    openTab();
    add(catalog->items.at(QStringLiteral("1234")), 1);
    auto* pane = new ScannerPane(orders, false, {}, &themed.scope());
    themed.window().resize(1100, 700);
    themed.window().show();
    pane->resize(1100, 700);
    pane->show();
    settle();
    // Use this pointer before the language change only; afterwards the pane has another grid and
    // must be asked for it again.
    PosDataGrid* english = pane->itemsView()->grid();
    ASSERT_TRUE(english);
    EXPECT_EQ(english->objectName(), QStringLiteral("scannerGrid_en"));
    EXPECT_EQ(titleOf(english, "name"), QStringLiteral("Item Name"));
    themed.scope().setLocale(QLocale(QStringLiteral("ar")));
    // The new grid is there once it has loaded its controller (a step after it is made).
    ASSERT_TRUE(test_support::waitUntil([&] {
        const PosDataGrid* grid = pane->itemsView()->grid();
        return grid && grid->objectName() == QStringLiteral("scannerGrid_ar") && grid->grid()->controller();
    }));
    PosDataGrid* arabic = pane->itemsView()->grid();
    EXPECT_EQ(titleOf(arabic, "name"), QString::fromUtf8("اسم المنتج"));
    // The product's name has to change language too, not just the column titles.
    EXPECT_EQ(cell(arabic, 0, "name"), QString::fromUtf8("إسبريسو"));
}

}  // namespace
