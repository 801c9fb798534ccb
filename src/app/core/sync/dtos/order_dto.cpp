/*
 * Defines the generated OrderDto members and the conversion of an order into its companion.
 */
#include "core/sync/dtos/order_dto.h"

VANTO_SYNC_DEFINE_RECORD(OrderDto, VANTO_SYNC_ORDER_FIELDS)

db::OrdersCompanion OrderDto::toCompanion() const {
    const OrderDto& dto = *this;
    db::OrdersCompanion values;
    VANTO_SYNC_ORDER_FIELDS(VANTO_SYNC_CONVERT)
    return values;
}
