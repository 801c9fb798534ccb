/*
 * Turns each task operation into one REST call: it joins an endpoint and the caller's suffix,
 * sends the request through the shared client, and has a decoder from the anonymous namespace
 * build the typed response. Reads differ only in endpoint and decoder, while the two writes also
 * carry a JSON body. Nothing is caught here, so failures travel to whoever awaits the task.
 */
#include "features/task_management/data/datasources/remote_tasks_source.h"

#include <QJsonDocument>

#include "core/env/env.h"
#include "core/networking/http_delegate.h"

namespace {

// Converts by writing the ordered JSON to text and parsing it again. QJsonObject sorts its keys,
// so the insertion order of the source is not kept in the body. Text that does not parse to an
// object would give an empty body.
QJsonObject bodyOf(const OrderedJsonObject& json) { return QJsonDocument::fromJson(json.toJson()).object(); }

TasksResponse decodeTasks(const QJsonObject& json) { return TasksResponse::fromMap(json); }
ShowTaskResponse decodeShow(const QJsonObject& json) { return ShowTaskResponse::fromMap(json); }
TaskDropdownResponse decodeDropdowns(const QJsonObject& json) { return TaskDropdownResponse::fromMap(json); }
UpdateTaskResponse decodeUpdate(const QJsonObject& json) { return UpdateTaskResponse::fromMap(json); }
CommentsResponse decodeComments(const QJsonObject& json) { return CommentsResponseMapper::fromMap(json); }
CommentModel decodeComment(const QJsonObject& json) { return CommentModelMapper::fromMap(json); }

}  // namespace

// The parameters are taken by value because the coroutine frame must own them across the
// suspension; a reference could dangle once the caller's expression ends. The query is appended as
// is, so it must bring its own "?".
QCoro::Task<TasksResponse> RemoteTasksSourceImpl::getUserTasks(ApiPaginationParams params) {
    QString path = ApiRoutes::tasks_user_list() + params.query;
    co_return co_await HttpDelegate::getRequest(std::move(path), &decodeTasks, client_);
}

QCoro::Task<TasksResponse> RemoteTasksSourceImpl::getTeamTasks(ApiPaginationParams params) {
    QString path = ApiRoutes::tasks_team_list() + params.query;
    co_return co_await HttpDelegate::getRequest(std::move(path), &decodeTasks, client_);
}

QCoro::Task<TasksResponse> RemoteTasksSourceImpl::getReporterTasks(ApiPaginationParams params) {
    QString path = ApiRoutes::tasks_reporter_list() + params.query;
    co_return co_await HttpDelegate::getRequest(std::move(path), &decodeTasks, client_);
}

// The suffix follows the endpoint with no separator added, so it must start with "/".
QCoro::Task<ShowTaskResponse> RemoteTasksSourceImpl::showTask(QString suffix) {
    QString path = ApiRoutes::tasks_show() + suffix;
    co_return co_await HttpDelegate::getRequest(std::move(path), &decodeShow, client_);
}

QCoro::Task<TaskDropdownResponse> RemoteTasksSourceImpl::getTaskDropdowns() {
    QString path = ApiRoutes::tasks_info();
    co_return co_await HttpDelegate::getRequest(std::move(path), &decodeDropdowns, client_);
}

QCoro::Task<CommentsResponse> RemoteTasksSourceImpl::getComments(ApiPaginationParams params) {
    QString path = ApiRoutes::tasks_list_comments() + params.query;
    co_return co_await HttpDelegate::getRequest(std::move(path), &decodeComments, client_);
}

QCoro::Task<UpdateTaskResponse> RemoteTasksSourceImpl::updateTask(TaskParams params) {
    QString path = ApiRoutes::tasks_update() + params.urlPath();
    // The path and the body both come from the same params, which therefore stay unmoved until
    // each has been built.
    RequestBody body = bodyOf(params.toJson());
    co_return co_await putRequest(std::move(path), std::move(body), &decodeUpdate, client_);
}

QCoro::Task<CommentModel> RemoteTasksSourceImpl::addComment(CommentParams params) {
    PostRequestOptions options;
    options.body = bodyOf(params.toJson());
    QString path = ApiRoutes::tasks_add_comment() + params.urlPath();
    co_return co_await HttpDelegate::postRequest(std::move(path), &decodeComment, client_, std::move(options));
}
