/*
 * Feeds JSON in the server's shape to the task, comment and envelope mappers and checks what they
 * accept, soften or refuse with JsonReadError. The tests start from a valid object made by the
 * helpers of tasks_world.h, change a field or two and decode it again. Some go on to toEntity,
 * where values are softened further.
 */
#include <gtest/gtest.h>

#include "core/helpers/json_read.h"
#include "features/task_management/data/models/to_entity_extentions.h"
#include "features/task_management/tasks_world.h"

using namespace tasks_test;

namespace {

QJsonObject baseTask() { return taskJson(TaskFields{}); }

TaskModel decode(const QJsonObject& json) { return TaskModelMapper::fromMap(json); }

}  // namespace

TEST(TaskModelTest, CommentShapesAndTheTaskHookDecideTheCommentPage) {
    // A bare array: one page of 10, no cursor, "has more" from the task's flag.
    QJsonObject bare = baseTask();
    bare["comments"] = QJsonArray{commentJson(1)};
    EXPECT_EQ(decode(bare).comments.pagination, (CursorPaginationModel{10, std::nullopt, std::nullopt, false, {}}));
    bare["has_more_comments"] = true;
    EXPECT_TRUE(decode(bare).comments.pagination.hasMorePages);
    EXPECT_EQ(decode(bare).comments.pagination.nextCursor, std::nullopt);

    // An object under "data": its cursor stays only while the task says there are more.
    QJsonObject paged = baseTask();
    // The page itself says has_more_pages is false, while the task's flag set below says true; the
    // task's flag wins.
    paged["comments"] = parse(commentsPage({1, 2}, QStringLiteral("c1"), false));
    paged["has_more_comments"] = true;
    const TaskModel more = decode(paged);
    EXPECT_EQ(more.comments.comments.size(), 2);
    EXPECT_EQ(more.comments.pagination.nextCursor, QStringLiteral("c1"));
    EXPECT_TRUE(more.comments.pagination.hasMorePages);
    paged.remove("has_more_comments");
    // The page still holds "c1", but without the task's flag the cursor is dropped, so no further
    // page can be asked for.
    EXPECT_EQ(decode(paged).comments.pagination.nextCursor, std::nullopt);
    EXPECT_FALSE(decode(paged).comments.pagination.hasMorePages);

    // An object without "data", or a text, fails the task.
    QJsonObject noData = baseTask();
    noData["comments"] = QJsonObject{{"comments", QJsonArray{}}};
    EXPECT_THROW(decode(noData), JsonReadError);
    noData["comments"] = "none";
    EXPECT_THROW(decode(noData), JsonReadError);

    // Round trip through toJson.
    EXPECT_EQ(decode(TaskModelMapper::toJson(more)), more);
}

TEST(TaskModelTest, RequiredFieldsFailAndLenientValuesRead) {
    // Each key is tried both absent and as an explicit null, because JSON tells the two apart and
    // a reader may handle just one of them.
    for (const char* required : {"status", "name", "priority", "type", "is_completed", "is_approval", "comments", "id"}) {
        QJsonObject missing = baseTask();
        missing.remove(required);
        EXPECT_THROW(decode(missing), JsonReadError) << required;
        QJsonObject null = baseTask();
        null[required] = QJsonValue(QJsonValue::Null);
        EXPECT_THROW(decode(null), JsonReadError) << required;
    }
    // Collects the oddities a task survives: optional keys left out, an id as text ("42" reads 42)
    // and a flag as a number (1 reads true).
    QJsonObject lenient = baseTask();
    lenient.remove("description");
    lenient.remove("reporter");
    lenient.remove("can_edit");
    lenient["id"] = "42";
    lenient["is_completed"] = "yes";  // only "true" is true: not a failed page
    lenient["is_approval"] = 1;
    // Does not fail the decoding, unlike a bad created_at in a comment; the entity ends up with no
    // due date.
    lenient["due_date"] = "tomorrow";
    const TaskModel model = decode(lenient);
    EXPECT_EQ(model.id, 42);
    EXPECT_FALSE(model.isCompleted);
    EXPECT_TRUE(model.isApproval);
    EXPECT_EQ(model.description, std::nullopt);
    EXPECT_EQ(model.canEdit, std::nullopt);
    const TaskEntity task = toEntity(model);
    EXPECT_EQ(task.dueDate, std::nullopt);  // a due date that is not a date reads none
    EXPECT_EQ(task.reporter, nullptr);
    EXPECT_TRUE(task.attachedFile.isEmpty());
    // Text is accepted as an id as long as it is a number, so "42" passes and "abc" fails the
    // task.
    lenient["id"] = "abc";
    EXPECT_THROW(decode(lenient), JsonReadError);
}

TEST(TaskModelTest, CommentsDecodeBareOrWrappedAndFailOnBadDates) {
    const CommentModel bare = CommentModelMapper::fromMap(commentJson(5, "Hi"));
    // The same comment wrapped under "comment" must give an equal model.
    EXPECT_EQ(CommentModelMapper::fromMap(QJsonObject{{"comment", commentJson(5, "Hi")}}), bare);
    // Compared in UTC, so the result does not depend on the time zone of the machine.
    EXPECT_EQ(bare.createdAt.toUTC(), QDateTime(QDate(2026, 5, 1), QTime(10, 0), Qt::UTC));
    QJsonObject badDate = commentJson(5);
    badDate["created_at"] = "yesterday";
    EXPECT_THROW(CommentModelMapper::fromMap(badDate), JsonReadError);
    // The comments endpoint's body without "data" fails its page.
    EXPECT_THROW(CommentsResponseMapper::fromMap(QJsonObject{{"comments", QJsonArray{}}}), JsonReadError);
    const CommentsResponse page = CommentsResponseMapper::fromMap(parse(commentsPage({1}, QStringLiteral("x"), true)));
    // toJson gives the inner part without the "data" wrapper that fromMap requires, so the wrapper
    // is put back by hand.
    EXPECT_EQ(CommentsResponseMapper::fromMap(QJsonObject{{"data", CommentsResponseMapper::toJson(page)}}), page);
}

TEST(TaskModelTest, EnvelopesNeedAnObjectMessage) {
    const QJsonObject ok = parse(showAnswer(TaskFields{}));
    EXPECT_EQ(ShowTaskResponse::fromMap(ok).message.value("en"), "ok");
    QJsonObject text = ok;
    text["message"] = "Done";
    EXPECT_THROW(ShowTaskResponse::fromMap(text), JsonReadError);
    // A number, a text, an array and false all pass: the dropdown envelope does not judge its
    // status, while a message that is not an object fails the task envelope above.
    for (const QJsonValue& status : {QJsonValue(1), QJsonValue("x"), QJsonValue(QJsonArray{}), QJsonValue(false)}) {
        QJsonObject dropdowns = parse(dropdownsAnswer({1}));
        dropdowns["status"] = status;
        EXPECT_NO_THROW(TaskDropdownResponse::fromMap(dropdowns));
    }
    const TaskDropdownResults lists = toEntity(TaskDropdownResponse::fromMap(parse(dropdownsAnswer({3, 4}))));
    ASSERT_EQ(lists.dropdownsLists.departmentMembers.size(), 2);
    // Members keep the order of the answer: ids 3 and 4 give 4 at index 1.
    EXPECT_EQ(lists.dropdownsLists.departmentMembers.at(1)->id, 4);
    // A person without a name is "--"; two decodings are two people.
    EXPECT_EQ(toEntity(UserModel{3, std::nullopt, std::nullopt})->name, "--");
    EXPECT_NE(toEntity(decode(baseTask())), toEntity(decode(baseTask())));
}
