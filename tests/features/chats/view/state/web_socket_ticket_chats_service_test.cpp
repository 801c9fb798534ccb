/*
 * Drives live ticket and message broadcasts from end to end: a test pushes a JSON payload through
 * the Pusher test server, the socket manager hands it to the dispatch, and the registered handlers
 * pass it on to the ticket bloc, whose state is then checked. HTTP answers come from a loopback
 * proxy and are queued before the step that asks for them. As everything arrives asynchronously,
 * tests wait for a visible state, or call drain() when the right outcome is that nothing changes.
 */
#include <gtest/gtest.h>

#include "core/services/realtime/realtime_frames.h"
#include "core/services/realtime/web_socket_manager.h"
#include "core/services/realtime/web_socket_notification_service.h"
#include "features/chats/chats_world.h"
#include "features/chats/view/state/web_socket_ticket_chats_service.h"
#include "support/fake_realtime_session.h"
#include "support/pusher_test_server.h"
#include "support/realtime_link.h"

using namespace chats_test;
using test_support::waitUntil;

namespace {

// The user's notification channel: the tenant's user id of the session.
const QString kChannel = QStringLiteral("private-notify.acme.77");

// The ticket holder over the loopback tenant, reached by the real socket on the Pusher test
// server through the dispatch.
class LiveTicketsTest : public ::testing::Test {
protected:
    // Handlers are registered before the manager starts, so no event can come in without them. The
    // two waits then make sure that the socket has its id and that the server has received the
    // subscribe frame for kChannel; only after that may a test push.
    void SetUp() override {
        w.start();
        // The flag is read each time the callback runs, so a test can take the bloc away and give
        // it back without registering again.
        handlers = WebSocketTicketChatsService::registerHandlers(dispatch, [this]() -> std::shared_ptr<TicketChatBloc> {
            return navigator ? w.bloc : nullptr;
        });
        realtime_link::answerChannelAuth(auth);
        session.set(FakeRealtimeSession::snapshotOf(DeviceMode::personal));
        manager = std::make_unique<WebSocketManager>(session, dispatch, Clock::system(), realtime_link::config(pusher, auth));
        manager->start();
        ASSERT_TRUE(waitUntil([&] { return manager->socketId().has_value(); }));
        ASSERT_TRUE(waitUntil([&] {
            for (const QJsonObject& frame : pusher.frames(QString::fromLatin1(realtime_frames::kSubscribe)))
                if (frame.value("data").toObject().value("channel").toString() == kChannel) return true;
            return false;
        }));
    }
    // The callback given to registerHandlers captures this fixture, so both handlers are taken out
    // of the dispatch before the fixture goes away.
    void TearDown() override {
        dispatch.unregisterHandler(handlers.first);
        dispatch.unregisterHandler(handlers.second);
    }

    void push(const QJsonObject& payload) {
        pusher.pushEvent(QString::fromLatin1(realtime_frames::kBroadcastNotification), kChannel, payload);
    }
    void ticketInfo(const QString& opt, const TicketFields& f) {
        push({{"feature_type", "ticket-info"}, {"opt", opt}, {"ticket", ticketJson(f)}});
    }
    // An inserted message: the keys of a message beside "comment_id".
    void chatInsert(qint64 id, qint64 ticket, qint64 author = 9) {
        // Starts from the JSON of an ordinary message and moves its id: the broadcast carries it
        // under "comment_id", as a string.
        QJsonObject payload = chatJson(id, ticket, author);
        payload.remove("id");
        payload.insert("feature_type", "ticket-comment");
        payload.insert("opt", "insert");
        payload.insert("comment_id", QString::number(id));
        push(payload);
    }
    // The id is a plain JSON value, so that a test can also send one that is not a number.
    void chatDelete(qint64 ticket, const QJsonValue& commentId) {
        push({{"feature_type", "ticket-comment"}, {"opt", "delete"}, {"ticket_id", ticket}, {"comment_id", commentId}});
    }
    // Sends a marker that lands after everything pushed before it.
    void drain() {
        // No test lists ticket 999, and an update does not add an unlisted ticket, so the marker
        // leaves the checked ids alone. Use it before asserting that something did not happen,
        // when there is no change to wait for.
        ticketInfo("update", {.id = 999});
        w.settle();
    }

