/*
 * Runs the ticket chat bloc against a loopback HTTP server and checks the states it publishes, the
 * requests it sends, and the tickets and messages it keeps. A test first sets up the proxy's
 * answers, then adds events to the bloc and waits until a state satisfies a predicate. Answers
 * must be in place before the event that asks for them. Where an in-between state matters, the
 * answer carries a hold: the test waits until the request is held, looks at the state, then
 * releases it. Several tests compare the open ticket with its copy in the main list, since both
 * have to follow a change.
 */
#include <gtest/gtest.h>

#include "features/chats/chats_world.h"
#include "support/posted_events.h"
#include "support/test_transport.h"

using namespace chats_test;

namespace {

// True only when the streaming slot holds loaded tickets that are not search results, so a search
// still on screen does not count as the main list.
bool mainLoaded(const TicketChatFeatureState& s) {
    const TicketChatLoaded* l = loadedOf(s.streaming);
    return l && !l->isSearch && l->tickets;
}

class TicketChatBlocTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so queued answers, request counts and bloc
    // state never carry over from one test to the next.
    void SetUp() override { w.start(); }
    ChatsWorld w;
};

}  // namespace

TEST_F(TicketChatBlocTest, PagesTheMainListOnceEachAndStopsAfterTheLast) {
    // Recording starts before the load, because the first state checked below is the loading one,
    // which is gone by the time the load has finished.
    std::vector<TicketChatFeatureState> states;
    QObject::connect(w.bloc.get(), &BlocBase::stateChanged, [&] { states.push_back(w.bloc->state()); });
    // The link holds only page=2, while the request answered below also has per_page=10: the page
    // size has to be added when the link is followed.
    const QString next = TestTransport::tenantBaseUrl("acme") + "/api/tickets-list?page=2";
    w.loadMain({{.id = 1}, {.id = 2}}, next);
    ASSERT_FALSE(states.empty());
    EXPECT_TRUE(isLoading(states.front().streaming));
    EXPECT_EQ(w.mainIds(), (QList<qint64>{1, 2}));

    // The next page repeats ticket 2: only the new one is added, after the others.
    w.proxy.always("GET", "/api/tickets-list?page=2&per_page=10", answer(200, ticketsPage({{.id = 2}, {.id = 3}})));
    ASSERT_TRUE(w.run(TicketChatFetchTickets{false}, [](const TicketChatFeatureState& s) {
        return s.tickets && s.tickets->tickets.size() == 3;
    }));
    EXPECT_EQ(w.mainIds(), (QList<qint64>{1, 2, 3}));
    // The second page was built without a next link, and that is what marks the end of the list.
    EXPECT_EQ(loadedOf(w.bloc->state().streaming)->hasReachedMax, true);

    // Counts every request at the server, not just list calls, so a fetch past the end shows up
    // whatever address it uses.
    const int before = w.world.server.requestCount();
    w.bloc->add(TicketChatFetchTickets{false});
    w.settle();
    EXPECT_EQ(w.world.server.requestCount(), before);
}

TEST_F(TicketChatBlocTest, SearchPagesNeverListATicketTwiceAndReturningShowsTheMainList) {
    w.loadMain({{.id = 1}});
    // This link does not carry the search text, yet the second search request must have both
    // page=2 and search=a%20b, so the query has to be remembered between pages.
    const QString next = TestTransport::tenantBaseUrl("acme") + "/api/tickets-list?page=2";
    w.proxy.next("get", "?search=a%20b", answer(200, ticketsPage({{.id = 5}, {.id = 6}}, next)));
    w.bloc->add(TicketChatStarted{false, true});
    ASSERT_TRUE(w.run(TicketChatSearchTickets{QStringLiteral("a b")},
                      [](const TicketChatFeatureState& s) { return s.isSearch(); }));
    EXPECT_EQ(w.bloc->lastQuery(), QStringLiteral("a b"));
    w.proxy.always("GET", "/api/tickets-list?page=2&search=a%20b", answer(200, ticketsPage({{.id = 6}, {.id = 7}})));
    // A search event without text asks for the next page of the current query. Pages {5, 6} and
    // {6, 7} share ticket 6, so the result is three tickets, not four.
    ASSERT_TRUE(w.run(TicketChatSearchTickets{}, [](const TicketChatFeatureState& s) {
        const TicketChatLoaded* l = loadedOf(s.streaming);
        return l && l->tickets && l->tickets->tickets.size() == 3;
    }));
    EXPECT_EQ(w.mainIds(), (QList<qint64>{1}));  // the main list stays as it was
    ASSERT_TRUE(w.run(TicketChatReturnMainList{}, [](const TicketChatFeatureState& s) { return mainLoaded(s); }));
    // One ticket is the main list; three would mean the search results were still showing.
    EXPECT_EQ(loadedOf(w.bloc->state().streaming)->tickets->tickets.size(), 1);
}

