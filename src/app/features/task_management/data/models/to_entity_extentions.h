/*
 * Declares one overload set that picks the conversion by record type, so generic code such as the
 * repository's guarded step can call toEntity on whichever answer it holds. Each call returns a
 * new value.
 */
#pragma once

#include "features/task_management/data/models/task_model.h"
#include "features/task_management/domain/entities/task_entity.h"

// The wire records as the domain holds them.
TaskEntity toEntity(const TaskModel& model);
CommentEntity toEntity(const CommentModel& model);
FileRef toEntity(const FileModel& model);
CursorPaginationRef toEntity(const CursorPaginationModel& model);
// The result holds server comments only, with no local messages.
Comments toEntity(const CommentsResponse& model);
DepartmentMembers toEntity(const DepartmentMembersModel& model);
DropdownsLists toEntity(const Dropdowns& model);
TasksList toEntity(const TasksListModel& model);
TasksResult toEntity(const TasksResponse& model);
ShowTaskEntity toEntity(const ShowTaskResponse& model);
UpdateTaskResult toEntity(const UpdateTaskResponse& model);
TaskDropdownResults toEntity(const TaskDropdownResponse& model);
