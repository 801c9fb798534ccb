#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>
#include <variant>

#include "core/helpers/failure.h"
#include "core/networking/paging/paged_async.h"
#include "features/orders_delivery/domain/entities/delivery_figures.h"
#include "features/orders_delivery/domain/entities/delivery_order.h"
#include "features/orders_delivery/domain/entities/driver_action_response.h"
#include "features/orders_delivery/domain/entities/wallet.h"

namespace delivery {

// A failure kept in a state: compared by identity, so an equal second failure is a new state.
using FailurePtr = std::shared_ptr<const Failure>;

// The visible list of the delivery screen.
class OrdersListState {
public:
    struct Initial {
        bool operator==(const Initial&) const = default;
    };
    struct Loading {
        bool operator==(const Loading&) const = default;
    };
    struct Loaded {
        QList<BaseOrder> list;
        bool operator==(const Loaded&) const = default;
    };
    struct Error {
        FailurePtr failure;
        bool operator==(const Error&) const = default;
    };

    OrdersListState() = default;
    static OrdersListState initial() { return OrdersListState(Initial{}); }
    static OrdersListState loading() { return OrdersListState(Loading{}); }
    static OrdersListState loaded(QList<BaseOrder> list) { return OrdersListState(Loaded{std::move(list)}); }
    static OrdersListState error(Failure failure) {
        return OrdersListState(Error{std::make_shared<const Failure>(std::move(failure))});
    }

    bool isInitial() const { return std::holds_alternative<Initial>(value_); }
    bool isLoading() const { return std::holds_alternative<Loading>(value_); }
    const Loaded* asLoaded() const { return std::get_if<Loaded>(&value_); }
    const Error* asError() const { return std::get_if<Error>(&value_); }
    // The rows when loaded, else none.
    QList<BaseOrder> listOrEmpty() const { return asLoaded() ? asLoaded()->list : QList<BaseOrder>(); }

    bool operator==(const OrdersListState&) const = default;
    QString describe() const;  // rows as a count

private:
    explicit OrdersListState(std::variant<Initial, Loading, Loaded, Error> value) : value_(std::move(value)) {}
    std::variant<Initial, Loading, Loaded, Error> value_{Initial{}};
};

// The filter sheet's choices.
struct OrderFilters {
    QSet<OrderKind> kinds;
    QSet<OrderPaymentFilter> payments;
    QSet<QString> locations;             // destination keys: English city "|" English district
    QSet<QString> responsibleLocations;  // pick-up location ids in decimal
    QSet<QString> statuses;              // English status texts

    int activeCount() const;
    bool isActive() const { return activeCount() > 0; }
    bool operator==(const OrderFilters&) const = default;
    QString describe() const;
};

// The progress and outcome of the running driver operation.
class OperationFlow {
public:
    struct Idle {
        bool operator==(const Idle&) const = default;
    };
    struct Loading {
        bool operator==(const Loading&) const = default;
    };
    struct Loaded {
        DriverActionResponse resp;
        std::optional<ChangedOrder> updatedOrder;
        bool triggerOnDashboard = false;
        bool operator==(const Loaded&) const = default;
    };
    struct FailureOutcome {
        FailurePtr failure;
        QString icon;
        bool triggerOnDashboard = false;
        bool operator==(const FailureOutcome&) const = default;
    };

    OperationFlow() = default;
    static OperationFlow idle() { return OperationFlow(Idle{}); }
    static OperationFlow loading() { return OperationFlow(Loading{}); }
    static OperationFlow loaded(DriverActionResponse resp, std::optional<ChangedOrder> updatedOrder, bool trigger) {
        return OperationFlow(Loaded{std::move(resp), std::move(updatedOrder), trigger});
    }
    static OperationFlow failure(Failure failure, bool trigger) {
        QString icon = failure.icon;
        return OperationFlow(FailureOutcome{std::make_shared<const Failure>(std::move(failure)), std::move(icon), trigger});
    }

    bool isIdle() const { return std::holds_alternative<Idle>(value_); }
    bool isLoading() const { return std::holds_alternative<Loading>(value_); }
    const Loaded* asLoaded() const { return std::get_if<Loaded>(&value_); }
    const FailureOutcome* asFailure() const { return std::get_if<FailureOutcome>(&value_); }

    // The callback of the current member, else orElse.
    template <class R, class OnLoading, class OnLoaded, class OnFailure, class OrElse>
    R maybeMap(OnLoading loading, OnLoaded loaded, OnFailure failure, OrElse orElse) const {
        if (isLoading()) return loading();
        if (const Loaded* l = asLoaded()) return loaded(*l);
        if (const FailureOutcome* f = asFailure()) return failure(*f);
        return orElse();
    }
    // The callback of the current member; none for idle.
    template <class R, class OnLoading, class OnLoaded, class OnFailure>
    std::optional<R> mapOrNull(OnLoading loading, OnLoaded loaded, OnFailure failure) const {
        if (isLoading()) return loading();
        if (const Loaded* l = asLoaded()) return loaded(*l);
        if (const FailureOutcome* f = asFailure()) return failure(*f);
        return std::nullopt;
    }

    bool operator==(const OperationFlow&) const = default;
    QString describe() const;

private:
    explicit OperationFlow(std::variant<Idle, Loading, Loaded, FailureOutcome> value) : value_(std::move(value)) {}
    std::variant<Idle, Loading, Loaded, FailureOutcome> value_{Idle{}};
};

// The wallet screen's part of the state.
struct WalletSection {
    PagedAsync<Transaction> transactions;
    QString balance;
    Money cash;
    Money credit;
    bool isTransferring = false;
    std::optional<DriverActionResponse> transferResp;
    FailurePtr transferError;

    bool operator==(const WalletSection&) const = default;
    QString describe() const;
};

// One destination choice of the filter sheet; its key is "English city|English district".
struct DeliveryDestinationFilterOption {
    std::shared_ptr<const LocalizedNames> city;
    std::shared_ptr<const LocalizedNames> district;

    QString key() const { return city->englishName + u'|' + district->englishName; }
    bool operator==(const DeliveryDestinationFilterOption& other) const { return key() == other.key(); }
};

// The destination key of a drop-off point.
QString destinationKeyOf(const ShippingLocation& point);

struct OrdersDeliveryState {
    OrdersListState activeOrders;
    OrdersListState orderSelect;
    std::optional<ChangedOrder> selectedOrder;
    bool activeSearch = false;
    StatusEntry filteredStatus = allStatusEntry();
    QList<BaseOrder> ordersWithAction;
    QList<BaseOrder> ordersWithoutAction;
    QList<StatusEntry> statuses;
    Statistics statistics;
    WalletBalance walletBalance;
    OperationFlow action;
    std::optional<QString> customerOtp;
    WalletSection wallet;
    OrderFilters filters;

    // Whether an order in this English status belongs to the with-action list: true for none,
    // for a status the last load did not list, and for a "with_action" entry.
    bool isWithActionStatus(const std::optional<QString>& status) const;
    // The distinct pick-up points, with-action list first, each id once.
    QList<std::shared_ptr<const ShippingLocation>> availableResponsibleLocations() const;
    // The distinct drop-off points with English city and district names, each key once.
    QList<DeliveryDestinationFilterOption> availableDestinations() const;

    bool operator==(const OrdersDeliveryState&) const = default;
    // Every field; lists as counts and ids, the search and codes never in the clear.
    QString describe() const;
};

}  // namespace delivery
