#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "features/orders_delivery/domain/entities/delivery_order.h"

class KitText;
class LottieView;

namespace delivery {

class DeliveryTicker;

// An outlined strip: an animation (35 high), the message, and a text link when both a label
// and an action are given.
class OrderActionBanner : public QWidget {
public:
    OrderActionBanner(const QString& animationPath, const QString& message, const QString& actionLabel,
                      std::function<void()> action, QWidget* parent = nullptr);
    bool hasLink() const { return link_ != nullptr; }
    LottieView* animation() const { return animation_; }
    QWidget* link() const { return link_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LottieView* animation_ = nullptr;
    QWidget* link_ = nullptr;
};

// The live count-down of a delivery window: "00:00:00" once passed, "—" for an unreadable end,
// redrawn on each beat while shown, in the caller's colour.
class DeliveryTimer : public QWidget {
public:
    DeliveryTimer(std::shared_ptr<const DeliveryPeriod> period, DeliveryTicker& ticker, QColor color,
                  QWidget* parent = nullptr);
    QString text() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    std::shared_ptr<const DeliveryPeriod> period_;
    QPointer<DeliveryTicker> ticker_;
    KitText* text_;
};

}  // namespace delivery
