/*
 * Builds the query parameters and next-page addresses that paged lists send, and the texts that
 * describe requests and page metas. The common parameters come first and the position (cursor,
 * page) is added after them, so a caller following a next-page address can use the common part
 * alone.
 */
#include "core/networking/paging/page_request.h"

#include <QJsonArray>

#include "core/helpers/json_read.h"
#include "core/networking/paging/page_meta.h"

namespace {
// Only missing or empty values count as empty; false and 0 are real filter values and are sent.
bool isEmptyFilter(const QJsonValue& value) {
    return value.isNull() || value.isUndefined() || (value.isString() && value.toString().isEmpty()) ||
           (value.isArray() && value.toArray().isEmpty());
}
QString textOf(const std::optional<QString>& v) { return v ? *v : QStringLiteral("null"); }
}  // namespace

QueryParams PageRequest::commonQueryParams() const {
    QueryParams params;
    params.append({QStringLiteral("per_page"), perPage});
    if (!search.isEmpty()) params.append({QStringLiteral("search"), search});
    for (const auto& [key, value] : filters)
        if (!isEmptyFilter(value)) setParam(params, key, value);
    return params;
}

QueryParams PageRequest::toQueryParams() const {
    QueryParams params = commonQueryParams();
    if (cursor) params.append({QStringLiteral("cursor"), *cursor});
    if (page) params.append({QStringLiteral("page"), *page});
    return params;
}

QString PageRequest::describe() const {
    return QStringLiteral("PageRequest(page: %1, cursor: %2, nextUrl: %3, perPage: %4, search: %5, filters: %6)")
        .arg(page ? QString::number(*page) : QStringLiteral("null"), textOf(cursor), textOf(nextUrl))
        .arg(perPage)
        .arg(search, encodeQuery(filters));
}

QString ApiPaginationParams::nextUrlWithQuery() const {
    QString base = nextUrl.value_or(QString());
    // Only one leading "?" is dropped. With "/list?page=2" and "?q=a" the result is
    // "/list?page=2&q=a"; with "/list" it is "/list?q=a".
    QString tail = query.startsWith(u'?') ? query.mid(1) : query;
    if (tail.isEmpty()) return base;
    return base + (base.contains(u'?') ? u'&' : u'?') + tail;
}

QString PageMeta::describe() const {
    return QStringLiteral("PageMeta(hasMore: %1, currentPage: %2, nextCursor: %3, nextPageUrl: %4)")
        .arg(hasMore ? QStringLiteral("true") : QStringLiteral("false"),
             currentPage ? QString::number(*currentPage) : QStringLiteral("null"), textOf(nextCursor),
             textOf(nextPageUrl));
}
