/*
 * Builds the filter page and opens it in an adaptive modal. The constructor copies the tab's
 * current filter, lays out the sections and asks for the option lists if they are needed. State
 * and theme changes lead to rebuildChips, which fills the chip sections with skeletons or chips,
 * or puts an error view in their place. A toggle replaces the working copy and moves the counter,
 * then refreshHeader updates the badge and the Apply button. Applying or resetting sends the copy
 * to the holder, and closeSoon pops the page shortly after.
 */
#include "features/task_management/view/widget/modal/task_filter_modal.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "features/task_management/view/state/tasks_bloc.h"
#include "features/task_management/view/widget/search_drop_down.h"
#include "features/task_management/view/widget/task_button.h"
#include "features/task_management/view/widget/task_view_text.h"
#include "ui_kit/layout/flow_layout.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/chips/app_chip.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/app_feedback_state.h"
#include "ui_kit/widgets/feedback/kit_icon_button.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/skeleton/app_skeleton.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {

using namespace std::chrono_literals;

// A section of the filter: title, optional subtitle and the content, on the low surface.
class FilterSection final : public QWidget {
public:
    // Adding the content to the layout makes this section its parent, so callers can create it
    // without one.
    FilterSection(QWidget* content, QWidget* parent = nullptr) : QWidget(parent) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(0);
        title = new KitText(QString(), TextRole::titleSmall, this);
        title->setWeight(600);
        column->addWidget(title);
        subtitle = new KitText(QString(), TextRole::bodySmall, this);
        subtitle->setColor([](const QWidget* w) { return task_view::secondaryText(ctx::colorScheme(w)); });
        // Hidden until the page gives it a text and shows it. The two spacings stay either way, so
        // a section without a subtitle has 4 + 12 = 16 pixels between title and content.
        subtitle->hide();
        column->addSpacing(4);
        column->addWidget(subtitle);
        column->addSpacing(12);
        column->addWidget(content);
    }
    KitText* title;
    KitText* subtitle;

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& s = ctx::colorScheme(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(task_view::withAlpha(s.outline, 0.12), 1));
        painter.setBrush(s.surfaceContainerLow.isValid() ? s.surfaceContainerLow : s.surface);
        // The half-pixel inset keeps the 1 pixel border, which is centred on the path, fully
        // inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

// A line above the footer.
class FooterBar final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(task_view::withAlpha(ctx::colorScheme(this).outlineVariant, 0.4), 1));
        painter.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
    }
};

}  // namespace

