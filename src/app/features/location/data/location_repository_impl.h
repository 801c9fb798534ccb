/*
 * Declares the repository that serves the location operations from a remote data source handed in
 * at construction.
 */
#pragma once

#include <memory>

#include "features/location/domain/location_repository.h"

/* A forward declaration is enough: a shared_ptr can be held, moved and destroyed while its type is
   still incomplete. */
class LocationDataSource;

class LocationRepositoryImpl final : public LocationRepository {
public:
    explicit LocationRepositoryImpl(std::shared_ptr<LocationDataSource> remote) : remote_(std::move(remote)) {}

    QCoro::Task<Result<Paginated<SelectLocationEntity>>> getLocationList(PageRequest request, QString tenant) override;
    QCoro::Task<Result<Paginated<Device>>> getLocationDevices(PageRequest request, std::optional<QString> adminToken,
                                                              int locationId, QString tenant) override;
    QCoro::Task<Result<LocationSetResponse>> setLocation(SetLocationParams params) override;
    QCoro::Task<Result<ApiResponse>> checkDeviceName(CheckDeviceNameParams params) override;
    QCoro::Task<Result<RenameDeviceResponse>> renameDevice(QString deviceName) override;

private:
    std::shared_ptr<LocationDataSource> remote_;
};
