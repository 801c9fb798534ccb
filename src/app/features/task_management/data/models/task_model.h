#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

#include "features/chats/api/user_model.h"
#include "core/networking/paging/cursor_pagination_model.h"

// The records the server sends for tasks, comments, comment pages and the editing lists, each
// with its mapper (fromMap decodes, toJson encodes with the same keys). Decoding follows the
// record rule of json_read::record: a missing or null required field raises JsonReadError.

// One attachment (omits nulls). Its own namespace keeps it apart from the notifications'
// record of the same name in the one library.
namespace task_wire {
struct FileModel {
    QString fileName;
    QString viewUrl;
    QString downloadUrl;
    bool operator==(const FileModel&) const = default;
};
struct FileModelMapper {
    static FileModel fromMap(const QJsonObject& json);
    static QJsonObject toJson(const FileModel& model);
};
}  // namespace task_wire
using task_wire::FileModel;
using task_wire::FileModelMapper;

// One comment; a wrapper object holding it under "comment" decodes the same (CommentHook).
struct CommentModel {
    qint64 id = 0;
    std::optional<QString> commentatorId;
    std::optional<QString> commentatorName;
    QString originalText;
    std::optional<bool> isReadWeb;
    std::optional<bool> isReadApp;
    QDateTime createdAt;
    QDateTime updatedAt;
    bool operator==(const CommentModel&) const = default;
};
struct CommentModelMapper {
    static CommentModel fromMap(const QJsonValue& json);
    static QJsonObject toJson(const CommentModel& model);
};

// One page of comments (omits nulls). Decoded through PaginationHook: an object gives its
// "data", an array is one page of 10 with no further one.
struct CommentsResponse {
    QList<CommentModel> comments;
    CursorPaginationModel pagination;
    bool operator==(const CommentsResponse&) const = default;
};
struct CommentsResponseMapper {
    static CommentsResponse fromMap(const QJsonValue& json);
    static QJsonObject toJson(const CommentsResponse& model);
};

// One task (writes nulls). After decoding, TaskHook rebuilds the comment page from
// "has_more_comments".
struct TaskModel {
    qint64 id = 0;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<QString> deletedAt;
    QString name;
    std::optional<QString> description;
    std::optional<QString> dueDate;
    QString status;
    std::optional<UserModel> reporter;
    std::optional<UserModel> responsible;
    std::optional<UserModel> creator;
    std::optional<QString> referenceableType;
    std::optional<qint64> referenceableId;
    QString priority;
    bool isCompleted = false;
    std::optional<QString> completedAt;
    QString type;
    std::optional<QString> category;
    std::optional<bool> completionActionDone;
    std::optional<bool> hasMoreComments;
    std::optional<QList<FileModel>> attachedFile;
    CommentsResponse comments;
    bool isApproval = false;
    std::optional<bool> isApproved;
    std::optional<bool> canEdit;
    bool operator==(const TaskModel&) const = default;
};
struct TaskModelMapper {
    static TaskModel fromMap(const QJsonObject& json);
    static QJsonObject toJson(const TaskModel& model);
};

// A member of the user's department listed with a page of tasks (omits nulls).
struct DepartmentMembersModel {
    qint64 id = 0;
    QString name;
    bool operator==(const DepartmentMembersModel&) const = default;
};

// One page of tasks (omits nulls).
struct TasksListModel {
    std::optional<QList<DepartmentMembersModel>> departmentMembers;
    QList<TaskModel> tasks;
    CursorPaginationModel pagination;
    bool operator==(const TasksListModel&) const = default;
};
struct TasksListModelMapper {
    static TasksListModel fromMap(const QJsonObject& json);
    static QJsonObject toJson(const TasksListModel& model);
};

// The values of the editing and filter lists (omits nulls); entries as sent.
struct Dropdowns {
    QList<QJsonObject> statuses;
    QList<QJsonObject> priorities;
    QList<QJsonObject> types;
    QList<QJsonObject> categories;
    QList<UserModel> departmentMembers;
    bool operator==(const Dropdowns&) const = default;
};
struct DropdownsMapper {
    static Dropdowns fromMap(const QJsonObject& json);
    static QJsonObject toJson(const Dropdowns& model);
};

// A server "message": texts keyed by language code; required, an object.
using MessageMap = QMap<QString, QString>;

// The envelopes (omit nulls).
struct TasksResponse {
    QString status;
    MessageMap message;
    TasksListModel data;
    static TasksResponse fromMap(const QJsonObject& json);
    QJsonObject toJson() const;
    bool operator==(const TasksResponse&) const = default;
};
struct ShowTaskResponse {
    QString status;
    MessageMap message;
    TaskModel data;
    static ShowTaskResponse fromMap(const QJsonObject& json);
    QJsonObject toJson() const;
    bool operator==(const ShowTaskResponse&) const = default;
};
struct UpdateTaskResponse {
    QString status;
    MessageMap message;
    TaskModel data;
    static UpdateTaskResponse fromMap(const QJsonObject& json);
    QJsonObject toJson() const;
    bool operator==(const UpdateTaskResponse&) const = default;
};
struct TaskDropdownResponse {
    bool status = false;
    MessageMap message;
    Dropdowns dropdowns;
    static TaskDropdownResponse fromMap(const QJsonObject& json);
    QJsonObject toJson() const;
    bool operator==(const TaskDropdownResponse&) const = default;
};

// The value rewrites that let one record accept the server's several shapes.
namespace task_hooks {
// A value that is to become a CommentsResponse: an object gives its "data" (none without one,
// which fails as a missing page); an array becomes one page of 10 with no next cursor.
QJsonValue paginationHook(const QJsonValue& value);
// Rebuilds a task's comment page from its "has_more_comments": the next cursor is kept only
// when there are more.
TaskModel taskHook(TaskModel task);
}  // namespace task_hooks

namespace task_models {
MessageMap messageFrom(const QJsonObject& json);
QJsonObject messageJson(const MessageMap& message);
}  // namespace task_models
