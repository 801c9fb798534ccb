#pragma once

#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "features/orders_management/view/state/order_list.h"
#include "features/orders_management/view/state/orders_enums.h"

class KitText;
class OrdersBloc;
struct OrdersState;

// "<total> Orders" above an orders list: the loaded current list's total for the active dataset;
// nothing, taking no space, while it loads, after a failure or without a total.
class OrdersResultCount : public QWidget {
public:
    explicit OrdersResultCount(OrdersBloc& bloc, std::optional<QMargins> padding = std::nullopt, QWidget* parent = nullptr);

    QString text() const;
    std::optional<int> total() const { return total_; }

private:
    void render(const OrdersState& state);
    void retranslate();

    QPointer<OrdersBloc> bloc_;
    KitText* caption_;
    std::optional<OrderList> list_;
    OrderDataset dataset_ = OrderDataset::all;
    std::optional<int> total_;
};
