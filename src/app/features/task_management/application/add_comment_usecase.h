/*
 * Passes a comment's parameters straight to the shared tasks repository and returns its awaitable
 * unchanged, so the repository's Result, value or failure, reaches the caller as it is.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/task_management/domain/repositories/tasks_repository.h"

// Posts a new comment.
class AddCommentUsecase final : public BaseUseCase<CommentEntity, CommentParams> {
public:
    explicit AddCommentUsecase(std::shared_ptr<TasksRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<CommentEntity>> operator()(CommentParams params) override { return repository_->addComment(std::move(params)); }

private:
    std::shared_ptr<TasksRepository> repository_;
};