TaskFilterPage::TaskFilterPage(TaskScreenServices services, TaskTab tab, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), tab_(tab), isLeader_(tab == TaskTab::leader) {
    setObjectName(QStringLiteral("taskFilterPage"));
    TasksBloc& bloc = *services_.bloc;
    // A tab without a stored filter starts from a default one. Toggles change this copy, and the
    // holder keeps its own until apply or reset sends an update.
    filter_ = bloc.filter(tab_).value_or(TaskFilter());
    // The count at opening stays fixed in appliedCounter_, while counter_ moves with each toggle;
    // canApply compares the two.
    appliedCounter_ = filter_.counter();
    counter_ = appliedCounter_;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 16, 8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = new KitText(QString(), TextRole::titleMedium, this);
    title_->setWeight(700);
    subtitle_ = new KitText(QString(), TextRole::bodySmall, this);
    subtitle_->setColor([](const QWidget* w) { return task_view::secondaryText(ctx::colorScheme(w)); });
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    header->addLayout(texts, 1);
    headerEnd_ = new QWidget(this);
    auto* end = new QHBoxLayout(headerEnd_);
    end->setContentsMargins(0, 0, 0, 0);
    close_ = new KitIconButton(QStringLiteral("x"), 20, 36, [](const QWidget* w) { return ctx::colorScheme(w).onSurface; },
                               headerEnd_);
    close_->setObjectName(QStringLiteral("filterClose"));
    connect(close_, &QAbstractButton::clicked, this, [this] { ctx::safePop(this); });
    end->addWidget(close_);
    header->addWidget(headerEnd_, 0, Qt::AlignTop);
    column->addLayout(header);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto* inner = new QWidget;
    body_ = new QVBoxLayout(inner);
    body_->setContentsMargins(16, 8, 16, 16);
    body_->setSpacing(16);
    // The employee section must go in first: retranslate walks sections_ in this order, and
    // rebuildChips takes the last three entries as the chip sections.
    if (isLeader_) {
        const std::optional<DropdownsLists> lists = bloc.state().dropdownsLists();
        employees_ = new Searchdropdown(filter_.team(), lists ? lists->departmentMembers : QList<UserRef>{},
                                        [this](const UserRef& user) { toggleTeam(user); });
        auto* section = new FilterSection(employees_);
        sections_ << section;
        body_->addWidget(section);
    }
    // One empty host per Kind, in the enum's order. rebuildChips swaps the content inside the
    // hosts, so the sections themselves stay in place.
    for (int i = 0; i < 3; ++i) {
        auto* host = new QWidget;
        new QVBoxLayout(host);
        host->layout()->setContentsMargins(0, 0, 0, 0);
        chipHosts_ << host;
        auto* section = new FilterSection(host);
        sections_ << section;
        body_->addWidget(section);
    }
    // Keeps the sections at the top. It must remain the last item, because the error view is
    // inserted just before it.
    body_->addStretch(1);
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);

    auto* footer = new FooterBar(this);
    auto* actions = new QHBoxLayout(footer);
    actions->setContentsMargins(16, 16, 16, 16);
    actions->setSpacing(8);
    reset_ = taskButton(false, [this] { reset(); }, footer);
    reset_->setObjectName(QStringLiteral("filterReset"));
    apply_ = taskButton(true, [this] { apply(); }, footer);
    apply_->setObjectName(QStringLiteral("filterApply"));
    actions->addWidget(reset_, 1);
    actions->addWidget(apply_, 2);
    column->addWidget(footer);

    // Requests the lists when they were not asked for yet or failed last time; a load that is
    // running or done is not repeated.
    if (isInitial(bloc.state().taskDropdowns) || isError(bloc.state().taskDropdowns)) bloc.add(GetDropdownValues{});
    connect(&bloc, &BlocBase::stateChanged, this, [this] {
        const TasksState& dropdowns = services_.bloc->state().taskDropdowns;
        // A failure replaces the placeholders, and a retry brings them back while it runs.
        if (!isLoaded(dropdowns) && isError(dropdowns) == (chipsError_ != nullptr)) return;
        // Reached when the lists are loaded, or when the error view has to appear or go. Other
        // changes return above, so the skeletons are not rebuilt for nothing.
        rebuildChips();
        if (employees_)
            if (const std::optional<DropdownsLists> lists = services_.bloc->state().dropdownsLists())
                employees_->setMembers(lists->departmentMembers);
    });
    // The constructor sets no titles, button labels, chips or badge itself; they come from
    // retranslate, which this follower calls.
    ThemeFollower::install(this, [this] { retranslate(); });
}

// Defined here because ClockTimer is only forward declared in the header, and unique_ptr needs the
// complete type to destroy it.
TaskFilterPage::~TaskFilterPage() = default;

// Returns the list by value, so toggle can edit the result without touching the working copy.
QStringList TaskFilterPage::setOf(Kind kind) const {
    switch (kind) {
    case Kind::priority: return filter_.priorityFilter();
    case Kind::status: return filter_.statusFilter();
    case Kind::type: break;
    }
    return filter_.typesFilter();
}

