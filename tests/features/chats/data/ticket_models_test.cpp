/*
 * Pins down how ticket and chat JSON becomes models and entities, and how the request parameters
 * are written out. Most tests start from the builders in chats_world.h, change or pick out one
 * detail, and run it through the mapper and toEntity, so no server or session takes part. The rest
 * check the equality, participant and describe() rules of the entities themselves.
 */
#include <gtest/gtest.h>

#include "core/helpers/json_read.h"
#include "features/chats/data/models/ticket_to_entity.h"
#include "features/chats/chats_world.h"

using namespace chats_test;

TEST(TicketModelsTest, AnEmbeddedEmptyPageHasNoMessagesNoCursorsAndNoMorePages) {
    TicketFields fields;
    const Ticket t = ticketEntity(fields);
    EXPECT_TRUE(t.msgs.comments.isEmpty());
    EXPECT_TRUE(t.msgs.localeMsg.isEmpty());
    // The embedded comments carry no page size, so this 10 is supplied by the mapping.
    EXPECT_EQ(t.msgs.pagination.perPage, 10);
    EXPECT_FALSE(t.msgs.pagination.nextCursor);
    EXPECT_FALSE(t.msgs.pagination.prevCursor);
    EXPECT_FALSE(t.msgs.pagination.hasMorePages);
    EXPECT_EQ(t.ticketType, "--");
    EXPECT_EQ(t.responsibleUser->name, "Omar");
}

TEST(TicketModelsTest, OnlyTheBooleanTrueMeansMoreEmbeddedPages) {
    // The string "true" and the number 1 count as false: the flag is not converted from other JSON
    // types.
    const struct {
        QJsonValue flag;
        bool more;
    } cases[] = {{true, true}, {false, false}, {QStringLiteral("true"), false}, {1, false}, {QJsonValue::Null, false}};
    for (const auto& c : cases) {
        const ChatListModel m = ChatListModelMapper::fromMap(QJsonObject{{"data", QJsonArray{}}, {"has_more_page", c.flag}});
        EXPECT_EQ(m.pagination.hasMorePages, c.more) << QJsonDocument(QJsonObject{{"f", c.flag}}).toJson().toStdString();
    }
}

TEST(TicketModelsTest, AChatPageReadsItsCommentsAndCursor) {
    const ChatListModel m = ChatListModelMapper::fromMap(parse(chatsPage(4, {11, 12}, QStringLiteral("c2"), true)));
    ASSERT_EQ(m.data.size(), 2);
    EXPECT_EQ(m.data[0].id, 11);
    EXPECT_EQ(m.pagination.nextCursor, QStringLiteral("c2"));
    EXPECT_TRUE(m.pagination.hasMorePages);
}

TEST(TicketModelsTest, AWrappedAndABareMessageDecodeAlikeAndTakeTheOriginalText) {
    // The markup in the text is kept as it is. Had the text field been read, the result would be
    // "<p><b>hi</b></p>".
    const QJsonObject bare = chatJson(7, 4, 9, 0, QStringLiteral("<b>hi</b>"));
    const ChatModel a = ChatModelMapper::fromMap(bare);
    const ChatModel b = ChatModelMapper::fromMap(QJsonObject{{"comment", bare}});
    EXPECT_EQ(a, b);
    EXPECT_EQ(toEntity(a).text, "<b>hi</b>");
}

TEST(TicketModelsTest, TimesAreKeptInLocalTimeAndReadInTheLanguage) {
    // The expected value is converted with the machine's own zone, so the test holds in any time
    // zone.
    const QDateTime created = QDateTime::fromString(kCreated, Qt::ISODate);
    EXPECT_EQ(toEntity(ChatModelMapper::fromMap(chatJson(1, 1))).createdAt, created.toLocalTime());
    EXPECT_EQ(ticketEntity(TicketFields{}).createdAt, created.toLocalTime());
    // Needed besides the comparisons above, because QDateTime equality compares instants and a UTC
    // value would pass them.
    EXPECT_EQ(toEntity(ChatModelMapper::fromMap(chatJson(1, 1))).createdAt.timeSpec(), Qt::LocalTime);
    // Messages and tickets read alike, with a blank after the comma.
    const QDateTime local(QDate(2024, 3, 5), QTime(14, 7));
    EXPECT_EQ(ticket_display::timeText(local, false), "Mar 5, 2:07 PM");
    EXPECT_EQ(ticket_display::timeText(local, true), u"5 مارس، 2:07 م"_qs);
    // An invalid time gives an empty text, not a placeholder.
    EXPECT_EQ(ticket_display::timeText(QDateTime(), true), QString());
}

