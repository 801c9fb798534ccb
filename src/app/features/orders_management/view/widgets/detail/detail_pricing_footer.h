#pragma once

#include "features/orders_management/domain/entities/order_entity.h"
#include "features/orders_management/view/widgets/detail/detail_section.h"
#include "features/orders_management/view/widgets/detail/order_pricing_summary.h"

// "Financial Summary": sub total, discount, tax and the emphasised total, each with the riyal
// glyph. Wide: four cells in a row (Sub Total, Discount, Tax, Total Price), titled inside a
// collapse scope, untitled otherwise; compact: a titled card of rows (Sub Total, Tax, Discount,
// Total Price).
class DetailPricingFooter : public DetailSection {
public:
    DetailPricingFooter(MainOrderDetails details, QList<OrderItemEntity> items, bool modal = false, QWidget* parent = nullptr);
    void setOrder(MainOrderDetails details, QList<OrderItemEntity> items);
    OrderPricingSummary summary() const;

protected:
    QWidget* build(bool wide, bool arabic) override;

private:
    MainOrderDetails details_;
    QList<OrderItemEntity> items_;
    bool modal_;
};
