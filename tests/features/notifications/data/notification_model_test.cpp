/*
 * Checks how notification JSON becomes models and then domain entities, with no server involved.
 * Decoding comes first and throws JsonReadError when a required key is missing or has the wrong
 * shape; mapping to an entity follows and gives null for an unknown type. The tests take
 * well-formed JSON from shared builders and change one detail, so a result can be traced to that
 * detail. The page tests run the same path over a list, where an unknown kind is dropped but a
 * malformed entry fails the page.
 */
#include <gtest/gtest.h>

#include "core/helpers/json_read.h"
#include "features/notifications/data/models/notification_entity_mapper.h"
#include "features/notifications/domain/entities/option_notification_entity.h"
#include "features/notifications/domain/entities/selection_notification_entity.h"
#include "features/notifications/domain/entities/upload_files_notification_entity.h"
#include "features/notifications/notifications_world.h"

using namespace notifications_test;

namespace {
// Runs both steps, so an exception from either one comes out here. The result is null for an
// unknown type and must not be dereferenced without knowing the type.
NotificationRef entityOf(const QJsonObject& json) {
    return BaseNotificationEntityMapper::toEntity(BaseNotificationMapper::fromMap(json));
}
}  // namespace

TEST(NotificationModelTest, KindsAreChosenByTheExactTypeAndUnknownOnesGiveNoEntity) {
    EXPECT_EQ(entityOf(informative("1"))->kind(), NotificationKind::informative);
    EXPECT_EQ(entityOf(option("2"))->kind(), NotificationKind::option);
    EXPECT_EQ(entityOf(selection("3"))->kind(), NotificationKind::selection);
    EXPECT_EQ(entityOf(upload("4"))->kind(), NotificationKind::uploadFiles);
    // Tickets and tasks reuse the informative body with another "type", which shows that this key
    // decides the kind and the other fields do not.
    QJsonObject ticket = informative("5");
    ticket["type"] = "tickets";
    EXPECT_EQ(entityOf(ticket)->kind(), NotificationKind::ticket);
    ticket["type"] = "tasks";
    EXPECT_EQ(entityOf(ticket)->kind(), NotificationKind::taskAssign);

    // The same type in capitals is an unknown kind: it decodes, and is dropped.
    QJsonObject capital = option("6");
    capital["type"] = "FLUTTER-OPTION";
    EXPECT_NO_THROW(BaseNotificationMapper::fromMap(capital));
    EXPECT_EQ(entityOf(capital), nullptr);

    // Without "type" nothing decodes.
    QJsonObject untyped = informative("7");
    // A missing type is an error, whereas an unrecognised one is merely dropped after decoding.
    untyped.remove("type");
    EXPECT_THROW(BaseNotificationMapper::fromMap(untyped), JsonReadError);

    // An action without its keys fails the notification.
    EXPECT_THROW(entityOf(option("8", QJsonArray{QJsonObject{}})), JsonReadError);
}

TEST(NotificationModelTest, RequiredKeysAndShapesFailTheNotification) {
    struct Case {
        const char* what;
        QJsonObject json;
        // Whether decoding must throw. The cases run fromMap() alone, so a failure cannot come
        // from the later mapping to an entity.
        bool fails;
    };
    QJsonObject noTitleInfo = informative("1");
    noTitleInfo.remove("title");
    QJsonObject noTitleOption = option("2");
    // The same missing key is fatal here but harmless for the informative above: which keys are
    // required depends on the kind.
    noTitleOption.remove("title");
    QJsonObject noIcon = informative("3");
    noIcon.remove("icon");
    QJsonObject rowList = selection("4");
    // The row is a bare list of values, so its columns have no names; a row has to be an object.
    rowList["data"] = QJsonArray{QJsonArray{"A-1", 3}};
    QJsonObject nullText = informative("5");
    // The language key is present but its value is null, which is refused and not read as an empty
    // text.
    nullText["message"] = QJsonObject{{"en", QJsonValue::Null}};
    QJsonObject noActions = option("6");
    // An empty list of actions is valid; it is an action lacking its own keys that fails.
    noActions["actions"] = QJsonArray{};
    const std::vector<Case> cases{{"informative without title", noTitleInfo, false},
                                  {"option without title", noTitleOption, true},
                                  {"informative without icon", noIcon, true},
                                  {"a row given as a list", rowList, true},
                                  {"a null text in a text map", nullText, true},
                                  {"an option with an empty action list", noActions, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fails) EXPECT_THROW(BaseNotificationMapper::fromMap(c.json), JsonReadError);
        else EXPECT_NO_THROW(BaseNotificationMapper::fromMap(c.json));
    }
    // The informative without a title gets empty texts in both languages.
    const NotificationRef untitled = entityOf(noTitleInfo);
    EXPECT_EQ(untitled->title.of("en"), "");
    EXPECT_EQ(untitled->title.of("ar"), "");
    // The key is checked as well, because an empty text from of() alone would not prove that the
    // entry exists.
    EXPECT_TRUE(untitled->title.entries.contains("ar"));
    EXPECT_TRUE(std::dynamic_pointer_cast<DynamicOptionNotificationEntity>(entityOf(noActions))->actions.isEmpty());

    // A page holding one bad notification fails whole.
    QJsonArray data{informative("1"), noTitleOption};
    // The valid informative beside it is lost too: one malformed entry throws for the page, so no
    // partial list comes back.
    EXPECT_THROW(NotificationResponse::fromMap(parse(page(data, 3))), JsonReadError);
}

