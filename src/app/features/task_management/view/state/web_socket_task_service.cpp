/*
 * Turns live task and comment messages into events of the tasks state holder. registerHandlers()
 * hooks the two static handlers to the dispatch; each one unwraps the payload, checks the id
 * fields and the operation, looks up the holder, decodes the entity where one is needed and adds a
 * single event. Nothing is kept between messages: the holder is looked up anew each time, so the
 * handlers can be registered before it exists. A step that fails ends the handling without an
 * event.
 */
#include "features/task_management/view/state/web_socket_task_service.h"

#include <expected>

#include "core/helpers/json_read.h"
#include "core/services/logging/dev_log.h"
#include "core/services/realtime/realtime_frames.h"
#include "features/task_management/data/mappers/task_payload_decoder.h"
#include "features/task_management/view/state/tasks_bloc.h"

namespace {

// Built on first use, so the channel does not depend on the order in which statics of other files
// are set up.
const DevChannelLog& trace() {
    static const DevChannelLog channel = DevLog::channel(QStringLiteral("tasks"));
    return channel;
}

// The whole text must be a base-10 number in the qint64 range: "12" gives 12, while "12a" and an
// empty text give nullopt.
std::optional<qint64> decimal(const QString& text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Entries that are not strings are skipped, so an object without a single string gives a message
// that is present but empty; nullopt means there was no object at all.
std::optional<LocalizedMessage> messageOf(const QJsonObject& payload) {
    const QJsonValue value = payload.value(QStringLiteral("message"));
    if (!value.isObject()) return std::nullopt;
    LocalizedMessage message;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.value().isString()) message.insert(it.key(), it.value().toString());
    return message;
}

std::optional<QString> optionalText(const QJsonObject& payload, const QString& key) {
    const QJsonValue value = payload.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

}  // namespace

void WebSocketTaskService::handleTasks(const QJsonObject& message, const HolderLookup& holderOf) {
    const std::optional<QJsonObject> payload = realtime_frames::dataText(message);
    if (!payload) return;
    // A missing "opt" becomes an empty string, which matches none of the operations below.
    const QString opt = payload->value(QStringLiteral("opt")).toString();
    const QJsonValue taskIdValue = payload->value(QStringLiteral("task_id"));
    if (!taskIdValue.isString()) {
        trace()(QStringLiteral("task-info without a text task_id dropped"));
        return;
    }
    // A text that is not a number does not drop the message: the event then carries nullopt as its
    // id.
    const std::optional<qint64> taskId = decimal(taskIdValue.toString());
    const std::optional<LocalizedMessage> text = messageOf(*payload);
    const std::optional<QString> relatedTo = optionalText(*payload, QStringLiteral("related_to"));
    // Past this line only the three known operations remain, which is why the last else can stand
    // for "update".
    if (opt != u"insert" && opt != u"update" && opt != u"delete") return;
    // Calling an empty std::function throws, hence the test. The shared_ptr keeps the holder alive
    // until the handler returns.
    const std::shared_ptr<TasksBloc> holder = holderOf ? holderOf() : nullptr;
    if (!holder) {
        trace()(QStringLiteral("task-info dropped: no navigator yet"));
        return;
    }
    // A delete needs no task body, so it goes out before the decoding that would drop it for
    // lacking one.
    if (opt == u"delete") {
        holder->add(TaskDelete{taskId, text, relatedTo});
        return;
    }
    std::expected<TaskEntity, QString> task = task_payload_decoder::task(payload->value(QStringLiteral("task")).toObject());
    if (!task) {
        trace()(QStringLiteral("task-info with a task that does not decode dropped"), task.error());
        return;
    }
    if (opt == u"insert") holder->add(TaskInsert{taskId, std::move(*task), text});
    else holder->add(TaskUpdate{taskId, std::move(*task), text, relatedTo});
}

void WebSocketTaskService::handleTasksComments(const QJsonObject& message, const HolderLookup& holderOf) {
    const std::optional<QJsonObject> payload = realtime_frames::dataText(message);
    if (!payload) return;
    const QString opt = payload->value(QStringLiteral("opt")).toString();
    const QJsonValue taskIdValue = payload->value(QStringLiteral("task_id"));
    const QJsonValue commentIdValue = payload->value(QStringLiteral("comment_id"));
    // The wire types differ from task-info: here task_id is a JSON number, and only comment_id is
    // text.
    if (!taskIdValue.isDouble() || !commentIdValue.isString()) {
        trace()(QStringLiteral("task-comment without a numeric task_id and a text comment_id dropped"));
        return;
    }
    if (opt != u"insert" && opt != u"delete") return;
    const std::shared_ptr<TasksBloc> holder = holderOf ? holderOf() : nullptr;
    if (!holder) {
        trace()(QStringLiteral("task-comment dropped: no navigator yet"));
        return;
    }
    // JSON numbers arrive as doubles, so the id has to be brought into qint64 first; a value that
    // does not fit drops the message.
    const std::optional<qint64> taskId = json_read::wholePart(taskIdValue.toDouble());
    if (!taskId) {
        trace()(QStringLiteral("task-comment with a task_id outside the id range dropped"));
        return;
    }
    const std::optional<qint64> commentId = decimal(commentIdValue.toString());
    // Stays empty for a delete, where only the ids matter.
    std::optional<CommentEntity> comment;
    if (opt == u"insert") {
        std::expected<CommentEntity, QString> decoded =
            task_payload_decoder::comment(payload->value(QStringLiteral("comment")));
        if (!decoded) {
            trace()(QStringLiteral("task-comment with a comment that does not decode dropped"), decoded.error());
            return;
        }
        comment = std::move(*decoded);
    }
    // One event type serves both operations, so opt travels along to tell them apart.
    holder->add(ReceiveComment{taskId, commentId, std::move(comment), opt, messageOf(*payload)});
}

// Each lambda holds its own copy of the lookup, so it stays usable after this call returns. The
// task-info id comes first in the pair, the task-comment id second.
std::pair<WebSocketNotificationService::HandlerId, WebSocketNotificationService::HandlerId>
WebSocketTaskService::registerHandlers(WebSocketNotificationService& dispatch, HolderLookup holder) {
    const auto info = dispatch.registerHandler(QString::fromLatin1(realtime_feature::taskInfo),
                                               [holder](const QJsonObject& message) { handleTasks(message, holder); });
    const auto comment = dispatch.registerHandler(
        QString::fromLatin1(realtime_feature::taskComment),
        [holder](const QJsonObject& message) { handleTasksComments(message, holder); });
    return {info, comment};
}
