/*
 * Sends task broadcasts through the notification dispatch into a live tasks bloc and checks what
 * changes in its lists and its selected task. The handlers get the bloc through a callback, so the
 * test can first answer with null and later with the real one without registering again. The steps
 * share one world and build on each other: task 5 has to be inserted before the updates aimed at
 * it could show anything.
 */
#include <gtest/gtest.h>

#include "core/services/realtime/web_socket_notification_service.h"
#include "features/task_management/view/state/web_socket_task_service.h"
#include "features/task_management/tasks_world.h"

using namespace tasks_test;

namespace {

// The payload travels as JSON text in a string field, not as a nested object, so it is parsed
// separately from the envelope.
QJsonObject broadcast(const QJsonObject& payload) {
    return QJsonObject{{"event", "Illuminate\\Notifications\\Events\\BroadcastNotificationCreated"},
                       {"channel", "private-notifications"},
                       {"data", QString::fromUtf8(json(payload))}};
}

// The id is a QJsonValue so that a caller can send "5" or 5, a difference the handler acts on. An
// empty task leaves the key out altogether.
QJsonObject info(const QString& opt, const QJsonValue& taskId, const QJsonObject& task = {}) {
    QJsonObject payload{{"feature_type", "task-info"}, {"opt", opt}, {"task_id", taskId}, {"related_to", QJsonValue::Null}};
    if (!task.isEmpty()) payload.insert("task", task);
    return payload;
}

}  // namespace

TEST(WebSocketTaskServiceTest, BroadcastsReachTheHolderThroughTheDispatch) {
    TasksWorld w;
    w.start();
    w.loadUser({TaskFields{1}});
    WebSocketNotificationService dispatch;
    bool navigator = false;
    const auto ids = WebSocketTaskService::registerHandlers(dispatch, [&]() -> std::shared_ptr<TasksBloc> {
        return navigator ? w.bloc : nullptr;
    });

    // Without a navigator the message is dropped.
    EXPECT_EQ(dispatch.handleNotification(broadcast(info("insert", "5", taskJson(TaskFields{5})))),
              WebSocketNotificationService::Outcome::handled);
    // That nothing was added only means something once pending work has run.
    w.settle();
    EXPECT_EQ(w.ids(TaskTab::assigned), (QList<qint64>{1}));

    navigator = true;
    dispatch.handleNotification(broadcast(info("insert", "5", taskJson(TaskFields{5}))));
    ASSERT_TRUE(w.waitFor([&](const TasksFeaturesState&) { return w.ids(TaskTab::assigned).size() == 2; }));

    // "abc" gives no id (an update does nothing); "upsert" is ignored; a numeric task_id is the
    // wrong kind for task-info.
    w.record();
    dispatch.handleNotification(broadcast(info("update", "abc", taskJson(TaskFields{5, "Completed"}))));
    dispatch.handleNotification(broadcast(info("upsert", "5", taskJson(TaskFields{5, "Completed"}))));
    dispatch.handleNotification(broadcast(info("update", 5, taskJson(TaskFields{5, "Completed"}))));
    w.settle();
    EXPECT_TRUE(w.states.empty());

    // A comment broadcast reaches the holder too.
    w.bloc->add(SelectTask{*w.bloc->taskList(TaskTab::assigned).at(0)});
    // The kinds are swapped here: a comment broadcast carries a numeric task_id, while its
    // comment_id is a string.
    dispatch.handleNotification(broadcast(QJsonObject{{"feature_type", "task-comment"},
                                                      {"opt", "insert"},
                                                      {"task_id", 1},
                                                      {"comment_id", "900"},
                                                      {"comment", commentJson(900, "Live", kActor)}}));
    ASSERT_TRUE(w.waitFor([](const TasksFeaturesState& s) {
        return s.selectedTask && s.selectedTask->comments.comments.size() == 1;
    }));
    EXPECT_TRUE(w.bloc->state().selectedTask->comments.localMessages.at(0).isSender);

    // The callback holds this test's locals by reference, so both handlers go before those locals
    // do.
    dispatch.unregisterHandler(ids.first);
    dispatch.unregisterHandler(ids.second);
    EXPECT_FALSE(dispatch.hasHandler("task-info"));
}
