/*
 * Drives the notifications repository against a scripted test server and checks both what reaches
 * the server and what value or failure comes back. A test signs in, registers answers by method
 * and path, awaits a repository call and reads the recorded requests. Requests pile up on the
 * server, so they are cleared before a check that depends on the latest ones or on none being
 * sent.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/env/env.h"
#include "features/notifications/domain/entities/upload_files_notification_entity.h"
#include "features/notifications/notifications_world.h"

using namespace notifications_test;
using test_support::await;

TEST(NotificationDataSourceTest, PagesPostTheQueryFirstAndGetTheNextAddressAfter) {
    NotificationsWorld w;
    w.signIn();
    w.world.server.onNext("POST", "/api/notifications", answer(200, page(informatives(1, 2), 4, "http://x/next")));
    // With no next address this is a first page: the filter travels in a POST body instead of the
    // URL.
    const auto first = await(w.repository->getNotifications(ApiPaginationParams{std::nullopt, "?status=unread"}));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->unreadCount, 4);
    const auto posts = w.requestsTo("/api/notifications");
    ASSERT_EQ(posts.size(), 1u);
    const QJsonObject body = parse(posts[0].body);
    // The filter is sent as given, with its leading "?". The tenant is added on the way, as the
    // caller passed none.
    EXPECT_EQ(body.value("query"), "?status=unread");
    EXPECT_TRUE(body.contains("tenant"));

    // A later page without "?" gets "?status=read"; one with a query gets "&".
    const QString base = TestTransport::tenantBaseUrl("acme");
    // The later addresses start with the signed-in tenant's base, since the client refuses other
    // hosts.
    w.world.server.on("GET", "/api/notifications/page", answer(200, page({}, 0)));
    for (const auto& [next, query] : std::vector<std::pair<QString, QString>>{
             {"/api/notifications/page", "status=read"}, {"/api/notifications/page?page=2", "page=2&status=read"}}) {
        // Clearing here makes lastRequest() belong to this round, even if the call sends nothing.
        w.world.server.clearRequests();
        const auto later = await(w.repository->getNotifications(ApiPaginationParams{base + next, "?status=read"}));
        ASSERT_TRUE(later.has_value());
        const auto request = w.world.server.lastRequest();
        EXPECT_EQ(request.method, "GET");
        EXPECT_TRUE(request.query.contains(query)) << request.query.toStdString();
    }
}

TEST(NotificationDataSourceTest, AnswersGoAsJsonOrAsAMultipartFormWithTheFilesRead) {
    NotificationsWorld w;
    w.signIn();
    // This answer stays in place for the path, while an onNext() answer for the same path is used
    // ahead of it, as the "Done" reply below shows.
    w.world.server.on("POST", "/api/answers/option",
                      answer(200, json(QJsonObject{{"message", texts("Saved", "تم الحفظ")}})));
    // Without files or a file key the payload goes out as a JSON body.
    SendNotificationResponseParams text{"api/answers/option", QJsonObject{{"decision", "approve"}, {"order_id", 7}}, {}, {}};
    const auto sent = await(w.repository->sendResponse(text));
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->of("ar"), "تم الحفظ");
    const auto request = w.world.server.lastRequest();
    EXPECT_TRUE(request.header("Content-Type").startsWith("application/json"));
    EXPECT_EQ(parse(request.body).value("decision"), "approve");

    // A plain-text message reads as both languages.
    w.world.server.onNext("POST", "/api/answers/option", answer(200, json(QJsonObject{{"message", "Done"}})));
    EXPECT_EQ(await(w.repository->sendResponse(text))->of("ar"), "Done");

    QTemporaryDir dir;
    auto write = [&](const QString& name, const QByteArray& bytes) { return writeFile(dir, name, bytes); };
    DynamicUploadFilesNotificationEntity up;
    up.url = "api/answers/upload";
    // One value of each shape, to show how a form flattens them: order_id becomes the text "7",
    // the nested object becomes "meta[kind]", and the list becomes two parts both named "tags[]".
    up.payload = QJsonObject{{"order_id", 7}, {"meta", QJsonObject{{"kind", "invoice"}}}, {"tags", QJsonArray{"a", "b"}}};
    up.uploadDetails = UploadDetails{{"pdf", "txt"}, 10, "attachments"};
    // The sizes match the bytes written, 6 for "%PDF-1" and 5 for "hello". The entity turns its
    // upload key "attachments" into the part name "attachments[]".
    const auto params = up.toParams_({CheckedFile{write("one.pdf", "%PDF-1"), 6}, CheckedFile{write("two.txt", "hello"), 5}});
    ASSERT_TRUE(params.has_value());
    w.world.server.on("POST", "/api/answers/upload", answer(200, json(QJsonObject{{"message", texts("Uploaded")}})));
    ASSERT_TRUE(await(w.repository->sendResponse(*params)).has_value());
    const auto form = w.world.server.lastRequest();
    EXPECT_TRUE(form.header("Content-Type").startsWith("multipart/form-data"));
    // Parts are grouped because a name may repeat; within a name they keep the order of the form,
    // so index 0 is the first file given.
    QMap<QString, QList<FormPart>> byName;
    for (const FormPart& p : formParts(form)) byName[p.name].append(p);
    // Asserted before indexing, as operator[] on a short list is out of range. The value(0)
    // lookups below return an empty part instead, so a missing field fails its check without a
    // crash.
    ASSERT_EQ(byName.value("attachments[]").size(), 2);
    EXPECT_EQ(byName["attachments[]"][0].fileName, "one.pdf");
    EXPECT_EQ(byName["attachments[]"][0].content, "%PDF-1");
    EXPECT_EQ(byName["attachments[]"][1].content, "hello");
    EXPECT_EQ(byName.value("order_id").value(0).content, "7");
    EXPECT_EQ(byName.value("meta[kind]").value(0).content, "invoice");
    EXPECT_EQ(byName.value("tags[]").size(), 2);
    EXPECT_TRUE(byName.contains("tenant"));

    // A field name with a line break is refused before anything is sent.
    w.world.server.clearRequests();
    SendNotificationResponseParams unsafe = *params;
    // A line break would end the part's header line early and let the rest be read as another
    // header. Everything else is copied from the parameters that just worked, so the key alone
    // causes the refusal.
    unsafe.fileKey = "attachments\r\nX-Evil: 1[]";
    const auto refused = await(w.repository->sendResponse(unsafe));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().en, NotificationDataSourceImpl::kUnsafeField.en);
    EXPECT_EQ(w.world.server.requestCount(), 0);
}

TEST(NotificationDataSourceTest, FailuresCarryTheirIconAndUndecodableAnswersTheServerErrorText) {
    NotificationsWorld w;
    w.signIn();
    w.world.server.onNext("POST", "/api/answers/x",
                          answer(422, json(QJsonObject{{"message", texts("Closed already", "مغلق")}})));
    const auto backend = await(w.repository->sendResponse(SendNotificationResponseParams{"api/answers/x", {}, {}, {}}));
    ASSERT_FALSE(backend.has_value());
    // For a refused request the server's own message becomes the failure text, paired with the
    // error icon.
    EXPECT_EQ(backend.error().en, "Closed already");
    EXPECT_EQ(backend.error().icon, FailureIcons::error);

    // A page with a notification that does not decode is a Failure with the server-error text.
    QJsonObject bad = option("2");
    // An option needs its title, so this one entry makes the whole page fail although the HTTP
    // status is 200.
    bad.remove("title");
    w.world.server.onNext("POST", "/api/notifications", answer(200, page(QJsonArray{bad}, 1)));
    const auto undecodable = await(w.repository->getNotifications(ApiPaginationParams{std::nullopt, "?status=unread"}));
    ASSERT_FALSE(undecodable.has_value());
    EXPECT_EQ(undecodable.error().en, NotificationsRepositoryImpl::undecodable().en);

    // An address on another host is refused by the REST client; nothing is sent.
    w.world.server.clearRequests();
    const auto foreign = await(w.repository->sendResponse(SendNotificationResponseParams{"http://evil.example/x", {}, {}, {}}));
    EXPECT_FALSE(foreign.has_value());
    EXPECT_EQ(w.world.server.requestCount(), 0);

    // The uploaded-files listing posts the id.
    w.world.server.onNext("POST", "/api/notifications/uploaded-files", answer(200, json(QJsonObject{})));
    const auto files = await(w.repository->getUserFile("9"));
    ASSERT_TRUE(files.has_value());
    // A missing list stays nullopt, which is different from an empty list of files.
    EXPECT_FALSE(files->userUploadedFiles.has_value());
    EXPECT_EQ(parse(w.world.server.lastRequest().body).value("notification_id"), "9");
}
