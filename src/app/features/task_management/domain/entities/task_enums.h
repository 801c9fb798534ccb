#pragma once

#include <QString>
#include <optional>

#include "core/constant/kit_texts.h"
#include "core/constant/task_status.h"

// The status text a task carries for a status ("To Do", "In Progress", "Completed").
QString taskStatusValue(TaskStatus status);
// The status of a text, compared exactly; none for any other text.
std::optional<TaskStatus> taskStatusFromValue(const QString& value);

// The status chips of the tasks page: TaskStatusEnum (core/constant/kit_texts.h).
// The chip's status text for the last three; none for filter and all.
std::optional<QString> taskStatusEnumValue(TaskStatusEnum value);
// "Filter" / "تصفية", "All Tasks" / "كل المهام", then the status labels.
QString taskStatusEnumLabel(TaskStatusEnum value, bool arabic);

// The three lists: the tasks the user reported, those assigned to the user, the team's.
enum class TaskTab { reporter, assigned, leader };

// The text by which the live task messages name a list in "related_to". The server's texts are
// this table's, the one place to change them.
QString taskTabWireText(TaskTab tab);
// The list a "related_to" text names; none (all lists) for a text that names none.
std::optional<TaskTab> taskTabFromWire(const QString& text);

// "TaskStatus.toDo" style names for logs.
QString describeTaskTab(TaskTab tab);
