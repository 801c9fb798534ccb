#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "features/orders_delivery/data/models/delivery_models.h"
#include "features/orders_delivery/data/models/wallet_models.h"
#include "features/orders_delivery/domain/entities/delivery_figures.h"
#include "features/orders_delivery/domain/entities/delivery_order.h"
#include "features/orders_delivery/domain/entities/wallet.h"

class Clock;

// Wire models to delivery entities; never fails. Times are local; a time that cannot be read is
// "now" (from the clock) and marked unknown where the entity keeps that mark.
namespace delivery {

// ISO-8601 ("T" or a blank, any fraction, Z or ±hh:mm; no zone is local time); none for a
// missing, empty or unreadable text.
std::optional<QDateTime> parseDateOrNull(const std::optional<QString>& text);

struct DateOrNow {
    QDateTime value;  // local
    bool known = true;
};
// As parseDateOrNull, with "now" for no date.
DateOrNow parseDateOrNow(const std::optional<QString>& text, const Clock& clock);

std::shared_ptr<const LocalizedNames> toEntity(const LocalizedNamesModel& model);
std::shared_ptr<const Address> toEntity(const AddressModel& model);
std::shared_ptr<const ShippingLocation> toEntity(const ShippingLocationModel& model);
std::shared_ptr<const Shipping> toEntity(const ShippingModel& model);
std::shared_ptr<const DeliveryPeriod> toEntity(const DeliveryPeriodModel& model);
std::shared_ptr<const Customer> toEntity(const CustomerModel& model);
std::shared_ptr<const Details> toEntity(const DetailsModel& model);
std::shared_ptr<const Item> toEntity(const ItemModel& model);
Order toEntity(const OrderModel& model, const Clock& clock);
SubOrder toEntity(const SubOrderModel& model, const Clock& clock);
SubGroup toEntity(const SubGroupedModel& model, const Clock& clock);
BaseOrder toEntity(const BaseOrderModel& model, const Clock& clock);
Statistics toEntity(const StatisticsModel& model);
WalletBalance toEntity(const WalletBalanceModel& model);
OrderResponseEntity toEntity(const OrderResponse& model, const Clock& clock);
Transaction toEntity(const TransactionsModel& model, const Clock& clock);
Wallet toEntity(const WalletResponse& model, const Clock& clock);

}  // namespace delivery