void TaskFilterPage::retranslate() {
    title_->setText(ctx::tr2(this, QStringLiteral("Filter"), QStringLiteral("تصفية")));
    switch (tab_) {
    case TaskTab::assigned: subtitle_->setText(ctx::tr2(this, QStringLiteral("My Tasks"), QStringLiteral("مهامي"))); break;
    case TaskTab::reporter:
        subtitle_->setText(ctx::tr2(this, QStringLiteral("Reporter View"), QStringLiteral("مهام للمتابعة")));
        break;
    case TaskTab::leader: subtitle_->setText(ctx::tr2(this, QStringLiteral("Team Tasks"), QStringLiteral("مهام القسم"))); break;
    }
    // Walks sections_ in the order the constructor filled it: on Team Tasks the employee section
    // has index 0 and the chip sections 1 to 3, elsewhere the chip sections have 0 to 2.
    int index = 0;
    if (isLeader_) {
        auto* section = static_cast<FilterSection*>(sections_[index++]);
        section->title->setText(ctx::tr2(this, QStringLiteral("Assign to"), QStringLiteral("مُسند إلى")));
        section->subtitle->setText(ctx::tr2(this, QStringLiteral("Select Employee"), QStringLiteral("اختر عميل")));
        section->subtitle->show();
    }
    // The order must match the Kind values, since titles and chip hosts are paired by position
    // alone.
    const std::pair<const char*, const char*> titles[] = {
        {"  Priority", "درجة الأهمية"}, {"Status", "الحالة"}, {"Task Type", "نوع المهمة"}};
    for (const auto& [en, ar] : titles)
        static_cast<FilterSection*>(sections_[index++])->title->setText(ctx::tr2(this, QString::fromUtf8(en), QString::fromUtf8(ar)));
    reset_->setLabel(ctx::tr2(this, QStringLiteral("Reset"), QStringLiteral("إعادة تعيين")));
    apply_->setLabel(ctx::tr2(this, QStringLiteral("Apply"), QStringLiteral("تطبيق")));
    // Chip labels and the badge depend on the language and the colours too, so both are built anew
    // here.
    rebuildChips();
    refreshHeader();
}

// Discards the content of the three chip hosts and builds it again from the holder's state and the
// working copy. No chip keeps a selection of its own that has to be synchronised.
void TaskFilterPage::rebuildChips() {
    const std::optional<DropdownsLists> lists = services_.bloc->state().dropdownsLists();
    const QList<QJsonObject> none;
    // The pointers refer to the local lists or to the local empty list, so they are valid only
    // within this call.
    const QList<QJsonObject>* sources[] = {lists ? &lists->priorities : &none, lists ? &lists->statuses : &none,
                                           lists ? &lists->types : &none};
    const Kind kinds[] = {Kind::priority, Kind::status, Kind::type};
    const bool arabic = ctx::isAr(this);
    // Lists that failed to load: the kit's error state with its retry in place of the chip sections.
    const TasksError* failure = errorOf(services_.bloc->state().taskDropdowns);
    // The last three sections are the chip ones: with four sections the loop covers 1 to 3, with
    // three it covers 0 to 2. The employee section stays visible on failure.
    for (qsizetype i = sections_.size() - 3; i < sections_.size(); ++i) sections_[i]->setVisible(!failure);
    if (chipsError_) {
        chipsError_->hide();
        chipsError_->deleteLater();
        // Cleared at once, though the widget is deleted later, because the state handler reads
        // this pointer to tell whether an error is on show.
        chipsError_ = nullptr;
    }
    if (failure) {
        AppFeedbackState::Options options;
        options.isError = true;
        options.animationHeight = 80;
        // Captures the holder and not the page, so the callback does not depend on the page's
        // lifetime.
        options.onRetry = [bloc = services_.bloc] { bloc->add(GetDropdownValues{}); };
        chipsError_ = new AppFeedbackState(task_view::failureText(failure->failure, arabic),
                                           QStringLiteral(":/widgets/animations/error.json"), options);
        chipsError_->setObjectName(QStringLiteral("filterChipsError"));
        body_->insertWidget(body_->count() - 1, chipsError_, 1);  // before the closing stretch
    }
    for (int i = 0; i < 3; ++i) {
        QWidget* host = chipHosts_[i];
        QLayout* layout = host->layout();
        while (QLayoutItem* item = layout->takeAt(0)) {
            if (QWidget* w = item->widget()) {
                // Hidden now and deleted later, because this can run from the click of one of
                // these very chips, which must outlive its own callback.
                w->hide();
                w->deleteLater();
            }
            // takeAt hands over the layout item, and deleting it does not delete the widget it
            // held.
            delete item;
        }
        auto* content = new QWidget(host);
        // Without lists, three skeleton chips hold the place. On failure the sections around them
        // are hidden.
        if (!lists) {
            auto* row = new QHBoxLayout(content);
            row->setContentsMargins(0, 7, 0, 7);
            row->setSpacing(8);
            for (int k = 0; k < 3; ++k) row->addWidget(AppSkeleton::chip(88, 36));
            row->addStretch(1);
        } else {
            auto* flow = new FlowLayout(content, 8, 8);
            const Kind kind = kinds[i];
            const QStringList chosen = setOf(kind);
            for (const QJsonObject& option : *sources[i]) {
                const QString value = task_view::optionValue(option);
                AppFilterChip::Colors colors;
                colors.foreground = ctx::colorScheme(this).outline;
                // Whether the chip looks chosen is decided here from the working copy; a tap calls
                // toggle, which rebuilds the chips with the new choice.
                auto* chip = new AppFilterChip(task_view::optionLabel(option, arabic), chosen.contains(value),
                                               [this, kind, value] { toggle(kind, value); }, QString(), colors,
                                               QMarginsF(16, 8, 16, 8), content);
                // The number is the Kind's position, so a status option with value v is named
                // filterChip-1-v.
                chip->setObjectName(QStringLiteral("filterChip-%1-%2").arg(int(kind)).arg(value));
                flow->addWidget(chip);
            }
        }
        layout->addWidget(content);
    }
}

