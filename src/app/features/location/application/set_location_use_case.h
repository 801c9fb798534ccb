/*
 * Forwards the bind parameters to the repository and returns its task; the parameters are taken by
 * value and moved on, so the caller's copy is unaffected by the request.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/location/domain/location_repository.h"

// Binds the device to a location on the server.
class SetLocationUseCase final : public BaseUseCase<LocationSetResponse, SetLocationParams> {
public:
    explicit SetLocationUseCase(std::shared_ptr<LocationRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<LocationSetResponse>> operator()(SetLocationParams params) override {
        return repository_->setLocation(std::move(params));
    }

private:
    std::shared_ptr<LocationRepository> repository_;
};
