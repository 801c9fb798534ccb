#pragma once

#include <QColor>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QString>
#include <memory>
#include <optional>

#include "features/chats/api/user.h"
#include "features/task_management/domain/entities/local_message.h"

struct ColorScheme;

// Whether the person is there and has this id.
inline bool isUser(const UserRef& user, std::optional<qint64> id) { return user && user->id && id && *user->id == *id; }

// One attachment; shared and compared by identity.
struct FileEntity {
    QString fileName;
    QString viewUrl;
};
using FileRef = std::shared_ptr<const FileEntity>;

// The page information the state keeps of a comment list; shared and compared by identity.
struct CursorPagination {
    std::optional<QString> nextCursor;
    bool hasMorePages = false;
};
using CursorPaginationRef = std::shared_ptr<const CursorPagination>;

// One server comment.
struct CommentEntity {
    qint64 id = 0;
    std::optional<QString> commentatorId;
    std::optional<QString> commentatorName;
    QString originalText;
    std::optional<bool> isReadWeb;
    std::optional<bool> isReadApp;
    QDateTime createdAt;
    QDateTime updatedAt;

    // The text's length, never the text.
    QString describe() const;
    bool operator==(const CommentEntity&) const = default;
};

// The loaded comments of a task (newest first), their page information and the optimistic
// local messages.
struct Comments {
    QList<CommentEntity> comments;
    CursorPaginationRef pagination;
    QList<LocalMessage> localMessages;

    bool hasComment(qint64 id) const;
    bool operator==(const Comments&) const = default;
};

// Messages keyed by language code ("en", "ar").
using LocalizedMessage = QMap<QString, QString>;

// One task. Equal tasks agree on every field but canEdit; people, attachments and the comment
// page information compare by identity.
struct TaskEntity {
    qint64 id = 0;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QString> deletedAt;
    QString name;
    std::optional<QString> description;
    std::optional<QDateTime> dueDate;
    QString status;
    UserRef reporter;
    UserRef responsible;
    UserRef creator;
    std::optional<QString> referenceableType;
    std::optional<qint64> referenceableId;
    QString priority;
    bool isCompleted = false;
    std::optional<QString> completedAt;
    QString type;
    std::optional<QString> category;
    std::optional<bool> completionActionDone;
    std::optional<bool> hasMoreComments;
    std::optional<bool> canEdit;
    Comments comments;
    QList<FileRef> attachedFile;
    bool isApproval = false;
    std::optional<bool> isApproved;

    // Given arguments replace their fields; nothing is cleared this way.
    struct Changes {
        std::optional<bool> canEdit;
        std::optional<Comments> comments;
        std::optional<QString> description;
        std::optional<QDateTime> dueDate;
        std::optional<bool> isApproval;
        std::optional<bool> isApproved;
        std::optional<QString> name;
        std::optional<QString> priority;
        UserRef reporter;
        UserRef responsible;
        std::optional<QString> status;
        std::optional<QString> type;
        std::optional<QDateTime> updatedAt;
    };
    TaskEntity copyWith(const Changes& changes) const;

    bool isCompletedStatus() const;  // status exactly "Completed"

    // The colour of a priority (the task's own when none is given), compared in lower case.
    QColor priorityColorFor(bool dark, const std::optional<QString>& priority = std::nullopt) const;
    // The colour of the status from the scheme's roles; blue grey without a scheme.
    QColor statusColor(const ColorScheme* scheme) const;
    QColor statusBackgroundColor(const ColorScheme* scheme) const;  // at alpha 0.12
    // The label of a list value: the entry whose "en" equals the value in any case, in the
    // language asked; the fallback when there is none or it lacks that language.
    static QString getLocalizedValue(const QString& value, const QList<QJsonObject>& options, const QString& fallback,
                                     bool arabic);
    // "MMM d, yyyy" in the locale; empty without a due date.
    QString dueDateLocalized(const QLocale& locale) const;

    // Its id, status, and the lengths of its texts.
    QString describe() const;
    bool operator==(const TaskEntity& other) const;
};

// A task as the lists and states hold it: shared and never changed, so a list copies and
// compares by its entries' identity; a change puts a new task in its place.
using TaskRef = std::shared_ptr<const TaskEntity>;
using TaskRefs = QList<TaskRef>;
inline TaskRef shareTask(TaskEntity task) { return std::make_shared<const TaskEntity>(std::move(task)); }

// A member of the user's department, as listed with a page of tasks.
struct DepartmentMembers {
    qint64 id = 0;
    bool operator==(const DepartmentMembers&) const = default;
};

// The values of the editing and filter lists.
struct DropdownsLists {
    QList<QJsonObject> statuses;
    QList<QJsonObject> priorities;
    QList<QJsonObject> types;
    QList<UserRef> departmentMembers;

    // Whether a member other than `except` has this id.
    bool hasMember(std::optional<qint64> id, std::optional<qint64> except) const;
    bool operator==(const DropdownsLists&) const = default;
};

// The repository's results.
struct TasksList {
    QList<TaskEntity> tasks;
    CursorPaginationRef pagination;
    std::optional<QList<DepartmentMembers>> departmentMembers;
};
struct TasksResult {
    LocalizedMessage message;
    TasksList tasksList;
};
struct ShowTaskEntity {
    TaskEntity task;
};
struct UpdateTaskResult {
    LocalizedMessage message;
    TaskEntity task;
};
struct TaskDropdownResults {
    LocalizedMessage message;
    DropdownsLists dropdownsLists;
};

