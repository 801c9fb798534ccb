#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "features/orders_delivery/view/state/orders_delivery_bloc.h"
#include "ui_kit/widgets/modals/app_modal.h"

namespace delivery {

// Calls back on each change of the delivery state's shared operation slot (`action`), by value,
// while the owner lives. Screens read the slot's outcome together with their own flag.
class OperationFollower : public QObject {
public:
    using Handler = std::function<void(const OperationFlow& action)>;
    OperationFollower(OrdersDeliveryBloc& bloc, QObject* owner, Handler onChange);

    const OperationFlow& last() const { return last_; }

private:
    QPointer<OrdersDeliveryBloc> bloc_;
    Handler onChange_;
    OperationFlow last_;
};

// A view's own operation: `loading` follows every change of the shared slot, and `pending`
// holds from the view's press until the next outcome, so a second press sends nothing.
struct OperationProgress {
    bool loading = false;
    bool pending = false;
    // Applies a change of the slot; the failure when the change is one.
    const Failure* follow(const OperationFlow& action);
};

// Opens the content in the adaptive modal over the opener (the content is deleted when the
// opener has gone first).
void openAdaptiveModal(QWidget* opener, QWidget* content, AdaptiveModalOptions options);

// The failure's message in the language asked for; empty when it has none there.
QString failureMessageIn(const Failure& failure, bool arabic);

}  // namespace delivery
