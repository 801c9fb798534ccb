#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/location/domain/location_repository.h"

// Renames the bound device on the server (with the location token, whatever the device mode).
class RenameDeviceUseCase final : public BaseUseCase<RenameDeviceResponse, QString> {
public:
    explicit RenameDeviceUseCase(std::shared_ptr<LocationRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<RenameDeviceResponse>> operator()(QString deviceName) override {
        return repository_->renameDevice(std::move(deviceName));
    }

private:
    std::shared_ptr<LocationRepository> repository_;
};
