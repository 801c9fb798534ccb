/*
 * Passes a devices page request straight to the repository and returns its task, adding no state
 * or error handling.
 */
#pragma once

#include <memory>

#include "features/location/domain/location_repository.h"

// One page of the devices registered at a location.
class GetDevicesUsecase {
public:
    explicit GetDevicesUsecase(std::shared_ptr<LocationRepository> repository) : repository_(std::move(repository)) {}
    virtual ~GetDevicesUsecase() = default;

    // Default arguments follow the static type of the caller's object, so an override should
    // declare the same default.
    virtual QCoro::Task<Result<Paginated<Device>>> operator()(PageRequest request, QString tenant, int locationId,
                                                              std::optional<QString> adminToken = std::nullopt) {
        return repository_->getLocationDevices(std::move(request), std::move(adminToken), locationId, std::move(tenant));
    }

private:
    std::shared_ptr<LocationRepository> repository_;
};
