#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "features/orders_delivery/domain/entities/delivery_order.h"
#include "features/orders_delivery/view/widgets/list/order_card_painter.h"

namespace delivery {

class DeliveryTicker;
class OrdersDeliveryBloc;

// One order of the delivery list, painted by OrderCardPainter; the whole card is one tap
// target: `onTap` first, then (with openDetailsOnTap) `openDetails` with the order. Each beat of
// the ticker repaints the count-down pill only.
class OrderCard : public QWidget {
public:
    struct Options {
        std::function<void()> onTap;
        bool isSelected = false;
        bool openDetailsOnTap = false;
        std::function<void(const Order&)> openDetails;  // pushes the details page
        std::optional<QList<SubOrder>> sections;         // an on-site order's sub-orders
    };
    OrderCard(Order order, Options options, DeliveryTicker& ticker, QWidget* parent = nullptr);

    const Order& order() const { return order_; }
    QStringList texts() const;
    QRect pillRect() const;
    void tap();

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    OrderCardPainter::OrderInput input() const;
    // The ticker's, shared by the cards of its view; the card's own once the ticker has gone.
    card_paint::CardPaintCache& cache() const;

    Order order_;
    Options options_;
    QPointer<DeliveryTicker> ticker_;
    mutable card_paint::CardPaintCache kept_;
};

// A parent order's sub-orders: a header and one sub-card per sub-order. A sub-card's tap runs
// `onHeaderTap` when given; otherwise it selects the sub-order and (with openDetailsOnTap)
// calls `openDetails` with it.
class PartialOrderCard : public QWidget {
public:
    struct Options {
        std::optional<qint64> selectedSubOrderId;
        bool openDetailsOnTap = false;
        std::function<void()> onHeaderTap;
        std::function<void(const SubOrder&)> openDetails;  // goes to the details page
    };
    PartialOrderCard(SubGroup group, Options options, OrdersDeliveryBloc& bloc, QWidget* parent = nullptr);

    const SubGroup& group() const { return group_; }
    QStringList texts() const;
    // Taps the header or the sub-card of this id.
    void tapAt(const CardHit& hit);
    // Where the sub-card of this id lies.
    QPoint pointOf(qint64 subOrderId) const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    OrderCardPainter::GroupInput input() const;

    SubGroup group_;
    Options options_;
    QPointer<OrdersDeliveryBloc> bloc_;
    mutable card_paint::CardPaintCache kept_;
};

}  // namespace delivery
