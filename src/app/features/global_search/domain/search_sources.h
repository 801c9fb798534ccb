#pragma once

#include <QCoroTask>
#include <QString>
#include <any>
#include <cstddef>

#include "core/helpers/result.h"

// What the palette's verifiers ask of other features. The composition root registers each one
// over that feature's use case; a missing one makes its verifier answer with an error.

// One page of the location's orders.
struct OrderSearchRequest {
    QString type;
    QString search;
    int pageSize = 0;
};
struct OrderSearchPage {
    bool empty = true;
    std::any page;  // the whole page result, handed on to the orders screen
};
class OrderSearchSource {
public:
    virtual ~OrderSearchSource() = default;
    virtual QCoro::Task<Result<OrderSearchPage>> firstPage(OrderSearchRequest request) = 0;
};

// The server's customer search by phone key; the number of customers found.
class CustomerSearchSource {
public:
    virtual ~CustomerSearchSource() = default;
    virtual QCoro::Task<Result<std::size_t>> searchRemote(QString phoneKey) = 0;
};

// The stock list with the query text appended; the number of items on the page. Errors that
// are not REST failures are thrown.
class InventorySearchSource {
public:
    virtual ~InventorySearchSource() = default;
    virtual QCoro::Task<Result<std::size_t>> itemCount(QString query) = 0;
};
