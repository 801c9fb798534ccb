/*
 * Covers the plain rules of the task domain: filters and their query, request parameters, enum
 * texts, the presentation of a task and the ids and stamps of local messages. Nothing here needs a
 * server or an event loop; values are built by hand and compared directly. The filter tests rely
 * on person making a separate object at each call, so that equal ids and the same object are
 * different things.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QUuid>

#include "features/task_management/domain/entities/task_enums.h"
#include "features/task_management/domain/entities/task_filter.h"
#include "features/task_management/domain/entities/task_params.h"
#include "features/task_management/tasks_world.h"
#include "ui_kit/theme/color_scheme.h"

using namespace tasks_test;

namespace {

// Two calls with the same id give two objects, which shows whether code compares people by id or
// by pointer.
UserRef person(qint64 id) { return std::make_shared<const User>(User{id, QStringLiteral("P")}); }

// Without a responsible id the pointer stays null, which is the case of a task assigned to nobody.
TaskEntity task(const QString& status, const QString& priority, const QString& type, std::optional<qint64> responsible) {
    TaskEntity t;
    t.status = status;
    t.priority = priority;
    t.type = type;
    if (responsible) t.responsible = person(*responsible);
    return t;
}

}  // namespace

TEST(TaskFilterTest, BuildsAnEncodedQueryInInsertionOrder) {
    // No filter means no query at all, not an empty text.
    EXPECT_EQ(TaskFilter().applyFilters().query(), std::nullopt);
    EXPECT_EQ(TaskFilter().applyFilters().counter(), 0);
    // The constructor takes types, priorities, statuses and team, in that order, but the query
    // comes out as priority, status, type.
    const TaskFilter filter =
        TaskFilter({{"a&b"}, {"high"}, {"To Do", "In Progress", "To Do"}, {}}).applyFilters();
    // Values are percent-encoded, the keys' brackets are not. "a&b" becomes a%26b; left raw, the &
    // would start a new parameter.
    EXPECT_EQ(filter.query(), "filters[priority][]=high&filters[status][]=To%20Do&filters[status][]=In%20Progress"
                              "&filters[type][]=a%26b");
    // high, To Do, In Progress and a&b make 4; the second "To Do" counts neither here nor in the
    // query.
    EXPECT_EQ(filter.counter(), 4);
    const TaskFilter team = TaskFilter({{}, {}, {}, {person(3), person(7), person(3)}}).applyFilters();
    EXPECT_EQ(team.query(), "filters[assigned][]=3&filters[assigned][]=7");
    // copyWith keeps the old query and counter until applied again.
    TaskFilter::SetChanges low;
    low.priorityFilter = QStringList{"low"};
    // The query keeps describing the last applied choice, so a changed filter has to go through
    // applyFilters before its query is used.
    const TaskFilter changed = filter.copyWith(low);
    EXPECT_EQ(changed.query(), filter.query());
    EXPECT_EQ(changed.priorityFilter(), QStringList{"low"});
    // The team is keyed by id: the same person chosen again after a reload is one member.
    EXPECT_EQ(TaskFilter({{}, {}, {}, {person(3)}}), TaskFilter({{}, {}, {}, {person(3)}}));
}

TEST(TaskFilterTest, MatchesExactlyAndByTeamId) {
    const TaskEntity open = task("To Do", "high", "General", 3);
    struct Case {
        TaskFilter filter;
        TaskEntity task;
        bool matches;
    };
    // An empty group lets everything through, texts are compared with their case ("to do" is not
    // "To Do"), and a team filter refuses a task without a responsible person.
    const std::vector<Case> cases = {
        {TaskFilter(), task("x", "y", "z", std::nullopt), true},
        {TaskFilter({{}, {}, {"To Do"}, {}}), task("to do", "high", "General", 3), false},
        {TaskFilter({{}, {"high"}, {}, {}}), open, true},
        {TaskFilter({{"Other"}, {}, {}, {}}), open, false},
        {TaskFilter({{}, {}, {}, {person(3), person(7)}}), open, true},
        {TaskFilter({{}, {}, {}, {person(7)}}), open, false},
        {TaskFilter({{}, {}, {}, {person(3)}}), task("To Do", "high", "General", std::nullopt), false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].filter.matchesFilter(cases[i].task), cases[i].matches) << i;
}

TEST(TaskParamsTest, EncodeInTheirFixedOrder) {
    // Fields that were not set are left out, not sent as null.
    EXPECT_EQ(editOf(15).toJson().toJson(), R"({"task_id":15})");
    EXPECT_EQ(editOf(15).urlPath(), "/15");
    TaskParams edit = editOf(42);
    edit.isApproved = false;
    edit.status = QStringLiteral("Completed");
    edit.description = QStringLiteral("Private words");
    // The keys follow a fixed order, not the order of the assignments above. The false is written,
    // as it differs from a value not set.
    EXPECT_EQ(edit.toJson().toJson(), R"({"task_id":42,"status":"Completed","description":"Private words","is_approved":false})");
    // describe must leave out what the user typed; the same holds for the comment and the local
    // message below.
    EXPECT_FALSE(edit.describe().contains("Private"));
    const CommentParams comment{42, QStringLiteral("Secret note"), {}};
    // An empty list of mentions is sent as [], unlike the unset fields of an edit.
    EXPECT_EQ(comment.toJson().toJson(), R"({"task_id":42,"message":"Secret note","mentioned_user_ids":[]})");
    EXPECT_EQ(comment.urlPath(), "/42/comments");
    EXPECT_FALSE(comment.describe().contains("Secret"));
}

TEST(TaskEnumsTest, TabWireTextsAreOneTable) {
    for (TaskTab tab : {TaskTab::reporter, TaskTab::assigned, TaskTab::leader})
        EXPECT_EQ(taskTabFromWire(taskTabWireText(tab)), tab);
    EXPECT_EQ(taskTabWireText(TaskTab::leader), "leader");
    EXPECT_EQ(taskTabFromWire("team"), std::nullopt);
    EXPECT_EQ(taskStatusEnumLabel(TaskStatusEnum::all, true), "كل المهام");
    EXPECT_EQ(taskStatusEnumValue(TaskStatusEnum::inProgress), "In Progress");
    // The filter entry has no status text of its own, so callers must handle the empty result.
    EXPECT_EQ(taskStatusEnumValue(TaskStatusEnum::filter), std::nullopt);
}

TEST(TaskEntityTest, PresentationFollowsSchemeAndLanguage) {
    TaskEntity t = task("In Progress", "HIGH", "General", 3);
    EXPECT_EQ(t.priorityColorFor(true), QColor(0xF4, 0x43, 0x36));
    EXPECT_EQ(t.priorityColorFor(false), QColor(0xFF, 0x52, 0x52));
    // The second argument replaces the task's own priority. An empty one gives the fallback
    // colour, which is also the status colour without a scheme.
    EXPECT_EQ(t.priorityColorFor(false, QString()), QColor(0x60, 0x7D, 0x8B));
    EXPECT_EQ(t.priorityColorFor(true, QStringLiteral("low")), QColor(0x02, 0x67, 0x51));
    const ColorScheme light = ColorScheme::fromSchemeColors(SchemeColors::builtInLight(), false);
    EXPECT_EQ(t.statusColor(&light), light.tertiary);
    EXPECT_EQ(t.statusColor(nullptr), QColor(0x60, 0x7D, 0x8B));
    // Lower case here against "In Progress" above: status colours do not depend on the case,
    // unlike filter matching.
    t.status = "completed";
    EXPECT_EQ(t.statusColor(&light), light.primary);
    // QColor stores alpha as an integer, so 0.12 comes back slightly off and needs a tolerance.
    EXPECT_NEAR(t.statusBackgroundColor(&light).alphaF(), 0.12, 0.001);

    const QList<QJsonObject> options{QJsonObject{{"en", "High"}, {"ar", "عالية"}}, QJsonObject{{"en", "Low"}}};
    // "high" finds the option "High" whatever the case. "low" finds one too, but it has no Arabic
    // text, so the passed text comes back and not the option's "Low".
    EXPECT_EQ(TaskEntity::getLocalizedValue("high", options, "high", true), "عالية");
    EXPECT_EQ(TaskEntity::getLocalizedValue("low", options, "low", true), "low");
    EXPECT_EQ(TaskEntity::getLocalizedValue("none", options, "none", false), "none");

    t.dueDate = QDateTime(QDate(2026, 5, 5), QTime(9, 0));
    EXPECT_EQ(t.dueDateLocalized(QLocale(QLocale::English)), "May 5, 2026");
    // The Arabic date puts the day first and keeps the digits 0 to 9.
    EXPECT_EQ(t.dueDateLocalized(QLocale(QLocale::Arabic)), QStringLiteral("5 مايو 2026"));

    // Equality leaves out the edit right.
    TaskEntity other = t;
    other.canEdit = false;
    EXPECT_EQ(other, t);
    other.name = "Changed";
    EXPECT_NE(other, t);
}

TEST(LocalMessageTest, IdsAndStampsAndDescriptions) {
    const QString id = LocalMessage::newId();
    // 32 hex digits and 4 hyphens; QUuid's usual text form would add braces and make it 38.
    EXPECT_EQ(id.size(), 36);
    EXPECT_FALSE(id.contains('{'));
    EXPECT_EQ(QUuid::fromString(id).version(), QUuid::Random);
    // Milliseconds are padded to three digits, so 7 is written 007.
    EXPECT_EQ(LocalMessage::newCommentStamp(QDateTime(QDate(2026, 5, 5), QTime(14, 3, 9, 7))), "2026-05-05 14:03:09.007");
    EXPECT_EQ(LocalMessage::receivedStamp(QDateTime(QDate(2026, 5, 5), QTime(14, 3)), QLocale(QLocale::English)), "May 5, 2:03 PM");
    const LocalMessage message{id, QStringLiteral("a private comment"), true, {3}, MessageStatus::recieved, {}};
    EXPECT_FALSE(message.describe().contains("private"));
    // The spelling "recieved" is that of the enum value and of the text it prints, so a change to
    // one has to reach this check.
    EXPECT_TRUE(message.describe().contains("recieved"));
}
