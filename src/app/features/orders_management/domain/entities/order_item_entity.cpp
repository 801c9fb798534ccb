/*
 * Turns the server's amount texts into Money, per line and summed over a list. The sums go through
 * the per-line getters, so an absent or unreadable amount adds 0. OrderItemsPricingX refers to the
 * caller's list without copying it, so that list must outlive it.
 */
#include "features/orders_management/domain/entities/order_item_entity.h"

namespace {
Money amountOf(const std::optional<QString>& text) {
    if (!text) return Money();
    return Money::parse(*text).value_or(Money());
}
}  // namespace

Money OrderItemEntity::rowTotalValue() const { return amountOf(rowTotalInclTax); }
Money OrderItemEntity::subTotalValue() const { return amountOf(subTotal); }
Money OrderItemEntity::discountValue() const { return amountOf(discountAmount); }
// With a row total of 103.50, a subtotal of 100.00 and a discount of 10.00 the tax is 103.50 −
// 90.00 = 13.50.
Money OrderItemEntity::lineTax() const { return rowTotalValue() - (subTotalValue() - discountValue()); }

std::optional<QString> OrderItemEntity::totalFormatted() const {
    if (!total) return std::nullopt;
    // Not read through amountOf, so an unreadable total stays none and does not become 0.00.
    const std::optional<Money> amount = Money::parse(*total);
    if (!amount) return std::nullopt;
    return amount->text();
}

std::optional<double> OrderItemsPricingX::taxPercent() const {
    for (const OrderItemEntity& item : items_)
        if (item.taxPercent) return item.taxPercent;
    return std::nullopt;
}

Money OrderItemsPricingX::totalInclTaxSum() const {
    Money sum;
    for (const OrderItemEntity& item : items_) sum += item.rowTotalValue();
    return sum;
}

Money OrderItemsPricingX::taxSum() const {
    Money sum;
    for (const OrderItemEntity& item : items_) sum += item.lineTax();
    return sum;
}

Money OrderItemsPricingX::discountSum() const {
    Money sum;
    for (const OrderItemEntity& item : items_) sum += item.discountValue();
    return sum;
}

Money OrderItemsPricingX::subTotalSum() const {
    Money sum;
    for (const OrderItemEntity& item : items_) sum += item.subTotalValue();
    return sum;
}

// The text only has to be present; it is not parsed here.
bool OrderItemsPricingX::hasLinePricing() const {
    for (const OrderItemEntity& item : items_)
        if (item.rowTotalInclTax) return true;
    return false;
}
