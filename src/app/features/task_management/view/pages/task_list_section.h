#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "features/task_management/domain/entities/task_enums.h"
#include "features/task_management/view/state/tasks_state.h"

class AppPaginationScrollController;
class QStackedLayout;
class TaskDetailsPane;
class TaskStatusFilters;
class TasksPage;
class TasksView;

// One tab of the tasks page: its status chips and its list (skeleton, cards or the failure),
// and from 920 wide the details pane beside it. It follows the state holder, drawing the last
// state once per pass of the event loop.
class TaskListSection : public QWidget {
public:
    TaskListSection(TasksPage* page, TaskTab tab, bool twoPane, QWidget* parent = nullptr);
    ~TaskListSection() override;

    TaskTab tab() const { return tab_; }
    TasksView* view() const { return view_; }
    TaskStatusFilters* statusRow() const { return row_; }
    TaskDetailsPane* detailsPane() const { return details_; }
    AppPaginationScrollController* paging() const { return paging_; }
    // Which page shows: "loading", "list" or "error".
    QString shownPart() const;
    // Draws the holder's current state now.
    void render();
    void scheduleRender();
    // Loads the tab's first page with its current query.
    void fetch();
    void loadNextPage();

private:
    void showLoading();
    void showError(const TasksError& error);
    void showList(const TasksLoaded& loaded);
    void syncSelection(const TaskRefs& tasks);
    void checkShortList();
    bool showsRow() const;
    void onChip(int value);
    void openTask(const TaskRef& task);
    void openApproval(const TaskRef& task);
    const TasksState& slot() const;

    TasksPage* page_;
    TaskTab tab_;
    bool twoPane_;
    bool renderPosted_ = false;
    QStackedLayout* stack_ = nullptr;
    TaskStatusFilters* row_ = nullptr;
    TasksView* view_ = nullptr;
    TaskDetailsPane* details_ = nullptr;
    QWidget* listPage_ = nullptr;
    QPointer<QWidget> loading_;
    QPointer<QWidget> error_;
    AppPaginationScrollController* paging_ = nullptr;
    bool hasNext_ = false;
    int shownKind_ = -1;
};
