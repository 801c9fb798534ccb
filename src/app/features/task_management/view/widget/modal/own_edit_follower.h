#pragma once

#include <QObject>
#include <functional>
#include <optional>

#include "core/helpers/failure.h"
#include "features/task_management/domain/entities/task_params.h"

class TasksBloc;
class QWidget;

// Follows the holder's task-action part for one content's own edits only: a live change or
// another screen's edit (other or no parameters) moves nothing. It sends the edit itself, and
// refuses a second one while its own runs.
class OwnEditFollower : public QObject {
public:
    struct Handlers {
        std::function<void()> loading;
        std::function<void()> loaded;
        std::function<void(const Failure&)> failed;
    };
    OwnEditFollower(TasksBloc& bloc, Handlers handlers, QObject* parent);

    // Sends the edit; false while an own edit runs.
    bool send(const TaskParams& params, const QString& keyToChange);
    bool isBusy() const { return sent_.has_value(); }

private:
    void onState();
    TasksBloc& bloc_;
    Handlers handlers_;
    std::optional<TaskParams> sent_;
    bool sawLoading_ = false;
};

// The task's freshest copy the holder has: the selected task, else the one in a list.
struct TaskEntity;
std::optional<TaskEntity> latestTaskOf(const TasksBloc& bloc, qint64 id);
