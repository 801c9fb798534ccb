/*
 * Defines the requests and notices that drive the delivery screens as plain value types, joined at
 * the end into the variant OrdersDeliveryEvent, which OrdersDeliveryBloc::onEvent receives. Each
 * struct holds just the input of its request; results appear in OrdersDeliveryState. Equality is
 * defaulted, so a new field joins the comparison by itself, while describe() has to be extended by
 * hand. A new event must also be added to the variant, and since the bloc's modeOf takes the
 * number of an alternative, inserting one in the middle shifts the numbers after it.
 */
#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <variant>

#include "features/orders_delivery/domain/entities/delivery_figures.h"
#include "features/orders_delivery/domain/entities/delivery_order.h"
#include "features/orders_delivery/domain/entities/driver_order_params.h"
#include "features/orders_delivery/view/state/orders_delivery_state.h"

// The events of the delivery state holder. Text forms print the customer's code and the collect
// token masked, and a search query as its length.
namespace delivery {

// A default event asks for the loading display but names no target: the list starts empty, which
// is neither all nor selectedStatus, so the sender has to fill it.
struct DeliveryInitialize {
    bool showLoading{true};
    QList<OrderTarget> target;
    bool operator==(const DeliveryInitialize&) const = default;
    QString describe() const;
};
// With no fields, any two of these compare equal, so equality cannot tell a repeated request from
// the first. The same holds for the other events without fields.
struct DeliveryListActiveOrders {
    bool operator==(const DeliveryListActiveOrders&) const = default;
    QString describe() const;
};
// The query is carried as given. OrdersDeliveryBloc::searchRows expects it trimmed and in lower
// case, so that step has to come between the event and the search.
struct DeliverySearchOrder {
    QString query;
    bool operator==(const DeliverySearchOrder&) const = default;
    QString describe() const;
};
struct DeliveryReturnLocalList {
    bool operator==(const DeliveryReturnLocalList&) const = default;
    QString describe() const;
};
// A change in its raw form: the type is still text, and OrdersDeliveryBloc::changeTypeFromString
// is what maps such text to an OrderChangeType. The bloc's handler for this event takes no
// emitter, unlike the one for DeliveryApplyOrderChange.
struct DeliveryRealTime {
    std::optional<QString> oldStatus;
    bool orderWithAction{true};
    ChangedOrder order;
    QString type;
    bool operator==(const DeliveryRealTime&) const = default;
    QString describe() const;
};
// The typed form of a change. It owns all its values, so the bloc can keep it in
// appliedDuringLoad_ and apply it again once a load has answered.
struct DeliveryApplyOrderChange {
    ChangedOrder order;
    OrderChangeType type{OrderChangeType::updated};
    std::optional<QString> oldStatus;
    // Starts as true, in line with OrdersDeliveryState::isWithActionStatus, which also answers
    // true when the status is absent or unlisted.
    bool orderWithAction{true};
    bool operator==(const DeliveryApplyOrderChange&) const = default;
    QString describe() const;
};
struct DeliverySelectOrder {
    ChangedOrder order;
    bool operator==(const DeliverySelectOrder&) const = default;
    QString describe() const;
};
// Carries the whole entry and not just its name, the same type that
// OrdersDeliveryState::filteredStatus holds.
struct DeliveryFilteredStatus {
    StatusEntry status;
    bool isLoad{false};
    bool operator==(const DeliveryFilteredStatus&) const = default;
    QString describe() const;
};
// Holds a full set of choices, not a difference from the earlier ones; a default OrderFilters has
// every set empty and so counts as inactive.
struct DeliveryApplyFilters {
    OrderFilters filters;
    bool operator==(const DeliveryApplyFilters&) const = default;
    QString describe() const;
};
struct DeliveryScanOrder {
    QString orderId;
    bool operator==(const DeliveryScanOrder&) const = default;
    QString describe() const;
};
// The id is a number here, while the two scan events carry text, because a scanned label need not
// hold digits.
struct DeliveryAssignPartialOrder {
    qint64 orderId{0};
    bool operator==(const DeliveryAssignPartialOrder&) const = default;
    QString describe() const;
};
// previousStatus is optional so that an unknown status stays distinct from an empty one. This is
// the one event that lets its sender choose returnToDashboard.
struct DeliveryUploadPartialOrderPod {
    OrderUploadPodParams params;
    std::optional<QString> previousStatus;
    bool returnToDashboard{false};
    bool operator==(const DeliveryUploadPartialOrderPod&) const = default;
    QString describe() const;
};
struct DeliveryCompleteOrder {
    CompleteOrderParams params;
    std::optional<QString> previousStatus;
    bool operator==(const DeliveryCompleteOrder&) const = default;
    QString describe() const;
};
struct DeliverySetOnTheWay {
    qint64 orderId{0};
    std::optional<QString> previousStatus;
    bool operator==(const DeliverySetOnTheWay&) const = default;
    QString describe() const;
};
struct DeliveryScanSubOrder {
    QString orderId;
    bool operator==(const DeliveryScanSubOrder&) const = default;
    QString describe() const;
};
struct DeliveryDeliveryIssue {
    OrderIssueParam params;
    std::optional<QString> previousStatus;
    bool operator==(const DeliveryDeliveryIssue&) const = default;
    QString describe() const;
};
// The code is held in the clear and masked only by describe(), so output meant for logs has to go
// through describe() and not read the field.
struct DeliverySendOtp {
    QString otp;
    bool operator==(const DeliverySendOtp&) const = default;
    QString describe() const;
};
struct DeliveryResendCustomerOtp {
    qint64 orderId{0};
    bool operator==(const DeliveryResendCustomerOtp&) const = default;
    QString describe() const;
};
struct DeliveryReInitialize {
    bool operator==(const DeliveryReInitialize&) const = default;
    QString describe() const;
};
struct DeliveryLoadWallet {
    bool operator==(const DeliveryLoadWallet&) const = default;
    QString describe() const;
};
// Carries no page number or cursor, so the place to continue from has to be known outside the
// event.
struct DeliveryLoadMoreWallet {
    bool operator==(const DeliveryLoadMoreWallet&) const = default;
    QString describe() const;
};
// The realtime link came back after a loss.
struct DeliveryLinkRestored {
    bool operator==(const DeliveryLinkRestored&) const = default;
    QString describe() const;
};
struct DeliveryTransferWallet {
    QString collectToken;
    bool operator==(const DeliveryTransferWallet&) const = default;
    QString describe() const;
};

using OrdersDeliveryEvent = std::variant<
    DeliveryInitialize,
    DeliveryListActiveOrders,
    DeliverySearchOrder,
    DeliveryReturnLocalList,
    DeliveryRealTime,
    DeliveryApplyOrderChange,
    DeliverySelectOrder,
    DeliveryFilteredStatus,
    DeliveryApplyFilters,
    DeliveryScanOrder,
    DeliveryAssignPartialOrder,
    DeliveryUploadPartialOrderPod,
    DeliveryCompleteOrder,
    DeliverySetOnTheWay,
    DeliveryScanSubOrder,
    DeliveryDeliveryIssue,
    DeliverySendOtp,
    DeliveryResendCustomerOtp,
    DeliveryReInitialize,
    DeliveryLoadWallet,
    DeliveryLoadMoreWallet,
    DeliveryTransferWallet,
    DeliveryLinkRestored>;

}  // namespace delivery
