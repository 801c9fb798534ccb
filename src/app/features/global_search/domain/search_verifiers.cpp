/*
 * Answers whether a palette query matches anything, by asking a source that belongs to another
 * feature. Each verifier looks its source up, awaits one request and maps the result to found, not
 * found or error. The source is held in a local shared pointer, so it stays alive while the
 * request is pending.
 */
#include "features/global_search/domain/search_verifiers.h"

#include <QUrl>

#include "core/helpers/phone_key.h"

namespace {
// Null covers both an unset lookup function and a lookup that finds nothing.
template <class T>
std::shared_ptr<T> lookUp(const std::function<std::shared_ptr<T>()>& lookup) {
    return lookup ? lookup() : nullptr;
}
}  // namespace

QString SearchVerifiers::inventoryQuery(const QString& query) {
    QByteArray encoded = QUrl::toPercentEncoding(query);
    // Runs after encoding, so a typed plus is already "%2B" and cannot be confused with a space:
    // "a b+c" becomes "a%20b%2Bc", then "a+b%2Bc".
    encoded.replace("%20", "+");
    return QStringLiteral("?search_query=") + QString::fromLatin1(encoded) + QStringLiteral("&per_page=1");
}

QCoro::Task<SearchVerification> SearchVerifiers::orders(QString query) const {
    std::shared_ptr<OrderSearchSource> source = lookUp(sources_.orders);
    // Starting from an error makes a missing source an error, not a false "not found".
    SearchVerification result = SearchVerificationError{};
    if (!source) co_return result;
    OrderSearchRequest request{QStringLiteral("all"), std::move(query), kOrdersPageSize};
    Result<OrderSearchPage> page = co_await source->firstPage(std::move(request));
    if (!page) result = SearchVerificationError{page.error()};
    else if (page->empty) result = SearchVerificationNotFound{};
    else result = SearchVerificationFound{std::move(page->page)};
    co_return result;
}

QCoro::Task<SearchVerification> SearchVerifiers::customers(QString query) const {
    // A query that leaves no phone key is "not found" without any request; a count of zero keeps
    // this same starting value.
    SearchVerification result = SearchVerificationNotFound{};
    const QString key = normalizePhoneKey(query);
    if (key.isEmpty()) co_return result;
    std::shared_ptr<CustomerSearchSource> source = lookUp(sources_.customers);
    if (!source) {
        result = SearchVerificationError{};
        co_return result;
    }
    Result<std::size_t> found = co_await source->searchRemote(key);
    if (!found) result = SearchVerificationError{};  // shown as the generic message
    else if (*found > 0) result = SearchVerificationFound{};
    co_return result;
}

// Has no catch of its own, so what the source throws reaches the awaiting caller.
QCoro::Task<SearchVerification> SearchVerifiers::inventory(QString query) const {
    SearchVerification result = SearchVerificationError{};
    std::shared_ptr<InventorySearchSource> source = lookUp(sources_.inventory);
    if (!source) co_return result;
    Result<std::size_t> found = co_await source->itemCount(inventoryQuery(query));
    if (!found) result = SearchVerificationError{found.error()};
    else if (*found == 0) result = SearchVerificationNotFound{};
    else result = SearchVerificationFound{};
    co_return result;
}
