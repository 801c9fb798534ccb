#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <variant>

#include "core/helpers/failure.h"
#include "features/task_management/domain/entities/task_entity.h"
#include "features/task_management/domain/entities/task_filter.h"
#include "features/task_management/domain/entities/task_params.h"

// One part of the tasks state: initial, loading, loaded or error. The parts of an edit carry
// the edit's TaskParams so a modal tells its own answer from a live change (which carries none).
struct TasksInitial {
    QString describe() const { return QStringLiteral("TasksState.initial()"); }
    bool operator==(const TasksInitial&) const = default;
};
struct TasksLoading {
    std::optional<TaskParams> params;
    QString describe() const;
    bool operator==(const TasksLoading&) const = default;
};
struct TasksLoaded {
    std::optional<LocalizedMessage> message;
    std::optional<TaskRefs> tasks;
    std::optional<DropdownsLists> dropdowns;
    std::optional<bool> hasNext;
    std::optional<TaskFilter> tasksFilter;
    std::optional<TaskParams> params;
    QString describe() const;
    bool operator==(const TasksLoaded&) const = default;
};
struct TasksError {
    Failure failure;
    QString icon;
    std::optional<TaskParams> params;
    QString describe() const;
    bool operator==(const TasksError&) const = default;
};
using TasksState = std::variant<TasksInitial, TasksLoading, TasksLoaded, TasksError>;

inline bool isInitial(const TasksState& s) { return std::holds_alternative<TasksInitial>(s); }
inline bool isLoading(const TasksState& s) { return std::holds_alternative<TasksLoading>(s); }
inline bool isLoaded(const TasksState& s) { return std::holds_alternative<TasksLoaded>(s); }
inline bool isError(const TasksState& s) { return std::holds_alternative<TasksError>(s); }
inline const TasksLoaded* loadedOf(const TasksState& s) { return std::get_if<TasksLoaded>(&s); }
inline const TasksError* errorOf(const TasksState& s) { return std::get_if<TasksError>(&s); }

// Loaded with an empty task list, the common "done" of a part.
TasksState loadedEmpty(std::optional<TaskParams> params = std::nullopt,
                       std::optional<LocalizedMessage> message = std::nullopt);
TasksState errorState(const Failure& failure, std::optional<TaskParams> params = std::nullopt);

// The tasks state holder's one state.
struct TasksFeaturesState {
    std::optional<TaskEntity> selectedTask;
    TasksState userTasks;
    TasksState teamTasks;
    TasksState reporterTasks;
    TasksState taskActions;
    TasksState taskDropdowns;
    TasksState comment;
    TasksState taskSelection;

    // The dropdown values while they are loaded.
    std::optional<DropdownsLists> dropdownsLists() const;

    QString describe() const;
    bool operator==(const TasksFeaturesState&) const = default;
};
