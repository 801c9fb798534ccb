/*
 * Routes order and suborder messages from the socket to the orders realtime service, both through
 * one deliver() helper that takes the ingest method as a member pointer.
 */
#include "injection_container/web_socket_location_orders_service.h"

#include "features/orders_management/data/services/orders_realtime_service.h"
#include "core/helpers/service_locator.h"

namespace {
template <class Ingest>
void deliver(ServiceLocator& locator, const QJsonObject& message, Ingest ingest) {
    // Both building the service and ingesting the message can throw, so both sit inside the try.
    try {
        // Checked for each message, so a service registered later starts receiving from then on.
        if (!locator.isRegistered<OrdersRealtimeService>()) return;
        (locator.get<OrdersRealtimeService>().get()->*ingest)(message);
    } catch (const std::exception&) {
        // the service cannot be built: the message is dropped, the next handler still runs
    }
}
}  // namespace

void WebSocketLocationOrdersService::handleOrders(ServiceLocator& locator, const QJsonObject& message) {
    deliver(locator, message, &OrdersRealtimeService::ingestOrder);
}

void WebSocketLocationOrdersService::handleSubOrders(ServiceLocator& locator, const QJsonObject& message) {
    deliver(locator, message, &OrdersRealtimeService::ingestSubOrder);
}
