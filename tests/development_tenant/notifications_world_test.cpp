/*
 * Drives the notification repository over HTTP against a small tenant, and the notifications
 * module directly for what it broadcasts. In the first fixture a list is read page by page,
 * entities build their own answers, send() posts them, and the result is checked by rereading the
 * lists and by the module's counters. The second fixture has no HTTP client: it calls the module,
 * takes the recorded broadcast and decodes it with the app's realtime code. Each test gets a fresh
 * fixture, so the seeded 18 unread and 4 read notifications are the starting point of every tenant
 * test.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <set>

#include "core/services/realtime/realtime_frames.h"
#include "features/notifications/data/datasources/notification_data_source.h"
#include "features/notifications/data/mappers/notification_payload_decoder.h"
#include "features/notifications/data/repositories/notifications_repository_impl.h"
#include "features/notifications/domain/entities/option_notification_entity.h"
#include "features/notifications/domain/entities/selection_notification_entity.h"
#include "features/notifications/domain/entities/upload_files_notification_entity.h"
#include "support/tenant/notifications_world.h"
#include "support/tenant/staff_client.h"

namespace {

using staff_pages::StaffClient;
using staff_pages::smallTenant;
using test_support::await;

// The filter travels as a ready-made query string in ApiPaginationParams, so these constants
// include the question mark.
const QString kInbox = QStringLiteral("?status=unread");
const QString kHistory = QStringLiteral("?status=read");

// Returns the full path, or an empty string if the file can't be opened. The file is closed when
// the function returns, so its bytes are on disk before an upload reads them.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(bytes);
    return dir.filePath(name);
}

// The program's notification data source and repository against the development tenant, signed
// in as the employee.
class NotificationsTenantTest : public ::testing::Test {
protected:
    // The world pointer is borrowed from the tenant and must not be deleted; the cast gives null
    // if the module has another type. Sign-in is checked with EXPECT because gtest's ASSERT macros
    // can't be used in a constructor.
    NotificationsTenantTest()
        : tenant(smallTenant()),
          device(tenant),
          source(std::make_shared<NotificationDataSourceImpl>(device.client)),
          repository(source),
          world(dynamic_cast<NotificationsWorld*>(tenant.module("notifications"))) {
        EXPECT_TRUE(device.signIn(DevelopmentTenant::employee()));
    }

    // Reads one page; without a next address it is the first. A failure is recorded but doesn't
    // stop the test: the caller gets an empty response and its own checks go on.
    NotificationResponseEntity page(const QString& query, std::optional<QString> next = std::nullopt) {
        Result<NotificationResponseEntity> got = await(repository.getNotifications(ApiPaginationParams{std::move(next), query}));
        EXPECT_TRUE(got.has_value()) << (got ? "" : got.error().en.toStdString());
        return got.value_or(NotificationResponseEntity{});
    }
    // Every notification of a list, page after page.
    NotificationList all(const QString& query) {
        NotificationList list;
        std::optional<QString> next;
        // The first pass has no address, and each page supplies the one for the next, until a page
        // has none. The 18 unread notifications take two passes: 15, then 3.
        do {
            const NotificationResponseEntity got = page(query, next);
            list += got.notificationsList.notifications;
            next = got.notificationsList.nextPageUrl;
        } while (next);
        return list;
    }
    // Finds the first entry whose dynamic type is Kind, or null if there is none. The result
    // shares ownership with the list's entry, so editing it edits that same object.
    template <class Kind>
    std::shared_ptr<Kind> first(const NotificationList& list) {
        for (const NotificationRef& n : list)
            if (auto kind = std::dynamic_pointer_cast<Kind>(n)) return kind;
        return nullptr;
    }
    Result<LocalizedMap> send(SendNotificationResponseParams params) { return await(repository.sendResponse(std::move(params))); }
    // A counter that isn't in the records reads as 0.
    int figure(const char* name) const { return world->records().value(QString::fromLatin1(name)).toInt(); }

    // The tenant comes first because the client, and through it the source and repository, are
    // built on it and must go before it.
    DevelopmentTenant tenant;
    StaffClient device;
    std::shared_ptr<NotificationDataSourceImpl> source;
    NotificationsRepositoryImpl repository;
    NotificationsWorld* world;
};

TEST_F(NotificationsTenantTest, TheInboxAndTheHistoryPageWithTheUnreadCountAndHoldEveryKind) {
    const NotificationResponseEntity top = page(kInbox);
    EXPECT_EQ(top.notificationsList.notifications.size(), 15);
    // The unread count covers the whole inbox, 18, and not just the 15 entries of this page.
    EXPECT_EQ(top.unreadCount, 18);
    ASSERT_TRUE(top.notificationsList.nextPageUrl.has_value());
    const NotificationList inbox = all(kInbox);
    ASSERT_EQ(inbox.size(), 18);
    std::set<NotificationKind> kinds;
    std::set<QString> ids;
    for (const NotificationRef& n : inbox) {
        kinds.insert(n->kind());
        // The insertion fails if an id was already seen, so this catches an entry repeated across
        // the page boundary.
        EXPECT_TRUE(ids.insert(n->notificationId).second);
        EXPECT_FALSE(n->isRead());
        EXPECT_FALSE(n->title.of("ar").isEmpty());
        EXPECT_NE(n->title.of("ar"), n->title.of("en"));
    }
    EXPECT_EQ(kinds.size(), 6u) << "every kind waits in the inbox";

    const NotificationList history = all(kHistory);
    ASSERT_EQ(history.size(), 4);
    for (const NotificationRef& n : history) EXPECT_TRUE(n->isRead());
    // The history was seeded with answers, so the entity must bring back the label of the chosen
    // option and, for the upload, a file that getUserFile() can list.
    const auto answered = first<DynamicOptionNotificationEntity>(history);
    ASSERT_NE(answered, nullptr);
    EXPECT_EQ(answered->sentResp().of("en"), u"Approve");
    const auto uploaded = first<DynamicUploadFilesNotificationEntity>(history);
    ASSERT_NE(uploaded, nullptr);
    const Result<UserFileRespModel> files = await(repository.getUserFile(uploaded->notificationId));
    ASSERT_TRUE(files.has_value() && files->userUploadedFiles);
    ASSERT_EQ(files->userUploadedFiles->size(), 1);
    EXPECT_EQ(files->userUploadedFiles->at(0).fileName, u"delivery-note-PO-8790.pdf");
}

TEST_F(NotificationsTenantTest, EveryKindIsAnsweredOnceAndTheNextReadShowsIt) {
    const NotificationList inbox = all(kInbox);
    const auto note = first<DynamicInformativeNotificationEntity>(inbox);
    const auto option = first<DynamicOptionNotificationEntity>(inbox);
    const auto selection = first<DynamicSelectionNotificationEntity>(inbox);
    const auto upload = first<DynamicUploadFilesNotificationEntity>(inbox);
    ASSERT_TRUE(note && option && selection && upload);

    // Mark as read, an option, a table with one row unticked and one quantity changed, and a file.
    selection->responseRows[0]->values.insert("qty", 20);
    // Rows are edited in place and must be changed before toParams() below, which turns their
    // current state into the request body.
    selection->responseRows[1]->isSelected = false;
    QTemporaryDir dir;
    // The space in the file name is deliberate input: the tenant lists the file as
    // note_PO-8812.pdf, which is checked further down.
    const QByteArray pdf("%PDF-1.4\n% signed delivery note PO-8812\n%%EOF\n");
    const QString path = writeFile(dir, QStringLiteral("note PO-8812.pdf"), pdf);
    // toParams_() may return nothing, so the result is checked before it is dereferenced for the
    // table.
    const auto uploadParams = upload->toParams_({CheckedFile{path, pdf.size()}});
    ASSERT_TRUE(uploadParams.has_value());
    // Pairs each notification with its request, so one loop can send four different kinds. send()
    // takes its argument by value, which leaves the stored request intact for the second sending.
    const std::vector<std::pair<NotificationRef, SendNotificationResponseParams>> answers{
        {note, note->toParams()}, {option, option->toParams_(QJsonValue("reject"))}, {selection, selection->toParams()}, {upload, *uploadParams}};
    for (const auto& [notification, params] : answers) {
        SCOPED_TRACE(notification->describe().toStdString());
        const Result<LocalizedMap> accepted = send(params);
        ASSERT_TRUE(accepted.has_value()) << accepted.error().en.toStdString();
        EXPECT_FALSE(accepted->of("ar").isEmpty());
        // The identical request must now be refused with 422. Over the loop that makes 4 answered
        // and 4 duplicated, while the file counts as one upload although it was sent twice.
        const Result<LocalizedMap> again = send(params);
        ASSERT_FALSE(again.has_value());
        EXPECT_EQ(again.error().statusCode, 422);
        EXPECT_FALSE(again.error().ar.isEmpty());
    }
    EXPECT_EQ(figure("answered"), 4);
    EXPECT_EQ(figure("duplicated"), 4);
    EXPECT_EQ(figure("uploads"), 1);

    // Four of the 18 unread notifications were answered, which leaves 14.
    EXPECT_EQ(page(kInbox).unreadCount, 14);
    const NotificationList history = all(kHistory);
    std::set<QString> read;
    for (const NotificationRef& n : history) read.insert(n->notificationId);
    for (const auto& [notification, params] : answers) EXPECT_TRUE(read.contains(notification->notificationId));
    // Reads the stored answer from the module itself, because the exact rows the server received
    // are what matters here.
    const std::optional<NotificationsWorld::Notification> table = world->notification(selection->notificationId);
    ASSERT_TRUE(table.has_value());
    const QJsonArray response = table->answer.toArray();
    ASSERT_EQ(response.size(), 3);
    EXPECT_EQ(response[0].toObject(), (QJsonObject{{"sku", "SKU-000101"}, {"qty", 20}}));
    // The unticked row isn't dropped: the answer still has three rows, and this one carries
    // quantity 0.
    EXPECT_EQ(response[1].toObject().value("qty").toInt(), 0);
    // The history also holds an option answered with Approve from the start. Finding reject first
    // shows that the notification just answered is listed ahead of it.
    const auto reread = first<DynamicOptionNotificationEntity>(history);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->optionResp.value_or(""), u"reject");

    // The uploaded file is listed with an address that serves its bytes.
    const Result<UserFileRespModel> files = await(repository.getUserFile(upload->notificationId));
    // The checks run left to right, so the list is dereferenced only once the result and its
    // optional are known to hold a value.
    ASSERT_TRUE(files.has_value() && files->userUploadedFiles && files->userUploadedFiles->size() == 1);
    EXPECT_EQ(files->userUploadedFiles->at(0).fileName, u"note_PO-8812.pdf");
    QNetworkReply* reply = device.http->network().get(QNetworkRequest(QUrl(files->userUploadedFiles->at(0).url)));
    ASSERT_TRUE(test_support::waitUntil([reply] { return reply->isFinished(); }));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    EXPECT_EQ(reply->readAll(), pdf);
    reply->deleteLater();
}

// Each case breaks one rule and expects its status and English text, plus an Arabic text that is
// present and different. The counters at the end show that no refused request left a trace.
TEST_F(NotificationsTenantTest, RefusalsCarryTheirStatusAndBothLanguages) {
    const NotificationList inbox = all(kInbox);
    const auto option = first<DynamicOptionNotificationEntity>(inbox);
    const auto selection = first<DynamicSelectionNotificationEntity>(inbox);
    const auto upload = first<DynamicUploadFilesNotificationEntity>(inbox);
    ASSERT_TRUE(option && selection && upload);
    // Must outlive the loop that sends the cases, since the directory and the files in it are
    // removed when this object is destroyed.
    QTemporaryDir dir;
    // Builds an upload request directly instead of through toParams_(), with "[]" added to the
    // field name for a list of files. The content is just filler of the given size, so name and
    // size are what the cases vary.
    auto files = [&](const QString& name, qsizetype size) {
        SendNotificationResponseParams params{upload->url, {}, upload->uploadDetails.fileField + QStringLiteral("[]"), {}};
        params.files.append(NotificationFilePart{writeFile(dir, name, QByteArray(size, 'x')), name, {}, size});
        return params;
    };
    // Starts from the valid answer and replaces only its "response" key, so the rest of the body
    // stays correct and the refusal must come from the rows.
    QJsonObject tooMany = selection->responseJson();
    tooMany.insert("response", QJsonArray{QJsonObject{{"sku", "SKU-000101"}, {"qty", 25}}});
    QJsonObject notAList = selection->responseJson();
    notAList.insert("response", "all of it");
    QJsonObject wrongSku = selection->responseJson();
    wrongSku.insert("response", QJsonArray{QJsonObject{{"sku", "SKU-999999"}, {"qty", 1}}});
    const TenantAccount cashier = DevelopmentTenant::cashier();
    // Taken from the module, because the employee's own lists are not where the cashier's
    // notification would be found.
    const QString cashiersOwn = world->notificationsOf(cashier.userId).front().id;

    struct Case {
        const char* name;
        SendNotificationResponseParams params;
        int status;
        QString en;
    };
    // The large file is 2049 * 1024 = 2098176 bytes, one KB above the 2048 KB limit. The last
    // three cases post to the mark-as-read and list addresses through the same send(), since it
    // accepts any address and body.
    const std::vector<Case> cases{
        {"an option that is not offered", option->toParams_(QJsonValue("maybe")), 422, "The chosen answer is not one of the options."},
        {"more than was sent", {selection->url, tooMany, {}, {}}, 422, "A quantity is not valid."},
        {"a response that is no list", {selection->url, notAList, {}, {}}, 422, "The response must list the rows."},
        {"a row that was not sent", {selection->url, wrongSku, {}, {}}, 422, "The response does not match the rows."},
        {"a file type not accepted", files("tool.exe", 10), 422, "The type of tool.exe is not accepted."},
        {"a file too large", files("scan.png", 2049 * 1024), 422, "scan.png is larger than 2048 KB."},
        {"no file", {upload->url, {{"purchase_order_id", 8812}}, {}, {}}, 422, "Choose at least one file."},
        {"marking read what needs an answer", {Env::markAsRead(), {{"notification_id", option->notificationId}}, {}, {}}, 422,
         "This notification needs an answer."},
        {"someone else's notification", {Env::markAsRead(), {{"notification_id", cashiersOwn}}, {}, {}}, 404,
         "The notification was not found."},
        {"an unknown list filter", {Env::getNotifications(), {{"query", "?status=starred"}}, {}, {}}, 422,
         "The status must be read or unread."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<LocalizedMap> got = send(c.params);
        ASSERT_FALSE(got.has_value());
        EXPECT_EQ(got.error().statusCode, c.status);
        EXPECT_EQ(got.error().en, c.en);
        EXPECT_FALSE(got.error().ar.isEmpty());
        EXPECT_NE(got.error().ar, got.error().en);
    }
    EXPECT_EQ(figure("answered"), 0);
    // Still 18, the same figure as in an untouched inbox.
    EXPECT_EQ(page(kInbox).unreadCount, 18) << "nothing refused was taken";

    StaffClient stranger(tenant);
    stranger.forgeLocationToken();
    // The temporary repository lives until the end of this full expression, and await() has
    // returned by then, so the request never outlasts it.
    const Result<NotificationResponseEntity> refused =
        await(NotificationsRepositoryImpl(std::make_shared<NotificationDataSourceImpl>(stranger.client)).getNotifications({std::nullopt, kInbox}));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().statusCode, 401);
}

// The live side, on a module whose broadcasts are recorded.
class NotificationsLiveTest : public ::testing::Test {
protected:
    // The module is built on the recording context, which is declared before it. The vector named
    // sent is a reference into that recorder, so clearing it empties the recorder itself.
    NotificationsLiveTest() : world(live.context) {}
    // The payload as the program's realtime side reads it from the socket's frame.
    static NotificationRef decoded(const staff_pages::Broadcast& b) {
        // Checks the feature type before decoding, then unpacks the payload text of the frame. A
        // payload that can't be decoded is reported and returned as null, which callers must test
        // before use.
        const QJsonObject frame = b.frame();
        EXPECT_EQ(realtime_frames::dataTextValue(frame, QLatin1StringView("feature_type")), QStringLiteral("notifications"));
        const auto entity = notification_payload_decoder::notification(*realtime_frames::dataText(frame));
        EXPECT_TRUE(entity.has_value()) << (entity ? "" : entity.error().toStdString());
        return entity.value_or(nullptr);
    }

    staff_pages::RecordingContext live;
    std::vector<staff_pages::Broadcast>& sent = live.sent;
    NotificationsWorld world;
};

TEST_F(NotificationsLiveTest, ANewNotificationOfEachKindGoesLiveToItsPerson) {
    const std::vector<std::pair<QString, NotificationKind>> kinds{
        {"information", NotificationKind::informative}, {"option", NotificationKind::option},
        {"selection", NotificationKind::selection},     {"flutter-uploadfile", NotificationKind::uploadFiles},
        {"tickets", NotificationKind::ticket},          {"tasks", NotificationKind::taskAssign}};
    for (const auto& [kind, expected] : kinds) {
        SCOPED_TRACE(kind.toStdString());
        // Emptied on each pass, so that sent[0] belongs to the kind being tested and a size of 1
        // means exactly one broadcast.
        sent.clear();
        const std::optional<TenantModule::Response> made = world.control("new_notification", {{"kind", kind}, {"user_id", 6}});
        ASSERT_TRUE(made && made->status == 200);
        ASSERT_EQ(sent.size(), 1u);
        // The channel ends with the user id given to the control, here 6.
        EXPECT_EQ(sent[0].channel, u"private-notify.demo.6");
        EXPECT_EQ(sent[0].event, QString::fromLatin1(realtime_frames::kBroadcastNotification));
        const NotificationRef n = decoded(sent[0]);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->kind(), expected);
        EXPECT_FALSE(n->isRead());
    }
    EXPECT_EQ(world.records().value("sent").toInt(), 6);
    // An unknown kind and an unknown user are both refused with 422, after the count of 6 sent was
    // taken.
    EXPECT_EQ(world.control("new_notification", {{"kind", "poll"}})->status, 422);
    EXPECT_EQ(world.control("new_notification", {{"kind", "tasks"}, {"user_id", 4242}})->status, 422);
}

TEST_F(NotificationsLiveTest, AnAnswerTellsWhoAskedLive) {
    // Takes a copy of the first unread option notification of user 9. If there is none, the
    // default object has an empty id and the assertion below stops the test.
    const NotificationsWorld::Notification option = [&] {
        for (const auto& n : world.notificationsOf(9))
            if (n.type == u"flutter-option" && !n.readAt) return n;
        return NotificationsWorld::Notification{};
    }();
    ASSERT_FALSE(option.id.isEmpty());
    const QJsonObject body{{"request_id", 300}, {"decision", "approve"}, {"tenant", "demo"}, {"location_id", 7}};
    // The request is assembled by hand from the notification's stored address, with the leading
    // slash added, and handed straight to the module with the employee as caller.
    LoopbackHttpServer::Request request{"POST", u'/' + option.fields.value("url").toString(), {}, {}, QJsonDocument(body).toJson()};
    const std::optional<TenantModule::Response> answer = world.answer(request, TenantCaller{DevelopmentTenant::employee(), false});
    ASSERT_TRUE(answer && answer->status == 200);
    ASSERT_EQ(sent.size(), 1u);
    // The single broadcast goes to user 5, who asked, and not to user 9, who answered.
    EXPECT_EQ(sent[0].channel, u"private-notify.demo.5");
    const NotificationRef word = decoded(sent[0]);
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->kind(), NotificationKind::informative);
    EXPECT_EQ(word->title.of("en"), u"Answer from Noura Employee");
    // The request carried the value "approve", while the message ends with that option's label in
    // each language.
    EXPECT_TRUE(word->message.of("en").endsWith(u"Approve"));
    EXPECT_TRUE(word->message.of("ar").endsWith(u"موافقة"));
    EXPECT_EQ(world.records().value("answered").toInt(), 1);
}

}  // namespace
