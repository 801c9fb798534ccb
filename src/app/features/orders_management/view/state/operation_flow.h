#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <variant>

#include "core/helpers/failure.h"
#include "core/networking/api_response.h"
#include "features/orders_management/domain/entities/order_entity.h"

// The progress of one order operation: idle, loading (with the operation's action key, none for
// a driver assignment), loaded (the server's message, the changed order, the action key) or
// failure (the failure and the action key).
class OperationFlow {
public:
    struct Idle {
        bool operator==(const Idle&) const = default;
    };
    struct Loading {
        std::optional<QString> action;
        bool operator==(const Loading&) const = default;
    };
    struct Loaded {
        ApiResponse message;
        OrderPtr updatedOrder;
        std::optional<QString> action;
        bool operator==(const Loaded&) const = default;
    };
    struct Failed {
        Failure failure;
        std::optional<QString> action;
        bool operator==(const Failed&) const = default;
    };

    OperationFlow() = default;
    static OperationFlow idle() { return OperationFlow(Idle{}); }
    static OperationFlow loading(std::optional<QString> action) { return OperationFlow(Loading{std::move(action)}); }
    static OperationFlow loaded(ApiResponse message, OrderPtr updatedOrder, std::optional<QString> action) {
        return OperationFlow(Loaded{std::move(message), std::move(updatedOrder), std::move(action)});
    }
    static OperationFlow failure(Failure failure, std::optional<QString> action = std::nullopt) {
        return OperationFlow(Failed{std::move(failure), std::move(action)});
    }

    bool isIdle() const { return std::holds_alternative<Idle>(state_); }
    bool isLoading() const { return std::holds_alternative<Loading>(state_); }
    bool isLoaded() const { return std::holds_alternative<Loaded>(state_); }
    bool isFailure() const { return std::holds_alternative<Failed>(state_); }
    const Loading* asLoading() const { return std::get_if<Loading>(&state_); }
    const Loaded* asLoaded() const { return std::get_if<Loaded>(&state_); }
    const Failed* asFailure() const { return std::get_if<Failed>(&state_); }
    // The action key of any variant that carries one.
    std::optional<QString> action() const;

    // Calls the branch of the current variant when it is given, else orElse (always for idle).
    template <class R>
    R maybeWhen(std::function<R()> orElse, std::function<R(const std::optional<QString>&)> loading = {},
                std::function<R(const ApiResponse&, const OrderPtr&, const std::optional<QString>&)> loaded = {},
                std::function<R(const Failure&)> failure = {}) const {
        if (const Loading* l = asLoading(); l && loading) return loading(l->action);
        if (const Loaded* l = asLoaded(); l && loaded) return loaded(l->message, l->updatedOrder, l->action);
        if (const Failed* f = asFailure(); f && failure) return failure(f->failure);
        return orElse();
    }

    // "OperationFlow.loading(action: check_availability)" and so on; orders by id and status.
    QString describe() const;
    bool operator==(const OperationFlow&) const = default;

private:
    using State = std::variant<Idle, Loading, Loaded, Failed>;
    explicit OperationFlow(State state) : state_(std::move(state)) {}
    State state_{Idle{}};
};

// "OrderEntity(id: …)" or "null".
QString describeOrder(const OrderPtr& order);