    ChatsWorld w;
    // While false, the callback from SetUp returns null in place of the bloc.
    bool navigator = true;
    WebSocketNotificationService dispatch;
    std::pair<WebSocketNotificationService::HandlerId, WebSocketNotificationService::HandlerId> handlers;
    PusherTestServer pusher;
    LoopbackHttpServer auth;
    FakeRealtimeSession session;
    // Declared last and so destroyed first, before the session, dispatch and servers it was built
    // with.
    std::unique_ptr<WebSocketManager> manager;
};

}  // namespace

TEST_F(LiveTicketsTest, LiveTicketChangesKeepOneCopyTheirMessagesAndTheSelection) {
    w.loadMain({{.id = 1, .messages = {10}}, {.id = 2}});
    // An insert twice keeps one copy, on top.
    ticketInfo("insert", {.id = 3});
    // The second insert carries another status. Waiting for "processing" proves that this one was
    // handled, since the first alone would already satisfy a wait for ticket 3.
    ticketInfo("insert", {.id = 3, .status = "processing"});
    ASSERT_TRUE(w.waitFor([&](const TicketChatFeatureState&) { return w.listed(3) && w.listed(3)->status == "processing"; }));
    EXPECT_EQ(w.mainIds(), (QList<qint64>{3, 1, 2}));
    // An update keeps the listed messages and changes the open ticket.
    w.bloc->add(TicketChatSelectTicket{*w.listed(1)});
    // The update names no messages, yet message 10 must survive it: the new fields are taken over
    // and the loaded messages kept. The order stays 3, 1, 2, so an update does not move the ticket
    // either.
    ticketInfo("update", {.id = 1, .status = "complete"});
    ASSERT_TRUE(w.waitFor([](const TicketChatFeatureState& s) { return s.selectedTicket && s.selectedTicket->status == "complete"; }));
    EXPECT_EQ(ChatsWorld::messageIds(*w.listed(1)), (QList<qint64>{10}));
    EXPECT_EQ(w.mainIds(), (QList<qint64>{3, 1, 2}));
    // Deleting the open ticket clears the selection and the details.
    ticketInfo("delete", {.id = 1});
    ASSERT_TRUE(w.waitFor([](const TicketChatFeatureState& s) { return !s.selectedTicket; }));
    EXPECT_FALSE(w.bloc->state().showTicketInfo);
    EXPECT_EQ(w.mainIds(), (QList<qint64>{3, 2}));
    // A ticket that does not decode changes nothing.
    QJsonObject broken = ticketJson({.id = 7});
    broken.remove("comments");
    push({{"feature_type", "ticket-info"}, {"opt", "insert"}, {"ticket", broken}});
    // A rejected payload leaves no trace to wait for, so the marker shows that it has been handled
    // before the list is compared.
    drain();
    EXPECT_EQ(w.mainIds(), (QList<qint64>{3, 2}));
}

