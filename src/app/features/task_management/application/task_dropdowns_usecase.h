/*
 * Takes NoParams only to fit the BaseUseCase call shape and ignores it; each call asks the
 * repository again, because no earlier answer is kept here to reuse.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/task_management/domain/repositories/tasks_repository.h"

// The values of the editing and filter lists.
class TaskDropdownsUsecase final : public BaseUseCase<TaskDropdownResults, NoParams> {
public:
    explicit TaskDropdownsUsecase(std::shared_ptr<TasksRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<TaskDropdownResults>> operator()(NoParams) override { return repository_->getTaskDropdowns(); }

private:
    std::shared_ptr<TasksRepository> repository_;
};