TEST(TicketModelsTest, ABrokenTicketOrPageFailsToDecode) {
    const std::function<void(QJsonObject&)> breaks[] = {
        [](QJsonObject& t) { t.remove("creator_user"); },
        [](QJsonObject& t) { t.remove("created_for_user"); },
        [](QJsonObject& t) { t.remove("comments"); },
        [](QJsonObject& t) { t.insert("created_at", "yesterday"); },
        [](QJsonObject& t) { t.insert("id", QJsonValue::Null); },
    };
    for (const auto& breakIt : breaks) {
        // Starts from a fresh valid ticket for each break, so one fault at a time is tried.
        QJsonObject t = ticketJson(TicketFields{});
        breakIt(t);
        // Mapping and entity conversion sit in one expression, so the failure may come from either
        // step.
        EXPECT_ANY_THROW(toEntity(TicketModelMapper::fromMap(t)));
    }
    // This page holds an empty ticket list and nothing else, and here the type of the error is
    // pinned as well.
    EXPECT_THROW(TicketChatResponseMapper::fromMap(QJsonObject{{"tickets", QJsonArray{}}}), JsonReadError);
}

TEST(TicketModelsTest, UsersEqualByIdentityChatsById) {
    // Two users built from equal values still differ, since a UserRef compares as a reference.
    const UserRef a = toEntity(UserModel{1, QStringLiteral("A"), {}});
    const UserRef b = toEntity(UserModel{1, QStringLiteral("A"), {}});
    EXPECT_NE(a, b);
    EXPECT_EQ(toEntity(UserModel{{}, {}, {}})->name, "--");
    // The two chats share id 5 and differ in text and author, yet compare equal. Code that must
    // notice an edited message cannot rely on ==.
    chats::Chat one{5, "x", 1, {}, 0, a};
    chats::Chat two{5, "y", 2, {}, 1, b};
    EXPECT_EQ(one, two);
}

TEST(TicketModelsTest, CreateTicketParamsHoldTheEightKeysInOrder) {
    CreateTicketParams p{"T", "D", "IT", "Bug", 4, std::nullopt};
    // Severity and status are not among the arguments and come out as "medium" and "open".
    // Comparing the whole string fixes the key order, and shows that an unset user is written as
    // null instead of dropped.
    EXPECT_EQ(p.toJson().toJson(),
              R"({"title":"T","description":"D","category":"IT","type":"Bug","severity":"medium","status":"open","ticket_type_id":4,"created_for_user_id":null})");
    p.createdForUserId = 12;
    EXPECT_TRUE(p.toJson().toJson().endsWith(R"("created_for_user_id":12})"));
    EXPECT_EQ(SendChatParams({"hi", 42}).urlPath(), "/42/chats");
}

TEST(TicketModelsTest, ParticipantsJoinAndGrowOnlyByNewIds) {
    Ticket t = ticketEntity(TicketFields{.participants = {1, 2}});
    EXPECT_EQ(t.getParticipants(), "Person 1, Person 2");
    // Id 2 is already present, so the new name "again" adds nobody and the size stays 2; id 3 is
    // new and makes it 3.
    EXPECT_EQ(t.updateParticipants(toEntity(UserModel{2, QStringLiteral("again"), {}})).size(), 2);
    EXPECT_EQ(t.updateParticipants(toEntity(UserModel{3, QStringLiteral("new"), {}})).size(), 3);
}

TEST(TicketModelsTest, DescriptionsCarryLengthsNotTexts) {
    // The same words go into the free-text fields of each type, so a describe() that printed one
    // of those fields would fail here.
    const QString secret = QStringLiteral("my private words");
    chats::LocalMessage local{"id", secret, {}, true, chats::MessageStatus::pending};
    EXPECT_FALSE(local.describe().contains(secret));
    EXPECT_FALSE(SendChatParams({secret, 1}).describe().contains(secret));
    EXPECT_FALSE((CreateTicketParams{secret, secret, "c", "t", 1, {}}).describe().contains(secret));
    chats::Chat chat{1, secret, 1, {}, 0, nullptr};
    EXPECT_FALSE(chat.describe().contains(secret));
}
