/*
 * Turns scroll bar signals into delayed requests for the next page. Value changes reach onScroll()
 * and range changes reach onRangeChanged(); when either decides to ask, schedule() starts one
 * delay, on the given clock or else on the Qt timer, and firePending() runs the callback when it
 * ends. They share pending_, which blocks a second request until the first has fired or been
 * dropped. askIfUnscrollable() skips the delay and calls the owner directly. After dispose() no
 * path calls the owner.
 */
#include "ui_kit/widgets/app_pagination_scroll_controller.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <cmath>

#include "core/helpers/clock.h"

AppPaginationScrollController::AppPaginationScrollController(std::function<void()> onLoadMore, QObject* parent)
    : AppPaginationScrollController(std::move(onLoadMore), Options{}, parent) {}

AppPaginationScrollController::AppPaginationScrollController(std::function<void()> onLoadMore, Options options,
                                                             QObject* parent)
    : QObject(parent), onLoadMore_(std::move(onLoadMore)), options_(std::move(options)), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    timer_->setInterval(int(options_.delay.count()));
    connect(timer_, &QTimer::timeout, this, &AppPaginationScrollController::firePending);
}

AppPaginationScrollController::AppPaginationScrollController(Clock& clock, std::function<void()> onLoadMore,
                                                             Options options, QObject* parent)
    : AppPaginationScrollController(std::move(onLoadMore),
                                    [&clock, &options] {
                                        // The lambda changes the by-value `options` parameter in
                                        // place, so a clock already set in the caller's options is
                                        // replaced by this one.
                                        options.clock = &clock;
                                        return std::move(options);
                                    }(),
                                    parent) {}

AppPaginationScrollController::AppPaginationScrollController(Clock& clock, std::function<void()> onLoadMore,
                                                             QObject* parent)
    : AppPaginationScrollController(clock, std::move(onLoadMore), Options{}, parent) {}

AppPaginationScrollController::~AppPaginationScrollController() { dispose(); }

void AppPaginationScrollController::attach(QAbstractScrollArea* area) {
    if (area) attach(area->verticalScrollBar());
}

void AppPaginationScrollController::attach(QScrollBar* bar) {
    if (disposed_) return;
    // The old bar's connections go first, so a controller follows one bar at a time; on the first
    // attach they are empty and disconnecting does nothing.
    QObject::disconnect(connection_);
    QObject::disconnect(rangeConnection_);
    bar_ = bar;
    // The new bar's first range then counts as a change. Nothing is read from the bar here, so a
    // request waits for its next signal.
    lastMaxExtent_.reset();
    if (!bar) return;
    connection_ = connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
        if (bar_) onScroll(value, bar_->maximum());
    });
    rangeConnection_ = connect(bar, &QScrollBar::rangeChanged, this, [this](int, int max) {
        if (bar_) onRangeChanged(bar_->value(), max);
    });
}

// With an extent of 1000, the default share of 0.95 is met from offset 950, and a triggerDistance
// of 200 from offset 800.
bool AppPaginationScrollController::atEnd(double offset, double maxExtent) const {
    if (options_.triggerDistance) return maxExtent - offset <= *options_.triggerDistance;
    return offset >= options_.triggerFraction * maxExtent;
}

void AppPaginationScrollController::onScroll(double offset, double maxExtent) {
    if (disposed_ || pending_) return;
    if (!atEnd(offset, maxExtent)) return;
    // Movement counts in both directions and must exceed the minimum: after a request at 950 with
    // the default 95, offset 1045 is skipped and 1046 asks.
    if (options_.minMovement && std::abs(offset - lastTriggerOffset_) <= *options_.minMovement) return;
    schedule(offset);
}

void AppPaginationScrollController::onRangeChanged(double offset, double maxExtent) {
    if (disposed_) return;
    const std::optional<double> before = lastMaxExtent_;
    lastMaxExtent_ = maxExtent;
    // A shorter range, say 2000 down to 800, is taken as a new list. The call goes on from here,
    // so it may schedule a fresh request at once.
    if (before && maxExtent < *before) {
        lastTriggerOffset_ = 0;
        dropPending();
    }
    if (before && maxExtent == *before) return;
    if (pending_ || !options_.hasMore || !options_.hasMore()) return;
    // Minimum movement is not checked here: a page too short to push the end out of view leads to
    // another request without any scrolling.
    if (maxExtent <= 0 || atEnd(offset, maxExtent)) schedule(offset);
}

void AppPaginationScrollController::reset() {
    lastTriggerOffset_ = 0;
    lastMaxExtent_.reset();  // the next range counts as a change
    dropPending();
}

bool AppPaginationScrollController::askIfUnscrollable(bool pagesRemain) {
    // A maximum above 0 means the list can scroll, and onScroll() handles it.
    if (disposed_ || !pagesRemain || pending_ || !bar_ || bar_->maximum() > 0) return false;
    if (onLoadMore_) onLoadMore_();
    return true;
}

void AppPaginationScrollController::schedule(double offset) {
    lastTriggerOffset_ = offset;
    pending_ = true;
    if (options_.clock) {
        // The guarded pointer turns null when the controller is destroyed, so a late clock
        // callback does nothing.
        QPointer<AppPaginationScrollController> self(this);
        clockTimer_ = options_.clock->singleShot(options_.delay, [self] {
            if (self) self->firePending();
        });
    } else {
        timer_->start();
    }
}

void AppPaginationScrollController::dropPending() {
    pending_ = false;
    timer_->stop();
    if (clockTimer_) clockTimer_->stop();
}

void AppPaginationScrollController::firePending() {
    // A timeout arriving after the request was dropped, or a direct call with nothing waiting,
    // ends here.
    if (!pending_) return;
    dropPending();  // the timer is kept: this may run inside its own firing
    if (!disposed_ && onLoadMore_) onLoadMore_();
}

// Also run by the destructor; the flag makes a second call harmless.
void AppPaginationScrollController::dispose() {
    if (disposed_) return;
    disposed_ = true;
    pending_ = false;
    timer_->stop();
    clockTimer_.reset();
    QObject::disconnect(connection_);
    QObject::disconnect(rangeConnection_);
    bar_ = nullptr;
}
