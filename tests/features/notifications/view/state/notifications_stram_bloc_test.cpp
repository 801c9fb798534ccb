/*
 * Exercises the bloc behind the inbox and history lists: paging, live inserts, answers that move
 * or reload rows, sign-out and resubscription. Events go to w.stream, scripted pages come back
 * from the server, and the tests compare the resulting states, list order, unread count and
 * requests. Live inserts wait on w.clock, which the tests move by hand, so a pause ends only when
 * a test advances it. Answers are sent through w.operations, and their outcome shows up in the
 * lists of w.stream.
 */
#include <gtest/gtest.h>

#include "features/notifications/data/models/notification_entity_mapper.h"
#include "features/notifications/domain/entities/option_notification_entity.h"
#include "features/notifications/notifications_world.h"

using namespace notifications_test;

namespace {
// Each call builds a new object, so two calls with the same JSON match by id but not by pointer.
NotificationRef live(const QJsonObject& json) {
    return BaseNotificationEntityMapper::toEntity(BaseNotificationMapper::fromMap(json));
}
bool inboxLoaded(const NotificationsFeatureState& s) { return std::holds_alternative<NotificationsStreamLoaded>(s.inBoxNotifications); }
bool historyLoaded(const NotificationsFeatureState& s) {
    return std::holds_alternative<NotificationsStreamLoaded>(s.historyNotifications);
}
}  // namespace

TEST(NotificationsStramBlocTest, PagesLoadUntilTheLastAndSkipNotificationsAlreadyListed) {
    NotificationsWorld w;
    w.start();
    // Recording starts before the load, otherwise states[0] would not be the placeholder.
    w.record();
    // The first page is a POST with its query in the body, while later pages are a GET of this
    // full address, which has to lie under the tenant's base for the scripted path to match.
    const QString next = TestTransport::tenantBaseUrl("acme") + "/api/notifications/p2";
    w.loadInbox(informatives(1, 15), 20, next);
    // First the placeholder (no list), then page 1 with the server's count.
    ASSERT_GE(w.states.size(), 2u);
    EXPECT_EQ(std::get<NotificationsStreamLoading>(w.states[0].inBoxNotifications).notifications, std::nullopt);
    EXPECT_EQ(w.stream->state().unreadCount, 20);
    EXPECT_EQ(parse(w.requestsTo("/api/notifications").at(0).body).value("query"), "?status=unread");

    // Page 2 repeats 15 (a row shifted by an insert): it is listed once.
    w.world.server.onNext("GET", "/api/notifications/p2", answer(200, page(informatives(15, 3), 19)));
    w.stream->add(GetInboxNotifications{});
    ASSERT_TRUE(w.waitFor([](const NotificationsFeatureState& s) { return listOf(s.inBoxNotifications)->size() == 17; }));
    EXPECT_TRUE(std::get<NotificationsStreamLoaded>(w.stream->state().inBoxNotifications).hasReachedMax);
    EXPECT_EQ(idsOf(w.stream->inbox()).count("15"), 1);

    // After the last page: no request and no state.
    const int before = w.world.server.requestCount();
    const size_t states = w.states.size();
    w.stream->add(GetInboxNotifications{});
    w.settle();
    EXPECT_EQ(w.world.server.requestCount(), before);
    EXPECT_EQ(w.states.size(), states);
}

TEST(NotificationsStramBlocTest, AFailedPageIsAnErrorAndTheNextAskForTheSamePage) {
    NotificationsWorld w;
    w.start();
    const QString next = TestTransport::tenantBaseUrl("acme") + "/api/notifications/h2";
    w.world.server.onNext("POST", "/api/notifications", answer(200, page(informatives(1, 2), 5, next)));
    w.stream->add(GetHistNotifications{});
    ASSERT_TRUE(w.waitFor(historyLoaded));
    w.world.server.onNext("GET", "/api/notifications/h2", answer(500, json(QJsonObject{{"message", texts("Down")}})));
    w.stream->add(GetHistNotifications{});
    ASSERT_TRUE(w.waitFor([](const NotificationsFeatureState& s) {
        return std::holds_alternative<NotificationsStreamError>(s.historyNotifications);
    }));
    // The error replaces the state but not the data: the count of 5 and the two rows from page 1
    // survive it.
    EXPECT_EQ(w.stream->state().unreadCount, 5);
    EXPECT_EQ(w.stream->history().size(), 2);
    w.world.server.onNext("GET", "/api/notifications/h2", answer(200, page(informatives(3, 1), 5)));
    w.stream->add(GetHistNotifications{});
    ASSERT_TRUE(w.waitFor(historyLoaded));
    // Both requests went to h2, so the failed page was asked for again, neither skipped nor
    // restarted from page 1. Its single row then brings the list from 2 to 3.
    EXPECT_EQ(w.requestsTo("/api/notifications/h2").size(), 2u);
    EXPECT_EQ(w.stream->history().size(), 3);

    // A page that does not decode ends in the error state too, never an endless spinner.
    QJsonObject bad = option("9");
    bad.remove("title");
    w.world.server.onNext("POST", "/api/notifications", answer(200, page(QJsonArray{bad}, 1)));
    // The server answers 200 here, so the error can come only from decoding the row that lost its
    // title.
    w.stream->add(GetInboxNotifications{});
    ASSERT_TRUE(w.waitFor([](const NotificationsFeatureState& s) {
        return std::holds_alternative<NotificationsStreamError>(s.inBoxNotifications);
    }));
}

