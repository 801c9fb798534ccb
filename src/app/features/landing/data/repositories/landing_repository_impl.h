/*
 * Implements LandingRepository over a shared LandingDataSource, joining the use case, which
 * expects a Result, to a source that reports failure by throwing.
 */
#pragma once

#include <memory>

#include "features/landing/data/datasources/remote_landing_data_source.h"
#include "features/landing/domain/repositories/landing_repository.h"

class LandingRepositoryImpl final : public LandingRepository {
public:
    explicit LandingRepositoryImpl(std::shared_ptr<LandingDataSource> remote) : remote_(std::move(remote)) {}
    QCoro::Task<Result<ApiResponse>> updateVersion() override;

private:
    std::shared_ptr<LandingDataSource> remote_;
};
