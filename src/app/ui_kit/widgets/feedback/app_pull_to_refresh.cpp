/*
 * Watches the viewport's wheel and mouse events and adds up how far the user pulls while the list
 * shows its top. Both inputs feed pull(), which calls the refresh callback when the sum reaches
 * the threshold. fired_ blocks a second call until a downward wheel turn, a press or a release
 * resets the pull.
 */
#include "ui_kit/widgets/feedback/app_pull_to_refresh.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

AppPullToRefresh::AppPullToRefresh(QAbstractScrollArea* list, std::function<void()> onRefresh, QObject* parent, int threshold)
    : QObject(parent ? parent : list), list_(list), onRefresh_(std::move(onRefresh)), threshold_(threshold) {
    if (list) list->viewport()->installEventFilter(this);
}

bool AppPullToRefresh::atTop() const {
    const QScrollBar* bar = list_ ? list_->verticalScrollBar() : nullptr;
    // A missing list or scroll bar counts as being at the top.
    return !bar || bar->value() <= bar->minimum();
}

void AppPullToRefresh::pull(int by) {
    pulled_ = std::max(0, pulled_ + by);
    if (fired_ || pulled_ < threshold_) return;
    fired_ = true;
    if (onRefresh_) onRefresh_();
}

bool AppPullToRefresh::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Wheel: {
            const int dy = static_cast<QWheelEvent*>(event)->angleDelta().y();
            if (dy > 0 && atTop()) {
                // A common wheel notch of 120 counts as 40 pixels, so two notches reach the
                // default threshold of 80.
                pull(dy / 3);
            } else if (dy < 0) {
                pulled_ = 0;
                fired_ = false;
            }
            break;
        }
        case QEvent::MouseButtonPress:
            pressed_ = atTop();
            pressY_ = static_cast<QMouseEvent*>(event)->position().toPoint().y();
            pulled_ = 0;
            fired_ = false;
            break;
        case QEvent::MouseMove:
            if (pressed_ && atTop()) {
                const int y = static_cast<QMouseEvent*>(event)->position().toPoint().y();
                // Passes on just the change since the last move, making pulled_ equal the distance
                // from the press. Pressed at 100, a move to 150 adds 50; a move to 190 then adds
                // 40, giving 90.
                pull(y - pressY_ - pulled_);
            }
            break;
        case QEvent::MouseButtonRelease:
            pressed_ = false;
            pulled_ = 0;
            fired_ = false;
            break;
        default: break;
    }
    // Events are observed, not consumed, so the list still scrolls and handles clicks.
    return QObject::eventFilter(watched, event);
}
