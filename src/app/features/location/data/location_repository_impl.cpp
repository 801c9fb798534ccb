#include "features/location/data/location_repository_impl.h"

#include "core/networking/failure_from_exception.h"
#include "core/networking/guarded_answer.h"
#include "core/networking/rest_exceptions.h"
#include "features/location/data/location_remote_data_source.h"

namespace {

std::unexpected<Failure> outlined(const RestClientException& e) {
    return std::unexpected(failureFromException(e, FailureIcons::errorOutlined));
}

// A taken name: the server's own message map with status 422.
Failure nameTaken(const QJsonObject& message) {
    const BilingualMessage text{messageEntry(message, QStringLiteral("en")).value_or(QString()),
                                messageEntry(message, QStringLiteral("ar")).value_or(QString())};
    const CustomBackendException exception(text, 422, message);
    return failureFromException(exception, FailureIcons::errorOutlined);
}

}  // namespace

QCoro::Task<Result<Paginated<SelectLocationEntity>>> LocationRepositoryImpl::getLocationList(PageRequest request,
                                                                                             QString tenant) {
    const auto remote = remote_;
    try {
        const LocationResponse response = co_await remote->getLocationList(std::move(request), std::move(tenant));
        Paginated<SelectLocationEntity> page;
        page.items.reserve(response.locations.size());
        for (const location_models::Location& item : response.locations)
            page.items.append(SelectLocationEntity::fromLocationResponse(item));
        page.meta = PageMeta::of(response.pagination);
        co_return page;
    } catch (const RestClientException& e) {
        co_return std::unexpected(failureFromException(e, FailureIcons::error));
    } catch (const std::exception& e) {
        co_return std::unexpected(undecodableAnswer(QStringLiteral("getLocationList"), e));
    }
}

QCoro::Task<Result<Paginated<Device>>> LocationRepositoryImpl::getLocationDevices(PageRequest request,
                                                                                  std::optional<QString> adminToken,
                                                                                  int locationId, QString tenant) {
    const auto remote = remote_;
    try {
        const LocationDevicesResponse response =
            co_await remote->getLocationDevices(std::move(request), std::move(adminToken), locationId, std::move(tenant));
        Paginated<Device> page;
        page.items.reserve(response.locationDevices.size());
        for (const DeviceModel& item : response.locationDevices) page.items.append(toEntity(item));
        page.meta = PageMeta::of(response.pagination);
        co_return page;
    } catch (const RestClientException& e) {
        co_return outlined(e);
    } catch (const std::exception& e) {
        co_return std::unexpected(undecodableAnswer(QStringLiteral("getLocationDevices"), e));
    }
}

QCoro::Task<Result<LocationSetResponse>> LocationRepositoryImpl::setLocation(SetLocationParams params) {
    const auto remote = remote_;
    try {
        co_return co_await remote->setLocation(std::move(params));
    } catch (const RestClientException& e) {
        co_return outlined(e);
    } catch (const std::exception& e) {
        co_return std::unexpected(undecodableAnswer(QStringLiteral("setLocation"), e));
    }
}

QCoro::Task<Result<ApiResponse>> LocationRepositoryImpl::checkDeviceName(CheckDeviceNameParams params) {
    const auto remote = remote_;
    try {
        const CheckDeviceNameResponse response = co_await remote->checkDeviceName(std::move(params));
        if (!response.isAvailable()) co_return std::unexpected(nameTaken(response.message));
        ApiResponse answer;
        answer.message = response.message;
        co_return answer;
    } catch (const RestClientException& e) {
        co_return outlined(e);
    } catch (const std::exception& e) {
        co_return std::unexpected(undecodableAnswer(QStringLiteral("checkDeviceName"), e));
    }
}

QCoro::Task<Result<RenameDeviceResponse>> LocationRepositoryImpl::renameDevice(QString deviceName) {
    const auto remote = remote_;
    try {
        co_return co_await remote->renameDevice(std::move(deviceName));
    } catch (const RestClientException& e) {
        co_return outlined(e);
    } catch (const std::exception& e) {
        co_return std::unexpected(undecodableAnswer(QStringLiteral("renameDevice"), e));
    }
}
