#pragma once

class ServiceLocator;

// The orders management feature's rows of the registry.
void registerOrdersManagement(ServiceLocator& locator);

#include <QString>
#include <functional>
#include <optional>

#include "features/orders_management/domain/entities/order_response_entity.h"

class QWidget;

// The orders page of one visit, over a new state holder of the registry; none when the feature
// is not registered.
QWidget* buildOrdersPage(std::optional<QString> initialQuery, std::optional<OrderResponseEntity> seed,
                         std::function<void()> goBack);