TEST_F(LiveTicketsTest, LiveMessagesCountUnreadOnceFetchUnlistedTicketsAndNeverGoBelowZero) {
    // Ticket 1 starts without participants so that the author joining later shows as a size of 1.
    w.loadMain({{.id = 1, .unread = 0, .participants = {}}, {.id = 2}});
    chatInsert(50, 2, 9);
    chatInsert(50, 2, 9);  // the same message again
    // The first message moves ticket 2 above ticket 1, which may be seen before the repeat has
    // arrived; the drain after it makes sure that the count covers both pushes.
    ASSERT_TRUE(w.waitFor([&](const TicketChatFeatureState&) { return w.mainIds().first() == 2; }));
    drain();
    EXPECT_EQ(ChatsWorld::messageIds(*w.listed(2)), (QList<qint64>{50}));
    EXPECT_EQ(w.listed(2)->unreadComments, 1);
    // Deletes: a non-numeric id changes nothing; the unread one lowers the count once.
    chatDelete(2, "abc");
    chatDelete(2, "50");
    // The second delete finds no message 50 any more, so the count goes from 1 to 0 and stays
    // there instead of reaching -1.
    chatDelete(2, "50");
    ASSERT_TRUE(w.waitFor([&](const TicketChatFeatureState&) { return w.listed(2)->msgs.comments.isEmpty(); }));
    drain();
    EXPECT_EQ(w.listed(2)->unreadComments, 0);
    // The author joins the participants.
    chatInsert(51, 1, 9);
    ASSERT_TRUE(w.waitFor([&](const TicketChatFeatureState&) { return w.listed(1)->participants.size() == 1; }));
    // A message of an unlisted ticket fetches it by id and lists it.
    w.proxy.next("get", "?search=8", answer(200, ticketsPage({{.id = 8}})));
    // The queued ticket is given no messages, so message 60 in the result comes from the push
    // itself, added once the fetch has listed ticket 8.
    chatInsert(60, 8);
    ASSERT_TRUE(w.waitFor([&](const TicketChatFeatureState&) { return w.listed(8).has_value(); }));
    EXPECT_EQ(w.mainIds().first(), 8);
    EXPECT_EQ(ChatsWorld::messageIds(*w.listed(8)), (QList<qint64>{60}));
    EXPECT_EQ(w.proxyCalls("get", "?search=8"), 1);
}

// Covers the race in which the broadcast of a message overtakes the answer to the request that
// sent it. The answer is held back, the broadcast delivered, and only then the answer released;
// both carry id 700 and must end as one message.
TEST_F(LiveTicketsTest, TheUsersOwnBroadcastBeforeTheAnswerLeavesOneCopyAndNoUnread) {
    w.loadMain({{.id = 42}});
    w.bloc->add(TicketChatSelectTicket{*w.listed(42)});
    auto hold = std::make_shared<test_support::AnswerHold>();
    LoopbackHttpServer::Response slow = answer(200, json(chatJson(700, 42, kMe)));
    slow.hold = hold;
    w.proxy.next("post", "/42/chats", slow);
    w.bloc->add(TicketChatSendChat{SendChatParams{"mine", 42}});
    ASSERT_TRUE(w.waitFor([](const TicketChatFeatureState& s) { return isLoading(s.sendChat); }));
    // The loading state only shows that the bloc has begun to send. Waiting for the hold makes
    // sure that the request has reached the server before the broadcast goes out.
    ASSERT_TRUE(test_support::waitUntil([&] { return hold->holding() == 1; }));
    chatInsert(700, 42, kMe);
    ASSERT_TRUE(w.waitFor([](const TicketChatFeatureState& s) { return s.selectedTicket->msgs.comments.size() == 1; }));
    // The author is the user, so the message does not count as unread; the send stays in its
    // loading state until its own answer comes.
    EXPECT_EQ(w.bloc->state().selectedTicket->unreadComments, 0);
    EXPECT_TRUE(isLoading(w.bloc->state().sendChat));
    hold->release();
    ASSERT_TRUE(w.waitFor([](const TicketChatFeatureState& s) { return isLoaded(s.sendChat); }));
    EXPECT_EQ(ChatsWorld::messageIds(*w.bloc->state().selectedTicket), (QList<qint64>{700}));
    // The local entry made when sending is settled by the answer: it takes the received status and
    // does not become a second message.
    EXPECT_EQ(w.bloc->state().selectedTicket->msgs.localeMsg[0].status, chats::MessageStatus::recieved);
}

