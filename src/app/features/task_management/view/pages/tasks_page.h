#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

#include "features/task_management/domain/entities/task_enums.h"
#include "features/task_management/view/pages/task_screen_services.h"
#include "features/task_management/view/state/tasks_state.h"

class AdaptiveAppBar;
class AppPaginationScrollController;
class QStackedWidget;
class QVBoxLayout;
class TaskTabBar;
class TaskListSection;

// The tasks page: My Tasks, Reporter View and, with a team right, Team Tasks, each a list with
// its status chips, paged by scrolling; from 920 wide the list sits beside the details pane.
class TasksPage : public QWidget {
public:
    explicit TasksPage(TaskScreenServices services, QWidget* parent = nullptr);
    ~TasksPage() override;

    TaskTab selectedTab() const;
    void selectTab(int index);
    int tabCount() const;  // two without a team right
    bool canManageTeamTasks() const { return canManageTeam_; }
    bool isTwoPane() const { return twoPane_; }
    TaskListSection* section(TaskTab tab) const;
    TaskTabBar* tabBar() const { return tabBar_; }
    int membersLength() const { return members_; }
    const TaskScreenServices& services() const { return services_; }
    // Opens the filter modal for the selected tab.
    void openFilter();

    static TaskTab tabAt(int index);
    static int indexOf(TaskTab tab);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void retranslate();
    void onState();
    void applySnapshot();
    void refreshTabs();

    TaskScreenServices services_;
    QVBoxLayout* column_ = nullptr;
    AdaptiveAppBar* appBar_ = nullptr;
    QString appTitle_;
    QWidget* body_ = nullptr;
    TaskTabBar* tabBar_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    std::array<TaskListSection*, 3> sections_{};
    int selectedIndex_ = 0;
    bool twoPane_ = false;
    bool built_ = false;
    bool canManageTeam_ = false;
    bool teamRequested_ = false;
    bool followed_ = false;
    int members_ = 0;
};
