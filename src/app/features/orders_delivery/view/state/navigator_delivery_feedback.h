#pragma once

#include <memory>

#include "features/orders_delivery/view/state/delivery_feedback.h"

class RootNavigator;

namespace delivery {

// Flashes over the root's navigator and returns to the delivery orders page through it;
// nothing while there is no navigator.
class NavigatorDeliveryFeedback final : public DeliveryFeedback {
public:
    explicit NavigatorDeliveryFeedback(std::shared_ptr<const RootNavigator> root) : root_(std::move(root)) {}
    bool isArabic() const override;
    void flash(bool isError, const QString& title) override;
    void returnToDashboard() override;

private:
    std::shared_ptr<const RootNavigator> root_;
};

}  // namespace delivery