TEST_F(LiveTicketsTest, ChangesDuringTheFetchOfAnUnlistedTicketStay) {
    w.loadMain({{.id = 1}});
    auto hold = std::make_shared<test_support::AnswerHold>();
    LoopbackHttpServer::Response slow = answer(200, ticketsPage({{.id = 8}}));
    slow.hold = hold;
    w.proxy.next("get", "?search=8", slow);
    // Ticket 8 is not listed, so this message starts the fetch, which the hold keeps open while
    // ticket 4 comes in.
    chatInsert(60, 8);
    ASSERT_TRUE(test_support::waitUntil([&] { return hold->holding() == 1; }));
    ticketInfo("insert", {.id = 4});
    ASSERT_TRUE(w.waitFor([&](const TicketChatFeatureState&) { return w.listed(4).has_value(); }));
    EXPECT_FALSE(w.listed(8).has_value());
    hold->release();
    ASSERT_TRUE(w.waitFor([&](const TicketChatFeatureState&) { return w.listed(8).has_value(); }));
    // Ticket 4 went above 1 during the fetch, and 8 lands above both. A fetch that put back the
    // list from its start would lose 4.
    EXPECT_EQ(w.mainIds(), (QList<qint64>{8, 4, 1}));
}

TEST_F(LiveTicketsTest, WithoutANavigatorEveryMessageIsDropped) {
    w.loadMain({{.id = 1}});
    navigator = false;
    ticketInfo("insert", {.id = 3});
    chatInsert(50, 1);
    // Both pushes must be handled while the flag is still false; switching it back earlier would
    // let them through and void the check.
    w.settle();
    navigator = true;
    // With the bloc reachable again the marker passes, and the list still holds only ticket 1:
    // dropped broadcasts are not kept for later.
    drain();
    EXPECT_EQ(w.mainIds(), (QList<qint64>{1}));
}

TEST_F(LiveTicketsTest, ADroppedLinkReloadsWhatWasMissedOnce) {
    w.loadMain({{.id = 1, .messages = {10}}, {.id = 2}});
    w.bloc->add(TicketChatSelectTicket{*w.listed(1)});
    int resubscribed = 0;
    // The test itself turns the manager's signal into the bloc event. The channel filter keeps
    // other channels from adding to the count or setting off another reload.
    QObject::connect(manager.get(), &WebSocketManager::channelResubscribed, [&](const QString& channel) {
        if (channel != kChannel) return;
        ++resubscribed;
        w.bloc->add(TicketChatResubscribed{});
    });
    // Both answers are queued before the link drops, as the reload may follow at once. This page
    // leaves out ticket 1, adds 5 and changes 2.
    w.proxy.next("get", "?per_page=10", answer(200, ticketsPage({{.id = 5}, {.id = 2, .status = "complete"}})));
    w.proxy.next("get", "/1/chats?cursor=null", answer(200, chatsPage(1, {11, 10}, std::nullopt, false)));
    pusher.dropConnections();
    ASSERT_TRUE(w.waitFor([](const TicketChatFeatureState& s) { return s.selectedTicket && s.selectedTicket->msgs.comments.size() == 2; }));
    w.settle();
    EXPECT_EQ(resubscribed, 1);
    // New tickets go on top and listed ones keep their places: {1, 2} reloaded with {5, 2} gives
    // {5, 1, 2}. Ticket 1 stays although the page lacks it, and 2 takes its new status where it
    // stands.
    EXPECT_EQ(w.mainIds(), (QList<qint64>{5, 1, 2}));
    EXPECT_EQ(w.listed(2)->status, "complete");
    EXPECT_EQ(ChatsWorld::messageIds(*w.bloc->state().selectedTicket), (QList<qint64>{11, 10}));
    // Two calls in all: the first load and a single reload after the drop.
    EXPECT_EQ(w.proxyCalls("get", "?per_page=10"), 2);
}
