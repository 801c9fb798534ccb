#pragma once

#include <QString>
#include <optional>

// Labels of payment and shipping methods: the short forms on cards, table cells and header
// chips, the long forms in the detail's fields. An unknown method is shown as it came.
namespace order_method_labels {

// Compared trimmed; no method gives an empty text.
QString shippingMethodLabel(bool arabic, const std::optional<QString>& method, bool isShort = false);
QString paymentMethodLabel(bool arabic, const QString& method, bool isShort = false);
// An item's type ("simple"...); colours stay keyed on the type as it came.
QString itemTypeLabel(bool arabic, const QString& type);

}  // namespace order_method_labels
