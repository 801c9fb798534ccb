/*
 * Reads the action key out of an operation's progress and prints that progress as text, trying the
 * variants in turn and treating idle as what remains.
 */
#include "features/orders_management/view/state/operation_flow.h"

namespace {
QString text(const std::optional<QString>& value) { return value.value_or(QStringLiteral("null")); }
}  // namespace

QString describeOrder(const OrderPtr& order) { return order ? order->describe() : QStringLiteral("null"); }

// An empty result has two meanings: the flow is idle, or its variant carries no key, as when a
// driver assignment is loading.
std::optional<QString> OperationFlow::action() const {
    if (const Loading* l = asLoading()) return l->action;
    if (const Loaded* l = asLoaded()) return l->action;
    if (const Failed* f = asFailure()) return f->action;
    return std::nullopt;
}

// A missing key or order prints as "null".
QString OperationFlow::describe() const {
    if (const Loading* l = asLoading()) return QStringLiteral("OperationFlow.loading(action: %1)").arg(text(l->action));
    if (const Loaded* l = asLoaded())
        return QStringLiteral("OperationFlow.loaded(message: %1, updatedOrder: %2, action: %3)")
            .arg(l->message.describe(), describeOrder(l->updatedOrder), text(l->action));
    if (const Failed* f = asFailure())
        return QStringLiteral("OperationFlow.failure(failure: %1, action: %2)").arg(f->failure.describe(), text(f->action));
    return QStringLiteral("OperationFlow.idle()");
}
