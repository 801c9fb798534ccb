/*
 * Decides when a scrolled list should ask for its next page. onScroll() arms one delayed timer,
 * and a null timer_ means that nothing is pending.
 */
#include "features/notifications/view/widgets/notification_tab_pager.h"

#include <cmath>

#include "core/helpers/clock.h"

NotificationTabPager::NotificationTabPager(bool inbox, Clock& clock, std::function<void()> request)
    : inbox_(inbox), clock_(clock), request_(std::move(request)) {}

NotificationTabPager::~NotificationTabPager() = default;

bool NotificationTabPager::atEnd(bool inbox, double offset, double maxExtent) {
    return inbox ? offset >= 0.95 * maxExtent : maxExtent - offset <= 100;
}

void NotificationTabPager::onScroll(double offset, double maxExtent) {
    if (!atEnd(inbox_, offset, maxExtent)) return;
    // lastOffset_ starts at 0, so a list resting at offset 0 with no extent asks for nothing.
    if (std::abs(offset - lastOffset_) <= kMinMovement) return;
    if (timer_) return;
    lastOffset_ = offset;
    timer_ = clock_.singleShot(kDelay, [this] {
        // Empties timer_ first, so isPending() is false during the request, while the local keeps
        // the timer alive until it returns.
        auto done = std::move(timer_);
        if (request_) request_();
    });
}

void NotificationTabPager::cancel() { timer_.reset(); }
