#pragma once

#include <QWidget>
#include <functional>

#include "features/orders_delivery/domain/entities/delivery_order.h"

class AppActionButton;
class KitText;
class QHBoxLayout;
class QVariantAnimation;

namespace delivery {

// One sub-order of an on-site order with the one step its status allows: "Pickup order" when
// ready for pick-up, a waiting note while processing, "Completed" when complete, else
// "Complete Order". While busy its button shows the spinner and a press still runs the action
// (the screen drops a second request for the same sub-order).
class SubOrderActionCard : public QWidget {
public:
    SubOrderActionCard(SubOrder subOrder, std::function<void()> onPickup, std::function<void()> onComplete, bool busy,
                       QWidget* parent = nullptr);

    bool isExpanded() const { return expanded_; }
    void toggleItems();
    AppActionButton* actionButton() const { return button_; }
    QWidget* itemsToggle() const { return toggle_; }
    QString stepText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();

    SubOrder subOrder_;
    std::function<void()> onPickup_;
    std::function<void()> onComplete_;
    bool busy_;
    bool expanded_ = false;
    QHBoxLayout* header_ = nullptr;
    QWidget* chip_ = nullptr;
    KitText* title_ = nullptr;
    KitText* itemsText_ = nullptr;
    QWidget* toggle_ = nullptr;
    QWidget* items_ = nullptr;
    KitText* note_ = nullptr;
    AppActionButton* button_ = nullptr;
};

}  // namespace delivery
