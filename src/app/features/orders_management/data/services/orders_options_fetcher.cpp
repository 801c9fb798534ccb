/*
 * Reads pages of filter options from endpoints whose answers differ in shape. fetchPage sends the
 * request, remoteOptionsPageOf finds the list and the paging data in the answer, and
 * normalizeBilingualNames then settles the captions. The driver variant wraps the plain fetcher
 * and adds a count to the captions of a finished page. Both public fetchers are lambdas that hold
 * the shared client and start a coroutine per call, so no state passes from one page to the next.
 */
#include "features/orders_management/data/services/orders_options_fetcher.h"

#include <QJsonArray>

#include "core/helpers/json_read.h"
#include "core/networking/rest_client.h"
#include "core/services/logging/dev_log.h"
#include "features/orders_management/data/repositories/orders_failure.h"

using namespace Qt::StringLiterals;

namespace {

const DevChannelLog& trace() {
    static const DevChannelLog channel = DevLog::channel(u"options"_s);
    return channel;
}

// Servers may send null for an absent value, so null counts as missing here.
bool present(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = object.value(key);
    return !value.isUndefined() && !value.isNull();
}

// Tries the configured key first, then "data", then "data" within "data", as in
// {"data":{"data":[...]}}. itemsPath is looked up as one top-level key. The first array found wins
// even when it is empty; with none, the list is empty.
QJsonArray optionsListOf(const QJsonObject& body, const DynamicFilterRemote& remote) {
    if (const QJsonValue items = body.value(remote.itemsPath); items.isArray()) return items.toArray();
    const QJsonValue data = body.value("data"_L1);
    if (data.isArray()) return data.toArray();
    if (data.isObject()) {
        const QJsonValue nested = data.toObject().value("data"_L1);
        if (nested.isArray()) return nested.toArray();
    }
    return {};
}

// Looks from the most specific place to the least: the configured key, "pagination", the "data"
// object, and finally the body itself, for answers that keep their page numbers at the top level.
QJsonObject pagingOf(const QJsonObject& body, const DynamicFilterRemote& remote) {
    if (remote.paginationPath)
        if (const QJsonValue paging = body.value(*remote.paginationPath); paging.isObject()) return paging.toObject();
    if (const QJsonValue paging = body.value("pagination"_L1); paging.isObject()) return paging.toObject();
    if (const QJsonValue data = body.value("data"_L1); data.isObject()) return data.toObject();
    return body;
}

// Any one sign of a further page is enough. "has_more": false does not settle the matter, since
// the page numbers are still compared: page 2 of 3 has more, page 3 of 3 has not. Without any sign
// the list ends here.
bool hasMoreOf(const QJsonObject& paging) {
    if (present(paging, "next_page_url"_L1) || present(paging, "next"_L1)) return true;
    if (paging.value("has_more"_L1) == QJsonValue(true)) return true;
    const QJsonValue current = paging.value("current_page"_L1);
    const QJsonValue last = paging.value("last_page"_L1);
    if (current.isDouble() && last.isDouble()) return current.toDouble() < last.toDouble();
    return false;
}

QCoro::Task<Result<RemoteOptionsPage>> fetchPage(std::shared_ptr<RestClient> client, DynamicFilterRemote remote, int page,
                                                 QString search) {
    // The arguments are taken by value because the coroutine still needs them after the caller's
    // expression has ended.
    RestCallOptions options;
    if (!search.isEmpty()) options.queryParams.append({u"search"_s, search});
    options.queryParams.append({u"page"_s, page});
    try {
        const HttpResponse response = co_await client->get(remote.fullUrl, std::move(options));
        RemoteOptionsPage result = remoteOptionsPageOf(response.data, remote);
        trace()(u"page %1: %2 options, more: %3"_s.arg(page).arg(result.options.size()).arg(result.hasMore));
        co_return result;
    } catch (const std::exception& e) {
        trace()(u"the options request failed"_s, QString::fromUtf8(e.what()));
        co_return std::unexpected(ordersFailureOf(e));
    }
}

// A raw "total_count" of 4 turns the caption "Sam" into "Sam · 4", and 0 is shown too. Without a
// numeric count the option stays as it was, and an unset Arabic caption stays unset.
DynamicFilterOption withBusyCount(DynamicFilterOption option) {
    if (!option.raw) return option;
    const QJsonValue count = option.raw->value("total_count"_L1);
    if (!count.isDouble()) return option;
    const QString suffix = u" · "_s + json_read::text(count);
    option.labelEn += suffix;
    if (option.labelAr) *option.labelAr += suffix;
    return option;
}

QCoro::Task<Result<RemoteOptionsPage>> fetchDriverCounts(RemoteOptionsFetcher inner, DynamicFilterRemote remote, int page,
                                                         QString search) {
    // The inner fetcher has already settled the captions. The count must come after that, because
    // normalizing rewrites captions from the raw "name" and would drop the suffix.
    Result<RemoteOptionsPage> result = co_await inner(std::move(remote), page, std::move(search));
    if (!result) co_return result;
    for (DynamicFilterOption& option : result->options) option = withBusyCount(std::move(option));
    co_return result;
}

}  // namespace

