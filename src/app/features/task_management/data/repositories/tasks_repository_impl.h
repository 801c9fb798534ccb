#pragma once

#include <memory>

#include "features/task_management/data/datasources/remote_tasks_source.h"
#include "features/task_management/domain/repositories/tasks_repository.h"

// Converts each answer to the domain's values. A REST failure becomes a Failure with the
// network icon for a ServerException and the error icon otherwise; a response that does not
// decode becomes a Failure with the server-error text and is reported.
class TasksRepositoryImpl final : public TasksRepository {
public:
    explicit TasksRepositoryImpl(std::shared_ptr<RemoteTasksSource> remote) : remote_(std::move(remote)) {}

    QCoro::Task<Result<TasksResult>> getUserTasks(ApiPaginationParams params) override;
    QCoro::Task<Result<TasksResult>> getTeamTasks(ApiPaginationParams params) override;
    QCoro::Task<Result<TasksResult>> getReporterTasks(ApiPaginationParams params) override;
    QCoro::Task<Result<ShowTaskEntity>> showTask(QString path) override;
    QCoro::Task<Result<Comments>> getComments(ApiPaginationParams params) override;
    QCoro::Task<Result<TaskDropdownResults>> getTaskDropdowns() override;
    QCoro::Task<Result<UpdateTaskResult>> updateTask(TaskParams params) override;
    QCoro::Task<Result<CommentEntity>> addComment(CommentParams params) override;

    // The failure of a response that did not decode: the server-error text, the error icon.
    static Failure undecodable();

private:
    std::shared_ptr<RemoteTasksSource> remote_;
};
