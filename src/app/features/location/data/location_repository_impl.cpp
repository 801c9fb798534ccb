/*
 * Turns the calls of the location data source into results for the domain layer. Each method
 * starts the remote call and hands the pending task to guardedAnswer() with a converter from the
 * wire model and the call's name as a label. Where outlined() follows as the last argument, REST
 * errors become failures with the outlined error icon. The converters hold no state, so the remote
 * source is the one thing the methods share.
 */
#include "features/location/data/location_repository_impl.h"

#include "core/networking/failure_from_exception.h"
#include "core/networking/guarded_answer.h"
#include "core/networking/rest_exceptions.h"
#include "features/location/data/location_remote_data_source.h"

namespace {

// Passed to guardedAnswer() by the device calls and the bind; getLocationList() leaves it out and
// takes the default mapping.
Failure outlined(const RestClientException& e) {
    return failureFromException(e, FailureIcons::errorOutlined);
}

// A taken name: the server's own message map with status 422.
Failure nameTaken(const QJsonObject& message) {
    // A language missing from the map becomes an empty text, so a partial message still gives a
    // failure.
    const BilingualMessage text{messageEntry(message, QStringLiteral("en")).value_or(QString()),
                                messageEntry(message, QStringLiteral("ar")).value_or(QString())};
    // The 422 is set here and not read from a reply: the refusal comes in an answer that decoded
    // normally.
    const CustomBackendException exception(text, 422, message);
    return failureFromException(exception, FailureIcons::errorOutlined);
}

}  // namespace

QCoro::Task<Result<Paginated<SelectLocationEntity>>> LocationRepositoryImpl::getLocationList(PageRequest request,
                                                                                             QString tenant) {
    return guardedAnswer<Paginated<SelectLocationEntity>>(
        remote_, remote_->getLocationList(std::move(request), std::move(tenant)),
        [](const LocationResponse& response) {
            Paginated<SelectLocationEntity> page;
            // The number of items is known, so the list is sized once and does not grow while it
            // is filled.
            page.items.reserve(response.locations.size());
            for (const location_models::Location& item : response.locations)
                page.items.append(SelectLocationEntity::fromLocationResponse(item));
            page.meta = PageMeta::of(response.pagination);
            return page;
        },
        QStringLiteral("getLocationList"));
}

QCoro::Task<Result<Paginated<Device>>> LocationRepositoryImpl::getLocationDevices(PageRequest request,
                                                                                  std::optional<QString> adminToken,
                                                                                  int locationId, QString tenant) {
    return guardedAnswer<Paginated<Device>>(
        remote_, remote_->getLocationDevices(std::move(request), std::move(adminToken), locationId, std::move(tenant)),
        [](const LocationDevicesResponse& response) {
            Paginated<Device> page;
            page.items.reserve(response.locationDevices.size());
            for (const DeviceModel& item : response.locationDevices) page.items.append(toEntity(item));
            page.meta = PageMeta::of(response.pagination);
            return page;
        },
        QStringLiteral("getLocationDevices"), outlined);
}

QCoro::Task<Result<LocationSetResponse>> LocationRepositoryImpl::setLocation(SetLocationParams params) {
    // The wire model is itself the domain result here, so answerAsIs passes it on without mapping.
    return guardedAnswer<LocationSetResponse>(remote_, remote_->setLocation(std::move(params)),
                                              answerAsIs<LocationSetResponse>, QStringLiteral("setLocation"), outlined);
}

QCoro::Task<Result<ApiResponse>> LocationRepositoryImpl::checkDeviceName(CheckDeviceNameParams params) {
    return guardedAnswer<ApiResponse>(
        remote_, remote_->checkDeviceName(std::move(params)),
        [](const CheckDeviceNameResponse& response) -> Result<ApiResponse> {
            // The lambda names Result as its return type so that a decoded answer can still be
            // refused: a status of "SUCCESS" passes, "taken" gives the 422 failure.
            if (!response.isAvailable()) return std::unexpected(nameTaken(response.message));
            ApiResponse answer;
            // The message alone is carried over; the status has been judged above and the type is
            // dropped.
            answer.message = response.message;
            return answer;
        },
        QStringLiteral("checkDeviceName"), outlined);
}

QCoro::Task<Result<RenameDeviceResponse>> LocationRepositoryImpl::renameDevice(QString deviceName) {
    return guardedAnswer<RenameDeviceResponse>(remote_, remote_->renameDevice(std::move(deviceName)),
                                               answerAsIs<RenameDeviceResponse>, QStringLiteral("renameDevice"), outlined);
}
