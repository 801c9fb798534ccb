/*
 * Converts task, comment, list and dropdown records between JSON and models. Decoding goes from
 * the outside in: an envelope reads its status and messages, then passes its payload to a mapper,
 * which calls the mappers of nested records. Two hooks adjust the data on the way: paginationHook
 * brings the comments to one shape before they are read, and taskHook aligns the paging state
 * after the whole task is read. The toJson functions go the other way. Decoding errors are not
 * caught here, so one bad entry fails the whole response.
 */
#include "features/task_management/data/models/task_model.h"

#include <QJsonArray>

#include "core/helpers/json_read_record.h"

using namespace json_read::record;

namespace {

QString key(const char* name) { return QString::fromLatin1(name); }

template <class T>
void putIf(QJsonObject& json, const char* name, const std::optional<T>& value) {
    if (value) json.insert(key(name), QJsonValue(*value));
}
// Writes an explicit null for an empty optional, so the key is present in the output either way.
template <class T>
void putOrNull(QJsonObject& json, const char* name, const std::optional<T>& value) {
    json.insert(key(name), value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null));
}

// An absent user stays empty, but one that is present must decode: an error in the user mapper is
// passed on, not turned into an empty value.
std::optional<UserModel> optUser(const QJsonObject& json, const char* name) {
    const std::optional<QJsonObject> object = optObject(json, key(name));
    if (!object) return std::nullopt;
    return UserModelMapper::fromMap(*object);
}

QJsonValue userOrNull(const std::optional<UserModel>& user) {
    return user ? QJsonValue(UserModelMapper::toJson(*user)) : QJsonValue(QJsonValue::Null);
}

// Keeps the entries as raw objects instead of typed models. The field name is also given to
// objectOf for each entry, to identify the list an entry came from.
QList<QJsonObject> objectList(const QJsonObject& json, const char* name) {
    QList<QJsonObject> out;
    const QJsonArray array = list(json, key(name));
    out.reserve(array.size());
    for (const QJsonValue& entry : array) out.append(objectOf(entry, key(name)));
    return out;
}

QJsonArray arrayOf(const QList<QJsonObject>& objects) {
    QJsonArray array;
    for (const QJsonObject& object : objects) array.append(object);
    return array;
}

// Milliseconds are included so that a time survives being written and read again without being cut
// to whole seconds.
QString isoText(const QDateTime& time) { return time.toString(Qt::ISODateWithMs); }

}  // namespace

// FileModel

namespace task_wire {

FileModel FileModelMapper::fromMap(const QJsonObject& json) {
    return FileModel{text(json, key("file_name")), text(json, key("view_url")), text(json, key("download_url"))};
}

QJsonObject FileModelMapper::toJson(const FileModel& m) {
    return QJsonObject{{key("file_name"), m.fileName}, {key("view_url"), m.viewUrl}, {key("download_url"), m.downloadUrl}};
}

}  // namespace task_wire

// CommentModel

CommentModel CommentModelMapper::fromMap(const QJsonValue& value) {
    // The hook sees the raw value before it is required to be an object, so it must run first; the
    // fields below are read from its result, not from the argument.
    const QJsonObject json = objectOf(commentHook(value), key("comment"));
    CommentModel m;
    m.id = whole(json, key("id"));
    m.commentatorId = optText(json, key("commentator_id"));
    m.commentatorName = optText(json, key("commentator_name"));
    m.originalText = text(json, key("original_text"));
    m.isReadWeb = optFlag(json, key("is_read_web"));
    m.isReadApp = optFlag(json, key("is_read_app"));
    // Both comment times are required and parsed to QDateTime here, whereas a task's times are
    // optional and stay as the text received.
    m.createdAt = dateTime(json, key("created_at"));
    m.updatedAt = dateTime(json, key("updated_at"));
    return m;
}

// Writes model fields under the names fromMap reads. Empty optionals become null, and the two
// times go back to ISO text.
QJsonObject CommentModelMapper::toJson(const CommentModel& m) {
    QJsonObject json{{key("id"), m.id}, {key("original_text"), m.originalText}};
    putOrNull(json, "commentator_id", m.commentatorId);
    putOrNull(json, "commentator_name", m.commentatorName);
    putOrNull(json, "is_read_web", m.isReadWeb);
    putOrNull(json, "is_read_app", m.isReadApp);
    json.insert(key("created_at"), isoText(m.createdAt));
    json.insert(key("updated_at"), isoText(m.updatedAt));
    return json;
}

