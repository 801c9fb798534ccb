#pragma once

#include <QWidget>

#include "features/orders_delivery/domain/entities/delivery_order.h"

class KitText;

namespace delivery {

// The items of the desktop detail pane: a tinted header ("Item Name" 4, "SKU" 2, "Qty" 2 at the
// end), then one item row each, the second, fourth, … striped.
class DeliveryItemsTable : public QWidget {
public:
    explicit DeliveryItemsTable(ItemList items, QWidget* parent = nullptr);
    int rowCount() const { return int(items_.size()); }

private:
    void retranslate();
    ItemList items_;
    QWidget* header_;
    KitText* name_;
    KitText* sku_;
    KitText* qty_;
};

}  // namespace delivery