RemoteOptionsPage remoteOptionsPageOf(const QJsonValue& body, const DynamicFilterRemote& remote) {
    if (!body.isObject()) return {};
    const QJsonObject object = body.toObject();
    RemoteOptionsPage page;
    // Elements that are not objects are skipped, so a page can hold fewer options than the
    // server's list.
    for (const QJsonValue& element : optionsListOf(object, remote))
        if (element.isObject()) page.options.append(DynamicFilterOption::fromRaw(element.toObject(), remote.valuePath));
    page.hasMore = hasMoreOf(pagingOf(object, remote));
    page.options = normalizeBilingualNames(page.options);
    return page;
}

QList<DynamicFilterOption> normalizeBilingualNames(const QList<DynamicFilterOption>& options) {
    QList<DynamicFilterOption> out;
    out.reserve(options.size());
    for (const DynamicFilterOption& option : options) {
        // An option without raw data, or whose name is plain text, keeps its captions unchanged.
        const QJsonValue name = option.raw ? option.raw->value("name"_L1) : QJsonValue();
        if (!name.isObject()) {
            out.append(option);
            continue;
        }
        const QJsonObject names = name.toObject();
        auto entry = [&names](QLatin1StringView key) -> std::optional<QString> {
            const QJsonValue value = names.value(key);
            if (value.isUndefined() || value.isNull()) return std::nullopt;
            return json_read::text(value);
        };
        const std::optional<QString> en = entry("en"_L1);
        const std::optional<QString> ar = entry("ar"_L1);
        DynamicFilterOption normalized = option;
        // Each language falls back on the other: with only "ar" given, both captions take the
        // Arabic text, and with only "en" both take the English. With neither, the English caption
        // stays as it was.
        normalized.labelEn = en ? *en : ar ? *ar : option.labelEn;
        normalized.labelAr = ar ? ar : en;
        out.append(std::move(normalized));
    }
    return out;
}

RemoteOptionsFetcher ordersOptionsFetcher(std::shared_ptr<RestClient> client) {
    // The client is captured by value, so the fetcher keeps it alive for as long as it exists
    // itself.
    return [client](DynamicFilterRemote remote, int page, QString search) {
        return fetchPage(client, std::move(remote), page, std::move(search));
    };
}

RemoteOptionsFetcher driverCountsOptionsFetcher(std::shared_ptr<RestClient> client) {
    RemoteOptionsFetcher inner = ordersOptionsFetcher(std::move(client));
    return [inner](DynamicFilterRemote remote, int page, QString search) {
        return fetchDriverCounts(inner, std::move(remote), page, std::move(search));
    };
}
