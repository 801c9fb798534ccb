#include "features/landing/data/repositories/landing_repository_impl.h"

#include "core/networking/failure_from_exception.h"
#include "core/networking/guarded_answer.h"
#include "core/networking/rest_exceptions.h"

QCoro::Task<Result<ApiResponse>> LandingRepositoryImpl::updateVersion() {
    try {
        co_return co_await remote_->updateVersion();
    } catch (const RestClientException& e) {
        co_return std::unexpected(failureFromException(e, FailureIcons::error));
    } catch (const std::exception& e) {
        co_return std::unexpected(undecodableAnswer(QStringLiteral("updateVersion"), e));
    }
}
