#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <functional>

#include "core/helpers/money.h"
#include "features/orders_delivery/domain/entities/delivery_figures.h"
#include "features/orders_delivery/view/widgets/shared/delivery_text.h"

namespace delivery {

// One quick action of the action slider.
struct ActionsTab {
    QString icon;  // kit icon name
    TextPair label;
    std::function<void()> onTap;
};

// Which colour of the scheme a statistics tile takes.
enum class CountsTone { inverseSurface, teal, error, surfaceTint };

// One statistics tile.
struct OrdersCounts {
    QString icon;
    TextPair label;
    QString count;  // whole number, no grouping
    CountsTone tone = CountsTone::inverseSurface;
    bool operator==(const OrdersCounts& other) const {
        return icon == other.icon && label == other.label && count == other.count && tone == other.tone;
    }
};

// The four tiles: all orders, completed, held and to deliver.
QList<OrdersCounts> ordersCountsOf(const Statistics& statistics);

// The quick panel's cash figures, exact: collected = active collected + inactive, total =
// active total + inactive (a negative sum is 0), and the whole percent of collected in total
// (0 without a total), ⌊collected × 100 ÷ total⌋ over the amounts' integer units.
struct WalletFigures {
    Money collected;
    Money total;
    int percent = 0;
    static WalletFigures of(const WalletBalance& balance);
    bool operator==(const WalletFigures&) const = default;
};

}  // namespace delivery