// CommentsResponse

CommentsResponse CommentsResponseMapper::fromMap(const QJsonValue& value) {
    // The hook unwraps an object's "data" or wraps a bare array, so the code below reads one shape
    // only: an object with "comments" and "pagination".
    const QJsonObject json = objectOf(task_hooks::paginationHook(value), key("comments"));
    CommentsResponse m;
    const QJsonArray comments = list(json, key("comments"));
    m.comments.reserve(comments.size());
    for (const QJsonValue& entry : comments) m.comments.append(CommentModelMapper::fromMap(entry));
    m.pagination = CursorPaginationModelMapper::fromMap(object(json, key("pagination")));
    return m;
}

// Returns the inner page without the "data" wrapper. Passing the result straight to fromMap would
// not work, since paginationHook looks for "data" in an object; the task's toJson adds that
// wrapper.
QJsonObject CommentsResponseMapper::toJson(const CommentsResponse& m) {
    QJsonArray comments;
    for (const CommentModel& comment : m.comments) comments.append(CommentModelMapper::toJson(comment));
    return QJsonObject{{key("comments"), comments},
                       {key("pagination"), CursorPaginationModelMapper::toJson(m.pagination)}};
}

// TaskModel

TaskModel TaskModelMapper::fromMap(const QJsonObject& json) {
    TaskModel m;
    m.id = whole(json, key("id"));
    m.createdAt = optText(json, key("created_at"));
    m.updatedAt = optText(json, key("updated_at"));
    m.deletedAt = optText(json, key("deleted_at"));
    m.name = text(json, key("name"));
    m.description = optText(json, key("description"));
    m.dueDate = optText(json, key("due_date"));
    m.status = text(json, key("status"));
    m.reporter = optUser(json, "reporter");
    m.responsible = optUser(json, "responsible");
    m.creator = optUser(json, "creator");
    m.referenceableType = optText(json, key("referenceable_type"));
    m.referenceableId = optWhole(json, key("referenceable_id"));
    m.priority = text(json, key("priority"));
    m.isCompleted = flag(json, key("is_completed"));
    m.completedAt = optText(json, key("completed_at"));
    m.type = text(json, key("type"));
    m.category = optText(json, key("category"));
    m.completionActionDone = optFlag(json, key("completion_action_done"));
    m.hasMoreComments = optFlag(json, key("has_more_comments"));
    // No list and an empty list stay distinct: the first leaves attachedFile unset and is written
    // back as null, the second becomes an empty list and is written back as [].
    if (const std::optional<QJsonArray> files = optList(json, key("attached_file"))) {
        QList<FileModel> attached;
        attached.reserve(files->size());
        for (const QJsonValue& entry : *files)
            attached.append(FileModelMapper::fromMap(objectOf(entry, key("attached_file"))));
        m.attachedFile = std::move(attached);
    }
    const QJsonValue comments = json.value(key("comments"));
    // Comments are mandatory even for a task without any. Checking here names the missing field
    // before the hook, which would pass a null value on unchanged.
    if (comments.isNull() || comments.isUndefined())
        throw JsonReadError("JSON field \"comments\" is missing");
    m.comments = CommentsResponseMapper::fromMap(comments);
    m.isApproval = flag(json, key("is_approval"));
    m.isApproved = optFlag(json, key("is_approved"));
    m.canEdit = optFlag(json, key("can_edit"));
    // Must come last, since the hook combines has_more_comments with the comment page, and both
    // have to be filled by then.
    return task_hooks::taskHook(std::move(m));
}

