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
    : QObject(parent), onLoadMore_(std::move(onLoadMore)), options_(options), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    timer_->setInterval(int(options_.delay.count()));
    connect(timer_, &QTimer::timeout, this, &AppPaginationScrollController::firePending);
}

AppPaginationScrollController::~AppPaginationScrollController() { dispose(); }

void AppPaginationScrollController::attach(QAbstractScrollArea* area) {
    if (area) attach(area->verticalScrollBar());
}

void AppPaginationScrollController::attach(QScrollBar* bar) {
    if (disposed_) return;
    QObject::disconnect(connection_);
    bar_ = bar;
    if (!bar) return;
    connection_ = connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
        if (bar_) onScroll(value, bar_->maximum());
    });
}

void AppPaginationScrollController::onScroll(double offset, double maxExtent) {
    if (disposed_) return;
    if (offset < options_.triggerFraction * maxExtent) return;
    if (options_.minMovement && std::abs(offset - lastTriggerOffset_) <= *options_.minMovement) return;
    if (pending_) return;
    lastTriggerOffset_ = offset;
    startTimer();
}

bool AppPaginationScrollController::askIfUnscrollable(bool pagesRemain) {
    if (disposed_ || !pagesRemain || pending_ || !bar_ || bar_->maximum() > 0) return false;
    if (onLoadMore_) onLoadMore_();
    return true;
}

void AppPaginationScrollController::startTimer() {
    pending_ = true;
    if (options_.clock) {
        QPointer<AppPaginationScrollController> self(this);
        clockTimer_ = options_.clock->singleShot(options_.delay, [self] {
            if (self) self->firePending();
        });
    } else {
        timer_->start();
    }
}

void AppPaginationScrollController::firePending() {
    if (!pending_) return;
    pending_ = false;
    timer_->stop();
    if (clockTimer_) clockTimer_->stop();  // kept: this may run inside its own firing
    if (!disposed_ && onLoadMore_) onLoadMore_();
}

void AppPaginationScrollController::dispose() {
    if (disposed_) return;
    disposed_ = true;
    pending_ = false;
    timer_->stop();
    clockTimer_.reset();
    QObject::disconnect(connection_);
    bar_ = nullptr;
}
