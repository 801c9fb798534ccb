#pragma once

#include <functional>
#include <memory>

class Clock;
class TasksBloc;
class TaskAttachmentSource;

// What the task screens are handed by the feature's routes: the root's tasks state holder, the
// run's clock, the attachment downloads and the moves between the routes.
struct TaskScreenServices {
    std::shared_ptr<TasksBloc> bloc;
    Clock* clock = nullptr;
    std::shared_ptr<TaskAttachmentSource> attachments;
    std::function<void()> goLanding;    // the tasks page's back
    std::function<void()> pushDetails;  // the details route, below 920 wide
    std::function<void()> popDetails;   // the details page's back
};
