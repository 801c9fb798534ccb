#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/location/domain/location_repository.h"

// Asks the server whether a device name is free at a location.
class CheckDeviceNameUseCase final : public BaseUseCase<ApiResponse, CheckDeviceNameParams> {
public:
    explicit CheckDeviceNameUseCase(std::shared_ptr<LocationRepository> repository)
        : repository_(std::move(repository)) {}
    QCoro::Task<Result<ApiResponse>> operator()(CheckDeviceNameParams params) override {
        return repository_->checkDeviceName(std::move(params));
    }

private:
    std::shared_ptr<LocationRepository> repository_;
};
