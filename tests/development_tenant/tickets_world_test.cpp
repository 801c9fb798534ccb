/*
 * Runs the program's ticket data source and repository against a development tenant, then looks at
 * the live broadcasts of a tickets world on its own. The first fixture sends requests as the
 * employee and checks the result in the next list, often beside the counters kept by the world
 * behind the server. The second fixture calls the world directly, records what it would send to
 * each person and decodes that with the program's realtime decoders. The tests depend on seeded
 * tickets with fixed numbers, such as 1002 and 1004, and on the order of their steps, as sending
 * or marking read changes later reads.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <set>

#include "core/networking/rest_exceptions.h"
#include "core/services/realtime/realtime_frames.h"
#include "features/chats/data/datasources/tickets_data_source.h"
#include "features/chats/data/mappers/ticket_payload_decoder.h"
#include "features/chats/data/repositories/ticket_chat_repository_impl.h"
#include "support/tenant/staff_client.h"
#include "support/tenant/staff_pages.h"
#include "support/tenant/tickets_world.h"

namespace {

using staff_pages::StaffClient;
using staff_pages::smallTenant;
using test_support::await;

const QString kPage = QStringLiteral("?per_page=10");

// The program's ticket data source and repository against the development tenant, signed in as
// the employee.
class TicketsTenantTest : public ::testing::Test {
protected:
    // The members are built in the order of their declaration: tenant, client, source, repository.
    // The world pointer reaches into the tenant's own module, so the tests can compare an answer
    // with the data behind it; the tenant owns it. The sign-in uses a non-fatal check because
    // gtest's fatal ones cannot be used in a constructor.
    TicketsTenantTest()
        : tenant(smallTenant()),
          device(tenant),
          source(std::make_shared<TicketsDataSourceImpl>(device.client, nullptr)),
          repository(source),
          world(dynamic_cast<TicketsWorld*>(tenant.module("tickets"))) {
        EXPECT_TRUE(device.signIn(DevelopmentTenant::employee()));
    }

    // Passing the next page's address from an earlier answer moves on; without one the list starts
    // from the top. A failed request is recorded and gives an empty page, so the caller's own
    // checks then fail as well.
    TicketChat list(std::optional<QString> next = std::nullopt, const QString& query = kPage) {
        Result<TicketChat> page = await(repository.fetchTicket(ApiPaginationParams{std::move(next), query}));
        EXPECT_TRUE(page.has_value()) << (page ? "" : page.error().en.toStdString());
        return page.value_or(TicketChat{});
    }
    // Returns a pointer into the given page, so it is valid only while that page lives and is not
    // assigned again. Null means that the page does not hold the ticket.
    const Ticket* listed(const TicketChat& page, qint64 id) {
        for (const Ticket& t : page.tickets)
            if (t.id == id) return &t;
        return nullptr;
    }

    DevelopmentTenant tenant;
    StaffClient device;
    std::shared_ptr<TicketsDataSourceImpl> source;
    TicketChatRepositoryImpl repository;
    TicketsWorld* world;
};

TEST_F(TicketsTenantTest, TheListPagesThroughTheEmployeesTicketsWithTheirUnreadCountsAndSearch) {
    // The expected figures come from the world itself rather than from fixed numbers, so the
    // seeded data can grow as long as the tickets still fit on two pages.
    const std::vector<TicketsWorld::Ticket> mine = world->ticketsOf(9);
    // More than one page of ten is needed for the next address to exist.
    ASSERT_GT(mine.size(), 10u);
    const TicketChat first = list();
    ASSERT_EQ(first.tickets.size(), 10);
    EXPECT_EQ(first.pagination.total, int(mine.size()));
    ASSERT_TRUE(first.pagination.nextPageUrl.has_value());
    const TicketChat second = list(first.pagination.nextPageUrl);
    EXPECT_EQ(first.tickets.size() + second.tickets.size(), qsizetype(mine.size()));
    EXPECT_FALSE(second.pagination.nextPageUrl.has_value());
    std::set<qint64> ids;
    qint64 unread = 0;
    for (const TicketChat* page : {&first, &second})
        for (const Ticket& t : page->tickets) {
            // Inserting an id that is already there returns false, so a ticket that appears on
            // both pages is caught.
            EXPECT_TRUE(ids.insert(t.id).second) << "ticket " << t.id << " listed twice";
            unread += t.unreadComments;
            EXPECT_NE(t.creatorUser->name, u"--");
        }
    // The total on the first page must cover both pages, so it is compared with the sum over all
    // the tickets and not with that page's own.
    EXPECT_EQ(first.totalUnreadComments, unread);
    EXPECT_GT(unread, 0);
    EXPECT_EQ(listed(first, 1001), nullptr) << "the cashier's ticket is not the employee's";

    // The search text is matched against the ticket number here and against words below.
    const TicketChat byId = list(std::nullopt, QStringLiteral("?search=1002"));
    ASSERT_EQ(byId.tickets.size(), 1);
    EXPECT_EQ(byId.tickets[0].title, QStringLiteral("طلب تصحيح الحضور"));
    // The space must be encoded to travel in a query: the text goes out as "annual%20LEAVE". The
    // ticket found is closed, so the search is not limited to open ones.
    const TicketChat byWord = list(std::nullopt, QStringLiteral("?search=") + QUrl::toPercentEncoding("annual LEAVE"));
    ASSERT_EQ(byWord.tickets.size(), 1);
    EXPECT_EQ(byWord.tickets[0].status, u"closed");
}

TEST_F(TicketsTenantTest, MessagesReadBackByCursorAndAReadMarkAndANewMessageChangeTheNextRead) {
    TicketChat page = list();
    const Ticket* ticket = listed(page, 1002);
    ASSERT_NE(ticket, nullptr);
    // The single unread message agrees with the newest message further down, whose read flag is
    // still 0.
    EXPECT_EQ(ticket->unreadComments, 1);
    EXPECT_EQ(ticket->msgs.comments.size(), 3);
    EXPECT_EQ(ticket->msgs.comments.front().user->name, u"Support Team");

    const Result<chats::ChatList> newest = await(repository.fetchChats(ApiPaginationParams{std::nullopt, "/1002/chats?cursor=null"}));
    ASSERT_TRUE(newest.has_value());
    ASSERT_EQ(newest->comments.size(), 3);
    EXPECT_GT(newest->comments[0].id, newest->comments[1].id) << "newest first";
    EXPECT_EQ(newest->comments[0].isReadApp, 0);
    EXPECT_FALSE(newest->pagination.hasMorePages);

    ASSERT_TRUE(await(repository.chatMarkRead(1002)).has_value());
    // The mark is checked by a new read. Assigning the page also ends the use of the earlier
    // ticket pointer, so the ticket is looked up again.
    page = list();
    EXPECT_EQ(listed(page, 1002)->unreadComments, 0);

    const Result<chats::Chat> sent = await(repository.sendChat(SendChatParams{QStringLiteral("Thank you, all fine now."), 1002}));
    ASSERT_TRUE(sent.has_value()) << sent.error().en.toStdString();
    EXPECT_EQ(sent->text, u"Thank you, all fine now.");
    EXPECT_EQ(sent->commentableId, 1002);
    EXPECT_EQ(sent->user->id, 9);
    page = list();
    // Sending moves the ticket to the top of the list, so from here on the first entry is the one
    // just written to.
    EXPECT_EQ(page.tickets[0].id, 1002) << "the latest activity comes first";
    EXPECT_EQ(page.tickets[0].msgs.comments.front().id, sent->id);
    EXPECT_EQ(page.tickets[0].unreadComments, 0) << "one's own message is read";

    // Older messages by cursor: a conversation longer than a page.
    for (int i = 0; i < 11; ++i) ASSERT_TRUE(await(repository.sendChat(SendChatParams{QStringLiteral("Note %1").arg(i), 1003})));
    const Result<chats::ChatList> top = await(repository.fetchChats(ApiPaginationParams{std::nullopt, "/1003/chats?cursor=null"}));
    ASSERT_TRUE(top.has_value());
    // Ticket 1003 holds 14 messages by now, the 11 notes and 3 from the seeded data: ten on this
    // page and four on the next.
    ASSERT_EQ(top->comments.size(), 10);
    // Both parts are needed, since the cursor is dereferenced to build the next request.
    ASSERT_TRUE(top->pagination.hasMorePages && top->pagination.nextCursor);
    const Result<chats::ChatList> older = await(repository.fetchChats(
        ApiPaginationParams{std::nullopt, QStringLiteral("/1003/chats?cursor=") + *top->pagination.nextCursor}));
    ASSERT_TRUE(older.has_value());
    EXPECT_EQ(older->comments.size(), 4);
    // The newest of the older page must lie below the oldest of the first, which rules out any
    // overlap between the two.
    EXPECT_LT(older->comments.front().id, top->comments.back().id);
    EXPECT_FALSE(older->pagination.hasMorePages);
    // One message on 1002 and eleven on 1003. Their texts all differ, so none counts as a repeat.
    EXPECT_EQ(world->records().value("messages").toInt(), 12);
    EXPECT_EQ(world->records().value("duplicated").toInt(), 0);
}

TEST_F(TicketsTenantTest, ATicketMadeFromTheFormsMetadataHeadsTheListAndARepeatIsCounted) {
    // Goes to the data source directly. The category and type references below point into this
    // response, so it must stay alive until the parameters are built.
    const TicketFieldsResponse fields = await(source->getFieldsData());
    ASSERT_FALSE(fields.categories.isEmpty());
    EXPECT_TRUE(fields.severities.contains("medium"));
    const TicketCategoryResponse& hr = fields.categories.last();
    // The test takes the last category by position, so this stops it if the tenant's order ever
    // changes.
    ASSERT_EQ(hr.category, u"HR & Attendance");
    const TicketTypeResponse& leave = hr.types.last();

    // The category and the type id are taken from the metadata just read, as the tenant refuses a
    // type that belongs to another category. The last number is the person the ticket is for.
    const CreateTicketParams params{QStringLiteral("Leave on 14 January"), QStringLiteral("A family occasion."), hr.category,
                                    leave.name, leave.id, 21};
    const Result<ApiResponse> made = await(repository.createTicket(params));
    ASSERT_TRUE(made.has_value()) << made.error().en.toStdString();
    EXPECT_EQ(made->message.value("en").toString(), u"The ticket was created.");
    const TicketChat page = list();
    const Ticket& top = page.tickets[0];
    EXPECT_EQ(top.title, params.title);
    EXPECT_EQ(top.status, u"open");
    // The parameters carry no severity, so this is the value the tenant gives a new ticket by
    // itself.
    EXPECT_EQ(top.severity, u"medium");
    EXPECT_EQ(top.ticketType, leave.name);
    EXPECT_EQ(top.createdForUser->name, u"ريم الشهري");
    EXPECT_EQ(world->records().value("opened").toInt(), 1);
    EXPECT_EQ(world->records().value("duplicated").toInt(), 0);

    // The repeat is accepted like the first one; only the counter tells them apart.
    ASSERT_TRUE(await(repository.createTicket(params)).has_value());
    EXPECT_EQ(world->records().value("duplicated").toInt(), 1);
}

// The development program's control: a support reply through /_dev/ shows in the next read and in the ledger.
TEST_F(TicketsTenantTest, ASupportReplyThroughTheControlShowsInTheNextReadAndTheLedger) {
    // The list is a temporary that lives to the end of this statement, so the count must be copied
    // out here and the pointer not kept.
    const qint64 before = listed(list(), 1004)->unreadComments;
    RestCallOptions reply;
    reply.isCentral = true;
    reply.body = QJsonObject{{"ticket_id", 1004}, {"text", "We are on it."}};
    EXPECT_EQ(await(device.client->post(QStringLiteral("_dev/ticket_reply"), reply)).statusCode, 200);
    const TicketChat page = list();
    // The reply counts as activity: it moves the ticket to the top, adds one unread message and
    // takes the ticket to "processing".
    EXPECT_EQ(page.tickets[0].id, 1004);
    EXPECT_EQ(page.tickets[0].unreadComments, before + 1);
    EXPECT_EQ(page.tickets[0].status, u"processing");
    EXPECT_EQ(page.tickets[0].msgs.comments.front().text, u"We are on it.");

    const HttpResponse ledger = await(device.client->get(QStringLiteral("_dev/ledger"), RestCallOptions{}));
    // A missing key on this path would read as 0, so the 1 also proves that the ledger has this
    // shape.
    EXPECT_EQ(ledger.data.toObject().value("modules").toObject().value("tickets").toObject().value("replies").toInt(), 1);
}

TEST_F(TicketsTenantTest, RefusalsCarryTheirStatusAndBothLanguages) {
    // All the cases go to one address by POST; the "method" and "query" fields in the body say
    // what is really asked.
    struct Case {
        const char* name;
        QJsonObject body;
        int status;
        QString en;
    };
    // The cases with a type id show how it is judged with its category: 1 is refused for
    // "Inventory", while 7 gets past that check and the request fails on the unknown person or the
    // empty title instead.
    const std::vector<Case> cases{
        {"an empty message", {{"message", "  "}, {"ticket_id", 1002}, {"method", "post"}, {"query", "/1002/chats"}}, 422,
         "The message field is required."},
        {"a message on a closed ticket", {{"message", "Hello"}, {"ticket_id", 1005}, {"method", "post"}, {"query", "/1005/chats"}}, 422,
         "The ticket is closed."},
        {"someone else's ticket", {{"message", "Hello"}, {"ticket_id", 1001}, {"method", "post"}, {"query", "/1001/chats"}}, 404,
         "The ticket was not found."},
        {"marking an unknown ticket", {{"query", "/999"}, {"method", "get"}}, 404, "The ticket was not found."},
        {"a cursor the tenant never gave", {{"query", "/1002/chats?cursor=xyz"}, {"method", "get"}}, 422, "The cursor is not valid."},
        {"a type of another category",
         {{"title", "T"}, {"description", "D"}, {"category", "Inventory"}, {"ticket_type_id", 1}, {"method", "post"}}, 422,
         "The selected ticket type is invalid."},
        {"a ticket for nobody",
         {{"title", "T"}, {"description", "D"}, {"category", "Inventory"}, {"ticket_type_id", 7}, {"created_for_user_id", 4242},
          {"method", "post"}},
         422, "The selected user is invalid."},
        {"no title", {{"title", ""}, {"description", "D"}, {"category", "Inventory"}, {"ticket_type_id", 7}, {"method", "post"}}, 422,
         "The title field is required."},
        {"an unknown method", {{"query", "/1002"}, {"method", "delete"}}, 422, "The method field must be get or post."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestCallOptions options;
        options.body = c.body;
        try {
            // Calls the client without the repository, so a refusal arrives as an exception. The
            // line after it is reached only when the tenant accepted the request, and that is the
            // failure.
            await(device.client->post(Env::ticket(), std::move(options)));
            ADD_FAILURE() << "accepted";
        } catch (const RestClientException& e) {
            EXPECT_EQ(e.statusCode.value_or(0), c.status);
            EXPECT_EQ(e.message.en, c.en);
            EXPECT_FALSE(e.message.ar.isEmpty());
            EXPECT_NE(e.message.ar, e.message.en);
        }
    }
    // No case may leave a message or a ticket behind, whatever its reason for the refusal.
    EXPECT_EQ(world->records().value("messages").toInt(), 0);
    EXPECT_EQ(world->records().value("opened").toInt(), 0);

    // A second client on the same tenant, so the signed-in one keeps its token. The request goes
    // through the repository, which reports the refusal as a failure result and not as an
    // exception.
    StaffClient stranger(tenant);
    stranger.forgeLocationToken();
    // The repository is a temporary, which works because the wait for its answer is part of the
    // same statement.
    const Result<TicketChat> refused =
        await(TicketChatRepositoryImpl(std::make_shared<TicketsDataSourceImpl>(stranger.client, nullptr)).fetchTicket({std::nullopt, kPage}));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().statusCode, 401);
}

TEST_F(TicketsTenantTest, TheEmployeeListFindsPeopleByNameAPageAtATime) {
    // The search is typed in lower case, yet it must find the capitalised name.
    const Result<TenantEmployeeSearchResult> found = await(repository.searchEmployee({std::nullopt, QStringLiteral("?search=faisal")}));
    ASSERT_TRUE(found.has_value());
    ASSERT_EQ(found->data.employees.size(), 1);
    EXPECT_EQ(found->data.employees[0]->name, u"Faisal Al-Dosari");

    const Result<TenantEmployeeSearchResult> first = await(repository.searchEmployee({std::nullopt, QStringLiteral("?per_page=4")}));
    ASSERT_TRUE(first.has_value());
    ASSERT_EQ(first->data.employees.size(), 4);
    ASSERT_TRUE(first->data.pagination.nextPageUrl.has_value());
    const Result<TenantEmployeeSearchResult> second =
        await(repository.searchEmployee({first->data.pagination.nextPageUrl, QStringLiteral("&per_page=4")}));
    ASSERT_TRUE(second.has_value());
    ASSERT_EQ(second->data.employees.size(), 4);
    EXPECT_NE(second->data.employees[0]->id, first->data.employees[0]->id);
    // The total counts all the matches, not the page: after two pages of four, two people are
    // still left.
    EXPECT_EQ(first->data.pagination.total, 10);
}

// The live side, on a module whose broadcasts are recorded: what reaches each person decodes with
// the program's own realtime decoders.
class TicketsLiveTest : public ::testing::Test {
protected:
    TicketsLiveTest() : world(live.context) {}

    // Hands the request straight to the world, with no server or sign-in between. A path the world
    // does not handle gives no response, and taking the value then throws and fails the test.
    TenantModule::Response post(const QJsonObject& body, const TenantAccount& as) {
        LoopbackHttpServer::Request request{"POST", u'/' + Env::ticket(), {}, {}, QJsonDocument(body).toJson()};
        return world.answer(request, TenantCaller{as, false}).value();
    }

    staff_pages::RecordingContext live;
    // A reference to the recorder's own list, so clearing it here empties the recorder. It must be
    // declared after the recorder it refers to.
    std::vector<staff_pages::Broadcast>& sent = live.sent;
    TicketsWorld world;
};

TEST_F(TicketsLiveTest, ASupportReplyTakesTheTicketInHandAndReachesItsPeople) {
    ASSERT_TRUE(world.control("ticket_reply", {{"ticket_id", 1004}, {"text", "A technician is on the way."}}).has_value());
    // The ticket's change first, then the message, to the administrator who raised it and the employee it is for.
    ASSERT_EQ(sent.size(), 4u);
    std::set<QString> channels;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const staff_pages::Broadcast& b = sent[i];
        channels.insert(b.channel);
        EXPECT_EQ(b.event, QString::fromLatin1(realtime_frames::kBroadcastNotification));
        // Reads the payload back out of the frame, so the packing is tested along with the fields.
        const std::optional<QJsonObject> payload = realtime_frames::dataText(b.frame());
        ASSERT_TRUE(payload.has_value());
        if (i < 2) {
            EXPECT_EQ(payload->value("feature_type").toString(), u"ticket-info");
            EXPECT_EQ(payload->value("opt").toString(), u"update");
            const auto ticket = ticket_payload_decoder::ticket(payload->value("ticket"));
            ASSERT_TRUE(ticket.has_value()) << ticket.error().toStdString();
            EXPECT_EQ(ticket->status, u"processing");
            EXPECT_EQ(ticket->responsibleUser->name, u"Support Team");
        } else {
            EXPECT_EQ(payload->value("feature_type").toString(), u"ticket-comment");
            // The event holds the message's id under "comment_id" while the decoder reads "id", so
            // the record is copied and the id added before decoding.
            QJsonObject record = *payload;
            record.insert("id", payload->value("comment_id"));
            const auto chat = ticket_payload_decoder::chat(record);
            ASSERT_TRUE(chat.has_value()) << chat.error().toStdString();
            EXPECT_EQ(chat->commentableId, 1004);
            EXPECT_EQ(chat->text, u"A technician is on the way.");
            // The message reaches its people as unread, which fits the unread count that a support
            // reply raises in the list.
            EXPECT_EQ(chat->isReadApp, 0);
        }
    }
    // The set folds the four broadcasts into two channels, whatever their order. The extra
    // parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(channels, (std::set<QString>{"private-notify.demo.5", "private-notify.demo.9"}));
    EXPECT_EQ(world.records().value("replies").toInt(), 1);
    EXPECT_EQ(world.ticket(1004)->comments.back().authorId, staff_pages::kSupportUserId);
}

TEST_F(TicketsLiveTest, AMessageReachesEveryoneOfTheTicketButItsAuthorAndANewTicketItsPerson) {
    const TenantModule::Response answer =
        post({{"message", "Still freezing at 3 PM."}, {"ticket_id", 1004}, {"method", "post"}, {"query", "/1004/chats"}},
             DevelopmentTenant::employee());
    ASSERT_EQ(answer.status, 200);
    // Ticket 1004 concerns two people; the employee wrote the message, so only the administrator
    // is told.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].channel, u"private-notify.demo.5");
    EXPECT_EQ(sent[0].data.value("feature_type").toString(), u"ticket-comment");

    // The recorder keeps adding, so it is emptied to count the new ticket's broadcasts alone.
    sent.clear();
    const TenantModule::Response made = post({{"title", "Scanner at counter 3"}, {"description", "It beeps but reads nothing."},
                                              {"category", "Technical Support"}, {"ticket_type_id", 4}, {"created_for_user_id", 9},
                                              {"method", "post"}},
                                             DevelopmentTenant::administrator());
    ASSERT_EQ(made.status, 200);
    // The same rule for a new ticket: the administrator who opens it hears nothing, and the person
    // it is for gets the single broadcast.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].channel, u"private-notify.demo.9");
    EXPECT_EQ(sent[0].data.value("opt").toString(), u"insert");
    EXPECT_TRUE(ticket_payload_decoder::ticket(sent[0].data.value("ticket")).has_value());
}

}  // namespace