// Employees count on Team Tasks alone, the one tab that shows a section for them.
int TaskFilterPage::activeSelections() const {
    return int(filter_.priorityFilter().size() + filter_.statusFilter().size() + filter_.typesFilter().size() +
               (isLeader_ ? filter_.team().size() : 0));
}

// Two priorities and one status give "3 Filter". The empty string for zero is what tells
// refreshHeader to show the close button.
QString TaskFilterPage::badgeText() const {
    const int count = activeSelections();
    if (count == 0) return {};
    return QString::number(count) + QLatin1Char(' ') + ctx::tr2(this, QStringLiteral("Filter"), QStringLiteral("تصفية"));
}

bool TaskFilterPage::canApply() const {
    if (isLeader_) return true;
    // Outside Team Tasks, Apply is off only when nothing is counted and nothing was counted at
    // opening. Opened with 0 and still at 0 it is off; opened with 2 and cleared to 0 it is on, so
    // that the cleared filter can be sent.
    return !(counter_ < 1 && counter_ == appliedCounter_);
}

void TaskFilterPage::refreshHeader() {
    const QString text = badgeText();
    // The badge and the close button share the header's end, and the badge takes the button's
    // place as soon as something is chosen.
    close_->setVisible(text.isEmpty());
    if (badge_) {
        badge_->hide();
        badge_->deleteLater();
        badge_ = nullptr;
    }
    if (!text.isEmpty()) {
        AppStatusChip::Style style;
        style.padding = QMarginsF(8, 4, 8, 4);
        badge_ = new AppStatusChip(text, ctx::colorScheme(this).primary, style, headerEnd_);
        badge_->setObjectName(QStringLiteral("filterBadge"));
        headerEnd_->layout()->addWidget(badge_);
    }
    apply_->setActionEnabled(canApply());
}

