/*
 * Checks the requests that the ticket data source and repository send and what they make of the
 * answers, over real HTTP to the loopback server. Each test scripts an answer, awaits one
 * repository call, and then looks at the last request the server recorded, so the check has to
 * come before the next call. Failures arrive as a Result without a value, while calls made on the
 * data source directly return the bare value.
 */
#include <gtest/gtest.h>

#include "features/chats/chats_world.h"
#include "support/await.h"
#include "support/test_transport.h"

using namespace chats_test;
using test_support::await;

namespace {

class TicketsDataSourceTest : public ::testing::Test {
protected:
    // Signs in without building the bloc, so no state holder adds requests of its own between a
    // call and lastBody().
    void SetUp() override { w.signIn(); }
    QJsonObject lastBody() { return parse(w.world.server.lastRequest().body); }
    ChatsWorld w;
};

}  // namespace

TEST_F(TicketsDataSourceTest, TheFirstPagePostsTheQueryAndNextPagesGetTheirAddress) {
    w.proxy.next("get", "?per_page=10", answer(200, ticketsPage({{.id = 1}}, TestTransport::tenantBaseUrl("acme") + "/api/tickets-list?page=2")));
    const Result<TicketChat> first = await(w.repository->fetchTicket({std::nullopt, "?per_page=10"}));
    ASSERT_TRUE(first) << first.error().describe().toStdString();
    const QJsonObject body = lastBody();
    EXPECT_EQ(body.value("query"), "?per_page=10");
    EXPECT_EQ(body.value("method"), "get");
    EXPECT_EQ(body.value("tenant"), "acme");
    EXPECT_EQ(w.world.server.lastRequest().path, "/api/tickets");

    // The query is merged into the next-page address whether or not either side brings its own
    // "?". So "?page=2" with "?per_page=10" gives "page=2&per_page=10", an address without a query
    // gets "per_page=10" alone, and a query without its "?" joins in the same way.
    const struct {
        QString next;
        QString query;
        QString expected;
    } cases[] = {{"/api/tickets-list?page=2", "?per_page=10", "page=2&per_page=10"},
                 {"/api/tickets-list", "?per_page=10", "per_page=10"},
                 {"/api/tickets-list?page=3", "per_page=10", "page=3&per_page=10"}};
    for (const auto& c : cases) {
        // The answer is filed under the exact expected query. A wrongly joined address would get
        // the default answer, which holds no tickets, and the page would fail to decode.
        w.proxy.always("GET", "/api/tickets-list?" + c.expected, answer(200, ticketsPage({{.id = 2}})));
        const Result<TicketChat> page =
            await(w.repository->fetchTicket({TestTransport::tenantBaseUrl("acme") + c.next, c.query}));
        ASSERT_TRUE(page) << c.expected.toStdString() << page.error().describe().toStdString();
        EXPECT_EQ(w.world.server.lastRequest().method, "GET");
        EXPECT_EQ(w.world.server.lastRequest().query, c.expected);
    }
}

TEST_F(TicketsDataSourceTest, SendsMarksCreatesAndReadsTheMetadataThroughTheProxy) {
    w.proxy.next("post", "/42/chats", answer(200, json(chatJson(70, 42, kMe))));
    const Result<chats::Chat> sent = await(w.repository->sendChat({"hello", 42}));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->id, 70);
    QJsonObject body = lastBody();
    EXPECT_EQ(body.value("message"), "hello");
    EXPECT_EQ(body.value("ticket_id"), 42);
    EXPECT_EQ(body.value("method"), "post");
    EXPECT_EQ(body.value("query"), "/42/chats");
    // Compares the start of the raw body, because a parsed object would hide the order: the
    // parameters come first and the method after them.
    EXPECT_TRUE(w.world.server.lastRequest().body.startsWith(R"({"message":"hello","ticket_id":42,"method":"post")"));

    // Marking as read is a proxied "get" on the ticket's path. No answer is scripted, since the
    // default success is enough.
    ASSERT_TRUE(await(w.repository->chatMarkRead(42)));
    body = lastBody();
    EXPECT_EQ(body.value("query"), "/42");
    EXPECT_EQ(body.value("method"), "get");

    ASSERT_TRUE(await(w.repository->createTicket({"T", "D", "IT", "Bug", 4, std::nullopt})));
    EXPECT_TRUE(w.world.server.lastRequest().body.startsWith(
        R"({"title":"T","description":"D","category":"IT","type":"Bug","severity":"medium","status":"open","ticket_type_id":4,"created_for_user_id":null,"method":"post")"));
    // Creation sends no query key at all, which is why the proxy files it under ("post", "").
    EXPECT_FALSE(lastBody().contains("query"));

    w.proxy.next("get", "/metadata",
                 answer(200, json(QJsonObject{{"data", QJsonObject{{"categories", QJsonArray{QJsonObject{
                                                                      {"category", "IT"},
                                                                      {"types", QJsonArray{QJsonObject{{"name", "Bug"}, {"id", 4}}}}}}},
                                                                  {"statuses", QJsonArray{"open"}},
                                                                  {"severities", QJsonArray{"medium"}}}}})));
    // Called on the data source itself, so there is no Result to check first.
    const TicketFieldsResponse fields = await(w.source->getFieldsData());
    ASSERT_EQ(fields.categories.size(), 1);
    EXPECT_EQ(fields.categories[0].types[0].id, 4);
}

