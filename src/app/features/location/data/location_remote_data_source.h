#pragma once

#include <QCoroTask>
#include <memory>
#include <optional>

#include "core/networking/paging/page_request.h"
#include "features/location/application/check_device_name_params.h"
#include "features/location/application/set_location_params.h"
#include "features/location/data/models/check_device_name_response.h"
#include "features/location/data/models/location_devices_response.h"
#include "features/location/data/models/location_response.h"
#include "features/location/data/models/location_set_response.h"
#include "features/location/data/models/rename_device_response.h"

class BearerTokens;
class RestClient;

// The five location requests. REST failures pass as the client's exceptions; an answer that does
// not decode raises JsonReadError.
class LocationDataSource {
public:
    virtual ~LocationDataSource() = default;
    virtual QCoro::Task<LocationResponse> getLocationList(PageRequest request, QString tenant) = 0;
    virtual QCoro::Task<LocationSetResponse> setLocation(SetLocationParams params) = 0;
    virtual QCoro::Task<CheckDeviceNameResponse> checkDeviceName(CheckDeviceNameParams params) = 0;
    virtual QCoro::Task<RenameDeviceResponse> renameDevice(QString deviceName) = 0;
    virtual QCoro::Task<LocationDevicesResponse> getLocationDevices(PageRequest request,
                                                                    std::optional<QString> adminToken, int locationId,
                                                                    QString tenant) = 0;
};

// Over the REST client. An admin token goes as the personal-access-token choice; without one the
// client chooses by device mode. The rename always uses the location token. After a bind, a
// rename or a devices page the tokens are re-read from storage.
class LocationRemoteDataSource final : public LocationDataSource {
public:
    LocationRemoteDataSource(std::shared_ptr<RestClient> client, std::shared_ptr<BearerTokens> tokens);

    QCoro::Task<LocationResponse> getLocationList(PageRequest request, QString tenant) override;
    QCoro::Task<LocationSetResponse> setLocation(SetLocationParams params) override;
    QCoro::Task<CheckDeviceNameResponse> checkDeviceName(CheckDeviceNameParams params) override;
    QCoro::Task<RenameDeviceResponse> renameDevice(QString deviceName) override;
    QCoro::Task<LocationDevicesResponse> getLocationDevices(PageRequest request, std::optional<QString> adminToken,
                                                            int locationId, QString tenant) override;

private:
    QCoro::Task<> hydrate();

    std::shared_ptr<RestClient> client_;
    std::shared_ptr<BearerTokens> tokens_;
};
