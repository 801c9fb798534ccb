#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "features/orders_management/view/utils/order_flag_ticker.h"
#include "features/orders_management/view/widgets/list/order_card_painter.h"

// One order card as a widget over the card routine. `compact` chooses the form; without it
// the window decides (desktop from 920). A tap anywhere runs the tap action. A desktop card
// listens to the flag ticker while it is shown and repaints only its flag on a tick.
class OrderCard : public QWidget {
public:
    OrderCard(OrderPtr order, OrderFlagTicker& ticker, std::function<void()> onTap, bool selected = false,
              std::optional<bool> compact = std::nullopt, QWidget* parent = nullptr);

    void setOrder(OrderPtr order);
    void setSelected(bool selected);
    const OrderPtr& order() const { return order_; }
    bool isSelected() const { return selected_; }
    OrderCardPainter::Form form() const;
    bool isListening() const { return subscription_.isActive(); }
    int ticks() const { return ticks_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateListening();

    OrderPtr order_;
    OrderFlagTicker& ticker_;
    std::function<void()> onTap_;
    bool selected_;
    std::optional<bool> compact_;
    OrderFlagTicker::Subscription subscription_;
    int ticks_ = 0;
};
