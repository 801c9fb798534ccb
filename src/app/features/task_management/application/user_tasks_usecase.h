/*
 * Calls getUserTasks with the given page parameters and returns its task directly, so awaiting it
 * yields exactly the repository's Result, with no caching or error mapping added.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/task_management/domain/repositories/tasks_repository.h"

// The page of tasks assigned to the user.
class UserTasksUsecase final : public BaseUseCase<TasksResult, ApiPaginationParams> {
public:
    explicit UserTasksUsecase(std::shared_ptr<TasksRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<TasksResult>> operator()(ApiPaginationParams params) override { return repository_->getUserTasks(std::move(params)); }

private:
    std::shared_ptr<TasksRepository> repository_;
};
