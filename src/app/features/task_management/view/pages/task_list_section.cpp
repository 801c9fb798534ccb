/*
 * Shows one tab's tasks as a skeleton, a list or an error, chosen from that tab's slot in the
 * shared bloc state. Each state change posts a render, which reads the slot, switches the stacked
 * page and then refreshes the details pane if there is one. Taps, chips, pulls and paging change
 * nothing here directly: they send events to the bloc, and the result comes back as a new state.
 * The selected task is shared by the tabs, so just the tab in front may correct it after its list
 * changes.
 */
#include "features/task_management/view/pages/task_list_section.h"

#include <QListView>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "core/helpers/detached.h"
#include "features/task_management/view/pages/task_details_pane.h"
#include "features/task_management/view/pages/tasks_page.h"
#include "features/task_management/view/state/tasks_bloc.h"
#include "features/task_management/view/widget/modal/approval_modal.h"
#include "features/task_management/view/widget/modal/task_filter_modal.h"
#include "features/task_management/view/widget/task_page_loading.h"
#include "features/task_management/view/widget/task_status_filter_chip.h"
#include "features/task_management/view/widget/task_view_text.h"
#include "ui_kit/widgets/feedback/app_pull_to_refresh.h"
#include "features/task_management/view/widget/tasks_view.h"
#include "ui_kit/layout/desktop_split_view.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/layout/horizontal_spacing.h"
#include "ui_kit/widgets/app_pagination_scroll_controller.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/app_feedback_state.h"

namespace {

// Stored in shownKind_ as an int. Its starting value of -1 matches none of these, so shownPart()
// is empty until the first render.
enum Kind { kLoading, kList, kError };

}  // namespace

TaskListSection::TaskListSection(TasksPage* page, TaskTab tab, bool twoPane, QWidget* parent)
    : QWidget(parent), page_(page), tab_(tab), twoPane_(twoPane) {
    setObjectName(QStringLiteral("taskSection%1").arg(TasksPage::indexOf(tab)));
    TasksBloc* bloc = page_->services().bloc.get();
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);

    TasksView::Options options;
    options.isTeam = tab == TaskTab::leader;
    options.isMyTasks = tab == TaskTab::assigned;
    // The card callbacks live on inside the view, so they hold the bloc weakly and answer "no
    // value" once it is gone.
    QPointer<TasksBloc> holder(bloc);
    options.card.dropdowns = [holder]() -> std::optional<DropdownsLists> {
        return holder ? holder->state().dropdownsLists() : std::nullopt;
    };
    options.card.actor = [holder]() -> std::optional<qint64> { return holder ? holder->currentActor() : std::nullopt; };
    const bool pane = twoPane_;
    options.card.selectedId = [holder, pane]() -> std::optional<qint64> {
        // With a single pane no card is reported as selected, even while the bloc still holds a
        // selected task.
        if (!pane || !holder || !holder->state().selectedTask) return std::nullopt;
        return holder->state().selectedTask->id;
    };
    Clock* clock = page_->services().clock;
    options.card.now = [clock] { return clock ? clock->now() : QDateTime(); };
    options.card.offersApproval = tab == TaskTab::assigned;
    options.onTap = [this](const TaskRef& task) { openTask(task); };
    options.onApproval = [this](const TaskRef& task) { openApproval(task); };

    row_ = new TaskStatusFilters(!twoPane_, [this](TaskStatusEnum value) { onChip(int(value)); });
    view_ = new TasksView(options);
    AppPaginationScrollController::Options paging;
    // Read afresh at each call. Loading and error states set hasNext_ to false, so the controller
    // is told there is no next page while no list is shown.
    paging.hasMore = [this] { return hasNext_; };
    paging_ = new AppPaginationScrollController(Clock::required(clock, "TasksPage"), [this] { loadNextPage(); }, paging, this);
    paging_->attach(view_->list());
    // A pull past the top of the cards reloads the tab.
    new AppPullToRefresh(view_->list(), [this] { fetch(); }, this);

    listPage_ = new QWidget;
    auto* column = new QVBoxLayout(listPage_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!twoPane_) {
        column->addWidget(row_);
        auto* inset = new QWidget;
        auto* l = new QVBoxLayout(inset);
        const QMarginsF side = HorizontalSpacing::forDevice(deviceClassWith(page_));
        l->setContentsMargins(int(side.left()), 0, int(side.right()), 0);
        l->addWidget(view_);
        column->addWidget(inset, 1);
    } else {
        details_ = new TaskDetailsPane(page_->services());
        DesktopSplitView::Config config;
        config.topLevels << row_;
        config.left = view_;
        config.right = details_;
        config.leftTitle = QString();
        config.leftFlex = 2;
        config.rightFlex = 1;
        auto* split = new DesktopSplitView(config);
        // The pane's title and its ground follow the language and the theme.
        ThemeFollower::install(split, [split] {
            split->setLeftTitle(ctx::tr2(split, QStringLiteral("Tasks"), QStringLiteral("المهام")));
            split->setLeftDecoration(buildDesktopPaneDecoration(ctx::pageBackground(split)));
        });
        column->addWidget(split, 1);
    }
    stack_->addWidget(listPage_);
    // The constructor draws no state itself: the first picture comes from a direct render() or
    // from the next state change.
    connect(bloc, &BlocBase::stateChanged, this, [this] { scheduleRender(); });
}

