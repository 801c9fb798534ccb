#include "features/global_search/domain/search_verifiers.h"

#include <QUrl>

#include "core/helpers/phone_key.h"

namespace {
template <class T>
std::shared_ptr<T> lookUp(const std::function<std::shared_ptr<T>()>& lookup) {
    return lookup ? lookup() : nullptr;
}
}  // namespace

QString SearchVerifiers::inventoryQuery(const QString& query) {
    QByteArray encoded = QUrl::toPercentEncoding(query);
    encoded.replace("%20", "+");
    return QStringLiteral("?search_query=") + QString::fromLatin1(encoded) + QStringLiteral("&per_page=1");
}

QCoro::Task<SearchVerification> SearchVerifiers::orders(QString query) const {
    std::shared_ptr<OrderSearchSource> source = lookUp(sources_.orders);
    if (!source) co_return SearchVerificationError{};
    Result<OrderSearchPage> page =
        co_await source->firstPage(OrderSearchRequest{QStringLiteral("all"), std::move(query), kOrdersPageSize});
    if (!page) co_return SearchVerificationError{page.error()};
    if (page->empty) co_return SearchVerificationNotFound{};
    co_return SearchVerificationFound{std::move(page->page)};
}

QCoro::Task<SearchVerification> SearchVerifiers::customers(QString query) const {
    const QString key = normalizePhoneKey(query);
    if (key.isEmpty()) co_return SearchVerificationNotFound{};
    std::shared_ptr<CustomerSearchSource> source = lookUp(sources_.customers);
    if (!source) co_return SearchVerificationError{};
    Result<std::size_t> found = co_await source->searchRemote(key);
    if (!found) co_return SearchVerificationError{};  // shown as the generic message
    if (*found == 0) co_return SearchVerificationNotFound{};
    co_return SearchVerificationFound{};
}

QCoro::Task<SearchVerification> SearchVerifiers::inventory(QString query) const {
    std::shared_ptr<InventorySearchSource> source = lookUp(sources_.inventory);
    if (!source) co_return SearchVerificationError{};
    Result<std::size_t> found = co_await source->itemCount(inventoryQuery(query));
    if (!found) co_return SearchVerificationError{found.error()};
    if (*found == 0) co_return SearchVerificationNotFound{};
    co_return SearchVerificationFound{};
}
