/*
 * Gives the repository's showTask a ready-made path suffix; the string goes on unchecked and
 * unaltered, so the caller must already have put the slash before the id.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/task_management/domain/repositories/tasks_repository.h"

// One task again, by "/" and its id.
class ShowTaskUsecase final : public BaseUseCase<ShowTaskEntity, QString> {
public:
    explicit ShowTaskUsecase(std::shared_ptr<TasksRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<ShowTaskEntity>> operator()(QString params) override { return repository_->showTask(std::move(params)); }

private:
    std::shared_ptr<TasksRepository> repository_;
};
