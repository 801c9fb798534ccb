/*
 * Builds the JSON bodies and the log texts of a task update and of a new comment. An update field
 * that is unset is left out of the body altogether instead of being sent as null, so a caller sets
 * just the fields it means to change.
 */
#include "features/task_management/domain/entities/task_params.h"

OrderedJsonObject TaskParams::toJson() const {
    OrderedJsonObject json;
    json.insert(QStringLiteral("task_id"), taskId);
    // The test is whether the field is set, not whether it holds text: an empty description still
    // goes out as "", while an unset one adds no key.
    if (status) json.insert(QStringLiteral("status"), *status);
    if (priority) json.insert(QStringLiteral("priority"), *priority);
    if (assignedTo) json.insert(QStringLiteral("assigned_to"), *assignedTo);
    if (reporterId) json.insert(QStringLiteral("reporter_id"), *reporterId);
    if (description) json.insert(QStringLiteral("description"), *description);
    if (type) json.insert(QStringLiteral("type"), *type);
    if (dueDate) json.insert(QStringLiteral("due_date"), *dueDate);
    // A set false is sent as well, so a rejection differs from a decision not given.
    if (isApproved) json.insert(QStringLiteral("is_approved"), *isApproved);
    return json;
}

QString TaskParams::describe() const {
    QStringList parts{QStringLiteral("taskId: ") + QString::number(taskId)};
    if (status) parts << QStringLiteral("status: ") + *status;
    if (priority) parts << QStringLiteral("priority: ") + *priority;
    if (assignedTo) parts << QStringLiteral("assignedTo: ") + QString::number(*assignedTo);
    if (reporterId) parts << QStringLiteral("reporterId: ") + QString::number(*reporterId);
    // The length counts UTF-16 units, so a character outside the basic plane counts as two.
    if (description) parts << QStringLiteral("description length: ") + QString::number(description->size());
    if (type) parts << QStringLiteral("type: ") + *type;
    if (dueDate) parts << QStringLiteral("dueDate: ") + *dueDate;
    if (isApproved) parts << QStringLiteral("isApproved: ") + (*isApproved ? QStringLiteral("true") : QStringLiteral("false"));
    return QStringLiteral("TaskParams(") + parts.join(QStringLiteral(", ")) + u')';
}

OrderedJsonObject CommentParams::toJson() const {
    OrderedJsonObject json;
    json.insert(QStringLiteral("task_id"), taskId);
    json.insert(QStringLiteral("message"), message);
    OrderedJsonArray ids;
    // Ids keep their order and any duplicates; the list is not reduced here.
    for (qint64 id : mentionedUserIds) ids.append(QJsonValue(id));
    json.insert(QStringLiteral("mentioned_user_ids"), ids);
    return json;
}

QString CommentParams::describe() const {
    return QStringLiteral("CommentParams(taskId: %1, message length: %2, mentioned: %3)")
        .arg(taskId)
        .arg(message.size())
        .arg(mentionedUserIds.size());
}
