/*
 * Turns each task event into a change of the feature state. onEvent hands the event to its
 * handler, which usually copies the current state, changes the parts it owns and emits the copy.
 * The lists themselves, with their query, cursor and filter, live in lists_ beside the emitted
 * state, and listLoaded turns one into a state part. Handlers that wait for a use case check
 * afterwards that the object and the emitter are still usable, then read the state afresh. The
 * landing list bypasses the events: a timer reloads it and a signal announces it.
 */
#include "features/task_management/view/state/tasks_bloc.h"

#include <QPointer>

#include "core/app_session/application/app_session_bloc.h"
#include "core/helpers/detached.h"

// The text is already percent-encoded, so "To%20Do" is the status "To Do". Its per_page=3 has to
// stay in step with kLandingSize, to which reloadLandingPriority cuts the answer.
QString TasksBloc::landingQuery() {
    return QStringLiteral("?filters[status][]=To%20Do&filters[status][]=In%20Progress&per_page=3");
}

TasksBloc::TasksBloc(UseCases useCases, std::shared_ptr<AppSessionBloc> session, Clock& clock,
                     std::shared_ptr<TaskViewCloser> closer)
    : Bloc(TasksFeaturesState{}), useCases_(std::move(useCases)), session_(std::move(session)), clock_(clock),
      closer_(std::move(closer)) {
    // By now every member is constructed, which is needed because registering can call
    // onSessionReset at once, and that adds an event and may start the landing timer.
    if (session_) {
        registered_ = true;
        session_->registerResettable(this);
    }
}

TasksBloc::~TasksBloc() {
    if (registered_ && session_) session_->unregisterResettable(this);
}

void TasksBloc::close() {
    if (registered_ && session_) session_->unregisterResettable(this);
    // Clearing the flag keeps the destructor from unregistering a second time after an explicit
    // close.
    registered_ = false;
    landingTimer_.reset();
    landingPriority_.clear();
    Bloc::close();
}

// Yields none when the session, its snapshot or the active tenant is missing. The dropdown and
// landing loaders use that to leave before sending a request.
std::optional<qint64> TasksBloc::currentActor() const {
    const AppSessionSnapshotPtr snapshot = session_ ? session_->currentSnapshot() : nullptr;
    if (!snapshot || !snapshot->activeTenant) return std::nullopt;
    return snapshot->activeTenant->userId;
}

EventMode TasksBloc::modeOf(std::size_t alternative) const {
    // The index comes from a sample event and not from a written number, so it stays right when
    // the alternatives of TasksEvent are reordered.
    return alternative == TasksEvent(GetDropdownValues{}).index() ? EventMode::restartable : EventMode::sequential;
}

// The event is taken by value and so lives in the coroutine's frame. The pointers from get_if
// therefore stay valid while a handler is awaited.
QCoro::Task<> TasksBloc::onEvent(TasksEvent event, Emitter emit) {
    if (auto* e = std::get_if<TasksInitialEvent>(&event)) {
        (void)e;
        onInitial(emit);
    } else if (auto* user = std::get_if<GetUserTasks>(&event)) {
        co_await onGetTasks(TaskTab::assigned, user->query, user->isNextPage, emit);
    } else if (auto* team = std::get_if<GetTeamTasks>(&event)) {
        co_await onGetTasks(TaskTab::leader, team->query, team->isNextPage, emit);
    } else if (auto* reporter = std::get_if<GetReporterTasks>(&event)) {
        co_await onGetTasks(TaskTab::reporter, reporter->query, reporter->isNextPage, emit);
    } else if (auto* select = std::get_if<SelectTask>(&event)) {
        onSelectTask(std::move(*select), emit);
    } else if (auto* section = std::get_if<SelectedSection>(&event)) {
        // Only remembers the tab: no state is emitted and no list is loaded.
        currentTab_ = section->selectedSection;
    } else if (std::holds_alternative<UnSelectTask>(event)) {
        onUnSelectTask(emit);
    } else if (auto* filter = std::get_if<UpdateFilter>(&event)) {
        onUpdateFilter(std::move(*filter));
    } else if (auto* edit = std::get_if<EditTask>(&event)) {
        co_await onEditTask(std::move(*edit), emit);
    } else if (std::holds_alternative<GetDropdownValues>(event)) {
        co_await onGetDropdownValues(emit);
    } else if (std::holds_alternative<UpdateTaskList>(event)) {
        onUpdateTaskList(emit);
    } else if (std::holds_alternative<GetComments>(event)) {
        co_await onGetComments(emit);
    } else if (auto* add = std::get_if<AddComment>(&event)) {
        co_await onAddComment(std::move(*add), emit);
    } else if (auto* local = std::get_if<UpdateLocaleMsg>(&event)) {
        onUpdateLocaleMsg(std::move(*local), emit);
    } else if (auto* comment = std::get_if<ReceiveComment>(&event)) {
        onReceiveComment(std::move(*comment), emit);
    } else if (auto* insert = std::get_if<TaskInsert>(&event)) {
        onTaskInsert(std::move(*insert), emit);
    } else if (auto* update = std::get_if<TaskUpdate>(&event)) {
        onTaskUpdate(std::move(*update), emit);
    } else if (auto* removed = std::get_if<TaskDelete>(&event)) {
        onTaskDelete(std::move(*removed), emit);
    } else if (std::holds_alternative<TasksResubscribed>(event)) {
        onResubscribed();
    }
}

