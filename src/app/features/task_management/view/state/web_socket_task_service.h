#pragma once

#include <QJsonObject>
#include <functional>
#include <memory>
#include <utility>

#include "core/services/realtime/web_socket_notification_service.h"

class TasksBloc;

// The live task messages: "task-info" (a task created, changed or deleted) and "task-comment"
// (a comment added or removed) become events of the root's tasks state holder. A message that
// does not decode, or that comes while no holder can be found (no navigator yet), is dropped.
class WebSocketTaskService {
public:
    // The root's tasks state holder; none without a navigator.
    using HolderLookup = std::function<std::shared_ptr<TasksBloc>()>;

    static void handleTasks(const QJsonObject& message, const HolderLookup& holder);
    static void handleTasksComments(const QJsonObject& message, const HolderLookup& holder);

    // Registers both handlers with the dispatch; the ids to unregister them with.
    static std::pair<WebSocketNotificationService::HandlerId, WebSocketNotificationService::HandlerId>
    registerHandlers(WebSocketNotificationService& dispatch, HolderLookup holder);
};
