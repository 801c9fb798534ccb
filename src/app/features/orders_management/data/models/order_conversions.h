#pragma once

#include <QJsonObject>

#include "core/networking/paging/page_meta.h"
#include "features/orders_management/data/models/driver_models.h"
#include "features/orders_management/data/models/order_models.h"
#include "features/orders_management/data/models/order_response_model.h"
#include "features/orders_management/data/models/order_result_models.h"
#include "features/orders_management/domain/entities/driver_entity.h"
#include "features/orders_management/domain/entities/order_entity.h"
#include "features/orders_management/domain/entities/order_response_entity.h"

// The orders wire models as domain entities. `full`: built from a complete payload (a detail,
// an operation result, a realtime message), not a list page.
OrderPtr toEntity(const OrderBaseModel& model, bool full = false);
OrderPtr toEntity(const MainOrderModel& model, bool full);
// A parent carried with "responsible_location" or an item list decodes as a full main order
// (a JsonReadError when it does not); any other parent map as the embedded short form.
OrderPtr toEntity(const SubOrderModel& model, bool full);
ParentOrderSummary toEntity(const EmbeddedOrderModel& model);
OrderItemEntity toEntity(const OrderItemModel& model);
CustomerEntity toEntity(const CustomerModel& model);
OrderLocationEntity toEntity(const OrderLocationModel& model);
DeliveryTimeSlotEntity toEntity(const DeliveryTimeSlotModel& model);
DriverEntity toEntity(const DriverModel& model);
OrderPaginationEntity toEntity(const OrderPaginationModel& model);
OrderResponseEntity toEntity(const OrderResponseModel& model);
OrderUpdateResponseEntity toEntity(const OrderUpdateResponseModel& model);
Paginated<DriverEntity> toPaginated(const DriversResponseModel& model);

// Counts by wire status in the server's order: whole numbers kept, fractions truncated, texts
// parsed; entries that do not read as a number are left out.
OrderStatusCounts statusCountsOf(const QJsonObject& counts);
