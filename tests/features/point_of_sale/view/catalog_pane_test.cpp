/*
 * Checks that a product list read in blocks ends up with the same rows, in the same order, as the
 * list read whole. The fixture fills a temporary database, a page watch hands the model the ids,
 * and the model reads rows block by block as they are asked for. Answers arrive later through the
 * event loop, so the tests poll with waitUntil before they compare. A last test serves pages from
 * a list in memory, with no database.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "core/components/database/daos/catalog_dao.h"
#include "features/point_of_sale/data/datasources/pos_locale_data_source.h"
#include "features/point_of_sale/view/catalog_pane.h"
#include "support/await.h"
#include "support/temp_database.h"

using test_support::await;
using test_support::waitUntil;

namespace {

// The all-items list read a block at a time against the same list read whole, over a real file.
class ProductListModelPagesTest : public ::testing::Test {
protected:
    // The DAO belongs to the database, so the shared pointer gets a deleter that does nothing; the
    // default one would delete an object it does not own.
    ProductListModelPagesTest() : dao(&database.db().catalogDao(), [](CatalogDao*) {}), source(dao) {
        CatalogDao::ItemsWithCategories items;
        // More rows than two blocks, stored out of id order, some not sellable.
        for (int i = 0; i < 2 * ProductListModel::kBlockRows + 30; ++i) {
            // Ids run down for odd i and up for even i and never meet: i = 1, 2, 3 gives 999,
            // 2002, 997. The third of these is inactive, since 3 % 7 is 3.
            const qint64 id = i % 2 ? 1'000 - i : 2'000 + i;
            db::ItemsCompanion values = db::ItemsCompanion::insert(QStringLiteral("{\"en\":\"Item %1\"}").arg(id));
            values.id = id;
            values.price = 2.5 + i;
            values.quantity = i;
            values.isActive = i % 7 != 3;
            items.push_back({values, {}});
        }
        await(dao->upsertItemsWithCategories(items));
        pagesWatch = source.watchAllItemPages(nullptr, [this](const PosItemPages& pages) { model.setPages(pages); });
    }

    // The optional tells "no answer yet" from an empty list. On a time-out the expectation fails
    // and an empty list is returned.
    std::vector<PosItemEntity> whole() {
        std::optional<std::vector<PosItemEntity>> list;
        auto watch = source.watchItemsByCategory(std::nullopt, nullptr,
                                                 [&list](const SharedList<PosItemEntity>& items) { list = items.vector(); });
        EXPECT_TRUE(waitUntil([&] { return list.has_value(); }));
        return list.value_or(std::vector<PosItemEntity>{});
    }
    // Asks for every row, then waits until each is read.
    std::vector<PosItemEntity> shown() {
        // item() is called here for its side effect: it requests the block of a row that is not
        // read yet.
        for (int row = 0; row < model.rowCount(); ++row) model.item(row);
        EXPECT_TRUE(waitUntil([&] {
            for (int row = 0; row < model.rowCount(); ++row)
                if (!model.isRead(row)) return false;
            return true;
        }));
        std::vector<PosItemEntity> rows;
        for (int row = 0; row < model.rowCount(); ++row) rows.push_back(model.item(row));
        return rows;
    }

    test_support::TempDatabase database;
    std::shared_ptr<CatalogDao> dao;
    POSLocaleDataSource source;
    ProductListModel model;
    // Declared last so that it is destroyed first, before the model its callback writes to.
    db::WatchSubscription pagesWatch;
};

TEST_F(ProductListModelPagesTest, ShowsTheRowsOfTheWholeListInItsOrder) {
    const std::vector<PosItemEntity> expected = whole();
    // Stops the test on a wrong count, since the checks below index the last row.
    ASSERT_TRUE(waitUntil([&] { return model.rowCount() == int(expected.size()); }));
    EXPECT_TRUE(waitUntil([&] { return model.isRead(0); })) << "the first block is read without being asked";
    // Must come before item() on the last row, because that call itself asks for the row's block.
    EXPECT_FALSE(model.isRead(model.rowCount() - 1)) << "a block not asked for is not read";
    EXPECT_EQ(model.item(model.rowCount() - 1).id, expected.back().id) << "a row not read yet has its id";
    EXPECT_EQ(shown(), expected);
}

// A change read again keeps the rows and repaints the one that changed; a change of the ids
// starts the list anew.
TEST_F(ProductListModelPagesTest, ChangesReachTheRowsRead) {
    std::vector<PosItemEntity> expected = whole();
    ASSERT_TRUE(waitUntil([&] { return model.rowCount() == int(expected.size()); }));
    // Reads every block before the spies exist, so a dataChanged counted below is not just a block
    // arriving.
    shown();
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    // A row of the second block, beyond the one that is read unasked.
    const int row = ProductListModel::kBlockRows + 5;
    ASSERT_EQ(await(dao->applyRemoteStockUpdate(expected[std::size_t(row)].id, 777)), 1);
    ASSERT_TRUE(waitUntil([&] { return model.item(row).stock == 777; }));
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.front().at(0).toModelIndex().row(), row);
    EXPECT_EQ(changes.front().at(1).toModelIndex().row(), row);
    EXPECT_EQ(shown(), whole());

    db::ItemsCompanion off = db::ItemsCompanion::insert(expected[2].name);
    off.id = expected[2].id;
    off.isActive = false;
    await(dao->upsertItemsWithCategories({{off, {}}}));
    expected = whole();
    ASSERT_TRUE(waitUntil([&] { return model.rowCount() == int(expected.size()); }));
    // The spy has counted since before the stock update, so one reset in total means the removed
    // id caused it.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(shown(), expected);

    // A category's list replaces the pages.
    model.setItems(SharedList<PosItemEntity>(std::vector<PosItemEntity>{expected[4]}));
    // The given list is complete, so its row counts as read at once, with no wait.
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_TRUE(model.isRead(0));
    EXPECT_EQ(model.item(0), expected[4]);
}

// A list already in memory served as pages.
TEST(PosItemPages, AListInMemoryServesItsItemsByIds) {
    std::vector<PosItemEntity> items(3);
    for (std::size_t i = 0; i < items.size(); ++i) items[i].id = qint64(10 + i);
    const PosItemPages pages = PosItemPages::of(SharedList<PosItemEntity>(items));
    EXPECT_EQ(pages.ids.vector(), (std::vector<qint64>{10, 11, 12}));
    // Id 99 is not in the list and is left out; the others come back in the order asked, 12 before
    // 10.
    const std::vector<PosItemEntity> read = await((*pages.read)({12, 99, 10}));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].id, 12);
    EXPECT_EQ(read[1].id, 10);
    EXPECT_FALSE(pages == PosItemPages::of(SharedList<PosItemEntity>(items))) << "each reading is its own";
}

}  // namespace
