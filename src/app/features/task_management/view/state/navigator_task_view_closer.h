#pragma once

#include <functional>

#include "features/task_management/view/state/task_view_closer.h"

class AppRouter;

// Over the root navigator: closes the window's modals and, when the details route is on top
// (the narrow layout), pops it; the wide layout's pane follows the selection. The message goes
// to the window's snack bar in the navigator's language.
class NavigatorTaskViewCloser final : public TaskViewCloser {
public:
    explicit NavigatorTaskViewCloser(std::function<AppRouter*()> navigator) : navigator_(std::move(navigator)) {}

    void closeTaskView() override;
    void showMessage(const QString& en, const QString& ar) override;

private:
    std::function<AppRouter*()> navigator_;
};
