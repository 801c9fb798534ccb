#pragma once

#include <QString>
#include <optional>

#include "core/networking/paging/pagination_model.h"

// What a page says about the next one. Built from the server's page block, from a next-page
// address alone, or from a cursor (the orders lists).
struct PageMeta {
    bool hasMore = false;
    std::optional<int> currentPage;
    std::optional<QString> nextCursor;
    std::optional<QString> nextPageUrl;
    std::optional<PaginationModel> pagination;  // the page block, when the page came with one

    static PageMeta of(const PaginationModel& model) {
        return PageMeta{model.hasMore(), model.currentPage, std::nullopt, model.nextPageUrl, model};
    }
    static PageMeta fromNextUrl(std::optional<QString> nextUrl) {
        return PageMeta{nextUrl.has_value(), std::nullopt, std::nullopt, std::move(nextUrl), std::nullopt};
    }
    static PageMeta fromCursor(std::optional<QString> nextCursor) {
        return PageMeta{nextCursor.has_value(), std::nullopt, std::move(nextCursor), std::nullopt, std::nullopt};
    }
    QString describe() const;
    bool operator==(const PageMeta&) const = default;
};

// One page as a repository returns it.
template <class T>
struct Paginated {
    QList<T> items;
    PageMeta meta;
    bool operator==(const Paginated&) const = default;
};