TEST(NotificationsStramBlocTest, LiveNotificationsPauseThenGoOnTopOnceEach) {
    NotificationsWorld w;
    w.start();
    w.loadInbox(informatives(1, 15), 15);
    const NotificationRef fresh = live(informative("100"));
    w.stream->add(NotificationsRealTimeUpdate{fresh, true});
    w.settle();
    const auto* loading = std::get_if<NotificationsStreamLoading>(&w.stream->state().inBoxNotifications);
    // get_if gives null for any other state, so this must stop the test before the pointer is
    // used.
    ASSERT_NE(loading, nullptr);
    // During the pause the loading state still carries the 15 old rows, unlike the first load,
    // whose placeholder has no list.
    EXPECT_EQ(loading->notifications->size(), 15);
    // Pins the pause at exactly 1000 ms: after 999 the row is still held back, and one more
    // millisecond lets it in.
    w.clock.advance(std::chrono::milliseconds(999));
    w.settle();
    EXPECT_FALSE(inboxLoaded(w.stream->state()));
    w.clock.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(w.waitFor(inboxLoaded));
    EXPECT_EQ(w.stream->inbox().size(), 16);
    // Compares pointers: the very object that was delivered is listed, not a copy.
    EXPECT_EQ(w.stream->inbox().first(), fresh);
    EXPECT_EQ(w.stream->state().unreadCount, 16);

    // The same id again (a resend after a reconnect) changes nothing.
    w.record();
    // Id 100 came in live and id 3 came with the page, so both ways into the list are covered by
    // the duplicate check.
    w.stream->add(NotificationsRealTimeUpdate{live(informative("100")), true});
    w.stream->add(NotificationsRealTimeUpdate{live(informative("3")), true});
    // The pause is passed so that a wrongly accepted duplicate would have time to appear. No
    // recorded state at all means the list did not even flicker into loading.
    w.passPause();
    EXPECT_TRUE(w.states.empty());
    EXPECT_EQ(w.stream->state().unreadCount, 16);

    // Two live ones: both inserted, the second first.
    w.stream->add(NotificationsRealTimeUpdate{live(informative("101")), true});
    w.stream->add(NotificationsRealTimeUpdate{live(informative("102")), true});
    w.passPause();
    // A second pause is passed so that both inserts are done even when each waits its own turn.
    // The later one lands on top, and the count goes from 16 to 18.
    w.passPause();
    EXPECT_EQ(idsOf(w.stream->inbox()).mid(0, 2), (QStringList{"102", "101"}));
    EXPECT_EQ(w.stream->state().unreadCount, 18);
}