// paging_ is a child widget's object, deleted by the base destructor after this class's own
// members are gone. Disposing it here stops it while hasNext_ and the rest, which its callbacks
// use, still exist.
TaskListSection::~TaskListSection() { paging_->dispose(); }

const TasksState& TaskListSection::slot() const {
    const TasksFeaturesState& s = page_->services().bloc->state();
    switch (tab_) {
    case TaskTab::reporter: return s.reporterTasks;
    case TaskTab::leader: return s.teamTasks;
    case TaskTab::assigned: break;
    }
    return s.userTasks;
}

QString TaskListSection::shownPart() const {
    switch (shownKind_) {
    case kLoading: return QStringLiteral("loading");
    case kList: return QStringLiteral("list");
    case kError: return QStringLiteral("error");
    default: return {};
    }
}

// On the leader tab the chips stay hidden while the page reports zero members; the other tabs show
// them regardless.
bool TaskListSection::showsRow() const { return tab_ != TaskTab::leader || page_->membersLength() != 0; }

void TaskListSection::scheduleRender() {
    task_view::postOnce(this, renderPosted_, [this] { render(); });
}

void TaskListSection::render() {
    const TasksState& state = slot();
    row_->setLit(TaskStatusFilters::filtersFor(page_->services().bloc->filter(tab_)));
    row_->setVisible(showsRow());
    // Whatever is neither loaded nor failed counts as loading, which includes a state where
    // nothing has been requested yet.
    if (const TasksLoaded* loaded = loadedOf(state)) showList(*loaded);
    else if (const TasksError* error = errorOf(state)) showError(*error);
    else showLoading();
    // This is what makes the pane follow the selection, so it runs after every branch. It costs
    // little when the selected id is unchanged, as the pane then returns early.
    if (details_) details_->render();
}

void TaskListSection::showLoading() {
    hasNext_ = false;
    paging_->reset();
    // Repeated loading states keep the skeleton already on screen instead of building it again.
    if (shownKind_ == kLoading && loading_) return;
    shownKind_ = kLoading;
    if (loading_) loading_->deleteLater();
    QWidget* statusRow = nullptr;
    if (showsRow() && !isError(slot())) {
        // A widget has one parent, and row_ has to stay in the list page, so the skeleton gets its
        // own chips with the same ones lit and the same handler.
        auto* copy = new TaskStatusFilters(!twoPane_, [this](TaskStatusEnum value) { onChip(int(value)); });
        copy->setLit(row_->lit());
        statusRow = copy;
    }
    loading_ = new TaskPageLoadingView(twoPane_, statusRow, ctx::tr2(page_, QStringLiteral("Tasks"), QStringLiteral("المهام")), page_);
    stack_->addWidget(loading_);
    stack_->setCurrentWidget(loading_);
}

void TaskListSection::showError(const TasksError& error) {
    hasNext_ = false;
    shownKind_ = kError;
    // Unlike the skeleton, the error page is rebuilt on each render, so its text matches the
    // latest failure and the language at that moment.
    if (error_) error_->deleteLater();
    AppFeedbackState::Options options;
    options.isError = true;
    options.animationHeight = 80;
    options.onRetry = [this] { fetch(); };
    auto* feedback = new AppFeedbackState(task_view::failureText(error.failure, ctx::isAr(page_)),
                                          QStringLiteral(":/widgets/animations/error.json"), options);
    feedback->setObjectName(QStringLiteral("tasksError"));
    error_ = feedback;
    stack_->addWidget(error_);
    stack_->setCurrentWidget(error_);
}

void TaskListSection::showList(const TasksLoaded& loaded) {
    const TaskRefs tasks = loaded.tasks.value_or(TaskRefs());
    // A missing hasNext counts as the last page, just as missing tasks count as an empty list.
    hasNext_ = loaded.hasNext.value_or(false);
    shownKind_ = kList;
    view_->setTasks(tasks, hasNext_, page_->membersLength());
    stack_->setCurrentWidget(listPage_);
    if (loading_) loading_->deleteLater();
    if (error_) error_->deleteLater();
    // The tabs share one selectedTask. Without the tab check, a background tab finishing its load
    // would replace the selection made in the visible one.
    if (twoPane_ && page_->selectedTab() == tab_) syncSelection(tasks);
    checkShortList();
}

