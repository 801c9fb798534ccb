/*
 * Follows the table card through its states: it shows a loading, error or empty body until the
 * grid first appears, and afterwards keeps the grid with its last rows while loading or failing.
 * Each rebuild hands over a complete new input, and its gridKey decides whether the grid is kept
 * or made anew. The search runs on a clock the test moves by hand. Hidden columns are remembered
 * by the card, outside the grid.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "core/helpers/clock.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/search/app_search_bar.h"
#include "ui_kit/widgets/table/app_data_grid.h"
#include "ui_kit/widgets/table/app_data_table_card.h"
#include "ui_kit/widgets/table/custom_data_column.h"
#include "ui_kit/widgets/table/grid_controller.h"
#include "ui_kit/widgets/table/grid_row_model.h"
#include "ui_kit/widgets/toolbar/app_toolbar_icon_button.h"

using namespace std::chrono_literals;

namespace {

// Two columns are there for the columns menu: "_id" must be left out of it, and "note" has an
// empty title that needs a substitute label.
GridColumns cardColumns() {
    return {CustomDataColumn::createTextColumn("_id", "Id"), CustomDataColumn::createTextColumn("name", "Name"),
            CustomDataColumn::createTextColumn("note", ""), CustomDataColumn::createNumberColumn("total", "Total")};
}

// Ids follow from the index, so a longer list starts with the same rows as a shorter one.
// cardRows(30) is therefore cardRows(15) with a page added below.
GridRows cardRows(int n, int from = 0) {
    GridRows rows;
    for (int i = from; i < from + n; ++i)
        rows.append(GridRow{{"_id", QString::number(i)}, {"name", QStringLiteral("Order %1").arg(i)}, {"total", i * 10}});
    return rows;
}

// A card in a shown window with its callbacks recorded. The search waits on the fixture's manual
// clock, so its delay passes only when a test advances it.
struct CardFixture {
    ManualClock clock;
    QWidget window;
    TextController search;
    QStringList searches;
    int loadedCalls = 0;
    AppDataTableCard* card;
    QWidget* loading = new QWidget;
    QWidget* empty = new QWidget;
    explicit CardFixture(AppDataTableCard::Input first) {
        AppDataTableCard::Options o;
        o.searchController = &search;
        o.searchHint = QStringLiteral("Search orders");
        o.onSearchChanged = [this](const QString& t) { searches << t; };
        o.onLoaded = [this](GridController*) { ++loadedCalls; };
        o.toolbarActions = new QWidget;
        o.loadingWidget = loading;
        o.emptyWidget = empty;
        o.clock = &clock;
        card = new AppDataTableCard(o, std::move(first), &window);
        card->resize(800, 500);
        window.resize(800, 500);
        window.show();
        QApplication::processEvents();
    }
    void rebuild(AppDataTableCard::Input input) {
        card->setInput(std::move(input));
        // The second round also handles what was posted while the first one ran, so the grid has
        // settled before a test looks at it.
        QApplication::processEvents();
        QApplication::processEvents();
    }
};

TEST(AppDataTableCardTest, BodiesBeforeAndAfterTheGridFirstShows) {
    CardFixture f({.isLoading = true});
    EXPECT_EQ(f.card->body(), AppDataTableCard::Body::loading);
    EXPECT_FALSE(f.card->columnsButton()->isActive());  // no state manager yet
    // The first input with columns and rows makes the grid, and with it the state manager that the
    // columns button needs to become active.
    f.rebuild({.columns = cardColumns(), .rows = cardRows(2), .gridKey = "k1"});
    EXPECT_EQ(f.card->body(), AppDataTableCard::Body::grid);
    EXPECT_TRUE(f.card->columnsButton()->isActive());
    EXPECT_EQ(f.loadedCalls, 1);

    // Loading again keeps the last rows, with the line over them.
    f.rebuild({.columns = cardColumns(), .rows = {}, .gridKey = "k1", .isLoading = true});
    EXPECT_EQ(f.card->body(), AppDataTableCard::Body::grid);
    EXPECT_TRUE(f.card->progressShown());
    // The input carried no rows, yet the two old ones stay: an empty list given while loading does
    // not count as a result.
    EXPECT_EQ(f.card->grid()->model()->rowCount(), 2);

    // A failure after the grid has shown: last rows stay and the error widget stands above them.
    auto* error = new QWidget;
    f.rebuild({.columns = cardColumns(), .rows = {}, .gridKey = "k1", .isLoading = false, .errorWidget = error});
    EXPECT_EQ(f.card->body(), AppDataTableCard::Body::grid);
    EXPECT_TRUE(f.card->errorOverGridShown());
    EXPECT_TRUE(error->isVisible());
    EXPECT_FALSE(f.card->progressShown());
    EXPECT_EQ(f.card->grid()->model()->rowCount(), 2);

    // Rows without an error or a loading flag end both states: the error widget goes and the new
    // rows replace the kept ones.
    f.rebuild({.columns = cardColumns(), .rows = cardRows(3), .gridKey = "k1"});
    EXPECT_FALSE(f.card->errorOverGridShown());
    EXPECT_EQ(f.card->grid()->model()->rowCount(), 3);
}

TEST(AppDataTableCardTest, ErrorOrEmptyBeforeTheFirstGrid) {
    auto* error = new QWidget;
    CardFixture f({.errorWidget = error});
    EXPECT_EQ(f.card->body(), AppDataTableCard::Body::error);
    // With no columns, rows, error or loading flag, the card falls through to the empty body.
    CardFixture g({});
    EXPECT_EQ(g.card->body(), AppDataTableCard::Body::empty);
}

TEST(AppDataTableCardTest, ColumnsMenuSkipsInternalFieldsAndHiddenOnesSurviveANewKey) {
    CardFixture f({.columns = cardColumns(), .rows = cardRows(2), .gridKey = "k1"});
    QList<QString> labels;
    for (const auto& e : f.card->columnsMenuEntries()) labels << e.label;
    EXPECT_EQ(labels, (QList<QString>{"Name", "(unnamed)", "Total"}));
    QMenu* menu = f.card->buildColumnsMenu();
    ASSERT_EQ(menu->actions().size(), 3);
    // "_id" has no action, so the first one belongs to "name" although that is the second column.
    menu->actions()[0]->trigger();  // hides "name"
    delete menu;
    EXPECT_TRUE(f.card->hiddenFields().contains("name"));
    EXPECT_TRUE(f.card->stateManager()->isHidden("name"));
    EXPECT_FALSE(f.card->columnsMenuEntries()[0].visible);

    // Kept only to compare addresses. After the key changes the old manager must not be used,
    // since its grid has been replaced.
    GridController* before = f.card->stateManager();
    f.rebuild({.columns = cardColumns(), .rows = cardRows(2), .gridKey = "k2"});
    ASSERT_NE(f.card->stateManager(), before);
    // The new manager never saw the menu action. The column is hidden again because the card
    // applies its remembered fields to each grid it makes.
    EXPECT_TRUE(f.card->stateManager()->isHidden("name"));
    // Toggling must change both places, the live grid and the remembered set, or the column would
    // be hidden again at the next key.
    f.card->toggleColumn("name");
    EXPECT_FALSE(f.card->stateManager()->isHidden("name"));
    EXPECT_FALSE(f.card->hiddenFields().contains("name"));
}

TEST(AppDataTableCardTest, SearchReportsAfter400MsAndKeepsTheCursorWhileRowsChange) {
    CardFixture f({.columns = cardColumns(), .rows = cardRows(15), .gridKey = "k1"});
    QApplication::setActiveWindow(&f.window);
    BareLineEdit* field = f.card->searchBar()->field();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("ord"));
    // One millisecond short of the 400 ms delay nothing may be reported. The next one releases a
    // single report with the whole text, not one for each key.
    f.clock.advance(399ms);
    EXPECT_TRUE(f.searches.isEmpty());
    f.clock.advance(1ms);
    EXPECT_EQ(f.searches, QStringList{QStringLiteral("ord")});
    field->setCursorPosition(1);
    // The spy watches the model in place before the rebuild. Its single insert shows that the
    // unchanged key kept the grid and appended rows 15 to 29.
    QSignalSpy inserted(f.card->grid()->model(), &QAbstractItemModel::rowsInserted);
    f.rebuild({.columns = cardColumns(), .rows = cardRows(30), .gridKey = "k1"});
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->cursorPosition(), 1);
}

TEST(AppDataTableCardTest, ColumnsTooltipFollowsTheLanguage) {
    ThemedWindow window(GalleryCase{false, "ar"});
    ASSERT_TRUE(window.ready());
    AppDataTableCard::Options o;
    // The parent is passed to the constructor so that the language is already known when the
    // tooltip is made; it is checked before any events run.
    auto* card = new AppDataTableCard(o, {}, &window.scope());  // made where it stands, as screens do
    EXPECT_EQ(card->columnsButton()->toolTip(), QStringLiteral("الأعمدة"));
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
}

}  // namespace
