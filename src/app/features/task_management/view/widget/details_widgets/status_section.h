#pragma once

#include <QComboBox>
#include <QWidget>
#include <optional>

#include "core/constant/task_status.h"
#include "features/task_management/domain/entities/task_entity.h"
#include "features/task_management/view/state/tasks_state.h"

class KitText;
class TasksBloc;

// "Task Status" and either the status selector or the read-only status. A choice sends one
// status edit; the section takes the task again after every successful task action.
class StatusSection : public QWidget {
public:
    StatusSection(TasksBloc& bloc, bool isActionNeeded, bool embedded, QWidget* parent = nullptr);

    // The entries the selector offers now, and whether they are enabled.
    QList<TaskStatus> choices() const;
    bool choicesEnabled() const;
    bool showsSelector() const;
    std::optional<TaskStatus> currentStatus() const { return current_; }
    std::optional<TaskStatus> tempSelected() const { return tempSelected_; }
    bool hideComplete() const;
    QComboBox* selector() const { return selector_; }
    KitText* readOnlyText() const { return readOnly_; }
    void setActionNeeded(bool needed);
    // Chooses an entry as a user would.
    void choose(TaskStatus status);

private:
    void onState();
    void rebuild();
    void retranslate();

    TasksBloc& bloc_;
    bool actionNeeded_;
    bool embedded_;
    TaskEntity task_;
    std::optional<TaskStatus> current_;
    std::optional<TaskStatus> tempSelected_;
    std::optional<TaskParams> ownEdit_;
    KitText* label_;
    QWidget* selectorBox_;
    QComboBox* selector_;
    QWidget* readOnlyBox_;
    KitText* readOnly_;
    bool filling_ = false;
};
