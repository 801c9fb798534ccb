/*
 * Forwards the paging parameters, moved rather than copied, to the repository's getComments;
 * nothing is remembered between pages, so the caller must supply the full query for each one.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/task_management/domain/repositories/tasks_repository.h"

// A page of a task's comments.
class FetchCommentUseCase final : public BaseUseCase<Comments, ApiPaginationParams> {
public:
    explicit FetchCommentUseCase(std::shared_ptr<TasksRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<Comments>> operator()(ApiPaginationParams params) override { return repository_->getComments(std::move(params)); }

private:
    std::shared_ptr<TasksRepository> repository_;
};
