#pragma once

#include <QList>
#include <array>
#include <memory>
#include <optional>

#include "core/app_session/application/session_resettable.h"
#include "core/helpers/clock.h"
#include "core/state/bloc.h"
#include "features/task_management/application/add_comment_usecase.h"
#include "features/task_management/application/fetch_comment_use_case.h"
#include "features/task_management/application/reporter_tasks_usecase.h"
#include "features/task_management/application/show_task_usecase.h"
#include "features/task_management/application/task_dropdowns_usecase.h"
#include "features/task_management/application/team_tasks_usecase.h"
#include "features/task_management/application/update_task_usecase.h"
#include "features/task_management/application/user_tasks_usecase.h"
#include "features/task_management/view/state/task_view_closer.h"
#include "features/task_management/view/state/tasks_event.h"
#include "features/task_management/view/state/tasks_state.h"

class AppSessionBloc;

// The one state holder of the tasks feature: the three task lists of the signed-in user, the
// open task with its comments and optimistic messages, the dropdown values, the outcome of the
// last edit and comment operation, and the short landing list. Its handlers are split over
// tasks_bloc.cpp (reset, tabs, selection, filters, dropdowns, edits, the landing list),
// task_list_handler.cpp (the list loaders), receive_task_handler.cpp (live task changes) and
// comments_handler.cpp (comments).
class TasksBloc final : public Bloc<TasksEvent, TasksFeaturesState>, public SessionResettable {
    Q_OBJECT
public:
    struct UseCases {
        std::shared_ptr<AddCommentUsecase> addComment;
        std::shared_ptr<FetchCommentUseCase> fetchComments;
        std::shared_ptr<ReporterTasksUsecase> reporterTasks;
        std::shared_ptr<ShowTaskUsecase> showTask;
        std::shared_ptr<TaskDropdownsUsecase> dropdowns;
        std::shared_ptr<TeamTasksUsecase> teamTasks;
        std::shared_ptr<UpdateTaskUsecase> updateTask;
        std::shared_ptr<UserTasksUsecase> userTasks;
    };

    static constexpr std::chrono::milliseconds kLandingDebounce{500};
    static constexpr int kLandingSize = 3;
    // The landing's query: the user's open tasks, three a page.
    static QString landingQuery();

    // Registers with the session last (which resets it at once while a session is active). The
    // clock and the session must outlive it; the closer may be none.
    TasksBloc(UseCases useCases, std::shared_ptr<AppSessionBloc> session, Clock& clock,
              std::shared_ptr<TaskViewCloser> closer);
    ~TasksBloc() override;

    void onSessionReset(bool hasActiveSession) override;
    // Restarts the 500 ms debounce of the landing list's reload.
    void refreshLandingPriority();
    // Unregisters from the session and stops the debounce, then closes.
    void close() override;

    TaskTab currentTab() const { return currentTab_; }
    const std::optional<QString>& query(TaskTab tab) const { return list(tab).query; }
    const std::optional<QString>& cursor(TaskTab tab) const { return list(tab).cursor; }
    const TaskRefs& taskList(TaskTab tab) const { return list(tab).tasks; }
    const std::optional<TaskFilter>& filter(TaskTab tab) const { return list(tab).filter; }
    const TaskRefs& landingPriority() const { return landingPriority_; }
    // The signed-in user's id in the active tenant; none without one.
    std::optional<qint64> currentActor() const;

Q_SIGNALS:
    void landingPriorityChanged();

protected:
    QCoro::Task<> onEvent(TasksEvent event, Emitter emit) override;
    EventMode modeOf(std::size_t alternative) const override;

private:
    struct ListData {
        std::optional<QString> query;
        std::optional<QString> cursor;
        TaskRefs tasks;
        std::optional<TaskFilter> filter;
    };
    enum class PageKind { user, team, reporter };

    ListData& list(TaskTab tab) { return lists_[static_cast<std::size_t>(tab)]; }
    const ListData& list(TaskTab tab) const { return lists_[static_cast<std::size_t>(tab)]; }
    static TasksState& partOf(TasksFeaturesState& state, TaskTab tab);
    static const TasksState& partOf(const TasksFeaturesState& state, TaskTab tab);
    // A list's state after a change: loaded with a copy of its tasks and hasNext.
    TasksState listLoaded(TaskTab tab) const;
    void setLandingPriority(TaskRefs tasks);

    // tasks_bloc.cpp
    void onInitial(Emitter emit);
    void onSelectTask(SelectTask event, Emitter emit);
    void onUnSelectTask(Emitter emit);
    void onUpdateFilter(UpdateFilter event);
    QCoro::Task<> onGetDropdownValues(Emitter emit);
    QCoro::Task<> onEditTask(EditTask event, Emitter emit);
    QCoro::Task<> reloadLandingPriority(quint64 generation);

    // task_list_handler.cpp
    QCoro::Task<> onGetTasks(TaskTab tab, std::optional<QString> query, bool isNextPage, Emitter emit);
    QCoro::Task<Result<TasksResult>> callList(TaskTab tab, ApiPaginationParams params);
    static QString queryText(TaskTab tab, const std::optional<QString>& q, const std::optional<QString>& cursor,
                             bool nextPage);
    void onUpdateTaskList(Emitter emit);
    // Copies an edited or commented task into each list it belongs to and re-places it there.
    void placeIntoLists(const TaskEntity& task, Emitter& emit);
    void onResubscribed();

    // receive_task_handler.cpp
    bool belongs(TaskTab tab, const TaskEntity& task) const;
    void onTaskInsert(TaskInsert event, Emitter emit);
    void onTaskUpdate(TaskUpdate event, Emitter emit);
    void onTaskDelete(TaskDelete event, Emitter emit);
    // Whether related_to names no list (all lists) or this one; a text naming none counts as none.
    static bool concerns(const std::optional<QString>& relatedTo, TaskTab tab);
    void emitLiveChange(Emitter& emit, const QList<TaskTab>& touched, bool loading,
                        std::optional<std::optional<TaskEntity>> selected);

    // comments_handler.cpp
    QCoro::Task<> onGetComments(Emitter emit);
    QCoro::Task<> onAddComment(AddComment event, Emitter emit);
    void onUpdateLocaleMsg(UpdateLocaleMsg event, Emitter emit);
    void onReceiveComment(ReceiveComment event, Emitter emit);

    UseCases useCases_;
    std::shared_ptr<AppSessionBloc> session_;
    Clock& clock_;
    std::shared_ptr<TaskViewCloser> closer_;
    bool registered_ = false;

    TaskTab currentTab_ = TaskTab::assigned;
    std::array<ListData, 3> lists_;
    TaskRefs landingPriority_;
    std::unique_ptr<ClockTimer> landingTimer_;
    // Advanced by every reset: an answer asked for before it is dropped.
    quint64 generation_ = 0;
};
