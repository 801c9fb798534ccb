/*
 * Applies live inserts, updates and deletes of tasks to the lists, the landing priorities and the
 * open task. Each handler first changes the list data and notes the touched tabs, then brings the
 * landing priorities up to date if the assigned list was among them, and emits last. That order
 * matters, because emitLiveChange fills the state from the list data as it stands. Inserts and
 * updates choose their lists by the task's people, through belongs(), while deletes go by the list
 * named in the event, through concerns().
 */
#include "core/services/logging/dev_log.h"
#include "features/task_management/view/state/task_list_ordering.h"
#include "features/task_management/view/state/tasks_bloc.h"

namespace {

constexpr TaskTab kSlots[] = {TaskTab::assigned, TaskTab::leader, TaskTab::reporter};

const DevChannelLog& trace() {
    static const DevChannelLog channel = DevLog::channel(QStringLiteral("tasks"));
    return channel;
}

// A missing message and an empty text both lead to the fallback, so the user never gets a blank
// notice.
QString textIn(const std::optional<LocalizedMessage>& message, const QString& language, const QString& fallback) {
    if (!message) return fallback;
    const QString text = message->value(language);
    return text.isEmpty() ? fallback : text;
}

}  // namespace

// A missing or unknown name counts as every list, so a delete that names none is tried on all
// three tabs.
bool TasksBloc::concerns(const std::optional<QString>& relatedTo, TaskTab tab) {
    if (!relatedTo) return true;
    const std::optional<TaskTab> named = taskTabFromWire(*relatedTo);
    if (!named) {
        trace()(QStringLiteral("related_to names no list, taken as all lists: ") + *relatedTo);
        return true;
    }
    return *named == tab;
}

// For the leader tab, false can also mean that the dropdown lists aren't loaded yet; onTaskUpdate
// checks for that before it removes a task.
bool TasksBloc::belongs(TaskTab tab, const TaskEntity& task) const {
    const std::optional<qint64> actor = currentActor();
    switch (tab) {
    case TaskTab::assigned: return isUser(task.responsible, actor);
    case TaskTab::reporter: return isUser(task.reporter, actor);
    case TaskTab::leader: {
        const std::optional<DropdownsLists> dropdowns = state().dropdownsLists();
        return dropdowns && task.responsible && dropdowns->hasMember(task.responsible->id, actor);
    }
    }
    return false;
}

// The nested optional has three meanings: an empty outer one leaves the open task alone, a filled
// outer one with nothing inside clears it, and one with a task replaces it.
void TasksBloc::emitLiveChange(Emitter& emit, const QList<TaskTab>& touched, bool loading,
                               std::optional<std::optional<TaskEntity>> selected) {
    TasksFeaturesState next = state();
    for (TaskTab tab : touched) partOf(next, tab) = loading ? TasksState(TasksLoading{}) : listLoaded(tab);
    next.taskActions = loading ? TasksState(TasksLoading{}) : loadedEmpty();
    if (selected) next.selectedTask = *selected;
    emit(std::move(next));
}

void TasksBloc::onTaskInsert(TaskInsert event, Emitter emit) {
    QList<TaskTab> touched;
    for (TaskTab tab : kSlots) {
        if (!belongs(tab, event.task)) continue;
        ListData& data = list(tab);
        // A tab counts as touched only if insertTask reports that it took the task; when none did,
        // nothing is emitted.
        if (task_list_ordering::insertTask(data.tasks, event.task, data.filter.value_or(TaskFilter())))
            touched.append(tab);
    }
    if (touched.isEmpty()) return;
    if (touched.contains(TaskTab::assigned)) refreshLandingPriority();
    emitLiveChange(emit, touched, false, std::nullopt);
}

