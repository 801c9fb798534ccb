/*
 * Builds the texts of the events whose description needs several values or a visit. The three
 * helpers at the top turn flags and optional values into text, and a missing id or text is written
 * as "null". Nested parts such as filters, tasks and messages describe themselves. The
 * LocalizedMessage that some live events carry is left out.
 */
#include "features/task_management/view/state/tasks_event.h"

namespace {

QString flagText(bool flag) { return flag ? QStringLiteral("true") : QStringLiteral("false"); }
QString idText(const std::optional<qint64>& id) { return id ? QString::number(*id) : QStringLiteral("null"); }
QString textOr(const std::optional<QString>& text) { return text.value_or(QStringLiteral("null")); }

}  // namespace

QString GetUserTasks::describe() const {
    // Both texts go into one arg call, which fills the places in a single pass. Percent signs
    // inside an encoded query are therefore not mistaken for places.
    return QStringLiteral("TasksEvent.getUserTasks(query: %1, isNextPage: %2)").arg(textOr(query), flagText(isNextPage));
}

QString GetTeamTasks::describe() const {
    return QStringLiteral("TasksEvent.getTeamTasks(query: %1, isNextPage: %2)").arg(textOr(query), flagText(isNextPage));
}

QString GetReporterTasks::describe() const {
    return QStringLiteral("TasksEvent.getReporterTasks(query: %1, isNextPage: %2)")
        .arg(textOr(query), flagText(isNextPage));
}

QString UpdateFilter::describe() const {
    return QStringLiteral("TasksEvent.updateFilter(%1, isLeader: %2, isReporter: %3)")
        .arg(filter.describe(), flagText(isLeader), flagText(isReporter));
}

QString AddComment::describe() const {
    // The generic lambda serves both alternatives, so any type added to the variant needs a
    // describe() of its own.
    const QString inner = std::visit([](const auto& p) { return p.describe(); }, params);
    return QStringLiteral("TasksEvent.addComment(%1)").arg(inner);
}

QString UpdateLocaleMsg::describe() const {
    return QStringLiteral("TasksEvent.updateLocaleMsg(%1, isDelete: %2)").arg(localeMessage.describe(), flagText(isDelete));
}

QString ReceiveComment::describe() const {
    // A received comment may be absent, so it is tested before its describe() is called.
    return QStringLiteral("TasksEvent.receiveComment(taskId: %1, commentId: %2, opt: %3, comment: %4)")
        .arg(idText(taskId), idText(commentId), opt, comment ? comment->describe() : QStringLiteral("null"));
}

QString TaskInsert::describe() const {
    return QStringLiteral("TasksEvent.taskInsert(taskId: %1, %2)").arg(idText(taskId), task.describe());
}

QString TaskUpdate::describe() const {
    return QStringLiteral("TasksEvent.taskUpdate(taskId: %1, relatedTo: %2, %3)")
        .arg(idText(taskId), textOr(relatedTo), task.describe());
}

QString TaskDelete::describe() const {
    return QStringLiteral("TasksEvent.taskDelete(taskId: %1, relatedTo: %2)").arg(idText(taskId), textOr(relatedTo));
}
