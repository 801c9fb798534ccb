/*
 * Follows the comments of one selected task through paging, sending, failing, resending and live
 * events. Each test starts with task 42 loaded and selected. A sent comment first exists as a
 * local message with its own status, and the server's answer turns it into a confirmed comment
 * under the server's id. Held answers keep a post open, so that a live event or a second resend
 * can come in between. The checks then look at both the confirmed comments and the local messages,
 * which must agree.
 */
#include <gtest/gtest.h>

#include "features/task_management/tasks_world.h"
#include "support/answer_hold.h"
#include "support/settle.h"

using namespace tasks_test;
using namespace std::chrono_literals;

namespace {

// Returns the first message with this text, or null if no task is selected or none matches. The
// pointer leads into the given state, so tests that need the message after further events copy it
// first.
const LocalMessage* messageWithText(const TasksFeaturesState& s, const QString& text) {
    if (!s.selectedTask) return nullptr;
    for (const LocalMessage& m : s.selectedTask->comments.localMessages)
        if (m.text == text) return &m;
    return nullptr;
}

// The answer to a posted comment, written by the signed-in user, so that it counts as their own.
QByteArray created(qint64 id, const QString& text) {
    return json(QJsonObject{{"comment", commentJson(id, text, kActor)}});
}

}  // namespace

class TasksCommentsTest : public ::testing::Test {
protected:
    // A failed assertion in SetUp keeps the test body from running, so the tests may rely on a
    // selected task.
    void SetUp() override {
        w.start();
        TaskFields open{42};
        // The task starts without comments but with more announced, so the first GetComments has
        // something to ask for.
        open.hasMoreComments = true;
        open.comments = parse(commentsPage({}, std::nullopt, true));
        w.loadUser({open});
        w.bloc->add(SelectTask{*w.bloc->taskList(TaskTab::assigned).at(0)});
        ASSERT_TRUE(w.waitFor([](const TasksFeaturesState& s) { return s.selectedTask.has_value(); }));
    }
    TasksWorld w;
};

TEST_F(TasksCommentsTest, PagesFollowTheFirstAtOnceAndStopWithoutACursor) {
    // The two answers are queued and used in order. A single GetComments event has to consume
    // both.
    w.world.server.onNext("GET", "/api/tasks-list-comments/42/comments", answer(200, commentsPage({3, 2}, "n+1", true)));
    // The second page says more but gives no cursor: paging stops there.
    w.world.server.onNext("GET", "/api/tasks-list-comments/42/comments", answer(200, commentsPage({1}, std::nullopt, true)));
    w.bloc->add(GetComments{});
    ASSERT_TRUE(w.waitFor([](const TasksFeaturesState& s) { return s.selectedTask->comments.comments.size() == 3; }));
    w.settle();
    const auto asked = w.requestsTo("/api/tasks-list-comments/42/comments");
    ASSERT_EQ(asked.size(), 2u);
    // The first page sends the word null as its cursor. Later pages send the cursor they were
    // given, with its plus encoded.
    EXPECT_EQ(asked[0].query, "cursor=null");
    EXPECT_EQ(asked[1].query, "cursor=n%2B1");
    // The server said there was more, but without a cursor the next page cannot be named, so the
    // bloc stores false.
    EXPECT_FALSE(w.bloc->state().selectedTask->comments.pagination->hasMorePages);
    w.bloc->add(GetComments{});
    w.settle();
    EXPECT_EQ(w.requestsTo("/api/tasks-list-comments/42/comments").size(), 2u);
}

TEST_F(TasksCommentsTest, AFailedOrUndecodablePageEndsInError) {
    // The status is 200, so only the decoding can fail. The error then carries the repository's
    // own text for an undecodable answer.
    w.world.server.onNext("GET", "/api/tasks-list-comments/42/comments", answer(200, R"({"comments":[]})"));
    w.bloc->add(GetComments{});
    ASSERT_TRUE(w.waitFor([](const TasksFeaturesState& s) { return isError(s.comment); }));
    EXPECT_EQ(errorOf(w.bloc->state().comment)->failure.en, TasksRepositoryImpl::undecodable().en);
}

