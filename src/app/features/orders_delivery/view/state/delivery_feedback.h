#pragma once

#include <QString>

namespace delivery {

// What an operation shows and where it goes when it ends: a flash with the outcome and the
// return to the delivery orders page. Without a window both do nothing.
class DeliveryFeedback {
public:
    virtual ~DeliveryFeedback() = default;
    // Whether the current texts are Arabic.
    virtual bool isArabic() const = 0;
    virtual void flash(bool isError, const QString& title) = 0;
    // Closes the top modal (or else the router's top page) and goes to the delivery orders page.
    virtual void returnToDashboard() = 0;
};

}  // namespace delivery
