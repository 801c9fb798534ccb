/*
 * Tests the order history page on orders stored in a temporary database. The page watches that
 * database, so the list, the open session and new sales reach it without a reload, and search and
 * filter then narrow what it shows. Tests wait for the seeded rows before they act, then read the
 * shown orders, the chips or the grid. The rest covers the signature that tells changed rows
 * apart, the text of creation times and the gallery.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include "core/components/database/daos/session_dao.h"
#include "features/point_of_sale/support/gallery_texts.h"
#include "features/point_of_sale/support/pos_order_fixture.h"
#include "features/point_of_sale/view/pages/order_history_table_page.h"
#include "features/point_of_sale/view/widgets/table/pos_order_texts.h"
#include "support/posted_events.h"
#include "support/gallery_check.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/chips/app_chip.h"
#include "ui_kit/widgets/table/app_data_grid.h"
#include "ui_kit/widgets/table/grid_row_model.h"
#include "ui_kit/widgets/table/pos_data_grid.h"

using test_support::await;
using test_support::waitUntil;

namespace {

class OrderHistoryPageTest : public PosOrderFixture {
protected:
    // Stores an order of one line with the given total; the total is set by hand and need not
    // match the line. Ids run downwards from -1 in the order of the calls.
    qint64 sale(const QString& reference, const char* total, std::optional<qint64> customer = std::nullopt, qint64 session = 3) {
        auto p = params({line(1, "10", "15", 1)});
        p.referenceNumber = reference;
        p.totalPrice = *Money::parse(QString::fromLatin1(total));
        p.customerId = customer;
        p.posSessionId = session;
        return await(useCase->call(p)).value();
    }
    // Three orders that differ in what the tests look for: the first has a customer and a
    // lower-case reference, the second the largest total, the third another session. The ids below
    // hold only if these are the first sales in the database, so call this before sale().
    void seed() {
        const auto sara = await(repository->createCustomer(QStringLiteral("0501234567"), QStringLiteral("Sara"),
                                                           QStringLiteral("Ali"), std::nullopt))
                              .value();
        sale(QStringLiteral("20260315-riy01-000001"), "40.25", sara.id);
        sale(QStringLiteral("20260315-RIY01-000002"), "1250.00");
        sale(QStringLiteral("20260315-RIY01-000003"), "7.50", std::nullopt, 4);
        await(temp.db().run([](db::DbConnection& c) {
            // Upper case on purpose, to show that the completed filter ignores case. The second
            // order keeps the status it was stored with, which also counts as completed.
            c.execute(QStringLiteral("UPDATE orders SET status = 'COMPLETED' WHERE id = -1"));
            c.execute(QStringLiteral("UPDATE orders SET status = 'in_progress' WHERE id = -3"));
            c.announce(QStringLiteral("orders"));
        }));
    }
    // Writes the row directly and announces the table, so that a page already open learns of the
    // session.
    void openSession(qint64 id) {
        await(temp.db().run([id](db::DbConnection& c) {
            c.execute(QStringLiteral("INSERT INTO pos_sessions (id, status, opened_at) VALUES (?1, 'open', '2026-03-15T08:00:00.000Z')"), {id});
            c.announce(QStringLiteral("pos_sessions"));
        }));
    }
    static void settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    static std::vector<QString> references(const OrderHistoryTablePage& page) {
        std::vector<QString> refs;
        for (const auto& o : page.shownOrders()) refs.push_back(o.referenceNumber.value_or("--"));
        return refs;
    }
};

TEST_F(OrderHistoryPageTest, FiltersAndSearchNarrowTheLiveList) {
    seed();
    OrderHistoryTablePage page(*useCase, *activeSession, {});
    ASSERT_TRUE(waitUntil([&] { return page.shownOrders().size() == 3; }));
    EXPECT_FALSE(page.showsEmpty());

    // The spaces are trimmed and case is ignored, so this finds the order stored with riy01.
    page.setSearch(QStringLiteral("  RIY01-000001 "));
    EXPECT_EQ(page.search(), QStringLiteral("RIY01-000001"));
    EXPECT_EQ(references(page), std::vector<QString>{QStringLiteral("20260315-riy01-000001")});
    // The customer's name and, below, the start of her phone number lead to the same order.
    page.setSearch(QStringLiteral("SARA"));
    EXPECT_EQ(page.shownOrders().size(), 1u);
    page.setSearch(QStringLiteral("0501"));
    EXPECT_EQ(page.shownOrders().size(), 1u);
    // Search and filter work together, so the search is emptied before the filters are counted.
    page.setSearch(QString());

    page.setFilter(OrderFilter::completed);
    EXPECT_EQ(page.shownOrders().size(), 2u);  // "COMPLETED" counts
    page.setFilter(OrderFilter::completed);    // tapping it again changes nothing
    EXPECT_EQ(page.shownOrders().size(), 2u);
    page.setFilter(OrderFilter::onProcess);
    EXPECT_EQ(references(page), std::vector<QString>{QStringLiteral("20260315-RIY01-000003")});

    page.setFilter(OrderFilter::currentSession);
    settle();
    // With no open session this filter shows nothing; it does not fall back to the full list.
    EXPECT_TRUE(page.shownOrders().empty());
    EXPECT_TRUE(page.showsEmpty());
    // The third sale belongs to session 4 and the other two to session 3, so one order appears,
    // with the filter untouched.
    openSession(4);
    ASSERT_TRUE(waitUntil([&] { return page.shownOrders().size() == 1; }));
    EXPECT_FALSE(page.showsEmpty());

    // A new sale shows without any action.
    page.setFilter(OrderFilter::all);
    sale(QStringLiteral("20260315-RIY01-000004"), "1");
    EXPECT_TRUE(waitUntil([&] { return page.shownOrders().size() == 4; }));
}

TEST_F(OrderHistoryPageTest, ATapOnAChipSelectsItsFilterAndTheChipsFollowIt) {
    seed();
    OrderHistoryTablePage page(*useCase, *activeSession, {});
    page.resize(1200, 700);
    page.show();
    ASSERT_TRUE(waitUntil([&] { return page.shownOrders().size() == 3; }));
    // Looks the chip up on each call and keeps no pointer, because a selection makes the chips
    // anew and an old pointer would dangle.
    const auto chip = [&](const char* name) { return dynamic_cast<AppFilterChip*>(page.findChild<QWidget*>(QString::fromLatin1(name))); };
    ASSERT_NE(chip("filterAll"), nullptr);
    EXPECT_TRUE(chip("filterAll")->isSelected());
    for (int tap = 0; tap < 2; ++tap) {  // the chip made again from the first tap takes the second
        QTest::mouseClick(chip("filterCompleted"), Qt::LeftButton);
        // Runs the posted work first, so that the lookups below find the new chips and not those
        // being replaced.
        test_support::drainPostedEvents();
        EXPECT_EQ(page.filter(), OrderFilter::completed) << tap;
        EXPECT_EQ(page.shownOrders().size(), 2u) << tap;
        ASSERT_NE(chip("filterCompleted"), nullptr);
        EXPECT_TRUE(chip("filterCompleted")->isSelected()) << tap;
        EXPECT_FALSE(chip("filterAll")->isSelected()) << tap;
    }
}

TEST_F(OrderHistoryPageTest, ADoubleTapOpensTheOrderOfItsRowAfterSorting) {
    seed();
    std::optional<PosOrderEntity> opened;
    OrderHistoryTablePage page(*useCase, *activeSession, {.onOpenOrder = [&](const PosOrderEntity& o) { opened = o; }});
    page.resize(1400, 800);
    page.show();
    // Waits for the grid and not just for the page's list, since the tap goes to a row that the
    // grid must already show.
    ASSERT_TRUE(waitUntil([&] { return page.grid() && page.grid()->shownCount() == 3; }));
    QTableView* view = page.grid()->grid()->view();
    // Found by its key, so the test does not depend on the order of the columns.
    const int total = page.grid()->grid()->model()->sectionOf(QStringLiteral("total"));
    // Totals are compared as numbers: 1250 comes first here, whereas as text 7.50 would. The first
    // shown row is then a different order for each direction, so a tap that ignored the sorting
    // would open the wrong one.
    view->sortByColumn(total, Qt::DescendingOrder);
    page.grid()->doubleTapShown(0);
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->totalPrice, *Money::parse(u"1250"));
    view->sortByColumn(total, Qt::AscendingOrder);
    page.grid()->doubleTapShown(0);
    EXPECT_EQ(opened->totalPrice, *Money::parse(u"7.50"));
    // Emptied first, or the order from the last tap would still be there to fail the check.
    opened.reset();
    // There are three rows, so row 7 does not exist and the tap is ignored.
    page.grid()->doubleTapShown(7);
    EXPECT_FALSE(opened.has_value());
}

// The ids and the number of rows stay the same and one total goes from 20 to 25, so a signature
// built from ids or counts alone would miss the change.
TEST_F(OrderHistoryPageTest, ARowThatChangesOneCellIsRedrawn) {
    GridRows rows{{{"_id", 1}, {"total", 10.0}}, {{"_id", 2}, {"total", 20.0}}};
    GridRows changed = rows;
    changed[1].insert(QStringLiteral("total"), 25.0);
    EXPECT_NE(PosDataGrid::rowsSignature(rows), PosDataGrid::rowsSignature(changed));
    // A separate copy with equal content has the same signature, so it depends on the values and
    // not on where they are stored.
    EXPECT_EQ(PosDataGrid::rowsSignature(rows), PosDataGrid::rowsSignature(GridRows(rows)));
    EXPECT_EQ(PosDataGrid::rowsSignature({}), 0u);
}

TEST_F(OrderHistoryPageTest, CreationTimesUseFixedPatterns) {
    // The time 21:05 shows the twelve-hour form without a leading zero. The flag picks the English
    // pattern.
    const QDateTime at(QDate(2026, 3, 15), QTime(21, 5));
    EXPECT_EQ(pos_order_texts::creationTime(at, true), QStringLiteral("Mar 15, 2026 9:05 PM"));
}

TEST_F(OrderHistoryPageTest, Gallery) {
    seed();
    for (const GalleryCase& c : allGalleryCases()) {
        ThemedWindow themed(c);
        ASSERT_TRUE(themed.ready());
        QWidget& window = themed.window();
        window.resize(1500, 760);
        window.show();
        auto* page = new OrderHistoryTablePage(*useCase, *activeSession, {});
        themed.scope().setChild(page);
        ASSERT_TRUE(waitUntil([&] { return page->shownOrders().size() == 3; }));
        settle();
        // The states build on one another on the same page. The search matches all three
        // references, so it is the completed filter that cuts the list to two. The last state
        // keeps the search and asks for the current session; no session was opened, so the list is
        // empty.
        for (const char* stem : {"filled", "filtered", "empty"}) {
            if (QByteArray(stem) == "filtered") page->setSearch(QStringLiteral("riy01-00000"));
            if (QByteArray(stem) == "filtered") page->setFilter(OrderFilter::completed);
            if (QByteArray(stem) == "empty") page->setFilter(OrderFilter::currentSession);
            settle();
            // Between two settles, as delivering the posted work may bring on new layout that has
            // to finish before the picture.
            test_support::drainPostedEvents();
            settle();
            const QStringList problems = test_support::galleryProblems(window, c.picture(kServerTexts + kStoredMethods));
            EXPECT_TRUE(problems.isEmpty()) << stem << " " << c.language << (c.dark ? " dark" : " light") << ":\n"
                                            << problems.join(QLatin1Char('\n')).toStdString();
            const QString path = c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS), QStringLiteral("order_history_") + stem);
            ASSERT_TRUE(window.grab().toImage().save(path));
        }
    }
}

}  // namespace

namespace {
// Needs no database, so it stands outside the fixture. The month name and the afternoon mark are
// Arabic, while the digits stay Western.
TEST(OrderCreationTimeText, ArabicUsesTheDayMonthYearPattern) {
    const QDateTime at(QDate(2026, 3, 15), QTime(21, 5));
    EXPECT_EQ(pos_order_texts::creationTime(at, false), QStringLiteral("15 مارس 2026 9:05 م"));
}
}  // namespace
