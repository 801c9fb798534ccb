#pragma once

class ServiceLocator;

// The orders management feature's rows of the registry and its route.
void registerOrdersManagement(ServiceLocator& locator);

#include <QString>
#include <functional>
#include <optional>

#include "features/orders_management/domain/entities/order_response_entity.h"

class QWidget;

// The orders page of one visit, over a new state holder of the registry; the registry's rows are
// checked here (one missing fails, naming its type).
using OrdersPageBuilder = std::function<QWidget*(std::optional<QString> initialQuery, std::optional<OrderResponseEntity> seed,
                                                 std::function<void()> goBack)>;
OrdersPageBuilder ordersPageBuilder(ServiceLocator& locator);
