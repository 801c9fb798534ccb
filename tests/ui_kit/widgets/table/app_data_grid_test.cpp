/*
 * Drives the data grid in a shown window: input goes in through setInput(), reaches the row model
 * at the end of the frame, and passes through sorting and filtering on its way to the view. The
 * controller handed out by onStateManager steers filters and columns from outside. GridFixture
 * counts the model's signals, which tells an append from a full refill. Events must be pumped
 * between giving rows and reading them. The last test covers the signature that tells row lists
 * apart.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "support/themed_window.h"
#include "ui_kit/widgets/table/app_data_grid.h"
#include "ui_kit/widgets/table/app_data_table_config.h"
#include "ui_kit/widgets/table/custom_data_column.h"
#include "ui_kit/widgets/table/grid_controller.h"
#include "ui_kit/widgets/table/grid_footer.h"
#include "ui_kit/widgets/table/grid_row_model.h"
#include "ui_kit/widgets/table/rows_signature.h"

namespace {

// An empty name falls back to the id, so rows made from ids alone still have visible text:
// row("a") shows "a".
GridRow row(const QString& id, const QString& name = {}, double total = 0) {
    return GridRow{{"_id", id}, {"name", name.isEmpty() ? id : name}, {"total", total}};
}

GridRows rowsOf(const QStringList& ids) {
    GridRows out;
    for (const QString& id : ids) out.append(row(id));
    return out;
}

// The two columns differ on purpose of the menu tests: "name" has the context menu with its filter
// and hide entries, while "total" leaves the menu off and carries the footer instead.
GridColumns columns() {
    CustomDataColumn::TextOptions menu;
    menu.enableContextMenu = true;
    menu.enableFilterMenuItem = true;
    GridColumn name = CustomDataColumn::createTextColumn("name", "Name", menu);
    name.enableHideColumnMenuItem = true;
    CustomDataColumn::NumberOptions total;
    total.numberFormat = "#,##0.00";
    // The footer adds the raw numbers of the rows and formats only the sum, so the rounding of the
    // displayed cells cannot creep in.
    total.footerRenderer = [](const GridRows& rows) {
        double sum = 0;
        for (const GridRow& r : rows) sum += r.value("total").toDouble();
        return formatGridNumber(sum, "#,##0.00");
    };
    return {name, CustomDataColumn::createNumberColumn("total", "Total", total)};
}

// A shown grid with its model's row signals counted.
struct GridFixture {
    QWidget window;
    AppDataGrid* grid;
    GridController* manager = nullptr;
    int inserted = 0, resets = 0, attached = 0;
    explicit GridFixture(GridRows start) {
        AppDataGrid::Options o;
        // The callback may run only after the constructor has returned, during event processing,
        // so the manager starts as null and tests assert it before use.
        o.onStateManager = [this](GridController* m) {
            manager = m;
            ++attached;
        };
        grid = new AppDataGrid(columns(), std::move(start), o, &window);
        grid->setGeometry(0, 60, 600, 400);
        window.resize(600, 460);
        window.show();
        QApplication::processEvents();
        // The signals are connected after the first load has been pumped through. The counters
        // thus start at zero for the first rebuild and leave out the initial fill.
        QObject::connect(grid->model(), &QAbstractItemModel::rowsInserted, [this] { ++inserted; });
        QObject::connect(grid->model(), &QAbstractItemModel::modelReset, [this] { ++resets; });
    }
    // Pumping events here ends the frame, so the model holds the new rows when this returns. Tests
    // that need the state in between call setInput() themselves.
    void rebuild(GridRows rows) {
        grid->setInput(columns(), std::move(rows));
        QApplication::processEvents();
    }
    QStringList ids() const {
        QStringList out;
        for (const GridRow& r : grid->model()->rows()) out << r.value("_id").toString();
        return out;
    }
};

TEST(AppDataGridTest, APageBelowIsAppendedOtherChangesRefillOnce) {
    struct Case {
        const char* name;
        QStringList before, after;
        int inserted, resets;
    };
    // An append needs the old rows to be an unchanged start of the new ones: "a, b" to "a, b, c,
    // d" inserts once. A changed or missing row forces a reset, equal rows cause no signal, and
    // filling an empty grid counts as a reset.
    for (const Case& c : {Case{"page", {"a", "b"}, {"a", "b", "c", "d"}, 1, 0},
                          Case{"changedRow", {"a", "b"}, {"a", "x", "c"}, 0, 1},
                          Case{"shorter", {"a", "b", "c"}, {"a", "b"}, 0, 1},
                          Case{"same", {"a", "b"}, {"a", "b"}, 0, 0},
                          Case{"fromEmpty", {}, {"a"}, 0, 1}}) {
        GridFixture f(rowsOf(c.before));
        ASSERT_NE(f.manager, nullptr) << c.name;
        f.rebuild(rowsOf(c.after));
        EXPECT_EQ(f.inserted, c.inserted) << c.name;
        EXPECT_EQ(f.resets, c.resets) << c.name;
        EXPECT_EQ(f.ids(), c.after) << c.name;
    }
}

TEST(AppDataGridTest, SeveralRebuildsInOneFrameSyncOnceWithTheLatestRows) {
    GridFixture f(rowsOf({"a"}));
    // The second call replaces the input of the first before it was synced, so the list with only
    // "a, b" never reaches the model.
    f.grid->setInput(columns(), rowsOf({"a", "b"}));
    f.grid->setInput(columns(), rowsOf({"a", "b", "c"}));
    EXPECT_TRUE(f.grid->syncScheduled());
    EXPECT_EQ(f.ids(), QStringList{"a"});  // nothing before the end of the frame
    QApplication::processEvents();
    EXPECT_EQ(f.ids(), (QStringList{"a", "b", "c"}));
    // Going from "a" straight to "a, b, c" is one batch of two rows, hence one signal.
    EXPECT_EQ(f.inserted, 1);
}

TEST(AppDataGridTest, EqualRowsOnlyRenewTheRenderers) {
    GridFixture f(rowsOf({"a", "b"}));
    GridColumns renamed = columns();
    // Only the renderer differs from the columns already in place. It must take effect although
    // the equal rows cause neither an insert nor a reset.
    renamed[0].renderer = [](const GridRow& r) { return "#" + r.value("name").toString(); };
    f.grid->setInput(renamed, rowsOf({"a", "b"}));
    QApplication::processEvents();
    EXPECT_EQ(f.inserted + f.resets, 0);
    EXPECT_EQ(f.grid->model()->index(1, 0).data().toString(), QStringLiteral("#b"));
}

TEST(AppDataGridTest, FooterAndNumberFormat) {
    GridRows rows{row("a", "Tea", 1234.5), row("b", "Milk", 10)};
    GridFixture f(rows);
    EXPECT_EQ(f.grid->model()->index(0, 1).data().toString(), QStringLiteral("1,234.50"));
    // 1234.5 plus 10 is 1244.5, shown with the grouping and two decimals of the footer's format.
    EXPECT_EQ(f.grid->footer()->textFor("total"), QStringLiteral("1,244.50"));
    EXPECT_TRUE(f.grid->footer()->isVisible());
    EXPECT_EQ(formatGridNumber(1234567, "#,##0"), QStringLiteral("1,234,567"));
}

TEST(AppDataGridTest, ASortableColumnSortsByItsValuesAndATapMapsBackThroughTheSort) {
    QWidget window;
    GridColumn name = CustomDataColumn::createTextColumn("name", "Name", {});
    CustomDataColumn::NumberOptions sortable;
    sortable.enableSorting = true;
    GridColumn total = CustomDataColumn::createNumberColumn("total", "Total", sortable);
    GridRow picked;
    AppDataGrid::Options o;
    o.onSelected = [&](const GridRow& r) { picked = r; };
    // By text "1,000.00" would come before "200.00"; by value it comes last.
    auto* grid = new AppDataGrid({name, total}, {row("a", "Tea", 200), row("b", "Milk", 1000), row("c", "Salt", 30)}, o, &window);
    grid->setGeometry(0, 0, 600, 400);
    window.resize(600, 400);
    window.show();
    QApplication::processEvents();
    QHeaderView* header = grid->view()->horizontalHeader();
    // Reads the first column through the view's own model, so the order is the one on screen after
    // sorting. The texts are the names, not the ids.
    const auto shownIds = [&] {
        QStringList out;
        for (int r = 0; r < grid->view()->model()->rowCount(); ++r)
            out << grid->view()->model()->index(r, 0).data().toString();
        return out;
    };
    // The click lands 10 pixels inside the section of "total". The first tap sorts upwards by
    // value: 30, 200, 1000.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 10, header->height() / 2));
    EXPECT_EQ(shownIds(), (QStringList{"Salt", "Tea", "Milk"}));
    // Sorting by the column that is already sorted turns the direction round, giving 1000, 200,
    // 30.
    grid->sortBy(1);
    EXPECT_EQ(shownIds(), (QStringList{"Milk", "Tea", "Salt"}));
    // An unsortable column ignores the tap.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 10, header->height() / 2));
    EXPECT_EQ(shownIds(), (QStringList{"Milk", "Tea", "Salt"}));
    const QRect first = grid->view()->visualRect(grid->view()->model()->index(0, 0));
    QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, first.center());
    // The top row on screen is Milk, which is the second row of the input. Taking the screen row
    // as an input row would pick "a" instead of "b".
    EXPECT_EQ(picked.value("_id").toString(), QStringLiteral("b"));
}

TEST(AppDataGridTest, TypingInAFieldOutsideKeepsTheFocusAndSelectionWhileRowsChange) {
    GridFixture f(rowsOf({"a", "b"}));
    auto* search = new QLineEdit(&f.window);
    search->setGeometry(0, 0, 200, 30);
    search->show();
    // Keyboard focus needs an active window; without this hasFocus() could stay false whatever the
    // grid does.
    QApplication::setActiveWindow(&f.window);
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("coffee"));
    // Three characters from position 1 of "coffee" are "off", which the checks after the refill
    // expect to find untouched.
    search->setSelection(1, 3);
    // No old row survives here, so the model is refilled completely, the change most likely to
    // disturb focus.
    f.rebuild(rowsOf({"x", "y", "z"}));
    QApplication::processEvents();
    EXPECT_TRUE(search->hasFocus());
    EXPECT_EQ(search->selectionStart(), 1);
    EXPECT_EQ(search->selectedText(), QStringLiteral("off"));
    EXPECT_EQ(f.grid->view()->focusPolicy(), Qt::NoFocus);  // blocked while typing
    QTest::mouseClick(f.grid->view()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(search->hasFocus());  // a click on the rows does not take it
    search->clearFocus();
    QApplication::processEvents();
    EXPECT_NE(f.grid->view()->focusPolicy(), Qt::NoFocus);
}

TEST(AppDataGridTest, LosingTheFocusClearsTheCurrentCell) {
    GridFixture f(rowsOf({"a", "b"}));
    auto* other = new QLineEdit(&f.window);
    other->show();
    QApplication::setActiveWindow(&f.window);
    QTableView* view = f.grid->view();
    view->setFocus();
    // Making a cell current also selects it, so there is both a selection and a current cell to
    // lose when the focus moves away.
    view->setCurrentIndex(view->model()->index(1, 0));
    ASSERT_TRUE(f.manager->currentCell().isValid());
    QApplication::processEvents();
    other->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(view->selectionModel()->hasSelection());
    EXPECT_FALSE(f.manager->currentCell().isValid());
}

TEST(AppDataGridTest, ColumnMenuTextsFollowTheLanguageAndTheColumnsSwitches) {
    for (const char* language : {"en", "ar"}) {
        ThemedWindow window(GalleryCase{false, language});
        ASSERT_TRUE(window.ready());
        AppDataGrid::Options o;
        auto* grid = new AppDataGrid(columns(), rowsOf({"a"}), o);
        // The grid is made without a parent and placed in the scope afterwards, so its menu texts
        // have to come from the language of the place it ends up in.
        window.scope().setChild(grid);
        window.window().show();
        QApplication::processEvents();
        const QStringList entries = grid->columnMenuEntries("name");
        if (QString::fromLatin1(language) == "ar") {
            EXPECT_TRUE(entries.contains(QStringLiteral("إخفاء العمود")));
            EXPECT_TRUE(entries.contains(QStringLiteral("تعيين فلتر")));
        } else {
            // The English branch fixes the whole list and its order, while the Arabic one only
            // looks for two entries.
            EXPECT_EQ(entries, (QStringList{"Freeze to start", "Freeze to end", "Auto fit", "Hide column", "Set filter",
                                            "Reset filter"}));
        }
        EXPECT_TRUE(grid->columnMenuEntries("total").isEmpty());  // builders leave the menu off
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
    }
    const GridTexts ar = AppDataTableConfig::texts(false);
    EXPECT_EQ(ar.weekdays.first(), QStringLiteral("ح"));
    EXPECT_EQ(AppDataTableConfig::texts(true).filterGreaterThanOrEqualTo, QStringLiteral("Greater than or equal to"));
}

TEST(AppDataGridTest, FiltersHideFreezeAndFit) {
    GridRows rows{row("a", "Tea", 5), row("b", "Milk", 15), row("c", "Tea latte", 25)};
    GridFixture f(rows);
    GridController* m = f.manager;
    // The default filter depends on the column's type: numbers compare by at least, text looks for
    // a part.
    EXPECT_EQ(m->defaultFilterType("total"), GridFilterType::greaterThanOrEqualTo);
    EXPECT_EQ(m->defaultFilterType("name"), GridFilterType::contains);
    m->setFilter("name", {GridFilterType::contains, "tea"});
    // "tea" finds both "Tea" and "Tea latte", so the case of the letters does not matter.
    EXPECT_EQ(f.grid->view()->model()->rowCount(), 2);
    m->setFilter("total", {GridFilterType::greaterThanOrEqualTo, "10"});
    // Filters on different columns must hold together: of the two tea rows only the one with 25
    // reaches 10. Milk has 15 but fails the name filter.
    EXPECT_EQ(f.grid->view()->model()->rowCount(), 1);
    m->resetFilter("name");
    m->resetFilter("total");
    EXPECT_EQ(f.grid->view()->model()->rowCount(), 3);
    EXPECT_EQ(f.grid->model()->rowCount(), 3);  // filters never touch the model's rows
    m->hideColumn("name", true);
    EXPECT_TRUE(m->isHidden("name"));
    m->freezeColumn("total", GridColumnFreeze::end);
    EXPECT_EQ(m->frozen("total"), GridColumnFreeze::end);
}

TEST(RowsSignatureTest, ByIdWhenTheFirstRowHasOneElseByContent) {
    // An empty list has the fixed signature 0.
    EXPECT_EQ(rowsSignature({}), 0u);
    // With ids present the other fields are left out, so the same ids with other names give the
    // same signature. The order of the ids does count, as the next check shows.
    EXPECT_EQ(rowsSignature(rowsOf({"a", "b"})), rowsSignature(GridRows{row("a", "other"), row("b", "names")}));
    EXPECT_NE(rowsSignature(rowsOf({"a", "b"})), rowsSignature(rowsOf({"b", "a"})));
    // A row without "_id" under a first row that has one counts as an empty id.
    const GridRows mixed{row("a"), GridRow{{"name", "no id"}}};
    const GridRows emptyId{row("a"), GridRow{{"_id", ""}, {"name", "x"}}};
    EXPECT_EQ(rowsSignature(mixed), rowsSignature(emptyId));
    const GridRows plain{GridRow{{"name", "a"}}, GridRow{{"name", "b"}}};
    // Without an id in the first row the content decides, so a single changed name is enough to
    // differ.
    EXPECT_NE(rowsSignature(plain), rowsSignature(GridRows{GridRow{{"name", "a"}}, GridRow{{"name", "c"}}}));
    // The second argument limits how many rows are read: with 2, the row "c" has no effect.
    EXPECT_EQ(rowsSignature(rowsOf({"a", "b", "c"}), 2), rowsSignature(rowsOf({"a", "b"})));
}

}  // namespace