// A list too short to scroll gives no scroll movement to trigger paging, so the controller is
// handed the range directly: three cards that all fit give value 0 and maximum 0. The call is
// queued to run after the current render, and doItemsLayout() brings the maximum up to date before
// it is read.
void TaskListSection::checkShortList() {
    QPointer<TaskListSection> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self || !self->view_->list()->isVisible()) return;
            self->view_->list()->doItemsLayout();
            const QScrollBar* bar = self->view_->list()->verticalScrollBar();
            self->paging_->onRangeChanged(bar->value(), bar->maximum());
        },
        Qt::QueuedConnection);
}

// Keeps the selection inside the list. An empty list clears it, a listed task stays, and otherwise
// the first task is taken: with tasks 7 and 9 and task 4 selected, 7 is chosen. Events are queued
// so the bloc does not change state in the middle of a render. Once the selected id is in the
// list, later renders stop at the check and send nothing.
void TaskListSection::syncSelection(const TaskRefs& tasks) {
    TasksBloc* bloc = page_->services().bloc.get();
    const std::optional<TaskEntity>& selected = bloc->state().selectedTask;
    QPointer<TasksBloc> holder(bloc);
    QPointer<TaskListSection> self(this);
    if (tasks.isEmpty()) {
        if (!selected) return;
        QMetaObject::invokeMethod(
            this, [self, holder] { if (self && holder) holder->add(UnSelectTask{false}); }, Qt::QueuedConnection);
        return;
    }
    const bool listed = selected && std::any_of(tasks.begin(), tasks.end(), [&](const TaskRef& t) { return t->id == selected->id; });
    if (listed) return;
    // Copied by value, because the tasks reference is no longer valid when the queued call runs.
    const TaskEntity first = *tasks.first();
    QMetaObject::invokeMethod(
        this, [self, holder, first] { if (self && holder) holder->add(SelectTask{first, false, false}); },
        Qt::QueuedConnection);
}

void TaskListSection::fetch() {
    TasksBloc& bloc = *page_->services().bloc;
    const std::optional<QString> query = bloc.query(tab_);
    switch (tab_) {
    case TaskTab::assigned: bloc.add(GetUserTasks{query, false, true}); break;
    case TaskTab::reporter: bloc.add(GetReporterTasks{query, false}); break;
    case TaskTab::leader: bloc.add(GetTeamTasks{query, false}); break;
    }
}

// Sends the same events as fetch(), but with no query and with the second field true, which marks
// a request for the next page.
void TaskListSection::loadNextPage() {
    TasksBloc& bloc = *page_->services().bloc;
    switch (tab_) {
    case TaskTab::assigned: bloc.add(GetUserTasks{std::nullopt, true, true}); break;
    case TaskTab::reporter: bloc.add(GetReporterTasks{std::nullopt, true}); break;
    case TaskTab::leader: bloc.add(GetTeamTasks{std::nullopt, true}); break;
    }
}

// The filter chip only opens the page's filter. Any other chip is combined with the filters now
// lit, and a null result means there is nothing to send. The two flags name the tab: leader sends
// true, false; reporter false, true; assigned false, false.
void TaskListSection::onChip(int value) {
    const auto chosen = TaskStatusEnum(value);
    if (chosen == TaskStatusEnum::filter) {
        page_->openFilter();
        return;
    }
    const TaskTab tab = page_->selectedTab();
    const std::optional<TaskFilter> next =
        TaskStatusFilters::filterForChoice(chosen, TaskStatusFilters::filtersFor(page_->services().bloc->filter(tab)));
    if (!next) return;
    page_->services().bloc->add(UpdateFilter{*next, tab == TaskTab::leader, tab == TaskTab::reporter});
}

// The selection is sent before the push because TaskDetailsPage takes no task in its constructor.
// On a wide page the event is enough, since the pane beside the list follows it.
void TaskListSection::openTask(const TaskRef& task) {
    page_->services().bloc->add(SelectTask{*task, false, false});
    if (!ctx::isWide(page_) && page_->services().pushDetails) page_->services().pushDetails();
}

// On a wide page the modal is given the task itself, so it need not wait for the selection to
// arrive. On a narrow page this does the same as openTask().
void TaskListSection::openApproval(const TaskRef& task) {
    page_->services().bloc->add(SelectTask{*task, false, false});
    if (ctx::isWide(page_)) detached(ApprovalModal::show(page_, page_->services(), *task));
    else if (page_->services().pushDetails) page_->services().pushDetails();
}
