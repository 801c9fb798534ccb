#pragma once

#include <QWidget>
#include <functional>

#include "features/orders_management/domain/entities/order_item_entity.h"

class QuantityStepper;

// One item of the compact items list: picture, name, copyable SKU and type chip; then the
// quantity (a stepper while editing), the unit price and the total. While editing a tap
// toggles the item, and a checked card is framed in primary.
class OrderItemCard : public QWidget {
public:
    OrderItemCard(const OrderItemEntity& item, bool editable, bool checked, int quantity, bool arabic,
                  std::function<void()> onToggle, std::function<void(int)> onQuantity, QWidget* parent = nullptr);

    void setState(bool checked, int quantity);
    bool isChecked() const { return checked_; }
    QuantityStepper* stepper() const { return stepper_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool editable_;
    bool checked_;
    std::function<void()> onToggle_;
    QuantityStepper* stepper_ = nullptr;
    class OrderChip* quantityChip_ = nullptr;
    bool arabic_;
};