TEST_F(TicketChatBlocTest, StartedWithBothFlagsPublishesOneFreshState) {
    w.loadMain({{.id = 1}});
    // Connected after the load, so only changes caused by the start event are counted.
    int changes = 0;
    QObject::connect(w.bloc.get(), &BlocBase::stateChanged, [&] { ++changes; });
    w.bloc->add(TicketChatStarted{true, true});
    w.settle();
    // A second change would mean listeners could see a state with only part of the reset done.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(isInitial(w.bloc->state().streaming));
    EXPECT_TRUE(isInitial(w.bloc->state().createTicket));
    EXPECT_FALSE(w.bloc->state().tickets);
    EXPECT_FALSE(w.bloc->state().selectedTicket);
}

TEST_F(TicketChatBlocTest, SelectingAnUnreadTicketShowsItAtOnceAndMarksItReadOnce) {
    w.loadMain({{.id = 42, .unread = 3, .messages = {100, 99}}});
    // Holding the answer keeps the ticket unread long enough to check it; otherwise the count
    // could fall to 0 before the checks below.
    auto hold = std::make_shared<test_support::AnswerHold>();
    LoopbackHttpServer::Response slow = answer(200, okAnswer());
    slow.hold = hold;
    w.proxy.next("get", "/42", slow);
    // This is a copy, so the repeated events below all carry the old count of 3, even after the
    // listed ticket has been marked read.
    const Ticket t = *w.listed(42);
    w.bloc->add(TicketChatSelectTicket{t});
    ASSERT_TRUE(w.waitFor([](const TicketChatFeatureState& s) { return s.selectedTicket && s.showTicketInfo; }));
    EXPECT_EQ(w.bloc->state().selectedTicket->unreadComments, 3);
    EXPECT_TRUE(w.bloc->state().hasUnReadChats());
    // Every drawing of the chat asks again: the one request under way serves them all.
    for (int i = 0; i < 5; ++i) w.bloc->add(TicketChatMarkAsRead{t});
    // Once the request is held, the posted events are drained so that the repeats are handled
    // while it is still under way. Released earlier, the answer could arrive first and the test
    // would not cover overlapping calls.
    ASSERT_TRUE(test_support::waitUntil([&] { return hold->holding() == 1; }));
    ASSERT_TRUE(test_support::drainPostedEvents());
    hold->release();
    ASSERT_TRUE(w.waitFor([](const TicketChatFeatureState& s) { return s.selectedTicket->unreadComments == 0; }));
    w.settle();
    EXPECT_EQ(w.proxyCalls("get", "/42"), 1);
    EXPECT_EQ(w.listed(42)->unreadComments, 0);
    EXPECT_FALSE(w.bloc->state().hasUnReadChats());
    for (const chats::Chat& c : w.bloc->state().selectedTicket->msgs.comments) EXPECT_EQ(c.isReadApp, 1);
    // Deleting a read message keeps the count.
    ASSERT_TRUE(w.run(TicketChatDelChat{42, "100", "delete"}, [](const TicketChatFeatureState& s) {
        return s.selectedTicket->msgs.comments.size() == 1;
    }));
    // The count was already 0, so removing message 100 must not take it to -1.
    EXPECT_EQ(w.bloc->state().selectedTicket->unreadComments, 0);

    // The listed ticket now has no unread messages, so marking it read again sends nothing and the
    // call count stays at 1.
    w.bloc->add(TicketChatMarkAsRead{*w.listed(42)});
    w.settle();
    EXPECT_EQ(w.proxyCalls("get", "/42"), 1);
}

TEST_F(TicketChatBlocTest, OlderMessagesFirstReplaceTheEmbeddedOnesThenAppend) {
    w.loadMain({{.id = 42, .messages = {100}, .moreMessages = true}});
    // The first page repeats message 100, which the ticket already embeds. Appending it would give
    // 100, 100, 99, 98, so this page has to replace what is there. The cursor "c 2" must then go
    // out encoded as c%202.
    w.proxy.next("get", "/42/chats?cursor=null", answer(200, chatsPage(42, {100, 99, 98}, QStringLiteral("c 2"), true)));
    w.proxy.next("get", "/42/chats?cursor=c%202", answer(200, chatsPage(42, {97, 96}, std::nullopt, false)));
    w.bloc->add(TicketChatSelectTicket{*w.listed(42)});
    // Selecting the ticket and this one fetch must between them bring in both pages: 3 + 2 = 5
    // messages.
    ASSERT_TRUE(w.run(TicketChatFetchChat{}, [](const TicketChatFeatureState& s) {
        return s.selectedTicket && s.selectedTicket->msgs.comments.size() == 5;
    }));
    EXPECT_EQ(ChatsWorld::messageIds(*w.bloc->state().selectedTicket), (QList<qint64>{100, 99, 98, 97, 96}));
    EXPECT_FALSE(w.bloc->state().selectedTicket->msgs.pagination.hasMorePages);
    EXPECT_EQ(ChatsWorld::messageIds(*w.listed(42)).size(), 5);
    // With hasMorePages false, another fetch must not reach the server.
    const int calls = w.world.server.requestCount();
    w.bloc->add(TicketChatFetchChat{});
    w.settle();
    EXPECT_EQ(w.world.server.requestCount(), calls);
}

