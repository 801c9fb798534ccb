#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <optional>

#include "features/orders_management/domain/entities/order_config_entity.h"
#include "features/orders_management/domain/entities/order_entity.h"

// The colour pair of an order chip: text and icon, and the light fill.
struct ChipColors {
    QColor foreground;
    QColor background;
    bool operator==(const ChipColors&) const = default;

    static ChipColors blue();
    static ChipColors sky();
    static ChipColors amber();
    static ChipColors orange();
    static ChipColors green();
    static ChipColors red();
    static ChipColors slate();
    static ChipColors violet();
    static ChipColors indigo();
};

// A time flag of an order: its localized label and colours.
struct OrderFlag {
    QString label;
    ChipColors colors;
    bool operator==(const OrderFlag&) const = default;
};

namespace order_chip_styles {

// Pickup and on-site delivery blue, every other method amber.
ChipColors deliveryColors(const std::optional<QString>& shippingMethod);
// Pay at location violet, the online methods green, anything else indigo.
ChipColors paymentColors(const QString& paymentMethod);
// Sub-order slate, new (placed or pending) green, any other order sky: as orderKindLabel.
ChipColors kindColors(const OrderEntity& order);
// Slate for no type; else a hue from the first letter, so equal first letters agree.
ChipColors itemTypeColors(const QString& itemType);
ChipColors chipColorsForTone(OrderChipTone tone);

// The live flag of an open order at `now`: "Delayed 10 min" once its slot has ended, else how
// long ago it was ordered, got ready or was picked up; none for other statuses.
std::optional<OrderFlag> flagForOrder(bool arabic, const OrderEntity& order, const QDateTime& now);

}  // namespace order_chip_styles
