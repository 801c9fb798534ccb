/*
 * Runs each task request against the remote source and hands back domain values or a Failure.
 * Every request method starts its call on the source and passes it to guarded, which leaves the
 * awaiting to guardedAnswer and supplies toEntity as the conversion. The methods share only the
 * pointer to the source.
 */
#include "features/task_management/data/repositories/tasks_repository_impl.h"

#include "core/helpers/json_read.h"
#include "core/networking/guarded_answer.h"
#include "features/task_management/data/models/to_entity_extentions.h"

namespace {

// Awaits the call and converts its answer inside one guarded step; the source is held so it
// lives as long as the call.
template <class Entity, class Response>
QCoro::Task<Result<Entity>> guarded(std::shared_ptr<RemoteTasksSource> source, QCoro::Task<Response> call,
                                    QString operation) {
    // Entity is named by the caller and Response is deduced from the call, so the argument type
    // selects the toEntity overload; a pair with no matching conversion does not compile. The
    // operation name gets a prefix, as in "tasks.getComments".
    return guardedAnswer<Entity>(
        std::move(source), std::move(call), [](const Response& response) { return toEntity(response); },
        QStringLiteral("tasks.") + operation);
}

}  // namespace

Failure TasksRepositoryImpl::undecodable() { return undecodableAnswerFailure(); }

QCoro::Task<Result<TasksResult>> TasksRepositoryImpl::getUserTasks(ApiPaginationParams params) {
    // remote_ is copied, not moved: the next argument calls through it, later requests need it,
    // and the copy keeps the source alive if the repository goes away first.
    return guarded<TasksResult>(remote_, remote_->getUserTasks(std::move(params)), QStringLiteral("getUserTasks"));
}

QCoro::Task<Result<TasksResult>> TasksRepositoryImpl::getTeamTasks(ApiPaginationParams params) {
    return guarded<TasksResult>(remote_, remote_->getTeamTasks(std::move(params)), QStringLiteral("getTeamTasks"));
}

QCoro::Task<Result<TasksResult>> TasksRepositoryImpl::getReporterTasks(ApiPaginationParams params) {
    return guarded<TasksResult>(remote_, remote_->getReporterTasks(std::move(params)),
                                QStringLiteral("getReporterTasks"));
}

QCoro::Task<Result<ShowTaskEntity>> TasksRepositoryImpl::showTask(QString path) {
    // The result holds the task alone, without the server's message.
    return guarded<ShowTaskEntity>(remote_, remote_->showTask(std::move(path)), QStringLiteral("showTask"));
}

QCoro::Task<Result<Comments>> TasksRepositoryImpl::getComments(ApiPaginationParams params) {
    return guarded<Comments>(remote_, remote_->getComments(std::move(params)), QStringLiteral("getComments"));
}

QCoro::Task<Result<TaskDropdownResults>> TasksRepositoryImpl::getTaskDropdowns() {
    return guarded<TaskDropdownResults>(remote_, remote_->getTaskDropdowns(), QStringLiteral("getTaskDropdowns"));
}

QCoro::Task<Result<UpdateTaskResult>> TasksRepositoryImpl::updateTask(TaskParams params) {
    return guarded<UpdateTaskResult>(remote_, remote_->updateTask(std::move(params)), QStringLiteral("updateTask"));
}

QCoro::Task<Result<CommentEntity>> TasksRepositoryImpl::addComment(CommentParams params) {
    // Yields the comment as the server returned it; replacing the local message that stood for it
    // is left to the caller.
    return guarded<CommentEntity>(remote_, remote_->addComment(std::move(params)), QStringLiteral("addComment"));
}