TEST(NotificationModelTest, ScalarsAreReadLeniently) {
    // A numeric id is its decimal text; "max_file_size" as text is a number.
    const auto up = std::dynamic_pointer_cast<DynamicUploadFilesNotificationEntity>(entityOf(upload("9", "2048")));
    // The builder puts the size in as the text "2048", and it must come out as a number.
    EXPECT_EQ(up->uploadDetails.maxFileSize, 2048);
    EXPECT_EQ(entityOf(informative(42))->notificationId, "42");

    // "drop_down" 1 is true; any text but "true" is false.
    for (const auto& [value, expected] : std::vector<std::pair<QJsonValue, bool>>{
             {1, true}, {0, false}, {"true", true}, {"yes", false}, {"1", false}, {true, true}}) {
        // Qt's JSON values are copies, so the changed detail has to be written back into the array
        // and the array into the object. Leaving out either step would test the unchanged JSON.
        QJsonObject s = selection("1");
        QJsonArray details = s["selection_details"].toArray();
        QJsonObject d = details[1].toObject();
        d["drop_down"] = value;
        details[1] = d;
        s["selection_details"] = details;
        const auto e = std::dynamic_pointer_cast<DynamicSelectionNotificationEntity>(entityOf(s));
        EXPECT_EQ(e->selectionDetails[1].dropDown, expected) << QJsonDocument(QJsonArray{value}).toJson().constData();
    }

    // A row holds exactly its own values, in both lists, all ticked.
    const auto sel = std::dynamic_pointer_cast<DynamicSelectionNotificationEntity>(entityOf(selection("1")));
    ASSERT_EQ(sel->rows.size(), 2);
    EXPECT_EQ(sel->rows[0]->values, (QJsonObject{{"name", "Milk"}, {"qty", 3}}));
    // Compares pointers: both lists hold rows for the same data, but as separate objects, so
    // unticking a response row cannot alter the original.
    EXPECT_NE(sel->rows[0], sel->responseRows[0]);
    EXPECT_TRUE(sel->responseRows[1]->isSelected);
}

TEST(NotificationModelTest, APageKeepsItsKnownNotificationsAndTheServersCount) {
    QJsonObject unknown = informative("2");
    unknown["type"] = "promo";
    // Three notifications go in and "promo" is dropped, leaving ids 1 and 3 in their order. The
    // unread count stays at the server's 12 and is not recounted from the two that remain.
    const NotificationResponseEntity entity =
        toEntity(NotificationResponse::fromMap(parse(page(QJsonArray{informative("1"), unknown, option("3")}, 12, "http://x?page=2"))));
    EXPECT_EQ(idsOf(entity.notificationsList.notifications), (QStringList{"1", "3"}));
    EXPECT_EQ(entity.unreadCount, 12);
    EXPECT_EQ(entity.notificationsList.nextPageUrl, "http://x?page=2");

    // An answer without the key gives nullopt, so callers must test for a value before reading the
    // list, as the assertion below does.
    const UserFileRespModel none = UserFileRespMapper::fromMap(QJsonObject{});
    EXPECT_FALSE(none.userUploadedFiles.has_value());
    const UserFileRespModel two = UserFileRespMapper::fromMap(QJsonObject{
        {"user_files_response", QJsonArray{QJsonObject{{"file_name", "a.pdf"}, {"url", "http://h/a.pdf"}},
                                           QJsonObject{{"file_name", "b.png"}, {"url", "http://h/b.png"}}}}});
    ASSERT_TRUE(two.userUploadedFiles);
    EXPECT_EQ(two.userUploadedFiles->at(1).fileName, "b.png");
}