void TasksBloc::onTaskUpdate(TaskUpdate event, Emitter emit) {
    if (!event.taskId) return;
    const qint64 id = *event.taskId;
    const TaskEntity& incoming = event.task;
    const bool dropdownsLoaded = state().dropdownsLists().has_value();
    QList<TaskTab> touched;
    bool leftAssigned = false;
    for (TaskTab tab : kSlots) {
        ListData& data = list(tab);
        const qsizetype index = task_list_ordering::indexOfTask(data.tasks, id);
        if (index < 0) continue;  // an update never adds a task
        if (belongs(tab, incoming)) {
            // The update is merged into the listed task instead of taking its place outright.
            TaskEntity changed = task_list_ordering::mergedTask(*data.tasks.at(index), incoming, false);
            task_list_ordering::replaceTask(data.tasks, index, std::move(changed),
                                            data.filter ? &*data.filter : nullptr, data.cursor.has_value());
            touched.append(tab);
            continue;
        }
        // Given to someone else: it leaves the list it no longer belongs to.
        const bool named = tab == TaskTab::reporter ? incoming.reporter != nullptr : incoming.responsible != nullptr;
        // An update that leaves out the person can't show that the task changed hands, so the
        // entry stays. The same holds for the team list while its members are unknown.
        if (!named || (tab == TaskTab::leader && !dropdownsLoaded)) continue;
        data.tasks.removeAt(index);
        touched.append(tab);
        if (tab == TaskTab::assigned) leftAssigned = true;
    }
    if (touched.contains(TaskTab::assigned)) {
        TaskRefs landing = landingPriority_;
        const qsizetype at = task_list_ordering::indexOfTask(landing, incoming.id);
        if (at >= 0) {
            // The status is compared in lower case, so "Completed" also takes the task off the
            // landing priorities, as does leaving the assigned list.
            if (leftAssigned || incoming.status.toLower() == u"completed") landing.removeAt(at);
            else landing[at] = shareTask(incoming);
        }
        setLandingPriority(std::move(landing));
        refreshLandingPriority();
    }
    std::optional<std::optional<TaskEntity>> selected;
    const std::optional<TaskEntity>& open = state().selectedTask;
    // The open task takes the update even when none of the lists holds it.
    if (open && open->id == id) selected = task_list_ordering::mergedTask(*open, incoming, false);

    TasksFeaturesState loading = state();
    loading.taskActions = TasksLoading{};
    emit(std::move(loading));
    // Called with no touched tabs too: it still ends the loading state sent just before and
    // delivers the open task.
    emitLiveChange(emit, touched, false, selected);
}

void TasksBloc::onTaskDelete(TaskDelete event, Emitter emit) {
    if (!event.taskId) return;
    const qint64 id = *event.taskId;
    const std::optional<TaskEntity> open = state().selectedTask;
    // The open task goes when the change concerns the list on screen.
    const bool closesOpen = open && open->id == id && concerns(event.relatedTo, currentTab_);
    // Without a closer nothing is closed or announced, but the selection is still cleared below.
    if (closesOpen && closer_) {
        closer_->closeTaskView();
        closer_->showMessage(textIn(event.message, QStringLiteral("en"), QStringLiteral("This task was deleted.")),
                             textIn(event.message, QStringLiteral("ar"), QStringLiteral("تم حذف هذه المهمة.")));
    }
    QList<TaskTab> touched;
    for (TaskTab tab : kSlots) {
        if (!concerns(event.relatedTo, tab)) continue;
        ListData& data = list(tab);
        const qsizetype index = task_list_ordering::indexOfTask(data.tasks, id);
        if (index < 0) continue;
        data.tasks.removeAt(index);
        touched.append(tab);
    }
    // A filled outer optional with an empty task inside tells emitLiveChange to clear the
    // selection.
    const std::optional<std::optional<TaskEntity>> selected =
        closesOpen ? std::optional<std::optional<TaskEntity>>(std::optional<TaskEntity>()) : std::nullopt;
    if (touched.isEmpty()) {
        // A pane that shows the task follows the selection even when no list held it.
        if (closesOpen) {
            TasksFeaturesState next = state();
            next.selectedTask.reset();
            emit(std::move(next));
        }
        return;
    }
    if (touched.contains(TaskTab::assigned)) {
        TaskRefs landing = landingPriority_;
        const qsizetype at = task_list_ordering::indexOfTask(landing, id);
        if (at >= 0) landing.removeAt(at);
        setLandingPriority(std::move(landing));
        refreshLandingPriority();
    }
    // The touched lists go through loading and then loaded, and the selection is cleared only with
    // the second state.
    emitLiveChange(emit, touched, true, std::nullopt);
    emitLiveChange(emit, touched, false, selected);
}