// Adds the value if it is absent, else removes it, then redraws what depends on the choice.
// Nothing is sent to the holder.
void TaskFilterPage::toggle(Kind kind, const QString& value) {
    QStringList set = setOf(kind);
    const qsizetype before = set.size();
    if (set.contains(value)) set.removeAll(value);
    else set << value;
    // Only the list of the toggled kind is filled in.
    TaskFilter::SetChanges changes;
    if (kind == Kind::priority) changes.priorityFilter = set;
    if (kind == Kind::status) changes.statusFilter = set;
    if (kind == Kind::type) changes.typesFilter = set;
    filter_ = filter_.copyWith(changes);
    // Moves by the difference in size: going from 2 values to 3 adds 1, going back takes 1 away.
    counter_ += int(set.size() - before);
    rebuildChips();
    refreshHeader();
}

// Called by the employee dropdown after it has updated its own selection, so only the header needs
// a refresh. A null user is ignored.
void TaskFilterPage::toggleTeam(const UserRef& user) {
    if (!user) return;
    QList<UserRef> team = filter_.team();
    const qsizetype before = team.size();
    bool removed = false;
    // The same person may arrive as another object after a reload, so equal ids match as well as
    // equal references. Members without an id match by reference alone.
    for (qsizetype i = 0; i < team.size(); ++i)
        if (team[i] == user || (team[i] && team[i]->id && team[i]->id == user->id)) {
            team.removeAt(i);
            removed = true;
            break;
        }
    if (!removed) team << user;
    TaskFilter::SetChanges changes;
    changes.team = team;
    filter_ = filter_.copyWith(changes);
    counter_ += int(team.size() - before);
    refreshHeader();
}

void TaskFilterPage::apply() {
    // canApply is checked here too, so a direct call obeys the same rule as the button; closing_
    // stops a second press during the closing delay.
    if (!canApply() || closing_) return;
    filter_ = filter_.applyFilters();
    // The two flags tell the holder which list is meant: the first for Team Tasks, the second for
    // the reporter tab, and both false for the assigned tab.
    services_.bloc->add(UpdateFilter{filter_, isLeader_, tab_ == TaskTab::reporter});
    closeSoon();
}

// Needs no canApply, so a reset goes out even when nothing was chosen. The chips and header are
// redrawn from the reset filter before the page closes.
void TaskFilterPage::reset() {
    if (closing_) return;
    filter_ = TaskFilter::resetFilters();
    services_.bloc->add(UpdateFilter{filter_, isLeader_, tab_ == TaskTab::reporter});
    counter_ = 0;
    rebuildChips();
    refreshHeader();
    closeSoon();
}

void TaskFilterPage::closeSoon() {
    // Set before the timer starts and never cleared, so one page sends at most one apply or reset.
    closing_ = true;
    // The page can be gone before the 100 ms are over, for example when the user closes it, and
    // the guarded pointer then makes the callback do nothing.
    QPointer<TaskFilterPage> self(this);
    closeTimer_ = Clock::required(services_.clock, "TaskFilterPage").singleShot(100ms, [self] {
        if (self) ctx::safePop(self);
    });
}

QCoro::Task<> TaskFilterModal::show(QWidget* context, TaskScreenServices services, TaskTab tab,
                                    std::function<void()> onClosed) {
    // Without a context or a holder this ends at once, and onClosed is not called.
    if (!context || !services.bloc) co_return;
    auto* page = new TaskFilterPage(services, tab);
    AppModal::AdaptiveOptions options;
    // A window 1200 wide gets a side sheet of 400. The very large maximum width leaves that third
    // uncapped in practice, unlike the 520 limit of the modification modal.
    options.expanded = ctx::deviceSizeWidth(context) >= 920;
    options.desktop = ModalShape::sideSheet;
    options.widthFraction = 1.0 / 3.0;
    options.maxWidth = 100000;
    options.showDragHandle = true;
    options.barrierColor = task_view::withAlpha(ctx::colorScheme(context).outline, 0.3);
    options.semanticLabel = QStringLiteral("Task filters");
    co_await AppModal::adaptive(context, page, std::move(options));
    // Resumes once the modal has finished. The callback was taken by value, so it lives in the
    // coroutine until then.
    if (onClosed) onClosed();
}
