/*
 * Turns each delivery event into one line of text for people to read. A describe() method gathers
 * its fields as text, and named() wraps them as OrdersDeliveryEvent.name(fields). The small
 * helpers above the methods settle how an absent text, a bool, an order and a change type look, so
 * they read alike in every event. Nothing here changes an event or keeps state, so the methods can
 * be called in any order. A field added to an event appears in the text only once its describe()
 * is extended by hand.
 */
#include "features/orders_delivery/view/state/orders_delivery_event.h"

#include "core/helpers/secret_mask.h"

namespace delivery {

namespace {

// An absent text prints as null and an empty one as nothing, so the two stay distinct in the
// output.
QString orNull(const std::optional<QString>& text) { return text ? *text : QStringLiteral("null"); }
QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
// The generic lambda is compiled for every alternative of ChangedOrder, so a new alternative must
// offer describe() too or this stops compiling.
QString changed(const ChangedOrder& order) {
    return std::visit([](const auto& o) { return o.describe(); }, order);
}
// Both texts go into one arg call, which fills the markers in a single pass: a "%1" inside fields
// is printed as it stands and not taken for a marker.
QString named(const char* event, const QString& fields = {}) {
    return QStringLiteral("OrdersDeliveryEvent.%1(%2)").arg(QLatin1String(event), fields);
}
// There is no default case, so a compiler that warns on incomplete switches can point at a new
// enumerator; a value outside the three falls through to an empty text.
QString typeText(OrderChangeType type) {
    switch (type) {
        case OrderChangeType::created: return QStringLiteral("created");
        case OrderChangeType::updated: return QStringLiteral("updated");
        case OrderChangeType::deleted: return QStringLiteral("deleted");
    }
    return {};
}

}  // namespace

// Any target other than all prints as selectedStatus, so a further OrderTarget needs its own
// branch. An event with showLoading true and no targets reads "showLoading: true, target: []".
QString DeliveryInitialize::describe() const {
    QStringList targets;
    for (OrderTarget t : target) targets << (t == OrderTarget::all ? QStringLiteral("all") : QStringLiteral("selectedStatus"));
    return named("initialize", QStringLiteral("showLoading: %1, target: [%2]").arg(flag(showLoading), targets.join(u", ")));
}
QString DeliveryListActiveOrders::describe() const { return named("listActiveOrders"); }
QString DeliverySearchOrder::describe() const {
    return named("searchOrder", QStringLiteral("query: %1 chars").arg(query.size()));
}
QString DeliveryReturnLocalList::describe() const { return named("returnLocalList"); }
// The type is printed exactly as received, even when it names no known change, whereas
// DeliveryApplyOrderChange prints its enum through typeText.
QString DeliveryRealTime::describe() const {
    return named("realTime", QStringLiteral("oldStatus: %1, orderWithAction: %2, order: %3, type: %4")
                                 .arg(orNull(oldStatus), flag(orderWithAction), changed(order), type));
}
QString DeliveryApplyOrderChange::describe() const {
    return named("applyOrderChange", QStringLiteral("order: %1, type: %2, oldStatus: %3, orderWithAction: %4")
                                         .arg(changed(order), typeText(type), orNull(oldStatus), flag(orderWithAction)));
}
QString DeliverySelectOrder::describe() const { return named("selectOrder", QStringLiteral("order: ") + changed(order)); }
// Only the English text of the entry is shown; an entry without a string under "en" prints an
// empty status.
QString DeliveryFilteredStatus::describe() const {
    return named("filteredStatus", QStringLiteral("status: %1, isLoad: %2")
                                       .arg(status.value(QLatin1String("en")).toString(), flag(isLoad)));
}
QString DeliveryApplyFilters::describe() const { return named("applyFilters", QStringLiteral("filters: ") + filters.describe()); }
// A scanned code is whatever the label holds: its length only.
QString DeliveryScanOrder::describe() const {
    return named("scanOrder", QStringLiteral("orderId: %1 chars").arg(orderId.size()));
}
QString DeliveryAssignPartialOrder::describe() const {
    return named("assignPartialOrder", QStringLiteral("orderId: %1").arg(orderId));
}
QString DeliveryUploadPartialOrderPod::describe() const {
    return named("uploadPartialOrderPOD", QStringLiteral("params: %1, previousStatus: %2, returnToDashboard: %3")
                                              .arg(params.describe(), orNull(previousStatus), flag(returnToDashboard)));
}
QString DeliveryCompleteOrder::describe() const {
    return named("completeOrder",
                 QStringLiteral("params: %1, previousStatus: %2").arg(params.describe(), orNull(previousStatus)));
}
QString DeliverySetOnTheWay::describe() const {
    // The number is filled in before the text, so a percent sign in previousStatus is not scanned
    // for markers again.
    return named("setOnTheWay", QStringLiteral("orderId: %1, previousStatus: %2").arg(orderId).arg(orNull(previousStatus)));
}
QString DeliveryScanSubOrder::describe() const {
    return named("scanSubOrder", QStringLiteral("orderId: %1 chars").arg(orderId.size()));
}
QString DeliveryDeliveryIssue::describe() const {
    return named("deliveryIssue",
                 QStringLiteral("params: %1, previousStatus: %2").arg(params.describe(), orNull(previousStatus)));
}
QString DeliverySendOtp::describe() const { return named("sendOTP", QStringLiteral("otp: ") + maskSecret(otp)); }
QString DeliveryResendCustomerOtp::describe() const {
    return named("resendCustomerOtp", QStringLiteral("orderId: %1").arg(orderId));
}
QString DeliveryReInitialize::describe() const { return named("reInitialize"); }
QString DeliveryLoadWallet::describe() const { return named("loadWallet"); }
QString DeliveryLinkRestored::describe() const { return named("linkRestored"); }
QString DeliveryLoadMoreWallet::describe() const { return named("loadMoreWallet"); }
QString DeliveryTransferWallet::describe() const {
    return named("transferWallet", QStringLiteral("collectToken: ") + maskSecret(collectToken));
}

}  // namespace delivery
