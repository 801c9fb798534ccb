#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "features/task_management/domain/entities/task_enums.h"
#include "features/task_management/domain/entities/task_filter.h"

class AppFilterChip;
class QHBoxLayout;

// The row of status chips above a task list: Filter, All Tasks and the three statuses.
class TaskStatusFilters : public QWidget {
public:
    using Lit = std::set<TaskStatusEnum>;
    TaskStatusFilters(bool compact, std::function<void(TaskStatusEnum)> onChoose, QWidget* parent = nullptr);

    void setLit(Lit lit);
    const Lit& lit() const { return lit_; }
    AppFilterChip* chip(TaskStatusEnum value) const;

    // The chips a tab's applied filter lights.
    static Lit filtersFor(const std::optional<TaskFilter>& filter);
    // What choosing a chip sends for a tab lit so: none when nothing goes (the lit chip again,
    // or Filter, which opens the modal instead).
    static std::optional<TaskFilter> filterForChoice(TaskStatusEnum chosen, const Lit& lit);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    bool compact_;
    std::function<void(TaskStatusEnum)> onChoose_;
    Lit lit_;
    QHBoxLayout* row_;
    std::vector<std::pair<TaskStatusEnum, AppFilterChip*>> chips_;
};
