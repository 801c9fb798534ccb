#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "features/orders_delivery/view/widgets/shared/order_status_style.h"

class KitText;

namespace delivery {

class DeliveryTicker;

// A status pill: a dot and the style's label in the tone over its tint (the tone at 18 % in
// dark, where the fixed tint would be a light island).
class OrderStatusChip : public QWidget {
public:
    OrderStatusChip(std::optional<QString> status, std::optional<QString> localizedStatus, bool dense,
                    QWidget* parent = nullptr);
    OrderStatusStyle style() const { return OrderStatusStyle::fromStatus(this, localized_, status_); }
    QString label() const;
    void setStatus(std::optional<QString> status, std::optional<QString> localizedStatus);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();
    std::optional<QString> status_;
    std::optional<QString> localized_;
    bool dense_ = true;
    KitText* label_;
};

// The count-down pill of an order card: the remaining time in its urgency's colours, or
// "Time Left" once the end has passed; hidden for an end that is no date.
class TimerPill : public QWidget {
public:
    TimerPill(std::shared_ptr<const DeliveryPeriod> period, DeliveryTicker& ticker, QWidget* parent = nullptr);
    std::optional<TimerPillReading> reading() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    std::shared_ptr<const DeliveryPeriod> period_;
    QPointer<DeliveryTicker> ticker_;
    KitText* text_;
};

// Origin above destination beside a hollow and a filled dot joined by a line.
class OrderRouteLine : public QWidget {
public:
    OrderRouteLine(QString source, QString destination, QColor color, int destinationMaxLines,
                   QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    KitText* source_;
    KitText* destination_;
};

}  // namespace delivery
