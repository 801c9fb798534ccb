#include "ui_kit/widgets/app_pagination_scroll_controller.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <cmath>

#include "core/helpers/clock.h"

AppPaginationScrollController::AppPaginationScrollController(Clock& clock, std::function<void()> onLoadMore,
                                                             Options options, QObject* parent)
    : QObject(parent), clock_(clock), onLoadMore_(std::move(onLoadMore)), options_(std::move(options)) {}

AppPaginationScrollController::~AppPaginationScrollController() { dispose(); }

void AppPaginationScrollController::attach(QAbstractScrollArea* area) {
    if (area) attach(area->verticalScrollBar());
}

void AppPaginationScrollController::attach(QScrollBar* bar) {
    if (disposed_) return;
    QObject::disconnect(valueConnection_);
    QObject::disconnect(rangeConnection_);
    bar_ = bar;
    lastMaxExtent_.reset();
    if (!bar) return;
    valueConnection_ = connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
        if (bar_) onScroll(value, bar_->maximum());
    });
    rangeConnection_ = connect(bar, &QScrollBar::rangeChanged, this, [this](int, int max) {
        if (bar_) onRangeChanged(bar_->value(), max);
    });
}

bool AppPaginationScrollController::atEnd(double offset, double maxExtent) const {
    if (options_.triggerDistance) return maxExtent - offset <= *options_.triggerDistance;
    return offset >= options_.triggerFraction * maxExtent;
}

void AppPaginationScrollController::schedule(double offset) {
    lastTriggerOffset_ = offset;
    pending_ = clock_.singleShot(options_.delay, [this] { firePending(); });
}

void AppPaginationScrollController::onScroll(double offset, double maxExtent) {
    if (disposed_ || pending_) return;
    if (!atEnd(offset, maxExtent)) return;
    if (std::abs(offset - lastTriggerOffset_) <= options_.minMovement) return;
    schedule(offset);
}

void AppPaginationScrollController::onRangeChanged(double offset, double maxExtent) {
    if (disposed_) return;
    const std::optional<double> before = lastMaxExtent_;
    lastMaxExtent_ = maxExtent;
    if (before && maxExtent < *before) {
        lastTriggerOffset_ = 0;
        pending_.reset();
    }
    if (before && maxExtent == *before) return;
    if (pending_ || !options_.hasMore || !options_.hasMore()) return;
    if (maxExtent <= 0 || atEnd(offset, maxExtent)) schedule(offset);
}

void AppPaginationScrollController::reset() {
    lastTriggerOffset_ = 0;
    lastMaxExtent_.reset();  // the next range counts as a change
    pending_.reset();
}

void AppPaginationScrollController::firePending() {
    if (!pending_) return;
    pending_.reset();  // both clocks let a timer go from inside its own callback
    if (!disposed_ && onLoadMore_) onLoadMore_();
}

void AppPaginationScrollController::dispose() {
    if (disposed_) return;
    disposed_ = true;
    pending_.reset();
    QObject::disconnect(valueConnection_);
    QObject::disconnect(rangeConnection_);
    bar_ = nullptr;
}
