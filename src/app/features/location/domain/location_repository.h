#pragma once

#include <QCoroTask>
#include <optional>

#include "core/helpers/result.h"
#include "core/networking/api_response.h"
#include "core/networking/paging/page_meta.h"
#include "core/networking/paging/page_request.h"
#include "features/location/application/check_device_name_params.h"
#include "features/location/application/set_location_params.h"
#include "features/location/data/models/location_set_response.h"
#include "features/location/data/models/rename_device_response.h"
#include "features/location/api/device.h"
#include "features/location/api/select_location_entity.h"

// The location operations as the application layer sees them. REST failures come back as a
// Failure; so does an answer that does not decode (the server-error text, logged).
class LocationRepository {
public:
    virtual ~LocationRepository() = default;
    virtual QCoro::Task<Result<Paginated<SelectLocationEntity>>> getLocationList(PageRequest request,
                                                                                 QString tenant) = 0;
    virtual QCoro::Task<Result<Paginated<Device>>> getLocationDevices(PageRequest request,
                                                                      std::optional<QString> adminToken,
                                                                      int locationId, QString tenant) = 0;
    virtual QCoro::Task<Result<LocationSetResponse>> setLocation(SetLocationParams params) = 0;
    // A name the server reports as taken is a Failure with status 422 and the server's message.
    virtual QCoro::Task<Result<ApiResponse>> checkDeviceName(CheckDeviceNameParams params) = 0;
    virtual QCoro::Task<Result<RenameDeviceResponse>> renameDevice(QString deviceName) = 0;
};