QJsonObject TaskModelMapper::toJson(const TaskModel& m) {
    // Fields that are always set go in directly; the optional ones follow and are written as null
    // when empty, so apart from their values all tasks produce the same set of keys.
    QJsonObject json{{key("id"), m.id},          {key("name"), m.name},
                     {key("status"), m.status},  {key("priority"), m.priority},
                     {key("type"), m.type},      {key("is_completed"), m.isCompleted},
                     {key("is_approval"), m.isApproval}};
    putOrNull(json, "created_at", m.createdAt);
    putOrNull(json, "updated_at", m.updatedAt);
    putOrNull(json, "deleted_at", m.deletedAt);
    putOrNull(json, "description", m.description);
    putOrNull(json, "due_date", m.dueDate);
    json.insert(key("reporter"), userOrNull(m.reporter));
    json.insert(key("responsible"), userOrNull(m.responsible));
    json.insert(key("creator"), userOrNull(m.creator));
    putOrNull(json, "referenceable_type", m.referenceableType);
    putOrNull(json, "referenceable_id", m.referenceableId);
    putOrNull(json, "completed_at", m.completedAt);
    putOrNull(json, "category", m.category);
    putOrNull(json, "completion_action_done", m.completionActionDone);
    putOrNull(json, "has_more_comments", m.hasMoreComments);
    if (m.attachedFile) {
        QJsonArray files;
        for (const FileModel& file : *m.attachedFile) files.append(FileModelMapper::toJson(file));
        json.insert(key("attached_file"), files);
    } else {
        json.insert(key("attached_file"), QJsonValue(QJsonValue::Null));
    }
    // The page as an object under "data", the shape that decodes back to the same page.
    json.insert(key("comments"), QJsonObject{{key("data"), CommentsResponseMapper::toJson(m.comments)}});
    putOrNull(json, "is_approved", m.isApproved);
    putOrNull(json, "can_edit", m.canEdit);
    return json;
}

// TasksListModel

TasksListModel TasksListModelMapper::fromMap(const QJsonObject& json) {
    TasksListModel m;
    // Only id and name are read from each member, unlike the dropdowns, where the field of the
    // same name holds full user records. Without the list the model's optional stays unset.
    if (const std::optional<QJsonArray> members = optList(json, key("department_members"))) {
        QList<DepartmentMembersModel> list;
        for (const QJsonValue& entry : *members) {
            const QJsonObject member = objectOf(entry, key("department_members"));
            list.append(DepartmentMembersModel{whole(member, key("id")), text(member, key("name"))});
        }
        m.departmentMembers = std::move(list);
    }
    const QJsonArray tasks = list(json, key("tasks"));
    m.tasks.reserve(tasks.size());
    // Each task passes through the full task mapper, including its hook, so listed tasks get the
    // same comment paging rules as a single one.
    for (const QJsonValue& entry : tasks) m.tasks.append(TaskModelMapper::fromMap(objectOf(entry, key("tasks"))));
    m.pagination = CursorPaginationModelMapper::fromMap(object(json, key("pagination")));
    return m;
}

QJsonObject TasksListModelMapper::toJson(const TasksListModel& m) {
    QJsonArray tasks;
    for (const TaskModel& task : m.tasks) tasks.append(TaskModelMapper::toJson(task));
    QJsonObject json{{key("tasks"), tasks}, {key("pagination"), CursorPaginationModelMapper::toJson(m.pagination)}};
    // An unset member list leaves the key out altogether, where the task mapper would write null.
    if (m.departmentMembers) {
        QJsonArray members;
        for (const DepartmentMembersModel& member : *m.departmentMembers)
            members.append(QJsonObject{{key("id"), member.id}, {key("name"), member.name}});
        json.insert(key("department_members"), members);
    }
    return json;
}

// Dropdowns

Dropdowns DropdownsMapper::fromMap(const QJsonObject& json) {
    // The first four lists stay raw JSON objects, so their entries are not checked for particular
    // fields here; department members are decoded to users, and one malformed member fails the
    // whole result.
    Dropdowns m;
    m.statuses = objectList(json, "statuses");
    m.priorities = objectList(json, "priorities");
    m.types = objectList(json, "types");
    m.categories = objectList(json, "categories");
    for (const QJsonValue& entry : list(json, key("department_members")))
        m.departmentMembers.append(UserModelMapper::fromMap(objectOf(entry, key("department_members"))));
    return m;
}

QJsonObject DropdownsMapper::toJson(const Dropdowns& m) {
    QJsonArray members;
    for (const UserModel& member : m.departmentMembers) members.append(UserModelMapper::toJson(member));
    return QJsonObject{{key("statuses"), arrayOf(m.statuses)},
                       {key("priorities"), arrayOf(m.priorities)},
                       {key("types"), arrayOf(m.types)},
                       {key("categories"), arrayOf(m.categories)},
                       {key("department_members"), members}};
}

// Envelopes

namespace task_models {

// Flattens the "message" object to text by key. Null entries are dropped and other values are
// converted to text, so {"a": null, "b": "x"} gives a map holding only b.
MessageMap messageFrom(const QJsonObject& json) {
    const QJsonObject message = object(json, key("message"));
    MessageMap map;
    for (auto it = message.begin(); it != message.end(); ++it)
        if (!it.value().isNull() && !it.value().isUndefined()) map.insert(it.key(), json_read::text(it.value()));
    return map;
}

// Writes the values as strings, so entries that messageFrom dropped do not come back, and
// converted ones keep their text form.
QJsonObject messageJson(const MessageMap& message) {
    QJsonObject json;
    for (auto it = message.begin(); it != message.end(); ++it) json.insert(it.key(), it.value());
    return json;
}

}  // namespace task_models

