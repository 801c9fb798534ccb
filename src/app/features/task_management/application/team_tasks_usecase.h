/*
 * Hands the paging parameters to getTeamTasks; parameter and result types match those of the user
 * and reporter lists, so only the repository method called sets them apart.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/task_management/domain/repositories/tasks_repository.h"

// The page of the team's tasks.
class TeamTasksUsecase final : public BaseUseCase<TasksResult, ApiPaginationParams> {
public:
    explicit TeamTasksUsecase(std::shared_ptr<TasksRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<TasksResult>> operator()(ApiPaginationParams params) override { return repository_->getTeamTasks(std::move(params)); }

private:
    std::shared_ptr<TasksRepository> repository_;
};
