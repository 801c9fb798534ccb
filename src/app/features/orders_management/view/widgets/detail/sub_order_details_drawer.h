#pragma once

#include <optional>

#include "features/orders_management/view/widgets/detail/related_order_content.h"

// A sub-order's read-only summary: a bar while it loads, its information (id, creation time,
// driver and phone), where it goes from and to, the pickup QR when it has one, and its items.
// Given a main order, the driver, phone and places read "—".
class SubOrderDetailsDrawer : public QWidget {
public:
    SubOrderDetailsDrawer(OrderPtr order, std::optional<OrderConfigEntity> config, bool loading, bool compact,
                          const RelatedOrderDeps& deps, QWidget* parent = nullptr);

    bool showsLoadingBar() const { return bar_ != nullptr; }
    QList<QWidget*> sections() const { return sections_; }

private:
    QWidget* bar_ = nullptr;
    QList<QWidget*> sections_;
};

// What the drawer shows while the slice holds no order: a centred spinner in a box 480 wide
// (compact: full width, 160 high).
QWidget* subOrderDetailSpinner(bool compact, QWidget* parent = nullptr);

// Asks the state holder for the order's detail (seeded with it) and opens "Sub Order Details"
// from the start side, at most 480 wide: a spinner until the slice holds an order, then the
// drawer over it. Returns its content.
DetailSliceFollower* showSubOrderDetail(QWidget* context, const RelatedOrderDeps& deps, std::optional<OrderConfigEntity> config,
                                        OrderPtr order);
