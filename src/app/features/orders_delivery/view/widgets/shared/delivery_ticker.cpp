/*
 * Holds the set of shown objects and a one-second clock timer that exists exactly while the set
 * has members; attach and detach both settle this through update.
 */
#include "features/orders_delivery/view/widgets/shared/delivery_ticker.h"

#include "core/helpers/clock.h"

namespace delivery {

DeliveryTicker::DeliveryTicker(Clock& clock, QObject* parent) : QObject(parent), clock_(clock) {}

DeliveryTicker::~DeliveryTicker() = default;

void DeliveryTicker::attach(QObject* shown) {
    if (!shown || shown_.contains(shown)) return;
    shown_.insert(shown);
    // An object destroyed without a detach would otherwise keep the beat running; its pointer
    // serves only as a set key here.
    connect(shown, &QObject::destroyed, this, [this, shown] { detach(shown); });
    update();
}

void DeliveryTicker::detach(QObject* shown) {
    if (!shown_.remove(shown)) return;
    disconnect(shown, &QObject::destroyed, this, nullptr);
    update();
}

void DeliveryTicker::update() {
    if (shown_.isEmpty()) {
        timer_.reset();
    } else if (!timer_) {
        timer_ = clock_.every(std::chrono::seconds(1), [this] { Q_EMIT ticked(); });
    }
}

}  // namespace delivery
