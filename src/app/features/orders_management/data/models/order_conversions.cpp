/*
 * Maps decoded wire models to domain entities through a family of toEntity overloads. A variant
 * order is dispatched to the main or sub-order overload; both fill the common fields with entityOf
 * and then attach their own details. The two can nest, as a main order converts its sub-orders and
 * a sub-order may carry its parent. The full flag is passed down from the outermost payload,
 * except that a full parent is marked full in its own right.
 */
#include "features/orders_management/data/models/order_conversions.h"

#include "core/helpers/json_read.h"

namespace {

QList<OrderItemEntity> itemsOf(const QList<OrderItemModel>& items) {
    QList<OrderItemEntity> out;
    out.reserve(items.size());
    for (const OrderItemModel& item : items) out.append(toEntity(item));
    return out;
}

// Builds the short parent form from a full order. Pieces are summed over the items, so quantities
// 2 and 3 give 5. Payment method and location exist only on main order details and stay unset
// without them.
ParentOrderSummary summaryOf(const OrderEntity& parent) {
    int pieces = 0;
    for (const OrderItemEntity& item : parent.items) pieces += item.quantity;
    const MainOrderDetails* main = parent.mainDetails();
    return ParentOrderSummary{parent.id,
                              parent.status,
                              main ? std::optional<QString>(main->paymentMethod) : std::nullopt,
                              pieces,
                              parent.createdAt,
                              main ? std::optional<OrderLocationEntity>(main->responsibleLocation) : std::nullopt};
}

// The presence of the location key is enough, even with a null value, while "items" must be an
// array, though it may be empty. So {"id": 7, "items": []} counts as full and {"id": 7} does not.
bool carriesFullParent(const QJsonObject& order) {
    return order.contains(QLatin1String("responsible_location")) || order.value(QLatin1String("items")).isArray();
}

// Folds a missing value, a non-object and an object without usable counts into nullopt, so a
// caller that sees a value knows it holds at least one count.
std::optional<OrderStatusCounts> nonEmptyCountsOf(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    OrderStatusCounts counts = statusCountsOf(value.toObject());
    if (counts.isEmpty()) return std::nullopt;
    return counts;
}

// The fields both kinds of order carry.
template <class Model>
std::shared_ptr<OrderEntity> entityOf(const Model& m, OrderType type, bool full) {
    // Leaves details unset; each calling overload must attach the kind that matches type.
    auto entity = std::make_shared<OrderEntity>();
    entity->id = m.id;
    entity->type = type;
    entity->qrData = m.qrData;
    entity->status = m.status;
    entity->localizedStatus = m.localizedStatus;
    entity->createdAt = m.createdAt;
    entity->updatedAt = m.updatedAt;
    entity->items = itemsOf(m.items);
    entity->isFull = full;
    return entity;
}

}  // namespace

OrderPtr toEntity(const OrderBaseModel& model, bool full) {
    // Overload resolution picks the conversion by the held type. A new alternative needs its own
    // overload, or it could convert back to the variant and call this function again without end.
    return std::visit([full](const auto& order) { return toEntity(order, full); }, model);
}

OrderPtr toEntity(const MainOrderModel& m, bool full) {
    std::shared_ptr<OrderEntity> entity = entityOf(m, OrderType::order, full);
    MainOrderDetails details;
    details.customer = toEntity(m.customer);
    // A missing payment method becomes a null string, so a summary made from this order holds a
    // set but empty optional.
    details.paymentMethod = m.paymentMethod.value_or(QString());
    details.localizedPaymentMethod = m.localizedPaymentMethod;
    details.shippingMethod = m.shippingMethod;
    details.localizedShippingMethod = m.localizedShippingMethod;
    // A missing total is shown as "0.00", unlike the subtotal, discount and tax, which are passed
    // on as they came.
    details.totalPrice = m.totalPrice.value_or(QStringLiteral("0.00"));
    details.subTotal = m.subTotal;
    details.discount = m.discount;
    details.tax = m.tax;
    details.responsibleLocation = toEntity(m.responsibleLocation);
    details.pickupLocation = toEntity(m.pickupLocation);
    details.deliveryTimeSlot = toEntity(m.deliveryTimeSlot);
    details.subOrders.reserve(m.subOrders.size());
    // Sub-orders inherit the flag, so those of a list page are marked partial like the order that
    // holds them.
    for (const SubOrderModel& subOrder : m.subOrders) details.subOrders.append(toEntity(subOrder, full));
    details.invoiceFileLink = m.invoiceFileLink;
    details.driver = m.driver;
    entity->details = std::move(details);
    // Set only for main orders; the sub-order overload does not touch this field.
    entity->currentStatusEntry = StatusEntry::fromMap(m.currentStatusEntry);
    return entity;
}

