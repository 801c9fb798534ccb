/*
 * Drives the answering bloc of a NotificationsWorld against a scripted server and checks what one
 * event leads to in requests, states and toasts. A test scripts a response, adds an event to
 * w.operations, waits for the state it expects and then reads what the server and the toast list
 * recorded. The script has to be in place before the event, since handling the event sends the
 * request. An answer moves historyState and a file listing moves uploadFileState, so the two can
 * be followed apart.
 */
#include <gtest/gtest.h>

#include "features/notifications/data/models/notification_entity_mapper.h"
#include "features/notifications/domain/entities/option_notification_entity.h"
#include "features/notifications/notifications_world.h"
#include "support/posted_events.h"

using namespace notifications_test;

namespace {
template <class E>
std::shared_ptr<E> entityOf(const QJsonObject& json) {
    // The cast gives null when the JSON maps to another kind of entity, and the tests use the
    // result unchecked, so pass JSON of the kind named by E.
    return std::dynamic_pointer_cast<E>(BaseNotificationEntityMapper::toEntity(BaseNotificationMapper::fromMap(json)));
}
// Looks only at the present state, so a Loaded left by an earlier answer satisfies it at once.
bool answered(const NotificationFeatureState& s) { return std::holds_alternative<NotificationOperationsLoaded>(s.historyState); }
bool failed(const NotificationFeatureState& s) { return std::holds_alternative<NotificationOperationsError>(s.historyState); }
}  // namespace

TEST(NotificationOperationsBlocTest, ADoubleClickSendsOnePostAndAnAcceptedAnswerIsNeverSentAgain) {
    NotificationsWorld w;
    w.start();
    auto sending = std::make_shared<test_support::AnswerHold>();
    auto response = answer(200, json(QJsonObject{{"message", texts("Saved", "تم")}}));
    // Holding the response back keeps the answer in flight, so the loading state can be checked
    // without racing the server.
    response.hold = sending;
    w.world.server.on("POST", "/api/answers/option", response);
    auto n = entityOf<DynamicOptionNotificationEntity>(option("1"));
    w.operations->add(NotificationSendResponse{n->toParams_("approve"), n});
    w.operations->add(NotificationSendResponse{n->toParams_("approve"), n});
    ASSERT_TRUE(test_support::waitUntil([&] { return w.operations->isAnswering("1") && sending->holding() == 1; }));
    EXPECT_TRUE(std::holds_alternative<NotificationOperationsLoading>(w.operations->state().historyState));
    // A rebuilt card's start does not clear the answer under way.
    w.operations->add(NotificationOperationsStarted{});
    // Without this the next check could pass merely because the event had not been handled yet.
    ASSERT_TRUE(test_support::drainPostedEvents());  // handled while the answer is still on its way
    EXPECT_TRUE(std::holds_alternative<NotificationOperationsLoading>(w.operations->state().historyState));
    EXPECT_EQ(w.requestsTo("/api/answers/option").size(), 1u);
    sending->release();
    ASSERT_TRUE(w.waitOps(answered));
    EXPECT_FALSE(w.operations->isAnswering("1"));
    const auto& loaded = std::get<NotificationOperationsLoaded>(w.operations->state().historyState);
    EXPECT_EQ(loaded.notification, n);
    EXPECT_EQ(loaded.resp->of("ar"), "تم");
    // Counted again after the release: a second click that had been queued rather than dropped
    // would show up only now.
    EXPECT_EQ(w.requestsTo("/api/answers/option").size(), 1u);
    EXPECT_EQ(w.toasts, (QList<std::pair<QString, bool>>{{"Saved", false}}));

    // Pressed again after it was accepted: nothing is sent.
    n->metadata.readAt.reset();
    // The read time was cleared just above, so that field cannot be what stops this send.
    w.operations->add(NotificationSendResponse{n->toParams_("approve"), n});
    // A request that must not happen cannot be waited for, so pending work gets its chance to run
    // before the count is compared.
    w.settle();
    EXPECT_EQ(w.requestsTo("/api/answers/option").size(), 1u);

    // started returns the answer state to initial.
    w.operations->add(NotificationOperationsStarted{});
    // The same event left the state alone during loading; with the answer finished it does reset
    // it.
    ASSERT_TRUE(w.waitOps([](const NotificationFeatureState& s) {
        return std::holds_alternative<NotificationOperationsInitial>(s.historyState);
    }));
}