TEST_F(TicketChatBlocTest, AMessageShowsPendingAtOnceAndTheAnswerTakesItsPlace) {
    w.loadMain({{.id = 42}});
    w.bloc->add(TicketChatSelectTicket{*w.listed(42)});
    auto first = std::make_shared<test_support::AnswerHold>();
    LoopbackHttpServer::Response slow = answer(200, json(chatJson(500, 42, kMe, 1, "first")));
    slow.hold = first;
    // Queued answers are used in order: the first send gets the held success, the second the
    // server error. The 500 in the first answer is a message id, the one in the second an HTTP
    // status.
    w.proxy.next("post", "/42/chats", slow);
    w.proxy.next("post", "/42/chats", answer(500, json(QJsonObject{{"message", QJsonObject{{"en", "No"}, {"ar", "لا"}}}})));
    w.bloc->add(TicketChatSendChat{SendChatParams{"first", 42}});
    w.bloc->add(TicketChatSendChat{SendChatParams{"second", 42}});
    // Both copies show while the first is still under way.
    ASSERT_TRUE(w.waitFor([](const TicketChatFeatureState& s) { return s.selectedTicket->msgs.localeMsg.size() == 2; }));
    ASSERT_TRUE(test_support::waitUntil([&] { return first->holding() == 1; }));
    for (const chats::LocalMessage& m : w.bloc->state().selectedTicket->msgs.localeMsg)
        EXPECT_EQ(m.status, chats::MessageStatus::pending);
    first->release();
    ASSERT_TRUE(w.waitFor([](const TicketChatFeatureState& s) {
        return errorOf(s.sendChat) && s.selectedTicket->msgs.localeMsg[1].status == chats::MessageStatus::failed;
    }));
    const Ticket t = *w.bloc->state().selectedTicket;
    // A delivered message keeps its local entry, marked as received, while the server's copy joins
    // the comments. Index 1 therefore still means the second message.
    EXPECT_EQ(t.msgs.localeMsg[0].status, chats::MessageStatus::recieved);
    EXPECT_EQ(ChatsWorld::messageIds(t), (QList<qint64>{500}));
    // The sends went in the order typed.
    const auto bodies = w.proxyBodies();
    // The real verb travels in the body of a proxied request, so filtering on it leaves out the
    // reads.
    QStringList sent;
    for (const QJsonObject& b : bodies)
        if (b.value("method") == "post") sent.append(b.value("message").toString());
    EXPECT_EQ(sent, (QStringList{"first", "second"}));

    // Sent again: "sending" with the same id, then received.
    const chats::LocalMessage failed = t.msgs.localeMsg[1];
    auto resent = std::make_shared<test_support::AnswerHold>();
    LoopbackHttpServer::Response again = answer(200, json(chatJson(501, 42, kMe, 1, "second")));
    again.hold = resent;
    w.proxy.next("post", "/42/chats", again);
    // Passing the failed local message instead of new parameters reuses its entry: same index,
    // same id.
    w.bloc->add(TicketChatSendChat{failed});
    ASSERT_TRUE(w.waitFor([&](const TicketChatFeatureState& s) {
        return s.selectedTicket->msgs.localeMsg[1].status == chats::MessageStatus::sending;
    }));
    EXPECT_EQ(w.bloc->state().selectedTicket->msgs.localeMsg[1].id, failed.id);
    resent->release();
    ASSERT_TRUE(w.waitFor([](const TicketChatFeatureState& s) {
        return s.selectedTicket->msgs.localeMsg[1].status == chats::MessageStatus::recieved;
    }));
    // Newest first: 501 goes in front of 500.
    EXPECT_EQ(ChatsWorld::messageIds(*w.bloc->state().selectedTicket), (QList<qint64>{501, 500}));
}