TEST_F(TasksCommentsTest, ANewCommentIsPendingThenConfirmedOnce) {
    auto hold = std::make_shared<test_support::AnswerHold>();
    auto slow = answer(200, created(500, "Hi all"));
    slow.hold = hold;
    w.world.server.onNext("POST", "/api/tasks-add-comment/42/comments", slow);
    w.record();
    w.bloc->add(AddComment{CommentParams{42, "Hi all", {9}}});
    ASSERT_TRUE(w.waitFor([](const TasksFeaturesState& s) { return messageWithText(s, "Hi all") != nullptr; }));
    // Copied, because the state it comes from is replaced by the next event.
    const LocalMessage pending = *messageWithText(w.bloc->state(), "Hi all");
    EXPECT_EQ(pending.status, MessageStatus::pending);
    EXPECT_TRUE(pending.isSender);
    EXPECT_EQ(pending.notifiedUsers, (QList<qint64>{9}));
    // The live insert of the same comment comes first; the answer then shows it once.
    CommentEntity live = toEntity(CommentModelMapper::fromMap(commentJson(500, "Hi all", kActor)));
    // The post must already be waiting at the server, so that the live insert surely arrives
    // before its answer.
    ASSERT_TRUE(test_support::waitUntil([&] { return hold->holding() == 1; }));
    ASSERT_TRUE(w.run(ReceiveComment{42, 500, live, "insert", std::nullopt},
                      [](const TasksFeaturesState& s) { return s.selectedTask->comments.comments.size() == 1; }));
    EXPECT_TRUE(isLoading(w.bloc->state().comment));
    // The pending message and the one from the live insert stand side by side, since nothing links
    // them yet. The answer brings id 500 and reduces the two to one.
    EXPECT_EQ(w.bloc->state().selectedTask->comments.localMessages.size(), 2);
    hold->release();
    ASSERT_TRUE(w.waitFor([](const TasksFeaturesState& s) { return isLoaded(s.comment) && s.selectedTask->comments.comments.size() == 1 &&
                                                                    messageWithText(s, "Hi all")->status == MessageStatus::recieved; }));
    w.settle();
    const Comments& c = w.bloc->state().selectedTask->comments;
    EXPECT_EQ(c.comments.size(), 1);
    ASSERT_EQ(c.localMessages.size(), 1);
    // The surviving message has swapped its temporary id for the server's.
    EXPECT_EQ(c.localMessages[0].id, "500");
    EXPECT_TRUE(c.localMessages[0].isSender);
    const auto post = w.requestsTo("/api/tasks-add-comment/42/comments").back();
    EXPECT_EQ(parse(post.body).value("message").toString(), "Hi all");
    EXPECT_EQ(parse(post.body).value("mentioned_user_ids").toArray(), QJsonArray{9});
}

