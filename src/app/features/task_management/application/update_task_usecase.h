/*
 * Moves the TaskParams into the repository's updateTask without looking at them, so which field
 * changes, and to what value, is settled by the caller before this call.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/task_management/domain/repositories/tasks_repository.h"

// Changes one field of a task.
class UpdateTaskUsecase final : public BaseUseCase<UpdateTaskResult, TaskParams> {
public:
    explicit UpdateTaskUsecase(std::shared_ptr<TasksRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<UpdateTaskResult>> operator()(TaskParams params) override { return repository_->updateTask(std::move(params)); }

private:
    std::shared_ptr<TasksRepository> repository_;
};