TEST_F(TicketChatBlocTest, AnAnswerArrivingAfterAnotherTicketOpenedGoesToItsOwnTicket) {
    w.loadMain({{.id = 1}, {.id = 2}});
    w.bloc->add(TicketChatSelectTicket{*w.listed(1)});
    auto hold = std::make_shared<test_support::AnswerHold>();
    LoopbackHttpServer::Response slow = answer(200, json(chatJson(300, 1, kMe)));
    slow.hold = hold;
    w.proxy.next("post", "/1/chats", slow);
    w.bloc->add(TicketChatSendChat{SendChatParams{"to one", 1}});
    ASSERT_TRUE(w.waitFor([](const TicketChatFeatureState& s) { return s.selectedTicket->msgs.localeMsg.size() == 1; }));
    // The send must have reached the server before the other ticket opens, so that its answer
    // really arrives after the switch.
    ASSERT_TRUE(test_support::waitUntil([&] { return hold->holding() == 1; }));
    w.bloc->add(TicketChatSelectTicket{*w.listed(2)});
    ASSERT_TRUE(w.waitFor([](const TicketChatFeatureState& s) { return s.selectedTicket && s.selectedTicket->id == 2; }));
    // The send's progress belongs to the whole feature state, not to the open ticket, so switching
    // tickets leaves it loading.
    EXPECT_TRUE(isLoading(w.bloc->state().sendChat));
    hold->release();
    ASSERT_TRUE(w.waitFor([](const TicketChatFeatureState& s) { return isLoaded(s.sendChat); }));
    EXPECT_TRUE(w.bloc->state().selectedTicket->msgs.comments.isEmpty());
    EXPECT_TRUE(w.bloc->state().selectedTicket->msgs.localeMsg.isEmpty());
    // The answer is matched to ticket 1 in the list, although ticket 2 is the one open.
    EXPECT_EQ(ChatsWorld::messageIds(*w.listed(1)), (QList<qint64>{300}));
    EXPECT_EQ(w.listed(1)->msgs.localeMsg[0].status, chats::MessageStatus::recieved);
}

TEST_F(TicketChatBlocTest, ASecondCreationWhileOneRunsIsDropped) {
    auto hold = std::make_shared<test_support::AnswerHold>();
    LoopbackHttpServer::Response slow = answer(200, okAnswer());
    slow.hold = hold;
    w.proxy.next("post", "", slow);
    const CreateTicketParams p{"T", "D", "IT", "Bug", 4, std::nullopt};
    w.bloc->add(TicketChatCreateTicket{p});
    w.bloc->add(TicketChatCreateTicket{p});
    ASSERT_TRUE(test_support::waitUntil([&] { return hold->holding() == 1; }));
    w.bloc->add(TicketChatCreateTicket{p});  // and one while its request waits
    // The third event has to be handled while the first request is still held; after the release
    // it could count as a new creation and make a second call.
    ASSERT_TRUE(test_support::drainPostedEvents());
    hold->release();
    ASSERT_TRUE(w.waitFor([](const TicketChatFeatureState& s) { return isLoaded(s.createTicket); }));
    w.settle();
    EXPECT_EQ(w.proxyCalls("post", ""), 1);
    EXPECT_TRUE(isInitial(w.bloc->state().streaming));  // the next list load starts over
}

TEST_F(TicketChatBlocTest, AListThatDoesNotDecodeEndsInTheServerError) {
    // The status is 200 but "data" is a string instead of a list, so the failure can only come
    // from decoding.
    w.proxy.next("get", "?per_page=10", answer(200, json(QJsonObject{{"data", "nothing"}})));
    ASSERT_TRUE(w.run(TicketChatFetchTickets{true}, [](const TicketChatFeatureState& s) { return errorOf(s.streaming); }));
    EXPECT_EQ(errorOf(w.bloc->state().streaming)->failure, TicketChatRepositoryImpl::undecodable());
}

TEST_F(TicketChatBlocTest, AnotherUsersSignInFindsNoneOfTheFirstUsersTickets) {
    w.loadMain({{.id = 1, .unread = 2}});
    w.bloc->add(TicketChatSelectTicket{*w.listed(1)});
    w.bloc->add(TicketChatDeselectTicket{});
    // Waiting for triggerRebuild to turn false moves it away from its default, so the check after
    // sign-in shows it was really reset.
    ASSERT_TRUE(w.waitFor([](const TicketChatFeatureState& s) { return !s.triggerRebuild; }));
    w.signIn(8, QStringLiteral("globex"));
    // Comparing with a default state covers every compared field at once: a leftover ticket,
    // selection or flag would keep this wait from succeeding.
    ASSERT_TRUE(w.waitFor([](const TicketChatFeatureState& s) { return s == TicketChatFeatureState{}; }));
    EXPECT_TRUE(w.bloc->state().triggerRebuild);
    EXPECT_FALSE(w.bloc->lastQuery());
    // A list asked for afterwards starts from its first page.
    w.loadMain({{.id = 9}});
    // A list continued from the first user's would show {1, 9}.
    EXPECT_EQ(w.mainIds(), (QList<qint64>{9}));
}
