#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

#include "features/task_management/view/pages/task_details_page.h"
#include "features/task_management/view/pages/task_screen_services.h"



// The details pane beside a task list from 920 wide: the selected task's details (made afresh
// for another task), or "No Tasks Available" without one.
class TaskDetailsPane : public QWidget {
public:
    explicit TaskDetailsPane(TaskScreenServices services, QWidget* parent = nullptr);
    void render();
    TaskDetailsPage* page() const { return page_; }
    bool showsEmpty() const { return empty_ != nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TaskScreenServices services_;
    std::optional<qint64> shownId_;
    bool shown_ = false;
    QPointer<TaskDetailsPage> page_;
    QPointer<QWidget> empty_;
};