TEST_F(TicketsDataSourceTest, TheEmployeeSearchPostsItsQueryOrAppendsItToTheNextAddress) {
    const QByteArray page = json(QJsonObject{
        {"status", "success"},
        {"data", QJsonObject{{"employees", QJsonArray{user(1, "A")}},
                             {"pagination", QJsonObject{{"total", 1}, {"per_page", 10}, {"current_page", 1}}}}}});
    // Employee searches go to a path of their own, so their answers are set on the server by HTTP
    // method and not in the ticket proxy.
    w.world.server.on("POST", "/api/employees", answer(200, page));
    const Result<TenantEmployeeSearchResult> found = await(w.repository->searchEmployee({std::nullopt, "?search=a"}));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->data.employees.size(), 1);
    EXPECT_EQ(lastBody().value("query"), "?search=a");
    w.world.server.on("GET", "/api/employees", answer(200, page));
    // Here the extra query starts with "&" and is appended to an address that already has one,
    // giving "page=2&x=1".
    ASSERT_TRUE(await(w.repository->searchEmployee({TestTransport::tenantBaseUrl("acme") + "/api/employees?page=2", "&x=1"})));
    EXPECT_EQ(w.world.server.lastRequest().query, "page=2&x=1");
}

TEST_F(TicketsDataSourceTest, FailuresComeBackWithTheirIconsAndAnUndecodablePageAsTheServerError) {
    // The error answer carries its message in both languages; what is checked is the icon the
    // failure gets.
    w.proxy.next("get", "?per_page=10", answer(500, json(QJsonObject{{"message", QJsonObject{{"en", "Broken"}, {"ar", "معطل"}}}})));
    const Result<TicketChat> server = await(w.repository->fetchTicket({std::nullopt, "?per_page=10"}));
    ASSERT_FALSE(server);
    EXPECT_EQ(server.error().icon, FailureIcons::error);

    // The HTTP status is 200, but the ticket lacks its creator. The decoding error must come back
    // as the repository's undecodable() failure instead of an exception.
    QJsonObject broken = ticketJson({});
    broken.remove("creator_user");
    w.proxy.next("get", "?per_page=10",
                 answer(200, json(QJsonObject{{"data", QJsonObject{{"tickets", QJsonArray{broken}},
                                                                   {"pagination", QJsonObject{{"total", 1}, {"per_page", 10}, {"current_page", 1}}},
                                                                   {"total_unread_comments", 0}}}})));
    const Result<TicketChat> undecodable = await(w.repository->fetchTicket({std::nullopt, "?per_page=10"}));
    ASSERT_FALSE(undecodable);
    EXPECT_EQ(undecodable.error(), TicketChatRepositoryImpl::undecodable());

    // Without the "data" wrapper the answer is a failure too, not an empty list.
    w.proxy.next("get", "?per_page=10", answer(200, json(QJsonObject{{"tickets", QJsonArray{}}})));
    EXPECT_FALSE(await(w.repository->fetchTicket({std::nullopt, "?per_page=10"})));
}

TEST_F(TicketsDataSourceTest, ANextPageOnAnotherHostIsRefused) {
    const Result<TicketChat> page = await(w.repository->fetchTicket({QStringLiteral("https://evil.example/steal?page=2"), "?per_page=10"}));
    EXPECT_FALSE(page);
    // Going through the recorded requests shows that the path was not asked of the tenant's own
    // server instead.
    for (const auto& r : w.world.server.requests()) EXPECT_NE(r.path, "/steal");
}
