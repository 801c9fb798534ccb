#include "ui_kit/widgets/app_pagination_scroll_controller.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <cmath>

#include "core/helpers/clock.h"

AppPaginationScrollController::AppPaginationScrollController(std::function<void()> onLoadMore, Clock& clock, Options options,
                                                             QObject* parent)
    : QObject(parent), onLoadMore_(std::move(onLoadMore)), clock_(clock), options_(std::move(options)) {}

AppPaginationScrollController::~AppPaginationScrollController() { dispose(); }

void AppPaginationScrollController::attach(QAbstractScrollArea* area) {
    if (area) attach(area->verticalScrollBar());
}

void AppPaginationScrollController::attach(QScrollBar* bar) {
    if (disposed_) return;
    QObject::disconnect(valueConnection_);
    QObject::disconnect(rangeConnection_);
    bar_ = bar;
    lastMaxExtent_ = -1;
    if (!bar) return;
    valueConnection_ = connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
        if (bar_) onScroll(value, bar_->maximum());
    });
    rangeConnection_ = connect(bar, &QScrollBar::rangeChanged, this, [this](int, int max) {
        if (bar_) onRangeChanged(bar_->value(), max);
    });
}

void AppPaginationScrollController::schedule() {
    timer_ = clock_.singleShot(options_.delay, [this] { firePending(); });
}

void AppPaginationScrollController::onScroll(double offset, double maxExtent) {
    if (disposed_ || timer_) return;
    if (offset < options_.triggerFraction * maxExtent) return;
    if (std::abs(offset - lastTriggerOffset_) <= options_.minMovement) return;
    lastTriggerOffset_ = offset;
    schedule();
}

void AppPaginationScrollController::onRangeChanged(double offset, double maxExtent) {
    if (disposed_) return;
    const double previous = lastMaxExtent_;
    lastMaxExtent_ = maxExtent;
    if (previous >= 0 && maxExtent == previous) return;
    if (previous >= 0 && maxExtent < previous) {
        lastTriggerOffset_ = 0;
        timer_.reset();
    }
    const bool showsEnd = maxExtent <= 0 || offset >= options_.triggerFraction * maxExtent;
    if (!showsEnd || timer_ || !options_.hasMore || !options_.hasMore()) return;
    lastTriggerOffset_ = offset;
    schedule();
}

void AppPaginationScrollController::reset() {
    lastTriggerOffset_ = 0;
    lastMaxExtent_ = -1;
    timer_.reset();
}

void AppPaginationScrollController::firePending() {
    if (!timer_) return;
    timer_.reset();
    if (!disposed_ && onLoadMore_) onLoadMore_();
}

void AppPaginationScrollController::dispose() {
    if (disposed_) return;
    disposed_ = true;
    timer_.reset();
    QObject::disconnect(valueConnection_);
    QObject::disconnect(rangeConnection_);
    bar_ = nullptr;
}
