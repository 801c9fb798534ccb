#include "ui_kit/widgets/app_pagination_scroll_controller.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <cmath>

AppPaginationScrollController::AppPaginationScrollController(std::function<void()> onLoadMore, QObject* parent)
    : QObject(parent), onLoadMore_(std::move(onLoadMore)), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    timer_->setInterval(kDelayMs);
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
    if (offset < kTriggerFraction * maxExtent) return;
    if (std::abs(offset - lastTriggerOffset_) <= kMinMovement) return;
    if (pending_) return;
    lastTriggerOffset_ = offset;
    pending_ = true;
    timer_->start();
}

void AppPaginationScrollController::firePending() {
    if (!pending_) return;
    pending_ = false;
    timer_->stop();
    if (!disposed_ && onLoadMore_) onLoadMore_();
}

void AppPaginationScrollController::dispose() {
    if (disposed_) return;
    disposed_ = true;
    pending_ = false;
    timer_->stop();
    QObject::disconnect(connection_);
    bar_ = nullptr;
}
