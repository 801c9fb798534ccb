/*
 * Turns wire models into delivery entities. Small value builders do the field work for two kinds
 * of callers: the overloads for a single part, which give their result an allocation of its own,
 * and the order and sub-order overloads, which store the parts in one shared block and hand out
 * pointers into it. Groups, replies and wallets are then built from the row conversions. The clock
 * is passed all the way down, because a row's dates fall back to its time.
 */
#include "features/orders_delivery/data/models/to_entity_extension.h"

#include <array>
#include <vector>

#include "core/helpers/clock.h"
#include "core/helpers/json_convert.h"
#include "core/helpers/sliced_map.h"

namespace delivery {

namespace {

// The parts of one decode share a few allocations, a block per level of the shipping tree and one
// for the rest: a part keeps its block alive through an aliasing pointer and is still a part of
// its own (compared by its address). A block points only into the levels below it, so none keeps
// itself alive.
template <class Part, class Block>
std::shared_ptr<const Part> partIn(const std::shared_ptr<Block>& block, const Part& part) {
    // The part must lie inside what the block owns and must not move afterwards: the result shares
    // the block's reference count but points at the part's address.
    return std::shared_ptr<const Part>(block, &part);
}

LocalizedNames namesOf(const LocalizedNamesModel& model) { return LocalizedNames{model.arabicName, model.englishName}; }

// Builds the tree from the leaves up in three blocks: names, then addresses pointing at names,
// then locations pointing at addresses. Both ends share the blocks, so whoever keeps only the
// pickup location keeps the drop-off data in memory too. The arrays have a fixed size, so the
// addresses handed out stay valid.
Shipping shippingOf(const ShippingModel& model) {
    const ShippingLocationModel* const ends[2] = {&model.pickupLocation, &model.dropoffLocation};
    auto names = std::make_shared<std::array<LocalizedNames, 4>>();
    auto addresses = std::make_shared<std::array<Address, 2>>();
    auto locations = std::make_shared<std::array<ShippingLocation, 2>>();
    for (std::size_t end = 0; end < 2; ++end) {
        const ShippingLocationModel& location = *ends[end];
        // Each end takes two neighbouring slots, city then district: pickup (end 0) uses 0 and 1,
        // drop-off (end 1) uses 2 * 1 = 2 and 3.
        LocalizedNames& city = (*names)[2 * end];
        LocalizedNames& district = (*names)[2 * end + 1];
        city = namesOf(location.address.city);
        district = namesOf(location.address.district);
        (*addresses)[end] = Address{partIn(names, city), partIn(names, district)};
        (*locations)[end] = ShippingLocation{location.id, location.name, partIn(addresses, (*addresses)[end])};
    }
    return Shipping{partIn(locations, (*locations)[0]), partIn(locations, (*locations)[1])};
}

DeliveryPeriod periodOf(const DeliveryPeriodModel& model) { return DeliveryPeriod::of(model.display, model.end); }

Customer customerOf(const CustomerModel& model) { return Customer{model.name, model.phoneNumber}; }

// A missing sku becomes an empty text, so the entity does not tell the two apart.
Item itemOf(const ItemModel& model) { return Item{model.id, model.name, model.sku.value_or(QString()), model.quantity}; }

// Needs no clock: an unreadable update time stays empty here and is not replaced by the current
// time.
Details detailsOf(const DetailsModel& model) {
    return Details{model.id, model.reason, model.userId, parseDateOrNull(model.updatedAt)};
}

// Expects items to be an empty vector that lives inside the block. The pointers are taken in a
// second pass, once the vector is full, because growing it could move the items and leave earlier
// pointers dangling. For the same reason nothing may be added to the vector after this call.
template <class Block>
ItemList itemsIn(const std::shared_ptr<Block>& block, std::vector<Item>& items, const QList<ItemModel>& models) {
    items.reserve(models.size());
    for (const ItemModel& model : models) items.push_back(itemOf(model));
    ItemList out;
    out.reserve(models.size());
    for (const Item& item : items) out.append(partIn(block, item));
    return out;
}

// The block behind one order's parts. A single item kept after the order is gone still holds the
// customer, the shipping and the other items in memory. The period stays at its default when the
// model has none, and then no pointer to it is handed out.
struct OrderParts {
    Shipping shipping;
    DeliveryPeriod period;
    Customer customer;
    Details latestStatus;
    std::vector<Item> items;
};

struct SubOrderParts {
    Shipping shipping;
    std::vector<Item> items;
};

// A value that Money does not accept becomes a default Money, so one bad figure does not stop the
// conversion.
Money moneyOf(double value) { return Money::fromDouble(value).value_or(Money()); }

}  // namespace

std::optional<QDateTime> parseDateOrNull(const std::optional<QString>& text) {
    if (!text || text->trimmed().isEmpty()) return std::nullopt;
    const std::optional<QDateTime> parsed = json_convert::lenientDateTime(text);
    if (!parsed) return std::nullopt;
    // Changes the zone but not the instant: 10:00Z becomes 13:00 on a machine set to UTC+3.
    return parsed->toLocalTime();
}

// The clock is read anew for each unreadable text, so two such dates in one order need not hold
// the same time.
DateOrNow parseDateOrNow(const std::optional<QString>& text, const Clock& clock) {
    if (std::optional<QDateTime> parsed = parseDateOrNull(text)) return DateOrNow{*parsed, true};
    return DateOrNow{clock.now().toLocalTime(), false};
}

std::shared_ptr<const LocalizedNames> toEntity(const LocalizedNamesModel& model) {
    return std::make_shared<const LocalizedNames>(namesOf(model));
}

// City and district get allocations of their own here, unlike in shippingOf, so either can outlive
// the address without holding the rest.
std::shared_ptr<const Address> toEntity(const AddressModel& model) {
    return std::make_shared<const Address>(Address{toEntity(model.city), toEntity(model.district)});
}

std::shared_ptr<const ShippingLocation> toEntity(const ShippingLocationModel& model) {
    return std::make_shared<const ShippingLocation>(ShippingLocation{model.id, model.name, toEntity(model.address)});
}

// Only the outer Shipping is allocated on its own; its locations still point into the blocks made
// by shippingOf.
std::shared_ptr<const Shipping> toEntity(const ShippingModel& model) {
    return std::make_shared<const Shipping>(shippingOf(model));
}

std::shared_ptr<const DeliveryPeriod> toEntity(const DeliveryPeriodModel& model) {
    return std::make_shared<const DeliveryPeriod>(periodOf(model));
}

std::shared_ptr<const Customer> toEntity(const CustomerModel& model) {
    return std::make_shared<const Customer>(customerOf(model));
}

std::shared_ptr<const Details> toEntity(const DetailsModel& model) {
    return std::make_shared<const Details>(detailsOf(model));
}

std::shared_ptr<const Item> toEntity(const ItemModel& model) {
    return std::make_shared<const Item>(itemOf(model));
}

Order toEntity(const OrderModel& model, const Clock& clock) {
    Order order;
    order.referenceNumber = model.referenceNumber;
    order.localizedStatus = model.localizedStatus;
    order.paymentMethod = model.paymentMethod;
    order.customerPaymentMethod = model.customerPaymentMethod;
    order.shippingMethod = model.shippingMethod;
    // A missing total becomes the text "0", so the entity has a price to show in either case.
    order.totalPrice = model.totalPrice.value_or(QStringLiteral("0"));
    order.createdAt = model.createdAt;
    const DateOrNow updated = parseDateOrNow(model.updatedAt, clock);
    order.updatedAt = updated.value;
    order.updatedAtKnown = updated.known;
    // Only the value is kept, so a fallback to the current time cannot be told from a real date
    // here, unlike updatedAt with its known mark.
    order.shippingDetailsUpdatedAt = parseDateOrNow(model.shippingDetailsUpdatedAt, clock).value;
    auto parts = std::make_shared<OrderParts>();
    parts->shipping = shippingOf(model.shipping);
    order.shipping = partIn(parts, parts->shipping);
    // Without a period in the model the order's pointer is left as constructed, and readers have
    // to allow for that.
    if (model.deliveryPeriod) {
        parts->period = periodOf(*model.deliveryPeriod);
        order.deliveryPeriod = partIn(parts, parts->period);
    }
    parts->customer = customerOf(model.customer);
    order.customer = partIn(parts, parts->customer);
    parts->latestStatus = detailsOf(model.latestStatus);
    order.latestStatus = partIn(parts, parts->latestStatus);
    order.localizedPaymentMethod = model.localizedPaymentMethod;
    order.items = itemsIn(parts, parts->items, model.items);
    order.id = model.id;
    return order;
}

SubOrder toEntity(const SubOrderModel& model, const Clock& clock) {
    SubOrder sub;
    sub.id = model.id;
    sub.orderReferenceNumber = model.orderReferenceNumber;
    sub.orderId = model.orderId;
    // Same scheme as for an order, with a smaller block: shipping and items are the only parts a
    // sub-order shares.
    auto parts = std::make_shared<SubOrderParts>();
    parts->shipping = shippingOf(model.shipping);
    sub.shipping = partIn(parts, parts->shipping);
    sub.createdAt = model.createdAt;
    const DateOrNow updated = parseDateOrNow(model.updatedAt, clock);
    sub.updatedAt = updated.value;
    sub.updatedAtKnown = updated.known;
    sub.items = itemsIn(parts, parts->items, model.items);
    sub.shippingDetailsUpdatedAt = parseDateOrNow(model.shippingDetailsUpdatedAt, clock).value;
    sub.localizedStatus = model.localizedStatus;
    return sub;
}

SubGroup toEntity(const SubGroupedModel& model, const Clock& clock) {
    SubGroup group{model.referenceNumber, {}};
    group.subOrders.reserve(model.orders.size());
    for (const SubOrderModel& sub : model.orders) group.subOrders.append(toEntity(sub, clock));
    return group;
}

// The held alternative picks the overload at compile time, so a new alternative in BaseOrderModel
// needs a toEntity that takes a clock, or this does not build.
BaseOrder toEntity(const BaseOrderModel& model, const Clock& clock) {
    return std::visit([&clock](const auto& m) -> BaseOrder { return toEntity(m, clock); }, model);
}

Statistics toEntity(const StatisticsModel& model) {
    return Statistics{model.allOrdersWithAction, model.allOrdersWithoutAction, model.allOrders};
}

WalletBalance toEntity(const WalletBalanceModel& model) {
    return WalletBalance{moneyOf(model.activeTotal), moneyOf(model.activeCollected), moneyOf(model.inactiveTotal)};
}

OrderResponseEntity toEntity(const OrderResponse& model, const Clock& clock) {
    OrderResponseEntity entity;
    auto rows = [&clock](const QList<BaseOrderModel>& models) {
        // A row is made from its index and the clock alone, with nothing carried over from other
        // rows.
        return mapInSlices<QList<BaseOrder>>(models.size(), [&clock, &models](qsizetype i) { return toEntity(models[i], clock); });
    };
    entity.allOrdersWithoutAction = rows(model.allOrdersWithoutAction);
    entity.allOrdersWithAction = rows(model.allOrdersWithAction);
    if (model.statistics) entity.statistics = toEntity(*model.statistics);
    entity.walletBalance = toEntity(model.walletBalance);
    // One slot more than the reply's statuses, for the entry put in front of them: three statuses
    // give four entries, and none still gives one.
    entity.statuses.reserve(model.statuses.size() + 1);
    entity.statuses.append(allStatusEntry());
    entity.statuses.append(model.statuses);
    return entity;
}

Transaction toEntity(const TransactionsModel& model, const Clock& clock) {
    return Transaction{model.facilitatedBy,  model.type,    model.transactionId,
                       model.accountType,    model.orderId, parseDateOrNow(model.date, clock).value,
                       model.amount};
}

Wallet toEntity(const WalletResponse& model, const Clock& clock) {
    Wallet wallet;
    wallet.balance = model.balance;
    // Cash and credit come as raw JSON values and are turned into Money here; one that cannot be
    // read becomes a default Money.
    wallet.cash = Money::fromJson(model.cash).value_or(Money());
    wallet.credit = Money::fromJson(model.credit).value_or(Money());
    wallet.transactions.items.reserve(model.transactions.size());
    for (const TransactionsModel& row : model.transactions) wallet.transactions.items.append(toEntity(row, clock));
    std::optional<QString> next = model.pagination.nextPageUrl;
    // A blank URL is treated like a missing one, so that it does not reach the page meta as a next
    // page.
    if (next && next->trimmed().isEmpty()) next.reset();
    wallet.transactions.meta = PageMeta::fromNextUrl(std::move(next));
    return wallet;
}

}  // namespace delivery
