// The online orders' wire models: lists, details, updates, drivers and the order configuration,
// each decoded and turned into its entities as the repository does.
#include "features/orders_management/data/models/driver_models.h"
#include "features/orders_management/data/models/order_config_response_model.h"
#include "features/orders_management/data/models/order_conversions.h"
#include "features/orders_management/data/models/order_item_model.h"
#include "features/orders_management/data/models/order_models.h"
#include "features/orders_management/data/models/order_part_models.h"
#include "features/orders_management/data/models/order_response_model.h"
#include "features/orders_management/data/models/order_result_models.h"
#include "fuzz_support.h"

// Tries each object found in the input as every order, driver and configuration model listed here,
// converting most results to entities. The calls are independent: a JsonReadError ends one of them
// and the next still runs on the same object, while any other exception fails the target.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Only one level is opened: for {"data": {"id": 1}} both the outer and the inner object are
    // visited, but objects in a list under a key are reached only through the outer object's
    // mappers.
    fuzz::forEachObject(fuzz::json(data, size), [](const QJsonObject& o) {
        fuzz::decodes([&] { (void)toEntity(OrderResponseModelMapper::fromJson(o)); });
        fuzz::decodes([&] { (void)toEntity(OrderUpdateResponseModelMapper::fromJson(o)); });
        fuzz::decodes([&] {
            // Kept in a local because the conversion takes its data member, not the whole
            // response. Both steps stay inside the same guard.
            const OrderDetailResponseModel detail = OrderDetailResponseModel::fromMap(o);
            (void)toEntity(detail.data, true);
        });
        fuzz::decodes([&] { (void)toEntity(OrderBaseModelMapper::fromJson(o), true); });
        fuzz::decodes([&] { (void)toEntity(MainOrderModelMapper::fromJson(o), true); });
        // The only conversion here given false for the flag; the detail, base and main orders
        // above pass true.
        fuzz::decodes([&] { (void)toEntity(SubOrderModelMapper::fromJson(o), false); });
        fuzz::decodes([&] { (void)toEntity(EmbeddedOrderModelMapper::fromJson(o)); });
        fuzz::decodes([&] { (void)toEntity(OrderItemModelMapper::fromJson(o)); });
        fuzz::decodes([&] { (void)toEntity(CustomerModelMapper::fromJson(o)); });
        fuzz::decodes([&] { (void)toEntity(OrderLocationModelMapper::fromJson(o)); });
        fuzz::decodes([&] { (void)toEntity(DeliveryTimeSlotModelMapper::fromJson(o)); });
        fuzz::decodes([&] { (void)toEntity(OrderPaginationModelMapper::fromJson(o)); });
        fuzz::decodes([&] { (void)OrderCursorModelMapper::fromJson(o); });
        fuzz::decodes([&] { (void)DriversResponseModelMapper::fromJson(o); });
        fuzz::decodes([&] { (void)toEntity(DriverModelMapper::fromJson(o)); });
        fuzz::decodes([&] { (void)toEntity(OrderConfigResponseModelMapper::fromJson(o)); });
    });
    // Zero tells libFuzzer that the input was handled and may join the corpus, even when each
    // decoder refused it.
    return 0;
}
