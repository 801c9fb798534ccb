/*
 * Builds and describes the parts of the tasks state. loadedEmpty and errorState are the shared
 * ways to make a finished or failed part, and both can carry the params of the edit they answer.
 * The describe() functions write a missing value as "null", and the whole state's text is put
 * together from its parts.
 */
#include "features/task_management/view/state/tasks_state.h"

#include "core/helpers/describe.h"

namespace {

QString paramsText(const std::optional<TaskParams>& params) {
    return params ? params->describe() : QStringLiteral("null");
}

}  // namespace

QString TasksLoading::describe() const { return QStringLiteral("TasksState.loading(params: %1)").arg(paramsText(params)); }

// An absent list and an empty one read differently, "null" against "0". Dropdowns are only noted
// as given, without their values.
QString TasksLoaded::describe() const {
    return QStringLiteral("TasksState.loaded(tasks: %1, hasNext: %2, dropdowns: %3, filter: %4, params: %5)")
        .arg(tasks ? QString::number(tasks->size()) : QStringLiteral("null"))
        .arg(hasNext ? (*hasNext ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("null"))
        .arg(dropdowns ? QStringLiteral("given") : QStringLiteral("null"))
        .arg(tasksFilter ? tasksFilter->describe() : QStringLiteral("null"))
        .arg(paramsText(params));
}

QString TasksError::describe() const {
    return QStringLiteral("TasksState.error(failure: %1, icon: %2, params: %3)")
        .arg(failure.describe(), icon, paramsText(params));
}

TasksState loadedEmpty(std::optional<TaskParams> params, std::optional<LocalizedMessage> message) {
    TasksLoaded loaded;
    // Set to an empty list and not left absent; hasNext stays absent, so this part says nothing
    // about further pages.
    loaded.tasks = TaskRefs();
    loaded.message = std::move(message);
    loaded.params = std::move(params);
    return loaded;
}

TasksState errorState(const Failure& failure, std::optional<TaskParams> params) {
    // The icon is copied out of the failure, so it can be read from the part directly.
    return TasksError{failure, failure.icon, std::move(params)};
}

std::optional<DropdownsLists> TasksFeaturesState::dropdownsLists() const {
    // Gives none during a reload too, since loading replaces the whole part and the earlier values
    // with it.
    const TasksLoaded* loaded = loadedOf(taskDropdowns);
    if (!loaded || !loaded->dropdowns) return std::nullopt;
    return loaded->dropdowns;
}

QString TasksFeaturesState::describe() const {
    // The leading :: is needed because the member describe() would otherwise hide the free
    // function for state parts.
    return QStringLiteral("TasksFeaturesState(selectedTask: %1, userTasks: %2, teamTasks: %3, reporterTasks: %4, "
                          "taskActions: %5, taskDropdowns: %6, comment: %7, taskSelection: %8)")
        .arg(selectedTask ? selectedTask->describe() : QStringLiteral("null"), ::describe(userTasks),
             ::describe(teamTasks), ::describe(reporterTasks), ::describe(taskActions), ::describe(taskDropdowns),
             ::describe(comment), ::describe(taskSelection));
}
