#pragma once

#include <QPointer>
#include <optional>

#include "features/orders_management/domain/entities/order_config_entity.h"
#include "features/orders_management/domain/entities/order_entity.h"
#include "features/orders_management/view/utils/order_flag_ticker.h"
#include "features/orders_management/view/widgets/detail/detail_section.h"

class OrderChip;

// "Order Information": what the order is, as a field grid (four fields wide; the reference,
// flag, payment, dates and delivery type join them compact). The flag follows the ticker while
// the section is shown.
class DetailOrderInfoSection : public DetailSection {
public:
    DetailOrderInfoSection(OrderPtr order, std::optional<OrderStatusDef> statusDefinition, OrderFlagTicker& ticker,
                           QWidget* parent = nullptr);

    void setOrder(OrderPtr order, std::optional<OrderStatusDef> statusDefinition);
    // The labels of the fields shown, in order.
    QStringList fieldLabels() const;

protected:
    QWidget* build(bool wide, bool arabic) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateFlag();

    OrderPtr order_;
    std::optional<OrderStatusDef> statusDefinition_;
    OrderFlagTicker& ticker_;
    OrderFlagTicker::Subscription subscription_;
    QPointer<OrderChip> flagChip_;
};
