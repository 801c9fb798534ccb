/*
 * Puts an app bar, a tab bar and a stack of task lists into one column and keeps them in step with
 * the session, the language and the width. The constructor asks the bloc for the first lists, but
 * the body waits for the first show and is made again when the width crosses between one and two
 * panes. The selected index, the team right and the member count are kept in the page, so a new
 * body starts from them. Session snapshots decide whether the third tab is offered, and bloc
 * states only cause a new render when the member count moves.
 */
#include "features/task_management/view/pages/tasks_page.h"

#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/permissions/vanto_permission.h"
#include "features/task_management/view/pages/task_list_section.h"
#include "features/task_management/view/state/tasks_bloc.h"
#include "features/task_management/view/widget/modal/task_filter_modal.h"
#include "features/task_management/view/widget/task_tab_bar.h"
#include "core/helpers/detached.h"
#include "ui_kit/layout/horizontal_spacing.h"
#include "ui_kit/widgets/app_bar/adaptive_app_bar.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/footers/app_wide_footer.h"
#include "ui_kit/widgets/scopes/app_session_scope.h"
#include "ui_kit/widgets/theme_follower.h"

TasksPage::TasksPage(TaskScreenServices services, QWidget* parent) : QWidget(parent), services_(std::move(services)) {
    setObjectName(QStringLiteral("tasksPage"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    TasksBloc& bloc = *services_.bloc;
    // The first requests: My Tasks, then Reporter View.
    bloc.add(GetUserTasks{std::nullopt, false, true});
    bloc.add(GetReporterTasks{std::nullopt, false});
    // The count is read before the connection below, so a later state with the same number of
    // members causes no render.
    if (const std::optional<DropdownsLists> lists = bloc.state().dropdownsLists())
        members_ = int(lists->departmentMembers.size());
    // The page is the connection's context: the bloc is shared and can outlive the page, and the
    // lambda must not run after that.
    connect(&bloc, &BlocBase::stateChanged, this, [this] { onState(); });
    ThemeFollower::install(this, [this] { retranslate(); });
}

TasksPage::~TasksPage() = default;

// An index other than 1 or 2, even one out of range, gives the assigned tab.
TaskTab TasksPage::tabAt(int index) {
    switch (index) {
    case 1: return TaskTab::reporter;
    case 2: return TaskTab::leader;
    default: return TaskTab::assigned;
    }
}

int TasksPage::indexOf(TaskTab tab) {
    switch (tab) {
    case TaskTab::reporter: return 1;
    case TaskTab::leader: return 2;
    case TaskTab::assigned: break;
    }
    return 0;
}

TaskTab TasksPage::selectedTab() const { return tabAt(selectedIndex_); }
int TasksPage::tabCount() const { return canManageTeam_ ? 3 : 2; }
// Null until the first build() has filled the array, so callers check before they use it.
TaskListSection* TasksPage::section(TaskTab tab) const { return sections_[std::size_t(indexOf(tab))]; }

void TasksPage::retranslate() {
    // The bar holds its title: a new language makes a new bar.
    const QString title = ctx::tr2(this, QStringLiteral("Tasks"), QStringLiteral("المهام"));
    // A call that leaves the title as it was keeps the bar and only refreshes the tabs.
    if (!appBar_ || title != appTitle_) {
        appTitle_ = title;
        AdaptiveAppBar::Options bar;
        bar.onFilter = [this] { openFilter(); };
        bar.onBack = [this] {
            if (services_.goLanding) services_.goLanding();
        };
        AdaptiveAppBar* next = AdaptiveAppBar::of(this, title, bar);
        next->setObjectName(QStringLiteral("tasksAppBar"));
        if (appBar_) {
            column_->replaceWidget(appBar_, next);
            // The replaced bar stays a child of the page until the event loop deletes it, so it is
            // hidden first.
            appBar_->hide();
            appBar_->deleteLater();
        } else {
            // Index 0 keeps the bar above the body, whichever of the two is made first.
            column_->insertWidget(0, next);
        }
        appBar_ = next;
    }
    refreshTabs();
}

void TasksPage::build() {
    const bool wide = ctx::isWide(this);
    // Runs on each show and each visible resize, so only a change of layout may get past this
    // line; otherwise the lists would be rebuilt at every step of a drag.
    if (built_ && wide == twoPane_) return;
    built_ = true;
    twoPane_ = wide;
    if (body_) {
        body_->hide();
        // The old tab bar, stack and sections are children of this widget and go with it; the
        // members that point to them are set again below.
        body_->deleteLater();
    }
    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("tasksBody"));
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QMarginsF side = HorizontalSpacing::forDevice(deviceClassWith(this));
    tabBar_ = new TaskTabBar(!twoPane_, twoPane_ ? std::nullopt : std::optional<QMargins>(QMargins(int(side.left()), 12, int(side.right()), 12)), body_);
    column->addWidget(tabBar_);
    if (!twoPane_) column->addSpacing(4);
    stack_ = new QStackedWidget(body_);
    // The stack gets the team list even without the right to it, so a stack index equals its tab
    // index and a right gained later needs only a new tab, not a new body.
    for (int i = 0; i < 3; ++i) {
        sections_[std::size_t(i)] = new TaskListSection(this, tabAt(i), twoPane_, stack_);
        stack_->addWidget(sections_[std::size_t(i)]);
    }
    stack_->setCurrentIndex(selectedIndex_);
    column->addWidget(stack_, 1);
    if (twoPane_) column->addWidget(new AppWideFooter({}, {}, {}, body_));
    column_->addWidget(body_, 1);
    refreshTabs();
    for (TaskListSection* s : sections_) s->render();
}

void TasksPage::refreshTabs() {
    // There is no tab bar before the first build(), and a retranslate can come earlier.
    if (!tabBar_) return;
    std::vector<TaskTabItem> items;
    auto item = [this](int index, const QString& en, const QString& ar, const QString& icon) {
        return TaskTabItem{ctx::tr2(this, en, ar), icon, selectedIndex_ == index, [this, index] { selectTab(index); }};
    };
    items.push_back(item(0, QStringLiteral("My Tasks"), QStringLiteral("مهامي"), QStringLiteral("clipboard-check")));
    items.push_back(item(1, QStringLiteral("Reporter View"), QStringLiteral("مهام للمتابعة"), QStringLiteral("arrows-exchange")));
    if (canManageTeam_)
        items.push_back(item(2, QStringLiteral("Team Tasks"), QStringLiteral("مهام القسم"), QStringLiteral("users-group")));
    tabBar_->setItems(std::move(items));
}

void TasksPage::selectTab(int index) {
    // Without the team right tabCount() is 2, so index 2 is refused here.
    if (index < 0 || index >= tabCount() || index == selectedIndex_) return;
    selectedIndex_ = index;
    services_.bloc->add(SelectedSection{tabAt(index)});
    if (stack_) stack_->setCurrentIndex(index);
    refreshTabs();
    if (TaskListSection* s = sections_[std::size_t(index)]) s->render();
}

void TasksPage::openFilter() {
    detached(TaskFilterModal::show(this, services_, selectedTab(), {}));
}

void TasksPage::onState() {
    if (const std::optional<DropdownsLists> lists = services_.bloc->state().dropdownsLists()) {
        const int members = int(lists->departmentMembers.size());
        if (members != members_) {
            members_ = members;
            for (TaskListSection* s : sections_)
                if (s) s->scheduleRender();
        }
    }
}

void TasksPage::applySnapshot() {
    const AppSessionSnapshotPtr snapshot = AppSessionScope::maybeOf(this) ? AppSessionScope::snapshotOf(this) : nullptr;
    const bool can = snapshot && snapshot->hasAnyPermission({VantoPermission::manageMyTeamTasks, VantoPermission::manageAllTasks});
    // Team tasks are asked for once in the page's life: losing the right and getting it back sends
    // no second request.
    if (can && !teamRequested_) {
        teamRequested_ = true;
        services_.bloc->add(GetTeamTasks{std::nullopt, false});
    }
    if (can != canManageTeam_) {
        canManageTeam_ = can;
        // Index 2 has no tab any more, so the selection moves to My Tasks before the tabs are
        // drawn again.
        if (!can && selectedIndex_ == 2) selectTab(0);
        refreshTabs();
    }
}

void TasksPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The body comes before the snapshot is applied, so a team right found there already has a tab
    // bar to appear in.
    build();
    // A page can be shown many times; a second connection would apply each snapshot twice.
    if (followed_) return;
    followed_ = true;
    if (AppSessionScope* scope = AppSessionScope::maybeOf(this))
        connect(scope, &AppSessionScope::snapshotChanged, this, [this] { applySnapshot(); });
    applySnapshot();
}

void TasksPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize while hidden is skipped, as the next show calls build() anyway.
    if (isVisible()) build();
}
