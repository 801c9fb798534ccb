/*
 * Hands a locations page request to the repository and returns its task directly; this is no
 * coroutine, so both arguments are moved on instead of being kept here.
 */
#pragma once

#include <memory>

#include "features/location/domain/location_repository.h"

// One page of the tenant's locations.
class GetLocationListUseCase {
public:
    explicit GetLocationListUseCase(std::shared_ptr<LocationRepository> repository) : repository_(std::move(repository)) {}
    virtual ~GetLocationListUseCase() = default;

    virtual QCoro::Task<Result<Paginated<SelectLocationEntity>>> operator()(PageRequest request, QString tenant) {
        return repository_->getLocationList(std::move(request), std::move(tenant));
    }

private:
    std::shared_ptr<LocationRepository> repository_;
};