TasksState& TasksBloc::partOf(TasksFeaturesState& state, TaskTab tab) {
    switch (tab) {
    case TaskTab::assigned: return state.userTasks;
    case TaskTab::leader: return state.teamTasks;
    case TaskTab::reporter: return state.reporterTasks;
    }
    // Reached only by a value outside the three enumerators, which then counts as the assigned
    // tab.
    return state.userTasks;
}

const TasksState& TasksBloc::partOf(const TasksFeaturesState& state, TaskTab tab) {
    // The cast only lets both overloads share one switch. Nothing is written through it, and the
    // result is const again.
    return partOf(const_cast<TasksFeaturesState&>(state), tab);
}

TasksState TasksBloc::listLoaded(TaskTab tab) const {
    TasksLoaded loaded;
    loaded.tasks = list(tab).tasks;
    // A stored cursor is what marks a further page, so hasNext turns false as soon as the cursor
    // is empty.
    loaded.hasNext = list(tab).cursor.has_value();
    return loaded;
}

void TasksBloc::setLandingPriority(TaskRefs tasks) {
    // An unchanged list raises no signal, for instance when a reset clears a landing list that is
    // already empty.
    if (tasks == landingPriority_) return;
    landingPriority_ = std::move(tasks);
    Q_EMIT landingPriorityChanged();
}

void TasksBloc::onSessionReset(bool hasActiveSession) {
    add(TasksInitialEvent{});
    if (hasActiveSession) refreshLandingPriority();
}

void TasksBloc::onInitial(Emitter emit) {
    // Makes reloadLandingPriority drop an answer still under way from before the reset. Resetting
    // the timer below covers a reload that has not started yet.
    ++generation_;
    landingTimer_.reset();
    setLandingPriority({});
    // The filter restarts as a default TaskFilter and not as none, while query and cursor become
    // none and the tasks empty.
    for (ListData& data : lists_) data = ListData{std::nullopt, std::nullopt, {}, TaskFilter()};
    currentTab_ = TaskTab::assigned;
    emit(TasksFeaturesState{});
    add(GetDropdownValues{});
}

void TasksBloc::onSelectTask(SelectTask event, Emitter emit) {
    TasksFeaturesState next = state();
    next.selectedTask = std::move(event.task);
    // Set in the same emit as the task, so a listener never sees the new task with the old
    // selection state.
    next.taskSelection = loadedEmpty();
    emit(std::move(next));
}

void TasksBloc::onUnSelectTask(Emitter emit) {
    TasksFeaturesState next = state();
    next.selectedTask.reset();
    // Drops the outcome of the last edit together with the task, so the next task opened does not
    // start with it.
    next.taskActions = TasksInitial{};
    next.taskSelection = TasksInitial{};
    emit(std::move(next));
}

void TasksBloc::onUpdateFilter(UpdateFilter event) {
    const TaskTab tab = event.isLeader ? TaskTab::leader : (event.isReporter ? TaskTab::reporter : TaskTab::assigned);
    // Has to be read before the next statement moves the filter out of the event.
    const std::optional<QString> query = event.filter.query();
    list(tab).filter = std::move(event.filter);
    switch (tab) {
    case TaskTab::leader: add(GetTeamTasks{query, false}); break;
    case TaskTab::reporter: add(GetReporterTasks{query, false}); break;
    case TaskTab::assigned: add(GetUserTasks{query, false, true}); break;
    }
}

