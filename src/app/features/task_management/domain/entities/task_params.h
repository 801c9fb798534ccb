#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/helpers/ordered_json.h"

// The body of a task update: the task and the one changed field.
struct TaskParams {
    qint64 taskId = 0;
    std::optional<QString> status;
    std::optional<QString> priority;
    std::optional<qint64> assignedTo;
    std::optional<qint64> reporterId;
    std::optional<QString> description;
    std::optional<QString> type;
    std::optional<QString> dueDate;
    std::optional<bool> isApproved;

    // "task_id" first, then the set fields in their fixed order.
    OrderedJsonObject toJson() const;
    QString urlPath() const { return QStringLiteral("/") + QString::number(taskId); }
    // The set fields; the description by its length only.
    QString describe() const;
    bool operator==(const TaskParams&) const = default;
};

// The body of a new comment.
struct CommentParams {
    qint64 taskId = 0;
    QString message;
    QList<qint64> mentionedUserIds;

    // "task_id", "message", "mentioned_user_ids" (sent even when empty).
    OrderedJsonObject toJson() const;
    QString urlPath() const { return QStringLiteral("/") + QString::number(taskId) + QStringLiteral("/comments"); }
    // The message by its length only.
    QString describe() const;
    bool operator==(const CommentParams&) const = default;
};
