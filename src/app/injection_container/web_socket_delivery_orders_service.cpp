/*
 * Routes order and suborder messages from the socket to the delivery realtime service. Both
 * handlers go through deliver(), differing only in the member function they pass, so lookup and
 * error handling stay in one place.
 */
#include "injection_container/web_socket_delivery_orders_service.h"

#include "core/helpers/service_locator.h"
#include "core/services/logging/dev_log.h"
#include "features/orders_delivery/data/services/delivery_realtime_service.h"

namespace {
template <class Ingest>
void deliver(ServiceLocator& locator, const QJsonObject& message, Ingest ingest) {
    // The try covers the lookup as well as the ingest, since get() may have to build the service.
    try {
        if (!locator.isRegistered<delivery::DeliveryRealtimeService>()) return;
        (locator.get<delivery::DeliveryRealtimeService>().get()->*ingest)(message);
    } catch (const std::exception& error) {
        // A failure is logged and ends here, so the dispatch can go on; an unregistered service
        // returns above without a log line.
        DevLog::channel(QStringLiteral("delivery-ws"))(QStringLiteral("message dropped"), QString::fromUtf8(error.what()));
    }
}
}  // namespace

void WebSocketDeliveryOrdersService::handleOrders(ServiceLocator& locator, const QJsonObject& message) {
    deliver(locator, message, &delivery::DeliveryRealtimeService::ingestOrder);
}

void WebSocketDeliveryOrdersService::handleSubOrders(ServiceLocator& locator, const QJsonObject& message) {
    deliver(locator, message, &delivery::DeliveryRealtimeService::ingestSubOrder);
}
