/*
 * Delegates to getReporterTasks on a repository whose ownership it shares; the operator is not a
 * coroutine itself and simply returns the repository's task for the caller to await.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/task_management/domain/repositories/tasks_repository.h"

// The page of tasks the user reported.
class ReporterTasksUsecase final : public BaseUseCase<TasksResult, ApiPaginationParams> {
public:
    explicit ReporterTasksUsecase(std::shared_ptr<TasksRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<TasksResult>> operator()(ApiPaginationParams params) override { return repository_->getReporterTasks(std::move(params)); }

private:
    std::shared_ptr<TasksRepository> repository_;
};
