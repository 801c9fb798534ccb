/*
 * Shows the status chips and translates between them and a TaskFilter. A tap only reports the
 * chosen value through onChoose_; the chip lights up when the owner answers with setLit(), so the
 * lit set mirrors the applied filter and not the last tap. filtersFor() and filterForChoice() are
 * the two directions of that translation and use no widget state. The chips are thrown away and
 * made anew whenever the lit set or the theme changes.
 */
#include "features/task_management/view/widget/task_status_filter_chip.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>

#include "features/task_management/view/widget/task_view_text.h"
#include "ui_kit/widgets/chips/app_chip.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/holder_layout.h"

namespace {

constexpr TaskStatusEnum kOrder[] = {TaskStatusEnum::filter, TaskStatusEnum::all, TaskStatusEnum::toDo,
                                     TaskStatusEnum::inProgress, TaskStatusEnum::completed};

// The leading dot of a status chip: primary for all and completed, the secondary text colour
// for to-do, tertiary (secondary without one) for in progress; none for the filter chip.
ThemeColor statusDot(TaskStatusEnum value) {
    // The colours are functions of a widget, looked up when called. The empty one for the filter
    // chip tests false in rebuild(), which then sets no dot.
    switch (value) {
    case TaskStatusEnum::filter: return {};
    case TaskStatusEnum::all:
    case TaskStatusEnum::completed: return [](const QWidget* w) { return ctx::colorScheme(w).primary; };
    case TaskStatusEnum::toDo: return [](const QWidget* w) { return task_view::secondaryText(ctx::colorScheme(w)); };
    case TaskStatusEnum::inProgress:
        return [](const QWidget* w) {
            const ColorScheme& s = ctx::colorScheme(w);
            return s.tertiary.isValid() ? s.tertiary : s.secondary;
        };
    }
    return {};
}

}  // namespace

// Starts with All lit, which is also what filtersFor() gives for no filter.
TaskStatusFilters::TaskStatusFilters(bool compact, std::function<void(TaskStatusEnum)> onChoose, QWidget* parent)
    : QWidget(parent), compact_(compact), onChoose_(std::move(onChoose)), lit_{TaskStatusEnum::all} {
    setObjectName(QStringLiteral("taskStatusFilters"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(16, 10, 16, 10);
    auto* content = new QWidget;
    row_ = new QHBoxLayout(content);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(8);
    QScrollArea* scroll = seeThroughStrip(content, this);
    outer->addWidget(scroll);
    // The rebuild has to come first, because the height is measured from the new chips: a tallest
    // chip of 30 px gives a strip of 34. A rebuild from setLit() leaves this height as it is.
    ThemeFollower::install(this, [this, scroll] {
        rebuild();
        int height = 0;
        for (const auto& [value, chip] : chips_) height = std::max(height, chip->sizeHint().height());
        scroll->setFixedHeight(height + 4);
    });
}

// Null for a value that has no chip. The pointer holds only until the next rebuild, so look the
// chip up again instead of keeping it.
AppFilterChip* TaskStatusFilters::chip(TaskStatusEnum value) const {
    for (const auto& [each, chip] : chips_)
        if (each == value) return chip;
    return nullptr;
}

void TaskStatusFilters::setLit(Lit lit) {
    if (lit == lit_) return;
    lit_ = std::move(lit);
    rebuild();
}

void TaskStatusFilters::rebuild() {
    for (auto& [value, chip] : chips_) {  // a chip may be rebuilt from its own tap
        // Deletion waits for the event loop, so without hiding, the old chip would still show
        // beside its replacement.
        chip->hide();
        chip->deleteLater();
    }
    // Deleting a layout item does not delete its widget, so the old chips live on until their
    // deferred deletion. The loop also removes the trailing stretch, which is added again at the
    // end.
    chips_.clear();
    while (QLayoutItem* item = row_->takeAt(0)) delete item;
    const ColorScheme& s = ctx::colorScheme(this);
    const bool dark = ctx::isDark(this);
    const bool arabic = ctx::isAr(this);
    // Colours and labels are read once here and handed over as values, so showing another theme or
    // language takes another rebuild.
    AppFilterChip::Colors colors;
    colors.selectedBackground = task_view::withAlpha(s.primary, dark ? 0.16 : 0.08);
    colors.background = s.surface;
    colors.selectedBorderColor = task_view::withAlpha(s.primary, 0.28);
    colors.borderColor = task_view::withAlpha(s.outline, 0.28);
    colors.selectedForeground = s.primary;
    colors.foreground = task_view::secondaryText(s);
    for (TaskStatusEnum value : kOrder) {
        auto* chip = new AppFilterChip(taskStatusEnumLabel(value, arabic), lit_.contains(value),
                                       [this, value] {
                                           if (onChoose_) onChoose_(value);
                                       },
                                       value == TaskStatusEnum::filter ? QStringLiteral("filter") : QString(), colors,
                                       QMarginsF(12, 5, 12, 5));
        chip->setObjectName(QStringLiteral("statusChip%1").arg(int(value)));
        if (ThemeColor dot = statusDot(value)) chip->setLeadingDot(std::move(dot));
        row_->addWidget(chip);
        chips_.emplace_back(value, chip);
    }
    row_->addStretch(1);
}

TaskStatusFilters::Lit TaskStatusFilters::filtersFor(const std::optional<TaskFilter>& filter) {
    const TaskFilter f = filter.value_or(TaskFilter());
    // A status chip can stand for a filter only if the status is all it holds. One status alone
    // lights its own chip; two statuses, or one status with a priority, type or team, light
    // Filter.
    const bool others = !f.priorityFilter().isEmpty() || !f.typesFilter().isEmpty() || !f.team().isEmpty();
    if (!others && f.statusFilter().isEmpty()) return {TaskStatusEnum::all};
    if (others || f.statusFilter().size() != 1) return {TaskStatusEnum::filter};
    for (TaskStatusEnum value : {TaskStatusEnum::toDo, TaskStatusEnum::inProgress, TaskStatusEnum::completed})
        if (taskStatusEnumValue(value) == f.statusFilter().first()) return {value};
    // A single status that matches none of the three values is still a filter in force, so Filter
    // is lit and not All.
    return {TaskStatusEnum::filter};
}

std::optional<TaskFilter> TaskStatusFilters::filterForChoice(TaskStatusEnum chosen, const Lit& lit) {
    if (chosen == TaskStatusEnum::filter) return std::nullopt;
    // Compares the whole set, so a tap is dropped only when that chip alone is lit.
    if (lit == Lit{chosen}) return std::nullopt;
    // All sends an empty filter, which clears the current one; nullopt would mean that nothing is
    // sent.
    if (chosen == TaskStatusEnum::all) return TaskFilter();
    TaskFilter::Sets sets;
    sets.statusFilter = QStringList{taskStatusEnumValue(chosen).value_or(QString())};
    return TaskFilter(std::move(sets)).applyFilters();
}

void TaskStatusFilters::paintEvent(QPaintEvent*) {
    if (compact_) return;
    const ColorScheme& s = ctx::colorScheme(this);
    QPainter painter(this);
    painter.setPen(QPen(task_view::withAlpha(s.outline, 0.18), 1));
    painter.setBrush(s.surface);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