TasksResponse TasksResponse::fromMap(const QJsonObject& json) {
    // Braced initialisers are evaluated left to right: status, message, then data. When several
    // parts are bad, the error from the earliest one is what the caller gets.
    return TasksResponse{text(json, key("status")), task_models::messageFrom(json),
                         TasksListModelMapper::fromMap(object(json, key("data")))};
}
QJsonObject TasksResponse::toJson() const {
    return QJsonObject{{key("status"), status}, {key("message"), task_models::messageJson(message)},
                       {key("data"), TasksListModelMapper::toJson(data)}};
}

ShowTaskResponse ShowTaskResponse::fromMap(const QJsonObject& json) {
    return ShowTaskResponse{text(json, key("status")), task_models::messageFrom(json),
                            TaskModelMapper::fromMap(object(json, key("data")))};
}
QJsonObject ShowTaskResponse::toJson() const {
    return QJsonObject{{key("status"), status}, {key("message"), task_models::messageJson(message)},
                       {key("data"), TaskModelMapper::toJson(data)}};
}

// Reads the same layout as ShowTaskResponse, with the complete task under "data", so a change also
// returns the task as it now stands, with taskHook applied.
UpdateTaskResponse UpdateTaskResponse::fromMap(const QJsonObject& json) {
    return UpdateTaskResponse{text(json, key("status")), task_models::messageFrom(json),
                              TaskModelMapper::fromMap(object(json, key("data")))};
}
QJsonObject UpdateTaskResponse::toJson() const {
    return QJsonObject{{key("status"), status}, {key("message"), task_models::messageJson(message)},
                       {key("data"), TaskModelMapper::toJson(data)}};
}

TaskDropdownResponse TaskDropdownResponse::fromMap(const QJsonObject& json) {
    // The status is not inspected: any value but null is accepted.
    const QJsonValue status = json.value(key("status"));
    // Checked by hand because the array and object cases below never reach the flag reader, and a
    // missing status has to fail before either path is chosen.
    if (status.isNull() || status.isUndefined()) throw JsonReadError("JSON field \"status\" is missing");
    // Arrays and objects count as true without a look inside, so even {} gives true; other values
    // are left to the flag reader.
    const bool flagValue = (status.isArray() || status.isObject()) ? true : flag(json, key("status"));
    return TaskDropdownResponse{flagValue, task_models::messageFrom(json),
                                DropdownsMapper::fromMap(object(json, key("dropdowns")))};
}
// The status is written as the boolean it was reduced to, so a status received as an object comes
// back as true.
QJsonObject TaskDropdownResponse::toJson() const {
    return QJsonObject{{key("status"), status}, {key("message"), task_models::messageJson(message)},
                       {key("dropdowns"), DropdownsMapper::toJson(dropdowns)}};
}

// Hooks

namespace task_hooks {

// An object gives the value under its "data" key, which is undefined if the key is missing. A bare
// array becomes a finished single page: [a, b] turns into comments [a, b] with has_more_pages
// false, null cursors and per_page 10. Other values pass through and are left for the caller's
// objectOf to judge.
QJsonValue paginationHook(const QJsonValue& value) {
    if (value.isObject()) return value.toObject().value(key("data"));
    if (value.isArray())
        return QJsonObject{{key("comments"), value.toArray()},
                           {key("pagination"), QJsonObject{{key("has_more_pages"), false},
                                                           {key("next_cursor"), QJsonValue(QJsonValue::Null)},
                                                           {key("prev_cursor"), QJsonValue(QJsonValue::Null)},
                                                           {key("per_page"), 10}}}};
    return value;
}

// The task's own has_more_comments overrides what the page says, and an absent flag counts as
// false. With the flag false, a page holding a next cursor and hasMorePages true ends with no next
// cursor and false; with it true, the cursor is kept and hasMorePages becomes true. The previous
// cursor is left alone.
TaskModel taskHook(TaskModel task) {
    const bool more = task.hasMoreComments.value_or(false);
    CursorPaginationModel& page = task.comments.pagination;
    if (!more) page.nextCursor.reset();
    page.hasMorePages = more;
    return task;
}

}  // namespace task_hooks
