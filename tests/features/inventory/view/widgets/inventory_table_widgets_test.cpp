/*
 * Checks the stock list on a wide screen: the table with its paginator and column menu, the texts
 * of its cells, and the painted item cards. The smaller parts are built directly from values,
 * while the two-pane tests load pages through the bloc from a scripted server and look at the grid
 * that results. A load or a language switch replaces the grid, so those tests wait until
 * stateManager() is non-null and, where needed, differs from the earlier one. Geometry and pixels
 * are examined in both layout directions, because mirrored layouts are where chevrons, text and
 * ellipses go wrong.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "features/inventory/inventory_screens_world.h"
#include "features/inventory/view/widgets/add_product_tile.h"
#include "features/inventory/view/widgets/inventory_data_table.h"
#include "features/inventory/view/widgets/inventory_item_card.h"
#include "features/inventory/view/widgets/inventory_table_paginator.h"
#include "features/inventory/view/widgets/inventory_texts.h"
#include "features/inventory/view/widgets/inventory_two_pane_card.h"
#include "app_setup/initialization/composition_root.h"
#include "app_setup/settings/settings_scope.h"
#include "core/cache/preferences_store.h"
#include "support/kit_settings_guard.h"
#include "support/painted_texts.h"
#include "support/themed_window.h"
#include "support/window_waits.h"
#include "ui_kit/widgets/table/app_data_grid.h"
#include "ui_kit/widgets/table/grid_controller.h"
#include "ui_kit/widgets/table/pos_data_grid.h"
#include "ui_kit/widgets/toolbar/app_toolbar_icon_button.h"

namespace {

using namespace inventory_test;

// The summaries carry invisible isolates around their parts; without removing them, the
// comparisons with plain literals would fail although the text looks the same.
QString plain(QString text) {
    for (QChar mark : {QChar(0x2066), QChar(0x2067), QChar(0x2068), QChar(0x2069)}) text.remove(mark);
    return text;
}

TEST(InventoryTablePaginatorTest, PageNumbersKeepTheCurrentPageAndMarkGaps) {
    struct Case {
        int current;
        int count;
        // A 0 stands for a gap. Pages count from 1, so it cannot be mistaken for a page number.
        QList<int> shown;
    };
    // Up to six pages are listed whole. Beyond that, the first page, the last two and the
    // neighbours of the current page stay. A gap is marked even when it hides a single page: 4 of
    // 10 leaves out just page 2 at the start and still shows a 0 there. No pages at all give an
    // empty list.
    const Case cases[] = {
        {1, 4, {1, 2, 3, 4}},
        {3, 6, {1, 2, 3, 4, 5, 6}},
        {1, 7, {1, 2, 3, 4, 0, 6, 7}},
        {6, 10, {1, 0, 5, 6, 7, 0, 9, 10}},  // the current page stays among the numbers
        {4, 10, {1, 0, 3, 4, 5, 0, 9, 10}},
        {10, 10, {1, 0, 3, 4, 0, 9, 10}},
        {1, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InventoryTablePaginator::windowedPages(c.current, c.count), c.shown) << c.current << " of " << c.count;
}

TEST(InventoryTablePaginatorTest, SummaryNextPageAndPageSizes) {
    QList<int> pages;
    QList<int> sizes;
    // The input is current page, page count, item count and page size. Page 3 of 25 each starts at
    // 2 × 25 + 1 = 51 and ends at 3 × 25 = 75.
    InventoryTablePaginator paginator({3, 4, 95, 25}, {10, 25, 50, 100}, [&](int p) { pages.append(p); },
                                      [&](int s) { sizes.append(s); });
    EXPECT_EQ(plain(paginator.summaryText()), QStringLiteral("Showing 51 to 75 of 95 results"));
    EXPECT_EQ(plain(InventoryTablePaginator::summary({3, 4, 95, 25}, true)), QStringLiteral("عرض 51 إلى 75 من 95 نتيجة"));
    EXPECT_EQ(InventoryTablePaginator::summary({1, 1, 0, 25}, false), QStringLiteral("No items"));
    ASSERT_TRUE(paginator.nextButton()->isActive());
    paginator.nextButton()->click();
    ASSERT_NE(paginator.numberButton(1), nullptr);
    // Page 3 is still the current one after the press on "next": the paginator reports the wanted
    // page and changes what it shows when setInput is called.
    EXPECT_FALSE(paginator.numberButton(3)->isEnabled());  // the current page takes no tap
    paginator.numberButton(1)->click();
    EXPECT_EQ(pages, (QList<int>{4, 1}));
    paginator.setInput({4, 4, 95, 25});
    EXPECT_FALSE(paginator.nextButton()->isActive());
    // The last page is cut to the item count: it starts at 3 × 25 + 1 = 76 and would end at 100,
    // but there are 95 items.
    EXPECT_EQ(plain(paginator.summaryText()), QStringLiteral("Showing 76 to 95 of 95 results"));

    // A server page size of 15 is offered among the others; choosing it again sends nothing.
    paginator.setInput({1, 7, 95, 15});
    QComboBox* combo = paginator.perPage()->combo();
    QStringList offered;
    for (int i = 0; i < combo->count(); ++i) offered << combo->itemText(i);
    EXPECT_EQ(offered, (QStringList{"10", "15", "25", "50", "100"}));
    EXPECT_EQ(combo->currentText(), QStringLiteral("15"));
    // The size already in use is not reported, so 50 is the one entry in the list below.
    paginator.perPage()->choose(15);
    paginator.perPage()->choose(50);
    EXPECT_EQ(sizes, (QList<int>{50}));
}

TEST(InventoryTablePaginatorTest, ThePageSizeTextStaysClearOfItsChevronInEitherDirection) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QWidget host;
        host.setLayoutDirection(direction);
        auto* row = new QHBoxLayout(&host);
        auto* dropdown = new InventoryPerPageDropdown(15, {10, 15, 25, 50, 100}, {}, &host);
        row->addWidget(dropdown);
        host.show();
        ASSERT_TRUE(test_support::waitUntilExposed(host));
        const QRectF chevron = dropdown->chevronRect();
        const QRect text = dropdown->combo()->geometry();
        const bool rtl = direction == Qt::RightToLeft;
        // The end of the box is its right side in left-to-right layout and its left side in
        // right-to-left, so the chevron is in the left half exactly when rtl is true.
        EXPECT_EQ(chevron.center().x() < dropdown->width() / 2.0, rtl);  // at the end of the box
        EXPECT_FALSE(QRectF(text).intersects(chevron)) << (rtl ? "rtl " : "ltr ") << text.left() << "-" << text.right()
                                                       << " against " << chevron.left() << "-" << chevron.right();
        // And after the direction turns.
        dropdown->setLayoutDirection(rtl ? Qt::LeftToRight : Qt::RightToLeft);
        // Lays the box out at once. A changed direction otherwise takes effect with a later layout
        // request, and the old geometry would be compared.
        dropdown->layout()->activate();
        EXPECT_FALSE(QRectF(dropdown->combo()->geometry()).intersects(dropdown->chevronRect())) << (rtl ? "to ltr" : "to rtl");
    }
}

// Whether the button's chevron points right: the left end of its ink is furthest right on its
// middle row for ">" and furthest left for "<".
bool chevronPointsRight(QWidget* button) {
    const QImage image = button->grab().toImage();
    // The pixel near the corner is taken as the background, so the button must paint nothing of
    // its chevron there.
    const QRgb ground = image.pixel(1, 1);
    int top = -1, bottom = -1;
    // Holds the first inked column of each row, with -1 for a row without ink. Ink is a pixel more
    // than 40 grey levels darker or lighter than the background, which works for dark on light and
    // light on dark and passes over faint edges.
    QList<int> leftmost(image.height(), -1);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width() && leftmost[y] < 0; ++x)
            if (qGray(image.pixel(x, y)) + 40 < qGray(ground) || qGray(image.pixel(x, y)) > qGray(ground) + 40) {
                leftmost[y] = x;
                if (top < 0) top = y;
                bottom = y;
            }
    // An EXPECT, because GoogleTest's ASSERT macros can be used only in functions returning void.
    // The return below therefore checks top again before it uses it as an index.
    EXPECT_GE(top, 0) << "no chevron painted";
    // With ink from row 8 to row 16, row 12 is compared with row 8. For ">" the tip is in the
    // middle, so the ink starts further right there than at the top; for "<" it starts further
    // left.
    return top >= 0 && leftmost[(top + bottom) / 2] > leftmost[top];
}

TEST(InventoryTablePaginatorTest, TheNextPageChevronPointsTheWayTheLayoutRunsAndTurnsWithIt) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QWidget host;
        host.setLayoutDirection(direction);
        auto* row = new QHBoxLayout(&host);
        // Made before it stands in the window, as its table makes it.
        auto* paginator = new InventoryTablePaginator({1, 4, 95, 25}, {10, 25}, {}, {});
        row->addWidget(paginator);
        host.show();
        ASSERT_TRUE(test_support::waitUntilExposed(host));
        const bool rtl = direction == Qt::RightToLeft;
        EXPECT_EQ(chevronPointsRight(paginator->nextButton()), !rtl) << (rtl ? "rtl" : "ltr");
        // Changing the page first makes sure that an update made under the old direction does not
        // leave the chevron fixed to it.
        paginator->setInput({2, 4, 95, 25});  // the next page shown, then the language switched
        host.setLayoutDirection(rtl ? Qt::LeftToRight : Qt::RightToLeft);
        // The layout is now the opposite of the one the loop began with, so the expectation is rtl
        // where it was !rtl above.
        EXPECT_EQ(chevronPointsRight(paginator->nextButton()), rtl) << (rtl ? "to ltr" : "to rtl");
    }
}

TEST(InventoryTextsTest, TaxRatesKeepUpToTwoDecimalsAndFailuresFallBack) {
    EXPECT_EQ(inventory_texts::taxText(Money::parse(u"7.5")), QStringLiteral("7.5"));
    EXPECT_EQ(inventory_texts::taxText(Money::parse(u"14.50")), QStringLiteral("14.5"));
    EXPECT_EQ(inventory_texts::taxText(Money::parse(u"15")), QStringLiteral("15"));
    // The third decimal is rounded, 12.345 to 12.35, while trailing zeros go: 14.50 became 14.5
    // and a whole rate has no decimal point. A missing rate reads "0".
    EXPECT_EQ(inventory_texts::taxText(Money::parse(u"12.345")), QStringLiteral("12.35"));
    EXPECT_EQ(inventory_texts::taxText(std::nullopt), QStringLiteral("0"));
    QWidget english;
    // The failure brings a text in one language only, and it is shown even on an English widget,
    // ahead of any general wording.
    EXPECT_EQ(inventory_texts::failureText(Failure::of({}, QStringLiteral("مرفوض")), &english), QStringLiteral("مرفوض"));
    EXPECT_FALSE(inventory_texts::failureText(Failure::of({}, {}), &english).isEmpty());
    // A failure without any text gets a general one, which must not be the stock message: that
    // would name a cause nobody reported.
    EXPECT_NE(inventory_texts::failureText(Failure::of({}, {}), &english), QStringLiteral("Quantity exceeds available stock"));
}

TEST(InventoryDataTableTest, TypeLabelsReadTheFilterListsOrTheRawValue) {
    QWidget context;
    ItemTypeEntity goods{1, LocalizedTextModel{QStringLiteral("Goods"), QStringLiteral("بضائع")}, QStringLiteral("goods")};
    // Has an entry in the list but no name in either language, so the label is the raw value, just
    // as for "bundle", which has no entry. The dash is kept for a type that is absent or empty.
    ItemTypeEntity nameless{2, LocalizedTextModel{}, QStringLiteral("service")};
    const QList<ItemTypeEntity> types{goods, nameless};
    EXPECT_EQ(InventoryDataTable::typeLabel(QStringLiteral("goods"), types, &context), QStringLiteral("Goods"));
    EXPECT_EQ(InventoryDataTable::typeLabel(QStringLiteral("service"), types, &context), QStringLiteral("service"));
    EXPECT_EQ(InventoryDataTable::typeLabel(QStringLiteral("bundle"), types, &context), QStringLiteral("bundle"));
    EXPECT_EQ(InventoryDataTable::typeLabel(std::nullopt, types, &context), QStringLiteral("—"));
    EXPECT_EQ(InventoryDataTable::typeLabel(QString(), types, &context), QStringLiteral("—"));
}

TEST(InventoryDataTableTest, RowsCarryTheCellsAndAZeroPageSizeGivesOnePage) {
    InventoryItemEntity item;
    item.itemId = 7;
    item.sku = QStringLiteral("SKU-7");
    item.taxPercent = Money::parse(u"7.5");
    item.priceWithTax = *Money::parse(u"10.75");
    // The page size here is 0. It is raised to 1 before the page count is worked out, which avoids
    // a division by zero, and the count itself does not fall below one page even with no items
    // reported.
    InventoryDataTable table({item}, PaginationEntity{0, 0, 1, std::nullopt, std::nullopt, std::nullopt, std::nullopt}, {}, {});
    const GridRows rows = table.rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("tax").toString(), QStringLiteral("7.5"));
    // A missing barcode is shown as a dash, while a missing name stays an empty string; the two
    // cells treat absence differently.
    EXPECT_EQ(rows[0].value("barcode").toString(), QStringLiteral("—"));
    EXPECT_EQ(rows[0].value("name").toString(), QString());  // a nameless item has an empty title
    EXPECT_EQ(table.totalPages(), 1);
    EXPECT_EQ(table.paginator()->input().perPage, 1);
    // Twelve columns include the internal "_id", which the column menu leaves out, so the menu has
    // eleven entries.
    EXPECT_EQ(table.columns().size(), 12);
}

class TwoPaneTest : public ::testing::Test {
protected:
    QList<Row> page95(int number) {
        QList<Row> out;
        // The page number is part of the id: page 1 has 100 to 124 and page 3 has 300 to 324, so
        // rows of different pages never share an id.
        for (int i = 0; i < 25; ++i) out.append(Row{qint64(number * 100 + i)});
        return out;
    }
    QByteArray answer95(int number) {
        QJsonArray array;
        for (const Row& r : page95(number)) array.append(rowJson(r));
        QJsonObject body = listAnswer(array, QStringLiteral("next"), number);
        QJsonObject data = body.value("data").toObject();
        // 95 items at 25 per page make four pages. The values "from" and "to" stay 1 and 25
        // whatever the page, so the right summary on page 3 has to come from the page number and
        // size, not from these two.
        data.insert("pagination", QJsonObject{{"total", 95}, {"per_page", 25}, {"current_page", number},
                                              {"next_page_url", "x"}, {"prev_page_url", QJsonValue::Null}, {"from", 1}, {"to", 25}});
        // QJsonObject::value returns a copy, so the changed object must be put back or the body
        // would keep its former pagination.
        body.insert("data", data);
        return json(body);
    }
    ScreensWorld s;
};

TEST_F(TwoPaneTest, TheColumnsMenuHidesAColumnAndEveryNewGridKeepsItHidden) {
    s.w.world.server.on("GET", kStockPath, answer(200, answer95(1)));
    auto* card = s.show(new InventoryTwoPaneBody(*s.bloc, s.clock, nullptr), QSize(1300, 800));
    s.bloc->goToPage(1);
    // There is no grid, and so no controller, until a page has loaded; a non-null stateManager()
    // is the sign that the table stands.
    ASSERT_TRUE(test_support::waitUntil([&] { return card->stateManager() != nullptr; }));
    EXPECT_TRUE(card->columnsButton()->isActive());
    EXPECT_TRUE(card->columnsButton()->isEnabled());

    // A failed load shows no grid: "Columns" is disabled, not a press that does nothing.
    s.w.world.server.on("GET", kStockPath, answer(500, json(QJsonObject{{"message", "down"}})));
    s.bloc->goToPage(2);
    ASSERT_TRUE(test_support::waitUntil([&] { return card->stateManager() == nullptr; }));
    EXPECT_FALSE(card->columnsButton()->isEnabled());
    // The good answer has to be back in place before the page is asked for again, or the reload
    // would meet the 500 once more.
    s.w.world.server.on("GET", kStockPath, answer(200, answer95(1)));
    s.bloc->goToPage(1);
    ASSERT_TRUE(test_support::waitUntil([&] { return card->stateManager() != nullptr; }));
    EXPECT_TRUE(card->columnsButton()->isEnabled());
    card->openColumnsMenu();
    ASSERT_NE(card->columnsMenu(), nullptr);
    const auto entries = card->columnsMenu()->findChildren<QAbstractButton*>();
    EXPECT_EQ(entries.size(), 11);  // "_id" is never listed
    // Entries are found by object name, which is built from the column's field and not from its
    // title, so the lookup does not depend on the language.
    auto* sku = card->columnsMenu()->findChild<QAbstractButton*>(QStringLiteral("columnEntry:sku"));
    ASSERT_NE(sku, nullptr);
    sku->click();
    EXPECT_TRUE(card->stateManager()->isHidden(QStringLiteral("sku")));

    // Page 3 goes through loading: a new grid, "SKU" still hidden.
    s.w.world.server.on("GET", kStockPath, answer(200, answer95(3)));
    // Kept for its address alone, to tell the new grid from the old. It must not be used once the
    // page has changed, as the old grid is replaced.
    GridController* first = card->stateManager();
    s.bloc->goToPage(3);
    ASSERT_TRUE(test_support::waitUntil([&] { return card->stateManager() && card->stateManager() != first; }));
    // The new controller never received the click, so the hidden columns must be remembered
    // outside the grid and given to each new one.
    EXPECT_TRUE(card->stateManager()->isHidden(QStringLiteral("sku")));
    ASSERT_NE(card->table(), nullptr);
    EXPECT_EQ(plain(card->table()->paginator()->summaryText()), QStringLiteral("Showing 51 to 75 of 95 results"));
    // 95 / 25 is 3.8, rounded up to four pages, few enough to be listed without a gap.
    EXPECT_EQ(card->table()->paginator()->shownNumbers(), (QList<int>{1, 2, 3, 4}));
}

TEST_F(TwoPaneTest, AHiddenColumnStaysHiddenOverALanguageSwitch) {
    // Declared first so that it is destroyed last, after the window and the settings that change
    // the application's look during the test.
    ApplicationLookGuard look;
    // The preferences go to a temporary directory, which keeps the test away from the user's own
    // settings and removes the file afterwards.
    QTemporaryDir dir;
    std::shared_ptr<PreferencesStore> store =
        test_support::await(PreferencesStore::open(Clock::system(), dir.filePath(QStringLiteral("preferences.json"))));
    // The scope below gets a raw pointer to these settings. They are declared before the window,
    // so the window and its scope are gone before the settings are.
    std::unique_ptr<SettingsBloc> settings = test_support::await(CompositionRoot::initSettingsBloc(store));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* scope = new SettingsScope(settings.get(), nullptr, &window);
    layout->addWidget(scope);
    auto* session = new AppSessionScope(s.w.world.session.get());
    // The card sits inside the session scope, which sits inside the settings scope, so it can find
    // both among its ancestors.
    scope->setChild(session);
    s.w.world.server.on("GET", kStockPath, answer(200, answer95(1)));
    auto* card = new InventoryTwoPaneBody(*s.bloc, s.clock, nullptr);
    session->setChild(card);
    window.resize(1300, 800);
    window.show();
    s.bloc->goToPage(1);
    ASSERT_TRUE(test_support::waitUntil([&] { return card->stateManager() != nullptr; }));
    card->toggleColumn(QStringLiteral("sku"));
    GridController* english = card->stateManager();
    settings->add(SettingsUpdateLocale{QLocale(QStringLiteral("ar"))});
    // The language switch rebuilds the grid because the titles change. The controller may be null
    // for a moment, so the condition asks for one that exists and is new.
    ASSERT_TRUE(test_support::waitUntil([&] { return card->stateManager() && card->stateManager() != english; }));
    GridController* arabic = card->stateManager();
    EXPECT_TRUE(arabic->isHidden(QStringLiteral("sku")));
    // Guards against a grid that hides too much: the choice is carried over by field, for "sku"
    // alone.
    EXPECT_FALSE(arabic->isHidden(QStringLiteral("barcode")));
    QString skuTitle;
    for (const GridColumn& c : arabic->columns())
        if (c.field == QLatin1String("sku")) skuTitle = c.title;
    // An Arabic title proves that the grid compared here was really built for the new language.
    EXPECT_EQ(skuTitle, QStringLiteral("رمز المنتج"));
    // Lets queued work finish while the window, the session and the settings still exist; they are
    // destroyed at the end of this scope.
    s.settle();
}

// A cut item name ends in its ellipsis at its own end in either language, on the stock card and
// on the add-stock tile: a Latin name on its right, an Arabic one on its left.
TEST(InventoryCardsTest, ACutNameEndsInItsEllipsisAtItsOwnEnd) {
    const QString latin = QStringLiteral("Organic green tea with jasmine blossoms from the Fujian highlands, family box");
    const QString arabic = QStringLiteral("شاي أخضر عضوي بزهر الياسمين من مرتفعات فوجيان، علبة عائلية كبيرة الحجم");
    // Two languages, two names and two ways of painting give eight cases, including a Latin name
    // in an Arabic layout and the reverse.
    for (const char* language : {"en", "ar"})
        for (const QString& name : {latin, arabic})
            for (const bool tile : {false, true}) {
                SCOPED_TRACE(std::string(language) + (name == latin ? " Latin" : " Arabic") + (tile ? " tile" : " card"));
                ThemedWindow themed(GalleryCase{false, language});
                ASSERT_TRUE(themed.ready());
                // Placed inside the themed scope, this widget supplies the language, direction and
                // theme for the static paint functions, which have no widget of their own.
                auto* context = new QWidget;
                themed.scope().setChild(context);
                InventoryItemEntity item;
                item.itemId = 1;
                item.quantity = 8;
                item.name = LocalizedTextModel{name, name};
                item.price = *Money::parse(u"8.70");
                item.priceWithTax = *Money::parse(u"10.005");
                // A width of 320 is too narrow for either name, so both are cut. The height is
                // asked from the same class that paints, as the tile and the card differ.
                const QRectF rect(0, 0, 320, tile ? AddProductTile::collapsedHeight(item, context)
                                                  : InventoryItemCard::heightFor(item, context));
                // A paint device that records the texts drawn and their places, so the check does
                // not have to recognise letters in pixels.
                test_support::PaintedTexts drawn(rect.size().toSize());
                {
                    // The inner block destroys the painter, and so ends the painting, before the
                    // recorded runs are read.
                    QPainter painter(&drawn);
                    painter.setLayoutDirection(context->layoutDirection());  // as a painter on the list takes it
                    if (tile) AddProductTile::paintCollapsed(painter, rect, item, false, context);
                    else InventoryItemCard::paint(painter, rect, item, context);
                }
                // The name's pieces and its ellipsis, without the stock pill beside it.
                std::vector<test_support::PaintedRun> line;
                // The line is found by the name's first word, which survives the cut because the
                // end of the name is what is dropped.
                for (const test_support::PaintedRun& run : test_support::lineOf(drawn.runs(), name.section(u' ', 0, 0))) {
                    QString bare = run.text;
                    // Cutting and shaping can add a zero-width joiner or isolates that the
                    // original name lacks; with them in place the piece would not be found in it.
                    bare.remove(QRegularExpression(QStringLiteral("[\\x{200d}\\x{2066}-\\x{2069}]")));
                    // A piece belongs to the name if it has the ellipsis or is a part of the name.
                    // Blank pieces are ruled out first, since every string contains the empty one.
                    if (bare.contains(QChar(0x2026)) || (!bare.trimmed().isEmpty() && name.contains(bare.trimmed())))
                        line.push_back(run);
                }
                // The side follows the script of the name and not the language of the screen: a
                // Latin name ends on the right even in the Arabic layout.
                EXPECT_EQ(test_support::ellipsisSide(line), name == latin ? Qt::AlignRight : Qt::AlignLeft);
            }
}

}  // namespace