OrderPtr toEntity(const SubOrderModel& m, bool full) {
    SubOrderDetails details;
    // Without an order map both parent and parentOrder keep their defaults.
    if (m.order) {
        if (carriesFullParent(*m.order)) {
            // The parent is converted as full even when the sub-order itself comes from a list
            // page, because its own payload was complete.
            details.parentOrder = toEntity(MainOrderModelMapper::fromJson(*m.order), true);
            // Needs parentOrder set first. The summary is filled in both branches, so readers of
            // parent need not know which form was sent.
            details.parent = summaryOf(*details.parentOrder);
        } else {
            details.parent = toEntity(EmbeddedOrderModelMapper::fromJson(*m.order));
        }
    }
    details.source = toEntity(m.source);
    details.destination = toEntity(m.destination);
    details.driver = m.driver;
    details.waybillFileLink = m.waybillFileLink;

    std::shared_ptr<OrderEntity> entity = entityOf(m, OrderType::subOrder, full);
    entity->details = std::move(details);
    return entity;
}

ParentOrderSummary toEntity(const EmbeddedOrderModel& m) {
    // A missing id becomes 0. Here the quantity is the one the server sent, not a sum over items,
    // and the location comes from the source.
    return ParentOrderSummary{m.id.value_or(0), m.status, m.paymentMethod, m.quantity, m.createdAt,
                              m.source ? std::optional<OrderLocationEntity>(toEntity(*m.source)) : std::nullopt};
}

OrderItemEntity toEntity(const OrderItemModel& m) {
    OrderItemEntity item;
    item.id = m.id.value_or(0);
    item.name = m.name;
    item.quantity = m.quantity;
    item.type = m.type.value_or(QString());
    item.sku = m.sku;
    item.price = m.price;
    // A total that was sent wins; otherwise priceInclTax is used as it stands, without multiplying
    // by quantity.
    item.total = m.total ? m.total : m.priceInclTax;
    item.image = m.image;
    item.imageViewUrl = m.imageViewUrl;
    item.discountAmount = m.discountAmount;
    item.taxPercent = m.taxPercent;
    item.subTotal = m.subTotal;
    item.rowTotalInclTax = m.rowTotalInclTax;
    return item;
}

CustomerEntity toEntity(const CustomerModel& m) { return CustomerEntity{m.id, m.fullName, m.phoneNumber, m.address}; }

OrderLocationEntity toEntity(const OrderLocationModel& m) { return OrderLocationEntity{m.id, m.name}; }

DeliveryTimeSlotEntity toEntity(const DeliveryTimeSlotModel& m) { return DeliveryTimeSlotEntity{m.id, m.end, m.display}; }

DriverEntity toEntity(const DriverModel& m) {
    // Positional: the entity takes employeeId before name, the reverse of DriverModel.
    return DriverEntity{m.id, m.employeeId, m.name, m.phoneNumber, m.firstName, m.middleName, m.lastName};
}

OrderPaginationEntity toEntity(const OrderPaginationModel& m) {
    // Arguments go in pairs, orders before sub-orders: next, then prev, then total. Keep this
    // order, or the two cursors get mixed up.
    return OrderPaginationEntity::of(m.ordersCursor.next, m.subOrdersCursor.next, m.ordersCursor.prev,
                                     m.subOrdersCursor.prev, m.ordersCursor.total, m.subOrdersCursor.total);
}

OrderResponseEntity toEntity(const OrderResponseModel& m) {
    OrderResponseEntity entity;
    entity.orders.reserve(m.orders.size());
    // List entries are converted as not full, so they can be told apart from a detail or an
    // operation result.
    for (const OrderBaseModel& order : m.orders) entity.orders.append(toEntity(order, false));
    entity.pagination = toEntity(m.pagination);
    if (m.orderStatuses) entity.orderStatusCounts = statusCountsOf(*m.orderStatuses);
    if (m.subOrderStatuses) entity.subOrderStatusCounts = statusCountsOf(*m.subOrderStatuses);
    return entity;
}

OrderUpdateResponseEntity toEntity(const OrderUpdateResponseModel& m) {
    // The order is null when the reply carries none, so check it before use. One that is present
    // counts as full.
    return OrderUpdateResponseEntity{m.message, m.order ? toEntity(*m.order, true) : nullptr,
                                     nonEmptyCountsOf(m.orderStatuses), nonEmptyCountsOf(m.subOrderStatuses)};
}

Paginated<DriverEntity> toPaginated(const DriversResponseModel& m) {
    Paginated<DriverEntity> page;
    page.items.reserve(m.data.size());
    for (const DriverModel& driver : m.data) page.items.append(toEntity(driver));
    // Paging state is derived from the next URL alone, the only paging field of the driver reply.
    page.meta = PageMeta::fromNextUrl(m.pagination.nextPageUrl);
    return page;
}

// The result can be empty although the object was not, which is why nonEmptyCountsOf tests the
// converted counts and not the JSON.
OrderStatusCounts statusCountsOf(const QJsonObject& counts) {
    OrderStatusCounts out;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (const std::optional<int> count = json_read::toInt(it.value())) out.insert(it.key(), *count);
    return out;
}