TEST(NotificationOperationsBlocTest, AFailedAnswerToastsItsErrorAndMayBeSentAgain) {
    NotificationsWorld w;
    w.start();
    auto n = entityOf<DynamicOptionNotificationEntity>(option("1"));
    // Offline: the tenant's host does not answer.
    w.world.server.on("POST", "/api/answers/option", [] {
        LoopbackHttpServer::Response r;
        r.status = 503;
        r.body = "<html>down</html>";
        r.contentType = "text/html";
        return r;
    }());
    w.operations->add(NotificationSendResponse{n->toParams_("approve"), n});
    ASSERT_TRUE(w.waitOps(failed));
    ASSERT_EQ(w.toasts.size(), 1);
    // The second half of a toast is true for an error; the accepted answers above toast with
    // false.
    EXPECT_TRUE(w.toasts[0].second);
    // A failed answer must leave the notification unread, as it is still open to be answered.
    EXPECT_FALSE(n->isRead());

    w.world.server.on("POST", "/api/answers/option", answer(200, json(QJsonObject{{"message", "ok"}})));
    w.operations->add(NotificationSendResponse{n->toParams_("approve"), n});
    ASSERT_TRUE(w.waitOps(answered));
    // One failed post plus one accepted post makes 2, so a failure does not block the id the way
    // an acceptance does.
    EXPECT_EQ(w.requestsTo("/api/answers/option").size(), 2u);

    // An answer without a message still tells the user.
    auto other = entityOf<DynamicOptionNotificationEntity>(option("2"));
    w.world.server.on("POST", "/api/answers/option", answer(200, json(QJsonObject{})));
    // Uses id 2 because id 1 has been accepted by now and would not be sent again.
    w.operations->add(NotificationSendResponse{other->toParams_("reject"), other});
    // The state is already Loaded from the previous answer, so the toast count is the signal here:
    // one error, one "ok" and this one make 3.
    ASSERT_TRUE(test_support::waitUntil([&] { return w.toasts.size() == 3; }));
    EXPECT_EQ(w.toasts.last().first, NotificationOperationsBloc::kSent.of("en"));
}

TEST(NotificationOperationsBlocTest, ListingUploadedFilesIsItsOwnState) {
    NotificationsWorld w;
    w.start();
    w.world.server.on("POST", "/api/notifications/uploaded-files",
                      answer(200, json(QJsonObject{{"user_files_response",
                                                    QJsonArray{QJsonObject{{"file_name", "a.pdf"}, {"url", "http://h/a.pdf"}}}}})));
    w.operations->add(NotificationGetUploadedFiles{"7"});
    ASSERT_TRUE(w.waitOps([](const NotificationFeatureState& s) {
        return std::holds_alternative<NotificationOperationsLoaded>(s.uploadFileState);
    }));
    EXPECT_TRUE(w.operations->state().isDownloadFile);
    const auto& loaded = std::get<NotificationOperationsLoaded>(w.operations->state().uploadFileState);
    EXPECT_TRUE(loaded.isMarkAll);
    EXPECT_EQ(loaded.userUploadedFiles->userUploadedFiles->size(), 1);
    // The listing leaves the answer state untouched, and the next check shows that it toasts
    // nothing either.
    EXPECT_TRUE(std::holds_alternative<NotificationOperationsInitial>(w.operations->state().historyState));
    EXPECT_TRUE(w.toasts.isEmpty());

    // Answers are described by address and keys only.
    SendNotificationResponseParams secret{"api/x", QJsonObject{{"pin", "493817"}}, {}, {}};
    // Built without a notification, so describe() has to work from the parameters alone.
    const QString text = NotificationSendResponse{secret, nullptr}.describe();
    EXPECT_TRUE(text.contains("pin"));
    EXPECT_FALSE(text.contains("493817"));
}