TEST_F(TasksCommentsTest, AFailedCommentResendsOnceAndSurvivesAnEditReload) {
    w.world.server.onNext("POST", "/api/tasks-add-comment/42/comments", answer(500, R"({"message":{"en":"No"}})"));
    w.bloc->add(AddComment{CommentParams{42, "Retry me", {}}});
    ASSERT_TRUE(w.waitFor([](const TasksFeaturesState& s) {
        const LocalMessage* m = messageWithText(s, "Retry me");
        return m && m->status == MessageStatus::failed && isError(s.comment);
    }));
    const LocalMessage failed = *messageWithText(w.bloc->state(), "Retry me");

    // An edit reload replaces the task: the failed message stays.
    w.world.server.onNext("PUT", "/api/tasks-update/42", answer(200, showAnswer(TaskFields{42, "In Progress"})));
    // The reloaded task comes from the server, which does not know the failed message. The bloc
    // has to carry it over from the task it replaces.
    w.world.server.onNext("GET", "/api/tasks-show/42", answer(200, showAnswer(TaskFields{42, "In Progress"})));
    TaskParams params = editOf(42);
    params.status = QStringLiteral("In Progress");
    ASSERT_TRUE(w.run(EditTask{params, "status"}, [](const TasksFeaturesState& s) { return isLoaded(s.taskActions); }));
    EXPECT_EQ(w.bloc->state().selectedTask->status, "In Progress");
    ASSERT_NE(messageWithText(w.bloc->state(), "Retry me"), nullptr);

    // "Resend" twice: it goes once, sending with the same id, then confirmed.
    auto hold = std::make_shared<test_support::AnswerHold>();
    auto slow = answer(200, created(600, "Retry me"));
    slow.hold = hold;
    // A lasting answer instead of a single queued one, so a wrongly sent second post would get the
    // same reply and show up in the count.
    w.world.server.on("POST", "/api/tasks-add-comment/42/comments", slow);
    const auto before = w.requestsTo("/api/tasks-add-comment/42/comments").size();
    // Here the event carries the failed message itself instead of new comment parameters, which
    // makes it a resend that keeps its id.
    w.bloc->add(AddComment{failed});
    w.bloc->add(AddComment{failed});
    ASSERT_TRUE(w.waitFor([](const TasksFeaturesState& s) { return messageWithText(s, "Retry me")->status == MessageStatus::sending; }));
    ASSERT_TRUE(test_support::waitUntil([&] { return hold->holding() == 1; }));
    // The first post is still held here, so a second one would have had its chance to reach the
    // server before the count.
    ASSERT_TRUE(test_support::settleWork());
    EXPECT_EQ(w.requestsTo("/api/tasks-add-comment/42/comments").size(), before + 1);
    EXPECT_EQ(messageWithText(w.bloc->state(), "Retry me")->status, MessageStatus::sending);
    EXPECT_EQ(messageWithText(w.bloc->state(), "Retry me")->id, failed.id);
    hold->release();
    ASSERT_TRUE(w.waitFor([](const TasksFeaturesState& s) { return messageWithText(s, "Retry me")->status == MessageStatus::recieved; }));
    w.settle();
    EXPECT_EQ(w.requestsTo("/api/tasks-add-comment/42/comments").size(), before + 1);
    // The resent message kept its local id while sending and takes the server's id only now, with
    // the confirmation.
    EXPECT_EQ(messageWithText(w.bloc->state(), "Retry me")->id, "600");
}

TEST_F(TasksCommentsTest, LiveCommentsInsertOnceAndDelete) {
    // Written by user 9 and not by the signed-in user, so the message must not be marked as sent
    // by them.
    CommentEntity other = toEntity(CommentModelMapper::fromMap(commentJson(700, "From Ali", 9)));
    ASSERT_TRUE(w.run(ReceiveComment{42, 700, other, "insert", std::nullopt},
                      [](const TasksFeaturesState& s) { return s.selectedTask->comments.comments.size() == 1; }));
    EXPECT_FALSE(messageWithText(w.bloc->state(), "From Ali")->isSender);
    // The comment is stored in the listed task as well as in the selected one, so both copies have
    // to be updated together.
    EXPECT_EQ(w.bloc->taskList(TaskTab::assigned).at(0)->comments.comments.size(), 1);
    w.record();
    w.bloc->add(ReceiveComment{42, 700, other, "insert", std::nullopt});
    // An id that is already present changes nothing, whether it comes as an insert or as an
    // upsert, so no state is emitted.
    w.bloc->add(ReceiveComment{42, 700, other, "upsert", std::nullopt});
    w.settle();
    EXPECT_TRUE(w.states.empty());
    // A delete carries no comment, as the id is enough to find it. Both the confirmed comment and
    // its local message have to go.
    ASSERT_TRUE(w.run(ReceiveComment{42, 700, std::nullopt, "delete", std::nullopt},
                      [](const TasksFeaturesState& s) { return s.selectedTask->comments.comments.isEmpty(); }));
    EXPECT_TRUE(w.bloc->state().selectedTask->comments.localMessages.isEmpty());
}
