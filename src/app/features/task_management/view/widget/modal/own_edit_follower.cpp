/*
 * Sends one edit at a time to the holder and reports how that edit goes. send keeps the
 * parameters, and onState compares them with those in the holder's task-action state, so states of
 * other edits are passed over. A matching loaded or error state clears them before its handler
 * runs, so the handler finds the follower idle.
 */
#include "features/task_management/view/widget/modal/own_edit_follower.h"

#include "features/task_management/view/state/tasks_bloc.h"

OwnEditFollower::OwnEditFollower(TasksBloc& bloc, Handlers handlers, QObject* parent)
    : QObject(parent), bloc_(bloc), handlers_(std::move(handlers)) {
    connect(&bloc_, &BlocBase::stateChanged, this, [this] { onState(); });
}

bool OwnEditFollower::send(const TaskParams& params, const QString& keyToChange) {
    if (sent_) return false;
    // Kept before the event is added, so a state raised during add already has parameters to
    // match.
    sent_ = params;
    sawLoading_ = false;
    bloc_.add(EditTask{params, keyToChange});
    return true;
}

void OwnEditFollower::onState() {
    if (!sent_) return;
    const TasksState& part = bloc_.state().taskActions;
    if (const TasksLoading* loading = std::get_if<TasksLoading>(&part); loading && loading->params == sent_) {
        // Repeated loading states of one edit reach the handler once.
        if (!sawLoading_ && handlers_.loading) handlers_.loading();
        sawLoading_ = true;
    } else if (const TasksLoaded* loaded = loadedOf(part); loaded && loaded->params == sent_) {
        sent_.reset();
        if (handlers_.loaded) handlers_.loaded();
    } else if (const TasksError* error = errorOf(part); error && error->params == sent_) {
        sent_.reset();
        if (handlers_.failed) handlers_.failed(error->failure);
    }
}

std::optional<TaskEntity> latestTaskOf(const TasksBloc& bloc, qint64 id) {
    const std::optional<TaskEntity>& selected = bloc.state().selectedTask;
    if (selected && selected->id == id) return selected;
    for (TaskTab tab : {TaskTab::assigned, TaskTab::reporter, TaskTab::leader})
        for (const TaskRef& task : bloc.taskList(tab))
            if (task && task->id == id) return *task;
    return std::nullopt;
}
