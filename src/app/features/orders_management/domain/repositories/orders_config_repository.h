#pragma once

#include <QCoroTask>

#include "core/helpers/result.h"
#include "features/orders_management/domain/entities/order_config_entity.h"

// The order configuration as a result value.
class OrdersConfigRepository {
public:
    virtual ~OrdersConfigRepository() = default;
    virtual QCoro::Task<Result<OrderConfigEntity>> getConfig() = 0;
};
