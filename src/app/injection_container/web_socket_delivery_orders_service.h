#pragma once

#include <QJsonObject>

class ServiceLocator;

// The socket's "order-management" and "suborder-management" messages to the delivery feature:
// they reach its realtime service when one is registered (looked up per message); nothing is
// thrown towards the dispatch.
struct WebSocketDeliveryOrdersService {
    static void handleOrders(ServiceLocator& locator, const QJsonObject& message);
    static void handleSubOrders(ServiceLocator& locator, const QJsonObject& message);
};
