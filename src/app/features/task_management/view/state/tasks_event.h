/*
 * Defines the inputs of TasksBloc as plain value types joined in the variant TasksEvent. An event
 * carries all its handler needs from the sender, and onEvent picks the handler by the alternative
 * held. Some come from the bloc itself: a reset adds TasksInitialEvent, which leads to
 * GetDropdownValues, and UpdateFilter leads to one of the three list requests. The defaulted
 * comparisons cover every field, including those that describe() leaves out. A new event needs a
 * place in the variant and a branch in onEvent.
 */
#pragma once

#include <QString>
#include <optional>
#include <variant>

#include "features/task_management/domain/entities/local_message.h"
#include "features/task_management/domain/entities/task_entity.h"
#include "features/task_management/domain/entities/task_enums.h"
#include "features/task_management/domain/entities/task_filter.h"
#include "features/task_management/domain/entities/task_params.h"

// The events of the tasks state holder. Texts a user writes (comments, descriptions) are
// described by their lengths only.

struct TasksInitialEvent {
    QString describe() const { return QStringLiteral("TasksEvent.initialEvent()"); }
    bool operator==(const TasksInitialEvent&) const = default;
};
// Requests a page of the assigned list. A changed filter sends it with isNextPage false, so the
// list starts again from its first page.
struct GetUserTasks {
    std::optional<QString> query;
    bool isNextPage = false;
    bool emitLoading = true;
    QString describe() const;
    bool operator==(const GetUserTasks&) const = default;
};
struct GetTeamTasks {
    std::optional<QString> query;
    bool isNextPage = false;
    QString describe() const;
    bool operator==(const GetTeamTasks&) const = default;
};
// Differs from GetTeamTasks only in its type, which is what makes onEvent choose the reporter
// list.
struct GetReporterTasks {
    std::optional<QString> query;
    bool isNextPage = false;
    QString describe() const;
    bool operator==(const GetReporterTasks&) const = default;
};
// Carries the whole task and not just an id, because onSelectTask moves it into the state without
// asking for it.
struct SelectTask {
    TaskEntity task;
    bool fromDeepLink = false;
    bool emitFetch = false;
    QString describe() const { return QStringLiteral("TasksEvent.selectTask(%1)").arg(task.describe()); }
    bool operator==(const SelectTask&) const = default;
};
// Its handler changes only the remembered tab, so showing or loading that tab's list takes another
// event.
struct SelectedSection {
    TaskTab selectedSection = TaskTab::assigned;
    QString describe() const { return QStringLiteral("TasksEvent.selectedSection(%1)").arg(describeTaskTab(selectedSection)); }
    bool operator==(const SelectedSection&) const = default;
};
struct UnSelectTask {
    bool emitFetch = false;
    QString describe() const { return QStringLiteral("TasksEvent.unSelectTask()"); }
    bool operator==(const UnSelectTask&) const = default;
};
struct UpdateFilter {
    TaskFilter filter;
    // The two flags choose the list, and isLeader is tested first: both set means the leader list,
    // both false the assigned one.
    bool isLeader = false;
    bool isReporter = false;
    QString describe() const;
    bool operator==(const UpdateFilter&) const = default;
};
struct EditTask {
    // The taskId in here names the task to edit, so the edit reaches the right task even when
    // another is selected before the answer comes.
    TaskParams params;
    QString keyToChange;
    QString describe() const { return QStringLiteral("TasksEvent.editTask(%1, key: %2)").arg(params.describe(), keyToChange); }
    bool operator==(const EditTask&) const = default;
};
// Has no fields, so any two compare equal. It is the one event that modeOf makes restartable.
struct GetDropdownValues {
    QString describe() const { return QStringLiteral("TasksEvent.getDropdownValues()"); }
    bool operator==(const GetDropdownValues&) const = default;
};
struct UpdateTaskList {
    QString describe() const { return QStringLiteral("TasksEvent.updateTaskList()"); }
    bool operator==(const UpdateTaskList&) const = default;
};
struct GetComments {
    QString describe() const { return QStringLiteral("TasksEvent.getComments()"); }
    bool operator==(const GetComments&) const = default;
};
struct AddComment {
    // Holds either a comment's parameters or a local message. A default-made event holds
    // CommentParams, the first alternative.
    std::variant<CommentParams, LocalMessage> params;
    QString describe() const;
    bool operator==(const AddComment&) const = default;
};
struct UpdateLocaleMsg {
    LocalMessage localeMessage;
    bool isDelete = false;
    QString describe() const;
    bool operator==(const UpdateLocaleMsg&) const = default;
};
struct ReceiveComment {
    // Both ids and the comment may be missing, so a handler has to test each before use.
    std::optional<qint64> taskId;
    std::optional<qint64> commentId;
    std::optional<CommentEntity> comment;
    QString opt;
    std::optional<LocalizedMessage> message;
    QString describe() const;
    bool operator==(const ReceiveComment&) const = default;
};
struct TaskInsert {
    // Kept apart from the id inside the task, and possibly absent even though the task is given.
    std::optional<qint64> taskId;
    TaskEntity task;
    std::optional<LocalizedMessage> message;
    QString describe() const;
    bool operator==(const TaskInsert&) const = default;
};
struct TaskUpdate {
    std::optional<qint64> taskId;
    TaskEntity task;
    std::optional<LocalizedMessage> message;
    // Names the list the change concerns; without a value it concerns all of them.
    std::optional<QString> relatedTo;
    QString describe() const;
    bool operator==(const TaskUpdate&) const = default;
};
// Unlike an insert or update it brings no task, so the task has to be found by taskId, which may
// itself be absent.
struct TaskDelete {
    std::optional<qint64> taskId;
    std::optional<LocalizedMessage> message;
    std::optional<QString> relatedTo;
    QString describe() const;
    bool operator==(const TaskDelete&) const = default;
};
// The socket joined the user's notification channel again after a loss: each loaded list
// reloads its first page.
struct TasksResubscribed {
    QString describe() const { return QStringLiteral("TasksEvent.resubscribed()"); }
    bool operator==(const TasksResubscribed&) const = default;
};

using TasksEvent = std::variant<TasksInitialEvent, GetUserTasks, GetTeamTasks, GetReporterTasks, SelectTask,
                                SelectedSection, UnSelectTask, UpdateFilter, EditTask, GetDropdownValues,
                                UpdateTaskList, GetComments, AddComment, UpdateLocaleMsg, ReceiveComment, TaskInsert,
                                TaskUpdate, TaskDelete, TasksResubscribed>;
