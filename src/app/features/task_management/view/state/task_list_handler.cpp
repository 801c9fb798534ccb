/*
 * Loads the task lists page by page and writes changes of the open task back into them. Each tab
 * has its own list data with tasks, query, cursor and filter; onGetTasks works on that data and
 * emits a copy of the tasks, so the data must be right before a state goes out. UpdateTaskList
 * takes the other way in: placeIntoLists merges the open task into the lists its people belong to.
 * After a resubscription the loaded lists are asked for again.
 */
#include <QPointer>
#include <QUrl>

#include "features/task_management/view/state/task_list_ordering.h"
#include "features/task_management/view/state/tasks_bloc.h"

namespace {

bool isSet(const std::optional<QString>& q) { return q && !q->isEmpty(); }

// A cursor goes percent-encoded, so the server reads back exactly the one it sent ("+" included).
QString cursorText(const std::optional<QString>& cursor) {
    return QString::fromLatin1(QUrl::toPercentEncoding(cursor.value_or(QString())));
}

}  // namespace

// A reporter's next page with cursor "a+b" and q "status=1" gives
// "?is_reporter=true&cursor=a%2Bb&status=1"; an assigned first page without q gives an empty text.
// The q part is inserted as it is, so it must already be in query form.
QString TasksBloc::queryText(TaskTab tab, const std::optional<QString>& q, const std::optional<QString>& cursor,
                             bool nextPage) {
    QStringList parts;
    if (tab == TaskTab::reporter) parts << QStringLiteral("is_reporter=true");
    if (nextPage) parts << QStringLiteral("cursor=") + cursorText(cursor);
    if (isSet(q)) parts << *q;
    return parts.isEmpty() ? QString() : QStringLiteral("?") + parts.join(u'&');
}

QCoro::Task<Result<TasksResult>> TasksBloc::callList(TaskTab tab, ApiPaginationParams params) {
    switch (tab) {
    case TaskTab::assigned: {
        // Held in a local so that the use case outlives the wait, whatever happens to the bloc.
        const std::shared_ptr<UserTasksUsecase> useCase = useCases_.userTasks;
        co_return co_await (*useCase)(std::move(params));
    }
    case TaskTab::leader: {
        const std::shared_ptr<TeamTasksUsecase> useCase = useCases_.teamTasks;
        co_return co_await (*useCase)(std::move(params));
    }
    case TaskTab::reporter: break;
    }
    const std::shared_ptr<ReporterTasksUsecase> useCase = useCases_.reporterTasks;
    co_return co_await (*useCase)(std::move(params));
}

QCoro::Task<> TasksBloc::onGetTasks(TaskTab tab, std::optional<QString> query, bool isNextPage, Emitter emit) {
    QPointer<TasksBloc> self(this);
    // A next page asked for on a tab that has loaded nothing yet is treated as the first page.
    const bool firstPage = !isNextPage || isInitial(partOf(state(), tab));
    if (firstPage) {
        ListData& data = list(tab);
        data.cursor.reset();
        // Cleared before the wait, not after it, so a task inserted live during the request stays
        // in the list when the page arrives.
        data.tasks.clear();
        // Kept for the following pages, which use this stored query and ignore the one passed with
        // them.
        data.query = std::move(query);
        TasksFeaturesState loading = state();
        partOf(loading, tab) = TasksLoading{};
        emit(std::move(loading));
    } else if (!list(tab).cursor) {
        co_return;  // no further page
    }
    const QString text = queryText(tab, list(tab).query, list(tab).cursor, !firstPage);
    const quint64 generation = generation_;
    ApiPaginationParams pageParams{std::nullopt, text};
    const Result<TasksResult> answer = co_await callList(tab, std::move(pageParams));
    // An answer is dropped when the bloc is gone, the emitter is done or the generation moved on
    // during the wait.
    if (!self || emit.isDone() || generation != generation_) co_return;

    TasksFeaturesState next = state();
    if (!answer) {
        // The tasks and the cursor stay in the list data, so after a failed next page the same
        // page can be asked for again.
        partOf(next, tab) = errorState(answer.error());
        emit(std::move(next));
        co_return;
    }
    ListData& data = list(tab);
    const CursorPaginationRef& page = answer->tasksList.pagination;
    // Without a cursor in the answer hasNext becomes false, and the next request for a page
    // returns before calling the server.
    data.cursor = page ? page->nextCursor : std::nullopt;
    // A task a live insert placed already is not listed twice.
    task_list_ordering::appendNew(data.tasks, answer->tasksList.tasks);
    TasksLoaded loaded;
    loaded.message = answer->message;
    loaded.tasks = data.tasks;
    loaded.hasNext = data.cursor.has_value();
    loaded.tasksFilter = data.filter;
    partOf(next, tab) = std::move(loaded);
    emit(std::move(next));
    if (tab == TaskTab::assigned) refreshLandingPriority();
}

void TasksBloc::onUpdateTaskList(Emitter emit) {
    const std::optional<TaskEntity> open = state().selectedTask;
    if (open) placeIntoLists(*open, emit);
}

// Goes through each list the task belongs to by its people and merges it where it is already
// listed. It never adds the task to a list, but the loading and loaded states go out for a
// matching tab even if the task wasn't found there.
void TasksBloc::placeIntoLists(const TaskEntity& task, Emitter& emit) {
    const std::optional<qint64> actor = currentActor();
    const std::optional<DropdownsLists> dropdowns = state().dropdownsLists();
    const bool team = dropdowns && task.responsible && dropdowns->hasMember(task.responsible->id, actor);
    const bool assigned = isUser(task.responsible, actor);
    const bool reported = isUser(task.reporter, actor);
    for (const auto& [tab, holds] : {std::pair{TaskTab::leader, team}, std::pair{TaskTab::assigned, assigned},
                                     std::pair{TaskTab::reporter, reported}}) {
        if (!holds) continue;
        ListData& data = list(tab);
        const qsizetype index = task_list_ordering::indexOfTask(data.tasks, task.id);
        if (index >= 0) {
            TaskEntity changed = task_list_ordering::mergedTask(*data.tasks.at(index), task, true);
            task_list_ordering::replaceTask(data.tasks, index, std::move(changed),
                                            data.filter ? &*data.filter : nullptr, data.cursor.has_value());
        }
        // The state is read anew for each tab, so the parts emitted for the tabs before it are
        // kept.
        TasksFeaturesState loading = state();
        partOf(loading, tab) = TasksLoading{};
        emit(std::move(loading));
        TasksFeaturesState loaded = state();
        partOf(loaded, tab) = listLoaded(tab);
        emit(std::move(loaded));
    }
    if (assigned) refreshLandingPriority();
}

// Only lists in the loaded state are requested again, from their first page and with their stored
// query; a tab that never loaded stays as it is.
void TasksBloc::onResubscribed() {
    const TasksFeaturesState& current = state();
    if (isLoaded(current.userTasks)) add(GetUserTasks{list(TaskTab::assigned).query, false, true});
    if (isLoaded(current.teamTasks)) add(GetTeamTasks{list(TaskTab::leader).query, false});
    if (isLoaded(current.reporterTasks)) add(GetReporterTasks{list(TaskTab::reporter).query, false});
}
