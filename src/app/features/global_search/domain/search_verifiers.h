#pragma once

#include <QCoroTask>
#include <functional>
#include <memory>

#include "features/global_search/domain/search_sources.h"
#include "features/global_search/domain/search_verification.h"

// The lookups of the verifiers' sources, asked at every call (none: not registered).
struct SearchSources {
    std::function<std::shared_ptr<OrderSearchSource>()> orders;
    std::function<std::shared_ptr<CustomerSearchSource>()> customers;
    std::function<std::shared_ptr<InventorySearchSource>()> inventory;
};

// Checks a palette query with the server before the palette navigates. The query is trimmed
// and not empty; each verifier sends it as data only (an encoded parameter or a digit key).
class SearchVerifiers {
public:
    explicit SearchVerifiers(SearchSources sources) : sources_(std::move(sources)) {}

    QCoro::Task<SearchVerification> orders(QString query) const;
    QCoro::Task<SearchVerification> customers(QString query) const;
    QCoro::Task<SearchVerification> inventory(QString query) const;

    // "?search_query=" + the query percent-encoded (a space as "+") + "&per_page=1".
    static QString inventoryQuery(const QString& query);
    static constexpr int kOrdersPageSize = 15;

private:
    SearchSources sources_;
};
