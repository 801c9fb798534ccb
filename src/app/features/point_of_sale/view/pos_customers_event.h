/*
 * Defines the inputs of the customer list as small value types gathered in one variant. Each type
 * carries just the data of its event, and the shared macro gives it memberwise equality and a text
 * form. The macro is undefined again after the last type, so it does not leak into files that
 * include this one.
 */
#pragma once

#include <QString>
#include <optional>
#include <variant>
#include <vector>

#include "features/point_of_sale/domain/entities/pos_customer_entity.h"

// Text forms give names, phones, e-mails and queries by their length only.
#define VANTO_CUSTOMERS_EVENT(Name) \
    bool operator==(const Name&) const = default; \
    QString describe() const

struct PosCustomersStarted { VANTO_CUSTOMERS_EVENT(PosCustomersStarted); };
struct PosCustomersSearched { QString query; VANTO_CUSTOMERS_EVENT(PosCustomersSearched); };
struct PosCustomersSearchCleared { VANTO_CUSTOMERS_EVENT(PosCustomersSearchCleared); };
struct PosCustomersCreateRequested {
    QString phoneNumber;
    QString firstName;
    QString lastName;
    std::optional<QString> email;
    VANTO_CUSTOMERS_EVENT(PosCustomersCreateRequested);
};
// Carries a whole list by value, so the event stays valid whatever happens to the source of the
// list.
struct PosCustomersUpdated { std::vector<PosCustomerEntity> customers; VANTO_CUSTOMERS_EVENT(PosCustomersUpdated); };
struct PosCustomersStreamFailed { QString message; VANTO_CUSTOMERS_EVENT(PosCustomersStreamFailed); };

#undef VANTO_CUSTOMERS_EVENT

using PosCustomersEvent = std::variant<PosCustomersStarted, PosCustomersSearched, PosCustomersSearchCleared,
                                       PosCustomersCreateRequested, PosCustomersUpdated, PosCustomersStreamFailed>;

// The list a state shows, in its text form.
QString describeCustomers(const std::vector<PosCustomerEntity>& customers);
