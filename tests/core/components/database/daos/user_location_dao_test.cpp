/*
 * Tests two DAOs whose tables are meant to hold a single row: the signed-in user and the current
 * location. An upsert writes to the fixed row id 1, while the server's id goes into a column of
 * its own, so a new user replaces the old one. Reads give an empty optional when there is no row,
 * and watches follow the same state.
 */
#include "core/components/database/daos/dao_fixture.h"
#include "core/components/database/daos/location_dao.h"
#include "core/components/database/daos/user_dao.h"

using namespace dao_test;

namespace {

TEST(UserDaoTest, UpsertReplacesTheOneRowAndAFailedInsertKeepsThePreviousUser) {
    test_support::TempDatabase temp;
    UserDao dao(temp.db());
    Seen<std::optional<db::UserData>> watched;
    auto watch = dao.watch(nullptr, watched.sink());
    ASSERT_TRUE(watched.waitFor(1));
    EXPECT_FALSE(watched.last());
    EXPECT_FALSE(await(dao.get()));

    await(dao.upsert(db::UserCompanion::insert(7, QStringLiteral("Sara"))));
    auto second = db::UserCompanion::insert(8, QStringLiteral("Omar"));
    second.email = QStringLiteral("o@example.com");
    await(dao.upsert(second));
    const auto user = await(dao.get());
    ASSERT_TRUE(user);
    // The row id stays 1 for both users; the 7 and 8 passed to insert end up in userId.
    EXPECT_EQ(user->id, 1);
    EXPECT_EQ(user->userId, 8);
    EXPECT_EQ(count(temp.db(), QStringLiteral("user")), 1);
    ASSERT_TRUE(waitUntil([&] { return watched.last() && watched.last()->userId == 8; }));

    db::UserCompanion invalid;
    // Without a user id the insert fails, and the user stored before, 8, must still be there.
    invalid.name = QStringLiteral("No id");
    EXPECT_THROW(await(dao.upsert(invalid)), db::DatabaseError);
    EXPECT_EQ(await(dao.get())->userId, 8);
    EXPECT_EQ(await(dao.clear()), 1);
    EXPECT_FALSE(await(dao.get()));
}

TEST(LocationDaoTest, UpsertKeepsTheUpdateTimeOfAnExistingRowAndSecondRowsFailReads) {
    test_support::TempDatabase temp;
    LocationDao dao(temp.db());
    EXPECT_FALSE(await(dao.get()));
    await(dao.upsert(db::LocationCompanion::insert(12, "الفرع", "Main", true, "MAIN")));
    // Plants an old time that no current write could produce, so a refresh of updated_at by the
    // next upsert would be visible.
    exec(temp.db(), QStringLiteral("UPDATE location SET updated_at = 1000"));
    auto renamed = db::LocationCompanion::insert(12, "الفرع", "Renamed", true, "MAIN");
    await(dao.upsert(renamed));
    auto row = await(dao.get());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->id, 1);
    EXPECT_EQ(row->nameEn, QStringLiteral("Renamed"));
    EXPECT_EQ(row->updatedAt.toSecsSinceEpoch(), 1000);

    Seen<std::optional<db::LocationData>> watched;
    QStringList errors;
    // Errors go to their own list, so waitFor counts values alone.
    auto watch = dao.watch(nullptr, watched.sink(), [&](const db::DatabaseError& e) { errors << e.message(); });
    ASSERT_TRUE(watched.waitFor(1));
    // Raw SQL is needed for a second row, because upsert keeps to id 1. With two rows get() throws
    // instead of picking one, and clear() removes both.
    exec(temp.db(), QStringLiteral("INSERT INTO location (id, location_id, name_ar, name_en, is_active, code) "
                                   "VALUES (2, 1, 'a', 'b', 1, 'c')"));
    EXPECT_THROW(await(dao.get()), db::DatabaseError);
    EXPECT_EQ(await(dao.clear()), 2);
    ASSERT_TRUE(watched.waitFor(2));
    EXPECT_FALSE(watched.last());
}

}  // namespace
