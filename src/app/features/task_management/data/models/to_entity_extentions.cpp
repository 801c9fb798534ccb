/*
 * Turns the decoded server records into domain values, field by field. An envelope converts its
 * payload, a page its tasks, and a task its people, comments and attachments, through the same
 * overload set. The functions keep no state and leave their input untouched. Attachments and page
 * information get a new shared object on each conversion, and these compare by identity, so
 * converting one record twice gives tasks that are unequal if they differ in those pointers.
 */
#include "features/task_management/data/models/to_entity_extentions.h"

#include "core/helpers/json_read_record.h"

namespace {

// A task's own dates: a text that does not parse is no date, never a failure.
std::optional<QDateTime> lenientDate(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    return json_read::record::parseIsoDateTime(*text);
}

// An absent person becomes a null UserRef, which isUser then answers with false.
UserRef userOf(const std::optional<UserModel>& model) { return model ? toEntity(*model) : nullptr; }

}  // namespace

TaskEntity toEntity(const TaskModel& m) {
    TaskEntity e;
    e.id = m.id;
    e.createdAt = lenientDate(m.createdAt);
    e.updatedAt = lenientDate(m.updatedAt);
    // Kept as text, like completedAt below; only createdAt, updatedAt and dueDate are parsed.
    e.deletedAt = m.deletedAt;
    e.name = m.name;
    e.description = m.description;
    e.dueDate = lenientDate(m.dueDate);
    e.status = m.status;
    e.reporter = userOf(m.reporter);
    e.responsible = userOf(m.responsible);
    e.creator = userOf(m.creator);
    e.referenceableType = m.referenceableType;
    e.referenceableId = m.referenceableId;
    e.priority = m.priority;
    e.isCompleted = m.isCompleted;
    e.completedAt = m.completedAt;
    e.type = m.type;
    e.category = m.category;
    e.completionActionDone = m.completionActionDone;
    e.hasMoreComments = m.hasMoreComments;
    e.canEdit = m.canEdit;
    e.comments = toEntity(m.comments);
    // No list and an empty list both end as an empty attachedFile, so the entity cannot tell them
    // apart.
    if (m.attachedFile) {
        e.attachedFile.reserve(m.attachedFile->size());
        for (const FileModel& file : *m.attachedFile) e.attachedFile.append(toEntity(file));
    }
    e.isApproval = m.isApproval;
    e.isApproved = m.isApproved;
    return e;
}

CommentEntity toEntity(const CommentModel& m) {
    // Filled by position: the order must follow the fields of CommentEntity. Swapping neighbours
    // of one type, such as isReadWeb and isReadApp, would still compile.
    return CommentEntity{m.id, m.commentatorId, m.commentatorName, m.originalText, m.isReadWeb, m.isReadApp,
                         m.createdAt, m.updatedAt};
}

// The download address is not carried over.
FileRef toEntity(const FileModel& m) { return std::make_shared<const FileEntity>(FileEntity{m.fileName, m.viewUrl}); }

CursorPaginationRef toEntity(const CursorPaginationModel& m) {
    return std::make_shared<const CursorPagination>(CursorPagination{m.nextCursor, m.hasMorePages});
}

// localMessages stays empty, since the server knows nothing of them; whoever puts this result in
// place of a task's comments must carry over the local ones.
Comments toEntity(const CommentsResponse& m) {
    Comments c;
    c.comments.reserve(m.comments.size());
    for (const CommentModel& comment : m.comments) c.comments.append(toEntity(comment));
    c.pagination = toEntity(m.pagination);
    return c;
}

DepartmentMembers toEntity(const DepartmentMembersModel& m) { return DepartmentMembers{m.id}; }

DropdownsLists toEntity(const Dropdowns& m) {
    // The categories are not carried over. Members start empty because each one has to be
    // converted first.
    DropdownsLists d{m.statuses, m.priorities, m.types, {}};
    for (const UserModel& member : m.departmentMembers) d.departmentMembers.append(toEntity(member));
    return d;
}

TasksList toEntity(const TasksListModel& m) {
    TasksList list;
    list.tasks.reserve(m.tasks.size());
    for (const TaskModel& task : m.tasks) list.tasks.append(toEntity(task));
    list.pagination = toEntity(m.pagination);
    // Here absence survives: no list stays nullopt, while an empty list becomes a present, empty
    // one.
    if (m.departmentMembers) {
        QList<DepartmentMembers> members;
        for (const DepartmentMembersModel& member : *m.departmentMembers) members.append(toEntity(member));
        list.departmentMembers = std::move(members);
    }
    return list;
}

// The envelopes' status is dropped in all four conversions, and showing a task drops the message
// too.
TasksResult toEntity(const TasksResponse& m) { return TasksResult{m.message, toEntity(m.data)}; }
ShowTaskEntity toEntity(const ShowTaskResponse& m) { return ShowTaskEntity{toEntity(m.data)}; }
UpdateTaskResult toEntity(const UpdateTaskResponse& m) { return UpdateTaskResult{m.message, toEntity(m.data)}; }
TaskDropdownResults toEntity(const TaskDropdownResponse& m) {
    return TaskDropdownResults{m.message, toEntity(m.dropdowns)};
}