TEST(NotificationsStramBlocTest, AnAcceptedInformativeMovesToTheHistoryAndOtherKindsReloadBothLists) {
    NotificationsWorld w;
    w.start();
    // The server's count of 0 is below the two rows listed, so taking one off for the accepted row
    // would give -1 if the count had no floor.
    w.loadInbox(QJsonArray{informative("1"), option("2")}, 0);
    w.world.server.onNext("POST", "/api/notifications", answer(200, page(QJsonArray{informative("50", "2026-04-01T00:00:00")}, 0)));
    w.stream->add(GetHistNotifications{});
    ASSERT_TRUE(w.waitFor(historyLoaded));

    w.world.server.on("POST", "/api/notifications/mark-as-read", answer(200, json(QJsonObject{{"message", texts("Marked")}})));
    // Taken from the list itself, so that the same object can be recognised later in the history.
    const NotificationRef info = w.stream->inbox().at(0);
    w.operations->add(NotificationSendResponse{info->toParams(), info});
    ASSERT_TRUE(w.waitOps([](const NotificationFeatureState& s) {
        return std::holds_alternative<NotificationOperationsLoaded>(s.historyState);
    }));
    EXPECT_TRUE(info->isRead());
    w.settle();
    // The move shows the history as loading until the clock passes the pause, in the same way as a
    // live insert.
    EXPECT_TRUE(std::holds_alternative<NotificationsStreamLoading>(w.stream->state().historyNotifications));
    w.passPause();
    ASSERT_TRUE(w.waitFor(historyLoaded));
    EXPECT_EQ(w.stream->history().first(), info);
    EXPECT_EQ(idsOf(w.stream->inbox()), QStringList{"2"});
    // The count was 0: it stays 0.
    EXPECT_EQ(w.stream->state().unreadCount, 0);
    EXPECT_EQ(w.toasts, (QList<std::pair<QString, bool>>{{"Marked", false}}));

    // An option answer reloads both lists from their first pages.
    w.world.server.clearRequests();
    w.world.server.on("POST", "/api/answers/option", answer(200, json(QJsonObject{{"message", texts("Thanks")}})));
    // A standing answer rather than a one-time one, because both reloads post to this same path
    // and differ only in the query in their body.
    w.world.server.on("POST", "/api/notifications", answer(200, page({}, 0)));
    // Fetched before the answer is sent, since the reload replaces the inbox with an empty page.
    auto opt = std::dynamic_pointer_cast<DynamicOptionNotificationEntity>(w.stream->inbox().at(0));
    ASSERT_NE(opt, nullptr);
    w.operations->add(NotificationSendResponse{opt->toParams_("approve"), opt});
    ASSERT_TRUE(test_support::waitUntil([&] { return w.requestsTo("/api/notifications").size() == 2; }));
    ASSERT_TRUE(w.waitFor([](const NotificationsFeatureState& s) { return inboxLoaded(s) && historyLoaded(s); }));
    EXPECT_TRUE(opt->isRead());
    // The two reloads go out side by side: the order they reach the server in is not theirs to keep.
    QStringList queries;
    for (const auto& r : w.requestsTo("/api/notifications")) queries.append(parse(r.body).value("query").toString());
    // Sorting makes the comparison independent of arrival order; "read" sorts before "unread".
    queries.sort();
    EXPECT_EQ(queries, (QStringList{"?status=read", "?status=unread"}));
}

TEST(NotificationsStramBlocTest, ASignOutEmptiesTheListsAndTheCountAndAResubscriptionReloadsOnce) {
    NotificationsWorld w;
    w.start();
    w.loadInbox(informatives(1, 3), 12);
    // The count is the server's 12, not the 3 rows that were loaded.
    EXPECT_EQ(w.stream->state().unreadCount, 12);

    w.world.server.clearRequests();
    w.world.server.on("POST", "/api/notifications", answer(200, page(informatives(1, 3), 12)));
    // Both lists are asked for again, two requests in all, although only the inbox had been loaded
    // before.
    w.stream->resubscribed();
    ASSERT_TRUE(test_support::waitUntil([&] { return w.requestsTo("/api/notifications").size() == 2; }));
    // The wait above ends at the second request, so a third one gets time to arrive before the
    // count is checked again.
    w.settle();
    EXPECT_EQ(w.requestsTo("/api/notifications").size(), 2u);

    // Another user: nothing of the last one's inbox is left.
    w.world.session->add(AppSessionSignOut{});
    // Compares the whole state with a fresh one, so a field left over from the old user fails the
    // wait.
    ASSERT_TRUE(w.waitFor([](const NotificationsFeatureState& s) { return s == NotificationsFeatureState{}; }));
    EXPECT_TRUE(w.stream->inbox().isEmpty());
    w.signIn("globex");
    w.settle();
    EXPECT_EQ(w.stream->state().unreadCount, 0);
    EXPECT_TRUE(w.stream->inbox().isEmpty());
    // A resubscription before the new user's inbox was loaded loads nothing.
    w.world.server.clearRequests();
    w.stream->resubscribed();
    w.settle();
    // Counts requests to every path, not just the list's, so the resubscription must stay entirely
    // silent.
    EXPECT_EQ(w.world.server.requestCount(), 0);
}
