#pragma once

#include <QWidget>

#include "features/orders_management/domain/entities/order_item_entity.h"

// One item of the related-order modal and drawer, read-only: the type's square, the name and
// SKU with a copy glyph, the type chip; then the quantity and unit price chips and the total.
class OrderDetailItemCard : public QWidget {
public:
    OrderDetailItemCard(const OrderItemEntity& item, bool arabic, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
