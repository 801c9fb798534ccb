#pragma once

#include <QList>

#include "features/task_management/domain/entities/task_entity.h"
#include "features/task_management/domain/entities/task_filter.h"

// The one order of every task list: open tasks before those whose status is exactly
// "Completed", each group by ascending due date (a missing date never decides).
namespace task_list_ordering {

// Where the task goes: after every entry of its group with the same or an earlier due date.
qsizetype findTaskInsertIndex(const TaskRefs& list, const TaskEntity& task);

// Takes the entry at `index` out and puts `changed` back at its ordered place, unless it no
// longer matches the filter, or would go to the end of a non-empty list that has a next page.
void replaceTask(TaskRefs& list, qsizetype index, TaskEntity changed, const TaskFilter* filter, bool hasNext);

// A new task at its ordered place (the end even when a next page exists), unless the list holds
// its id or it fails the filter; whether it went in.
bool insertTask(TaskRefs& list, const TaskEntity& task, const TaskFilter& filter);

// The index of the task with this id; -1 when there is none.
qsizetype indexOfTask(const TaskRefs& list, qint64 id);

// Appends the tasks whose ids the list does not hold yet, in order; returns how many went in.
qsizetype appendNew(TaskRefs& list, const QList<TaskEntity>& tasks);

// The entry with the incoming task's status, name, type, updatedAt, description, responsible,
// reporter, dueDate, priority, isApproval and isApproved (and its comments when asked); a field
// the incoming task lacks keeps the entry's value.
TaskEntity mergedTask(const TaskEntity& entry, const TaskEntity& incoming, bool withComments);

}  // namespace task_list_ordering
