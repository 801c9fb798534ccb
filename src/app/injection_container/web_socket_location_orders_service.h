#pragma once

#include <QJsonObject>

class ServiceLocator;

// The socket's "order-management" and "suborder-management" messages to the orders feature:
// they reach its realtime service when one is registered, and nothing is thrown.
struct WebSocketLocationOrdersService {
    static void handleOrders(ServiceLocator& locator, const QJsonObject& message);
    static void handleSubOrders(ServiceLocator& locator, const QJsonObject& message);
};