QCoro::Task<> TasksBloc::onGetDropdownValues(Emitter emit) {
    if (!currentActor()) co_return;  // nothing to ask without a session
    // The object may be destroyed while the request runs. The QPointer then turns null, and the
    // check after the await leaves before any member is touched.
    QPointer<TasksBloc> self(this);
    TasksFeaturesState loading = state();
    loading.taskDropdowns = TasksLoading{};
    emit(std::move(loading));
    // The local shared pointer keeps the use case alive for the whole call, even if this object
    // and its useCases_ go away.
    const std::shared_ptr<TaskDropdownsUsecase> dropdowns = useCases_.dropdowns;
    const NoParams none;
    const Result<TaskDropdownResults> result = co_await (*dropdowns)(none);
    if (!self || emit.isDone()) co_return;
    // Copied again after the wait, because other handlers may have emitted meanwhile and an older
    // copy would undo their changes.
    TasksFeaturesState next = state();
    if (result) {
        TasksLoaded loaded;
        loaded.message = result->message;
        loaded.dropdowns = result->dropdownsLists;
        next.taskDropdowns = std::move(loaded);
    } else {
        next.taskDropdowns = errorState(result.error());
    }
    emit(std::move(next));
}

QCoro::Task<> TasksBloc::onEditTask(EditTask event, Emitter emit) {
    QPointer<TasksBloc> self(this);
    const TaskParams params = event.params;
    TasksFeaturesState loading = state();
    // The params go into the loading, error and loaded parts alike, which ties each outcome to
    // this edit.
    loading.taskActions = TasksLoading{params};
    emit(std::move(loading));

    const std::shared_ptr<UpdateTaskUsecase> update = useCases_.updateTask;
    const Result<UpdateTaskResult> answer = co_await (*update)(params);
    if (!self || emit.isDone()) co_return;
    if (!answer) {
        TasksFeaturesState failed = state();
        failed.taskActions = errorState(answer.error(), params);
        emit(std::move(failed));
        co_return;
    }

    // The edited task is the one named by the edit, whatever is selected by now.
    const std::optional<TaskEntity>& selected = state().selectedTask;
    std::optional<bool> editRight = answer->task.canEdit;
    // A right known from the open task wins over the one in the answer: if the answer says false
    // and the selected task says true, the reloaded task is given true.
    if (selected && selected->id == params.taskId && selected->canEdit) editRight = selected->canEdit;
    TaskEntity candidate = answer->task;

    const std::shared_ptr<ShowTaskUsecase> show = useCases_.showTask;
    QString showPath = QStringLiteral("/") + QString::number(params.taskId);
    // A second request fetches the task as it stands after the update. If it fails, the edit still
    // counts as done and candidate stays the task from the update's own answer.
    const Result<ShowTaskEntity> reloaded = co_await (*show)(std::move(showPath));
    if (!self || emit.isDone()) co_return;
    if (reloaded) {
        candidate = reloaded->task;
        candidate.canEdit = editRight;
    }
    // Optimistic messages not yet confirmed stay with the task.
    TasksFeaturesState next = state();
    // The selection may have changed during the two requests. Another open task is left alone, and
    // only the edit's outcome is emitted.
    if (next.selectedTask && next.selectedTask->id == params.taskId) {
        for (const LocalMessage& message : next.selectedTask->comments.localMessages)
            if (message.status != MessageStatus::recieved) candidate.comments.localMessages.append(message);
        next.selectedTask = candidate;
    }
    next.taskActions = loadedEmpty(params, answer->message);
    emit(std::move(next));
    placeIntoLists(candidate, emit);
}

void TasksBloc::refreshLandingPriority() {
    const quint64 generation = generation_;
    QPointer<TasksBloc> self(this);
    // Assigning a new timer replaces the pending one: calls at 0 ms and 300 ms give one reload, at
    // 800 ms. The generation is the one current when the timer was set, not when it fires.
    landingTimer_ = clock_.singleShot(kLandingDebounce, [self, generation] {
        if (self) detached(self->reloadLandingPriority(generation));
    });
}

QCoro::Task<> TasksBloc::reloadLandingPriority(quint64 generation) {
    if (!currentActor() || isClosed()) co_return;
    QPointer<TasksBloc> self(this);
    const std::shared_ptr<UserTasksUsecase> userTasks = useCases_.userTasks;
    ApiPaginationParams landing{std::nullopt, landingQuery()};
    const Result<TasksResult> answer = co_await (*userTasks)(std::move(landing));
    // A failed request leaves the landing list as it was, and so does an answer from before a
    // reset.
    if (!self || isClosed() || generation != generation_ || !answer) co_return;
    TaskRefs first;
    // The cut holds even if the answer has more tasks than asked for; with fewer, mid returns
    // those there are.
    for (const TaskEntity& task : answer->tasksList.tasks.mid(0, kLandingSize)) first.append(shareTask(task));
    setLandingPriority(std::move(first));
}
