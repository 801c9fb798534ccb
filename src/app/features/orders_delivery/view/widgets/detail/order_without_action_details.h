#pragma once

#include <QDateTime>
#include <QScrollArea>
#include <optional>
#include <variant>

#include "features/orders_delivery/domain/entities/delivery_order.h"
#include "features/orders_delivery/view/widgets/detail/delivery_dates.h"

namespace delivery {

// The payment method name ("—" without one) and, with a customer method, " (Cash)" or " (Card)".
QString paymentLabelOf(const Order& order, bool arabic);

// The read-only body for an order or sub-order whose work is over: its facts, shipping and
// route, the outcome (delivery proof or reported issue) and the items.
class OrderWithoutActionDetails : public QScrollArea {
public:
    explicit OrderWithoutActionDetails(std::variant<Order, SubOrder> order, QWidget* parent = nullptr);
    // The section titles shown, top to bottom.
    QStringList sectionTitles() const;
    // The value of the row with this label, when shown.
    std::optional<QString> rowValue(const QString& label) const;

private:
    void retranslate();
    std::variant<Order, SubOrder> order_;
    QWidget* body_ = nullptr;
};

}  // namespace delivery
