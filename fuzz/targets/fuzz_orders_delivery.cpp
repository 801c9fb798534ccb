// The driver's orders and wallet: the answers decoded and turned into entities as the repository does.
#include "core/helpers/clock.h"
#include "features/orders_delivery/data/models/delivery_models.h"
#include "features/orders_delivery/data/models/driver_action_response_mapper.h"
#include "features/orders_delivery/data/models/to_entity_extension.h"
#include "features/orders_delivery/data/models/wallet_models.h"
#include "fuzz_support.h"

using namespace delivery;

// Offers each object found in the input to the order, wallet and statistics mappers in turn,
// whatever its shape, so a mapper also meets objects meant for another one. Conversions that take
// a clock share one fixed instance. No result is compared: a run fails only when something other
// than JsonReadError escapes or the process crashes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Made once and kept between inputs, starting at 09:00 UTC on 1 March 2025, so the conversions
    // do not read the time of the run. Being static, it can be used in the lambdas below without a
    // capture.
    static ManualClock clock(QDateTime(QDate(2025, 3, 1), QTime(9, 0), Qt::UTC));
    fuzz::forEachObject(fuzz::json(data, size), [](const QJsonObject& o) {
        fuzz::decodes([&] { (void)toEntity(OrderResponseMapper::fromMap(o), clock); });
        fuzz::decodes([&] { (void)DriverActionResponseMapper::fromMap(o); });
        fuzz::decodes([&] { (void)toEntity(WalletResponseMapper::fromMap(o), clock); });
        fuzz::decodes([&] { (void)toEntity(TransactionsModelMapper::fromMap(o), clock); });
        fuzz::decodes([&] { (void)WalletPaginationModelMapper::fromMap(o); });
        fuzz::decodes([&] { (void)toEntity(OrderModelMapper::fromMap(o), clock); });
        fuzz::decodes([&] { (void)toEntity(SubOrderModelMapper::fromMap(o), clock); });
        fuzz::decodes([&] { (void)toEntity(SubGroupedModelMapper::fromMap(o), clock); });
        fuzz::decodes([&] { (void)toEntity(BaseOrderModelMapper::fromMap(o), clock); });
        fuzz::decodes([&] { (void)toEntity(StatisticsModelMapper::fromMap(o)); });
        fuzz::decodes([&] { (void)toEntity(WalletBalanceModelMapper::fromMap(o)); });
        // From here on the models are only decoded, with no entity conversion.
        fuzz::decodes([&] { (void)ItemModelMapper::fromMap(o); });
        fuzz::decodes([&] { (void)DetailsModelMapper::fromMap(o); });
        fuzz::decodes([&] { (void)ShippingModelMapper::fromMap(o); });
        fuzz::decodes([&] { (void)DeliveryPeriodModelMapper::fromMap(o); });
    });
    return 0;
}
