#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

#include "core/networking/http_types.h"

enum class PageMode { refresh, loadMore };

// Filters of a list, in order (each under its own query key).
using PageFilters = QueryParams;

// One page to ask for.
struct PageRequest {
    std::optional<int> page;
    std::optional<QString> cursor;
    std::optional<QString> nextUrl;  // the server's full next-page address
    int perPage = 15;
    QString search;
    PageFilters filters;

    static PageRequest first(QString search = {}, int perPage = 15, PageFilters filters = {}) {
        return PageRequest{1, std::nullopt, std::nullopt, perPage, std::move(search), std::move(filters)};
    }
    PageRequest withFilters(PageFilters replaced) const {
        PageRequest copy = *this;
        copy.filters = std::move(replaced);
        return copy;
    }

    // "per_page", "search" (when not empty), the filters (skipping null, empty text and empty list).
    QueryParams commonQueryParams() const;
    // The common part, then "cursor" and "page" when present.
    QueryParams toQueryParams() const;
    // Later pages: a page other than 1, a cursor, or a next-page address.
    bool isLaterPage() const { return (page && *page != 1) || cursor || nextUrl; }
    QString describe() const;
    bool operator==(const PageRequest&) const = default;
};

// A ready query text and an optional next-page address, for data sources that POST {"query"}.
struct ApiPaginationParams {
    std::optional<QString> nextUrl;
    QString query;

    QJsonObject toJson() const { return QJsonObject{{QStringLiteral("query"), query}}; }
    // The next-page address with the query appended (a leading "?" dropped; "&" when it has a query).
    QString nextUrlWithQuery() const;
    bool operator==(const ApiPaginationParams&) const = default;
};
