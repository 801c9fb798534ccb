/*
 * Shows a task's status as a selector or as plain text and sends the user's choice to the bloc as
 * an edit. choose() notes the choice and the parameters it sent, then adds the event; the bloc's
 * state changes come back through onState(), which takes over the task and tells the section's own
 * edit from other actions by those parameters. rebuild() then redraws both forms from task_,
 * current_ and actionNeeded_, so it has to follow a change to any of them.
 */
#include "features/task_management/view/widget/details_widgets/status_section.h"

#include <QHBoxLayout>
#include <QStandardItemModel>

#include "features/task_management/domain/entities/task_enums.h"
#include "features/task_management/view/state/tasks_bloc.h"
#include "features/task_management/view/widget/task_view_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/inputs/outlined_box.h"
#include "ui_kit/widgets/pickers/bare_combo_box.h"
#include "ui_kit/widgets/theme_follower.h"


StatusSection::StatusSection(TasksBloc& bloc, bool isActionNeeded, bool embedded, QWidget* parent)
    : QWidget(parent), bloc_(bloc), actionNeeded_(isActionNeeded), embedded_(embedded) {
    setObjectName(QStringLiteral("statusSection"));
    if (bloc_.state().selectedTask) task_ = *bloc_.state().selectedTask;
    current_ = taskStatusFromValue(task_.status);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    label_ = new KitText(QString(), TextRole::titleSmall, this);
    label_->setWeight(600);
    row->addWidget(label_);
    row->addStretch(1);
    // The selector: an outlined box with the kit's chevron around a combo box of its own drawing.
    selectorBox_ = new OutlinedBox({.border = [](const QWidget* w) { return ctx::colorScheme(w).outlineVariant; },
                                      .radius = 8,
                                      .chevron = true},
                                     this);
    selectorBox_->setFixedHeight(36);
    auto* selectorRow = new QHBoxLayout(selectorBox_);
    // The right margin leaves 32 free for the box's chevron: 12 at the edge, 16 for the glyph and
    // 4 before the text.
    selectorRow->setContentsMargins(12, 0, 12 + 16 + 4, 0);
    selector_ = new BareComboBox(selectorBox_);
    selector_->setObjectName(QStringLiteral("statusSelector"));
    // activated is sent for a user's pick, not for setCurrentIndex; filling_ additionally shuts
    // out anything arriving while rebuild() refills the list.
    connect(selector_, &QComboBox::activated, this, [this](int index) {
        if (filling_ || index < 0) return;
        choose(TaskStatus(TaskStatus::Value(selector_->itemData(index).toInt())));
    });
    selectorRow->addWidget(selector_);
    row->addWidget(selectorBox_);
    readOnlyBox_ = new OutlinedBox({.border = [](const QWidget* w) { return ctx::colorScheme(w).outlineVariant; }, .radius = 8},
                                   this);
    readOnlyBox_->setObjectName(QStringLiteral("statusReadOnly"));
    auto* inner = new QHBoxLayout(readOnlyBox_);
    inner->setContentsMargins(12, 6, 12, 6);
    readOnly_ = new KitText(QString(), TextRole::labelMedium, readOnlyBox_);
    inner->addWidget(readOnly_);
    row->addWidget(readOnlyBox_);
    connect(&bloc_, &BlocBase::stateChanged, this, [this] { onState(); });
    ThemeFollower::install(this, [this] { retranslate(); });
}

// An approval task without a decision does not offer "completed", unless it has that status
// already and the selector needs the entry to show it. Any decision, even a refusal, brings the
// entry back. An empty current_ counts as not completed.
bool StatusSection::hideComplete() const {
    return task_.isApproval && !task_.isApproved.has_value() && current_ != std::optional<TaskStatus>(TaskStatus::completed);
}

QList<TaskStatus> StatusSection::choices() const {
    if (hideComplete()) return {TaskStatus::toDo, TaskStatus::inProgress};
    return {TaskStatus::toDo, TaskStatus::inProgress, TaskStatus::completed};
}

// A completed task that is an approval or refers to something else keeps its entries visible but
// disabled, so it cannot be reopened here.
bool StatusSection::choicesEnabled() const {
    const bool completed = current_ == std::optional<TaskStatus>(TaskStatus::completed);
    return !(completed && (task_.referenceableId.has_value() || task_.isApproval));
}

