#pragma once

#include <optional>

#include "features/orders_management/view/widgets/detail/related_order_content.h"

// A main order's read-only summary from the detail slice: a bar over the content while it
// loads, a spinner while there is nothing yet, "Something went wrong!" (or the slice's error)
// when the load failed without an order; else its information, client, sub-orders (not
// openable), items and pricing. The sections take their modal styling from a 640 wide window
// and are laid out for the modal's own width.
class MainOrderDetailsModal : public QWidget {
public:
    enum class Stage { loading, error, content };

    MainOrderDetailsModal(OrderDetailSection detail, std::optional<OrderConfigEntity> config, bool compact, Clock* clock,
                          QWidget* parent = nullptr);

    Stage stage() const { return stage_; }
    bool showsLoadingBar() const { return bar_ != nullptr; }
    QString errorText() const { return error_; }
    // The section widgets of the content, in order.
    QList<QWidget*> sections() const { return sections_; }

private:
    Stage stage_ = Stage::loading;
    QWidget* bar_ = nullptr;
    QString error_;
    QList<QWidget*> sections_;
};

// Asks the state holder for the main order's detail ("order", with the parent in full as the
// seed when the sub-order carried it) and opens "Order Details" from the start side, at most
// 480 wide; the modal follows the detail slice. Returns its content.
DetailSliceFollower* showMainOrderDetail(QWidget* context, const RelatedOrderDeps& deps, std::optional<OrderConfigEntity> config,
                                         int orderId, OrderPtr seed);
