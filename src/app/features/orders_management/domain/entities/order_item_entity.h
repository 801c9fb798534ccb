#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/helpers/money.h"
#include "core/networking/bilingual_message.h"

// One order line. Amounts stay the server's texts; the getters read them exactly, an absent or
// unreadable text counting as 0.
struct OrderItemEntity {
    int id = 0;
    BilingualMessage name;
    int quantity = 0;
    QString type;
    std::optional<QString> sku;
    std::optional<QString> price;
    std::optional<QString> total;  // "total", else "price_incl_tax"
    std::optional<QString> image;
    std::optional<QString> imageViewUrl;
    std::optional<QString> discountAmount;
    std::optional<double> taxPercent;
    std::optional<QString> subTotal;
    std::optional<QString> rowTotalInclTax;

    Money rowTotalValue() const;
    Money subTotalValue() const;
    Money discountValue() const;
    // rowTotal − (subTotal − discount).
    Money lineTax() const;
    // The total with exactly two decimals ("12.50"); none when absent or unreadable.
    std::optional<QString> totalFormatted() const;
};

// The money sums of a list of order lines, in list order.
class OrderItemsPricingX {
public:
    explicit OrderItemsPricingX(const QList<OrderItemEntity>& items) : items_(items) {}

    // The first line's tax percent that is set.
    std::optional<double> taxPercent() const;
    Money totalInclTaxSum() const;
    Money taxSum() const;
    Money discountSum() const;
    Money subTotalSum() const;
    // Any line carries its own row total.
    bool hasLinePricing() const;

private:
    const QList<OrderItemEntity>& items_;
};
