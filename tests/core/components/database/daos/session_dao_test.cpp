/*
 * Runs SessionDao against a temporary database and checks three things: which session counts as
 * active, what an upsert and a delete do to session rows, and how a session's sales summary is
 * built. Each write goes through await(), which hands back a result or throws the database error.
 * The watch tests first wait for the initial emission, so later ones can be put down to the writes
 * that follow.
 */
#include "core/components/database/daos/session_dao.h"

#include "core/components/database/daos/dao_fixture.h"

using namespace dao_test;

namespace {

// Sets the id explicitly so that a test can address the same row twice; columns not set here stay
// absent from the companion.
db::PosSessionsCompanion session(qint64 id, QString status) {
    auto values = db::PosSessionsCompanion::insert(QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC), std::move(status));
    values.id = id;
    return values;
}

class SessionDaoTest : public ::testing::Test {
protected:
    test_support::TempDatabase temp;
    SessionDao dao{temp.db()};
};

TEST_F(SessionDaoTest, TheActiveSessionIsTheOpenRowOfLowestId) {
    Seen<std::optional<db::PosSession>> active;
    auto watch = dao.watchActiveSession(nullptr, active.sink());
    ASSERT_TRUE(active.waitFor(1));
    EXPECT_FALSE(active.last());
    EXPECT_FALSE(await(dao.getActiveSession()));

    await(dao.upsertRemoteSession(session(1, "OPEN")));
    await(dao.upsertRemoteSession(session(2, "closed")));
    EXPECT_FALSE(await(dao.getActiveSession())) << "only the exact text \"open\" is active";

    await(dao.upsertRemoteSession(session(7, "open")));
    // Id 3 is inserted after id 7 yet wins, so the lowest id decides and not insertion order. A
    // set deletedAt does not take the row out of consideration.
    auto deleted = session(3, "open");
    deleted.deletedAt = QDateTime::fromSecsSinceEpoch(1'700'000'100, Qt::UTC);
    await(dao.upsertRemoteSession(deleted));
    EXPECT_EQ(await(dao.getActiveSession())->id, 3);
    ASSERT_TRUE(waitUntil([&] { return active.last() && active.last()->id == 3; }));
}

TEST_F(SessionDaoTest, UpsertKeepsAbsentColumnsAndCredentialsReadBackPlain) {
    auto values = session(5, "open");
    values.personalAccessToken = QStringLiteral("pat-secret");
    values.openingCashAmount = qint64{200};
    await(dao.upsertRemoteSession(values));
    // This companion carries neither cash amount nor token, so 200 and the token from the first
    // upsert must survive.
    auto close = session(5, "closed");
    close.closedAt = QDateTime::fromSecsSinceEpoch(1'700'003'600, Qt::UTC);
    await(dao.upsertRemoteSession(close));

    const auto rows = await(temp.db().select<db::PosSession>());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().status, QStringLiteral("closed"));
    EXPECT_EQ(rows.front().openingCashAmount, 200);
    EXPECT_EQ(rows.front().personalAccessToken, QStringLiteral("pat-secret"));
    EXPECT_FALSE(rows.front().describe().contains(QStringLiteral("pat-secret")));

    EXPECT_THROW(await(dao.upsertRemoteSession(db::PosSessionsCompanion{})), db::DatabaseError);
    EXPECT_EQ(await(dao.deleteAllSessions()), 1);
    EXPECT_EQ(await(dao.deleteAllSessions()), 0);
}

TEST_F(SessionDaoTest, TheSalesSummaryFollowsTheSessionsOrdersOnly) {
    Seen<std::optional<SessionSalesSummary>> summary;
    auto watch = dao.watchSessionSummary(7, nullptr, summary.sink());
    ASSERT_TRUE(summary.waitFor(1));
    EXPECT_EQ(summary.last(), (SessionSalesSummary{0, 0.0}));

    auto order = db::OrdersCompanion::insert("a", "completed");
    order.id = qint64{-1};
    order.posSessionId = 7;
    order.totalPrice = 12.5;
    await(temp.db().insert(order));
    ASSERT_TRUE(summary.waitFor(2));
    EXPECT_EQ(summary.last(), (SessionSalesSummary{1, 12.5}));

    auto other = db::OrdersCompanion::insert("b", "completed");
    other.id = qint64{-2};
    other.posSessionId = 8;
    other.totalPrice = 99.0;
    await(temp.db().insert(other));
    // The session 8 order still triggers an emission, but with an unchanged value.
    ASSERT_TRUE(summary.waitFor(3));
    EXPECT_EQ(summary.last(), (SessionSalesSummary{1, 12.5}));
    await(dao.deleteAllSessions());
    EXPECT_EQ(count(temp.db(), QStringLiteral("orders")), 2);
}

}  // namespace
