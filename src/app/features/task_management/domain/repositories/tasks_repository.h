#pragma once

#include <QCoroTask>

#include "core/helpers/result.h"
#include "core/networking/paging/page_request.h"
#include "features/task_management/domain/entities/task_entity.h"
#include "features/task_management/domain/entities/task_params.h"

// The tasks feature's road to the server. Every failure, a response that does not decode
// included, comes back as a Failure.
class TasksRepository {
public:
    virtual ~TasksRepository() = default;
    virtual QCoro::Task<Result<TasksResult>> getUserTasks(ApiPaginationParams params) = 0;
    virtual QCoro::Task<Result<TasksResult>> getTeamTasks(ApiPaginationParams params) = 0;
    virtual QCoro::Task<Result<TasksResult>> getReporterTasks(ApiPaginationParams params) = 0;
    virtual QCoro::Task<Result<ShowTaskEntity>> showTask(QString path) = 0;
    virtual QCoro::Task<Result<Comments>> getComments(ApiPaginationParams params) = 0;
    virtual QCoro::Task<Result<TaskDropdownResults>> getTaskDropdowns() = 0;
    virtual QCoro::Task<Result<UpdateTaskResult>> updateTask(TaskParams params) = 0;
    virtual QCoro::Task<Result<CommentEntity>> addComment(CommentParams params) = 0;
};
