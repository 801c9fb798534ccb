#pragma once

#include <QObject>
#include <QSet>
#include <memory>

#include "ui_kit/widgets/painters/card_paint_cache.h"

class Clock;
class ClockTimer;

namespace delivery {

// The one-second beat of the delivery count-downs: it runs on the run's clock only while some
// count-down is shown, and each beat repaints those only. The cards it beats, all of one view,
// paint through its paint cache.
class DeliveryTicker : public QObject {
    Q_OBJECT
public:
    explicit DeliveryTicker(Clock& clock, QObject* parent = nullptr);
    ~DeliveryTicker() override;

    Clock& clock() const { return clock_; }
    // A count-down came on screen or left it.
    void attach(QObject* shown);
    void detach(QObject* shown);
    bool isRunning() const { return timer_ != nullptr; }
    int shownCount() const { return int(shown_.size()); }
    card_paint::CardPaintCache& paintCache() { return kept_; }

Q_SIGNALS:
    void ticked();

private:
    void update();

    Clock& clock_;
    QSet<QObject*> shown_;
    std::unique_ptr<ClockTimer> timer_;
    card_paint::CardPaintCache kept_;
};

}  // namespace delivery
