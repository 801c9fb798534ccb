/*
 * Hands the remote source's task to guardedAnswer, which yields the Result; answerAsIs marks the
 * reply as needing no mapping.
 */
#include "features/landing/data/repositories/landing_repository_impl.h"

#include "core/networking/guarded_answer.h"

QCoro::Task<Result<ApiResponse>> LandingRepositoryImpl::updateVersion() {
    return guardedAnswer<ApiResponse>(remote_, remote_->updateVersion(), answerAsIs<ApiResponse>,
                                      QStringLiteral("updateVersion"));
}
