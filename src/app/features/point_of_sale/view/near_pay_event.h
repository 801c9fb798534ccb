/*
 * Defines what goes into the card terminal's state holder and what comes out, as two closed sets
 * of small value types. A macro gives each struct its equality and its describe() declaration, and
 * is undefined once the last struct is done. The two variants gather the structs, and maybeWhen()
 * picks a callback by the state held. A new event or state needs its struct, a place in the
 * variant and a describe() body.
 */
#pragma once

#include <QString>
#include <optional>
#include <variant>

#include "core/helpers/money.h"

// Equality compares all fields, so two states of one type with the same contents are equal. No
// constructor is declared, so the structs stay aggregates: brace values follow field order, and
// swapping two QString fields would still compile. The last semicolon is left to the place of use.
#define VANTO_NEAR_PAY_VALUE(Name) \
    bool operator==(const Name&) const = default; \
    QString describe() const

struct NearPayInitialize {
    QString authType;
    QString authValue;
    QString environment;
    QString locale;
    VANTO_NEAR_PAY_VALUE(NearPayInitialize);
};
struct NearPayReInitialize { VANTO_NEAR_PAY_VALUE(NearPayReInitialize); };
struct NearPayProcessTender {
    QString tenderId;
    Money amount;
    VANTO_NEAR_PAY_VALUE(NearPayProcessTender);
};
struct NearPayRetryTender {
    QString tenderId;
    Money amount;
    VANTO_NEAR_PAY_VALUE(NearPayRetryTender);
};
struct NearPayReverseTender {
    QString tenderId;
    // nullopt and a present but empty string compare as different.
    std::optional<QString> transactionUuid;
    VANTO_NEAR_PAY_VALUE(NearPayReverseTender);
};
// The PIN is masked in the text form.
struct NearPayReconcile {
    QString adminPin;
    VANTO_NEAR_PAY_VALUE(NearPayReconcile);
};
struct NearPayDismiss { VANTO_NEAR_PAY_VALUE(NearPayDismiss); };
using NearPayEvent = std::variant<NearPayInitialize, NearPayReInitialize, NearPayProcessTender, NearPayRetryTender,
                                  NearPayReverseTender, NearPayReconcile, NearPayDismiss>;

// First in the state variant, so a default-constructed NearPayState holds this one.
struct NearPayUninitialized { VANTO_NEAR_PAY_VALUE(NearPayUninitialized); };
struct NearPayInitializing { VANTO_NEAR_PAY_VALUE(NearPayInitializing); };
struct NearPayInitFailed {
    QString message;
    VANTO_NEAR_PAY_VALUE(NearPayInitFailed);
};
struct NearPayReady { VANTO_NEAR_PAY_VALUE(NearPayReady); };
struct NearPayProcessing {
    QString tenderId;
    VANTO_NEAR_PAY_VALUE(NearPayProcessing);
};
struct NearPayPurchaseApproved {
    QString tenderId;
    std::optional<QString> transactionUuid;
    VANTO_NEAR_PAY_VALUE(NearPayPurchaseApproved);
};
struct NearPayPurchaseFailed {
    QString tenderId;
    QString message;
    // Failures count as retryable unless the sender says otherwise.
    bool canRetry = true;
    VANTO_NEAR_PAY_VALUE(NearPayPurchaseFailed);
};
struct NearPayReversalSucceeded {
    QString tenderId;
    VANTO_NEAR_PAY_VALUE(NearPayReversalSucceeded);
};
struct NearPayReversalFailed {
    QString tenderId;
    QString message;
    VANTO_NEAR_PAY_VALUE(NearPayReversalFailed);
};
struct NearPayReconciling { VANTO_NEAR_PAY_VALUE(NearPayReconciling); };
struct NearPayReconciled { VANTO_NEAR_PAY_VALUE(NearPayReconciled); };
struct NearPayReconcileFailed {
    QString message;
    VANTO_NEAR_PAY_VALUE(NearPayReconcileFailed);
};

#undef VANTO_NEAR_PAY_VALUE

using NearPayState =
    std::variant<NearPayUninitialized, NearPayInitializing, NearPayInitFailed, NearPayReady, NearPayProcessing,
                 NearPayPurchaseApproved, NearPayPurchaseFailed, NearPayReversalSucceeded, NearPayReversalFailed,
                 NearPayReconciling, NearPayReconciled, NearPayReconcileFailed>;

// Calls the callback given for the state's type, else the fallback.
template <class Fallback, class... Callbacks>
auto maybeWhen(const NearPayState& state, Fallback fallback, Callbacks... callbacks) {
    // Inherits from the callbacks and merges their call operators into one overload set. They must
    // therefore be class types such as lambdas; a plain function pointer cannot be a base.
    struct Overload : Callbacks... {
        using Callbacks::operator()...;
    };
    // Being const, it can call only const call operators: a mutable lambda would count as no match
    // and its state would go to the fallback.
    const Overload overload{callbacks...};
    return std::visit(
        [&](const auto& s) {
            // Decided at compile time for each state type. With a single callback taking const
            // NearPayReady&, ready reaches it and the other states reach the fallback. std::visit
            // needs one return type throughout, so callbacks and fallback must return the same
            // type.
            if constexpr (std::is_invocable_v<const Overload&, decltype(s)>) return overload(s);
            else return fallback();
        },
        state);
}
