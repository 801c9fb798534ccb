#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "features/orders_management/domain/entities/order_request_params.h"
#include "features/orders_management/view/state/operation_flow.h"
#include "features/orders_management/view/widgets/detail/detail_items_section.h"

class QWidget;
class OrdersBloc;

// The availability of an order's check: none selected "not_available"; every item at least at
// its ordered quantity "full_available"; otherwise "partial_available", with one line per
// selected item in item order.
ConfirmAvailabilityParams availabilityParams(const OrderEntity& order, const QList<ItemAvailability>& selection);
// Adds the check's ConfirmAvailability to the orders state holder (the one given, or the one
// provided above the context); the outcome comes back as the scope's operation flow.
void confirmItemAvailability(OrdersBloc& bloc, const OrderEntity& order, const QList<ItemAvailability>& selection);
void confirmItemAvailability(QWidget* context, const OrderEntity& order, const QList<ItemAvailability>& selection);

// The title and message of an ended operation's success.
struct SuccessCopy {
    QString title;
    QString message;  // empty for none
    bool operator==(const SuccessCopy&) const = default;
};
SuccessCopy successCopy(bool arabic, const std::optional<QString>& action, const QString& serverText);
// The text of a failure: the language's message, else the other language's, else the fixed
// "Something went wrong!".
QString failureText(bool arabic, const Failure& failure);

// Reports an ended operation once: a failure as an error flash; a success as a flash, or in a
// narrow window (below 920), for any action but "complete", as a sheet whose "Back to Orders"
// closes the sheet and then the detail page (closeDetailPage, when given). Nothing for idle or
// loading.
void showOrderOperationFeedback(QWidget* context, const OperationFlow& flow, std::function<void()> closeDetailPage = {});
