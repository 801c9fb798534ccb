#pragma once

#include "features/orders_delivery/view/state/delivery_feedback.h"

namespace delivery {

// Flashes over the root navigator and returns to the delivery orders page through it; nothing
// while there is no navigator.
class NavigatorDeliveryFeedback final : public DeliveryFeedback {
public:
    bool isArabic() const override;
    void flash(bool isError, const QString& title) override;
    void returnToDashboard() override;
};

}  // namespace delivery
