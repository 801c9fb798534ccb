#pragma once

#include <QCoroTask>
#include <memory>

#include "core/networking/paging/page_request.h"
#include "features/task_management/data/models/task_model.h"
#include "features/task_management/domain/entities/task_params.h"

class RestClient;

// The eight task requests. Each path is its endpoint followed by the caller's suffix (a query
// beginning with "?", or "/<id>..."). REST failures pass as the client's exceptions; a response
// that does not decode raises JsonReadError.
class RemoteTasksSource {
public:
    virtual ~RemoteTasksSource() = default;
    virtual QCoro::Task<TasksResponse> getUserTasks(ApiPaginationParams params) = 0;
    virtual QCoro::Task<TasksResponse> getTeamTasks(ApiPaginationParams params) = 0;
    virtual QCoro::Task<TasksResponse> getReporterTasks(ApiPaginationParams params) = 0;
    virtual QCoro::Task<ShowTaskResponse> showTask(QString path) = 0;
    virtual QCoro::Task<TaskDropdownResponse> getTaskDropdowns() = 0;
    virtual QCoro::Task<CommentsResponse> getComments(ApiPaginationParams params) = 0;
    virtual QCoro::Task<UpdateTaskResponse> updateTask(TaskParams params) = 0;
    virtual QCoro::Task<CommentModel> addComment(CommentParams params) = 0;
};

// Over the REST client with its default options (the token follows the device mode, the
// location id is injected, the tenant host).
class RemoteTasksSourceImpl final : public RemoteTasksSource {
public:
    explicit RemoteTasksSourceImpl(std::shared_ptr<RestClient> client) : client_(std::move(client)) {}

    QCoro::Task<TasksResponse> getUserTasks(ApiPaginationParams params) override;
    QCoro::Task<TasksResponse> getTeamTasks(ApiPaginationParams params) override;
    QCoro::Task<TasksResponse> getReporterTasks(ApiPaginationParams params) override;
    QCoro::Task<ShowTaskResponse> showTask(QString path) override;
    QCoro::Task<TaskDropdownResponse> getTaskDropdowns() override;
    QCoro::Task<CommentsResponse> getComments(ApiPaginationParams params) override;
    QCoro::Task<UpdateTaskResponse> updateTask(TaskParams params) override;
    QCoro::Task<CommentModel> addComment(CommentParams params) override;

private:
    std::shared_ptr<RestClient> client_;
};
