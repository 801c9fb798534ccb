/*
 * Models what the customer list shows as one of six alternatives wrapped in a single state type.
 * The macro puts the customers vector first in each alternative, which lets the wrapper read the
 * list without knowing which one is active.
 */
#pragma once

#include <QString>
#include <variant>
#include <vector>

#include "features/point_of_sale/domain/entities/pos_customer_entity.h"

// Every member carries the list to show.
#define VANTO_CUSTOMERS_STATE(Name) \
    std::vector<PosCustomerEntity> customers; \
    bool operator==(const Name&) const = default; \
    QString describe() const

struct PosCustomersInitial { VANTO_CUSTOMERS_STATE(PosCustomersInitial); };
struct PosCustomersLoading { VANTO_CUSTOMERS_STATE(PosCustomersLoading); };
struct PosCustomersLoaded { VANTO_CUSTOMERS_STATE(PosCustomersLoaded); };
// The macro expands before query, so in aggregate initialisation the list comes first and the
// query second.
struct PosCustomersSearching { VANTO_CUSTOMERS_STATE(PosCustomersSearching); QString query; };
struct PosCustomersCreating { VANTO_CUSTOMERS_STATE(PosCustomersCreating); };
struct PosCustomersError { VANTO_CUSTOMERS_STATE(PosCustomersError); QString message; };

#undef VANTO_CUSTOMERS_STATE

using PosCustomersStateValue = std::variant<PosCustomersInitial, PosCustomersLoading, PosCustomersLoaded,
                                            PosCustomersSearching, PosCustomersCreating, PosCustomersError>;

struct PosCustomersState {
    PosCustomersStateValue value;

    // The lambda spells out its reference return type; with a deduced type it would return a copy,
    // and the method would hand out a reference to a dead temporary. The reference lasts only
    // until value is changed.
    const std::vector<PosCustomerEntity>& customers() const {
        return std::visit([](const auto& s) -> const std::vector<PosCustomerEntity>& { return s.customers; }, value);
    }
    bool isSearching() const { return std::holds_alternative<PosCustomersSearching>(value); }
    template <class T>
    bool is() const { return std::holds_alternative<T>(value); }
    // Gives null when another alternative is held; otherwise the pointer refers into this object
    // and must not outlive it.
    template <class T>
    const T* as() const { return std::get_if<T>(&value); }

    bool operator==(const PosCustomersState&) const = default;
    QString describe() const;
};