// A missing canEdit counts as permission. An approval task shows the read-only text whatever
// canEdit says, unless action is needed, which overrides both.
bool StatusSection::showsSelector() const {
    return ((!task_.canEdit.has_value() || *task_.canEdit) && !task_.isApproval) || actionNeeded_;
}

void StatusSection::setActionNeeded(bool needed) {
    if (needed == actionNeeded_) return;
    actionNeeded_ = needed;
    rebuild();
}

// Repeats the selector's conditions because it is public and can be called without the combo box;
// a choice that is not on offer is dropped silently.
void StatusSection::choose(TaskStatus status) {
    if (!showsSelector() || !choicesEnabled() || !choices().contains(status)) return;
    tempSelected_ = status;
    TaskParams params;
    params.taskId = task_.id;
    params.status = taskStatusValue(status);
    // Stored before the event is added, so an answer that comes during add() is already recognised
    // as this edit's.
    ownEdit_ = params;
    bloc_.add(EditTask{params, QStringLiteral("status")});
    rebuild();  // the selector keeps the current status until the refresh
}

void StatusSection::onState() {
    const TasksFeaturesState& s = bloc_.state();
    const auto params = [](const TasksState& part) -> std::optional<TaskParams> {
        if (const TasksLoaded* l = loadedOf(part)) return l->params;
        if (const TasksError* e = errorOf(part)) return e->params;
        return std::nullopt;
    };
    // An action is this section's own when it has ended, in success or error, with the very
    // parameters that were sent.
    const bool ownEnded = ownEdit_ && (isLoaded(s.taskActions) || isError(s.taskActions)) && params(s.taskActions) == ownEdit_;
    if (isLoaded(s.taskActions)) {
        // The selection may have moved to another task meanwhile; only the same id is taken over.
        if (s.selectedTask && s.selectedTask->id == task_.id) task_ = *s.selectedTask;
        current_ = taskStatusFromValue(task_.status);
        // A choice of the user's stands until its own edit has ended.
        if (!task_.isApproved.has_value() && tempSelected_ && !ownEnded) current_ = tempSelected_;
        rebuild();
    }
    // Cleared last, as the step above still reads tempSelected_. Say the task is in progress and
    // the user picks completed: if another action loads first, completed is shown; once the own
    // edit loads, the task's status counts again.
    if (ownEnded) {
        tempSelected_.reset();
        ownEdit_.reset();
    }
}

void StatusSection::retranslate() {
    label_->setText(ctx::tr2(this, QStringLiteral("Task Status"), QStringLiteral("حالة المهمة")));
    // The entries carry translated labels, so a language switch needs them refilled.
    rebuild();
}

void StatusSection::rebuild() {
    const bool selector = showsSelector();
    selectorBox_->setVisible(selector);
    readOnlyBox_->setVisible(!selector);
    const bool arabic = ctx::isAr(this);
    readOnly_->setText(current_ ? (arabic ? current_->labelAr() : current_->labelEn()) : QString());
    readOnly_->setVisible(current_.has_value());
    filling_ = true;
    selector_->clear();
    const bool enabled = choicesEnabled();
    for (TaskStatus status : choices()) {
        selector_->addItem(arabic ? status.labelAr() : status.labelEn(), int(TaskStatus::Value(status)));
        if (auto* model = qobject_cast<QStandardItemModel*>(selector_->model()))
            model->item(selector_->count() - 1)->setEnabled(enabled);
    }
    // -1 leaves the selector blank when there is no status or it is not among the choices.
    int index = -1;
    if (current_)
        for (int i = 0; i < selector_->count(); ++i)
            if (selector_->itemData(i).toInt() == int(TaskStatus::Value(*current_))) index = i;
    selector_->setCurrentIndex(index);
    // Outside the embedded look the width is 35% of the device's, but at least 140: 1000 gives
    // 350, while 300 would give 105 and so gets 140.
    selectorBox_->setFixedWidth(embedded_ ? 140 : std::max(140, int(ctx::deviceSizeWidth(this) * 0.35)));
    filling_ = false;
}
