/*
 * Holds the state of a paged list as exactly one of four alternatives and works out from it which
 * page to ask for next. A load asks resolveNext for a request, shows either the loading state or
 * the loaded items with the loading-more flag, and then replaces the state with a loaded or error
 * one. States are values: withLoadingMore returns a changed copy, and the object itself offers no
 * setters. PagedSlice adds the search, filters and sort that belong to the list.
 */
#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <variant>

#include "core/helpers/describe.h"
#include "core/helpers/type_name.h"
#include "core/helpers/failure.h"
#include "core/networking/paging/page_meta.h"
#include "core/networking/paging/page_request.h"

// The state of one paged list: idle, loading (first page), loaded, or error. M is the page meta
// the list keeps (PageMeta or a type derived from it).
template <class T, class M = PageMeta>
class PagedAsync {
public:
    struct Idle {
        bool operator==(const Idle&) const = default;
    };
    struct Loading {
        bool operator==(const Loading&) const = default;
    };
    struct Loaded {
        QList<T> items;
        M meta;
        // True while a further page is being fetched; the items already loaded stay visible
        // meanwhile.
        bool isLoadingMore = false;
        bool operator==(const Loaded&) const = default;
    };
    struct Error {
        Failure failure;
        bool operator==(const Error&) const = default;
    };

    PagedAsync() = default;
    static PagedAsync idle() { return PagedAsync(Idle{}); }
    static PagedAsync loading() { return PagedAsync(Loading{}); }
    static PagedAsync loaded(QList<T> items, M meta, bool isLoadingMore = false) {
        return PagedAsync(Loaded{std::move(items), std::move(meta), isLoadingMore});
    }
    static PagedAsync error(Failure failure) { return PagedAsync(Error{std::move(failure)}); }

    bool isIdle() const { return std::holds_alternative<Idle>(state_); }
    bool isLoading() const { return std::holds_alternative<Loading>(state_); }
    bool isLoaded() const { return std::holds_alternative<Loaded>(state_); }
    bool isError() const { return std::holds_alternative<Error>(state_); }
    // Null in any other state. The pointer refers into this object, so it must not outlive it or
    // an assignment to it.
    const Loaded* asLoaded() const { return std::get_if<Loaded>(&state_); }
    const Error* asError() const { return std::get_if<Error>(&state_); }

    QList<T> itemsOrEmpty() const { return isLoaded() ? asLoaded()->items : QList<T>(); }
    // False in the idle, loading and error states too, so a false result does not mean that more
    // pages exist.
    bool hasReachedMax() const { return isLoaded() && !asLoaded()->meta.hasMore; }
    // The loading-more check keeps a second next-page request from starting on a state that
    // already waits for one.
    bool canLoadMore() const { return isLoaded() && !asLoaded()->isLoadingMore && asLoaded()->meta.hasMore; }
    bool isLoadingMore() const { return isLoaded() && asLoaded()->isLoadingMore; }
    std::optional<M> meta() const { return isLoaded() ? std::optional<M>(asLoaded()->meta) : std::nullopt; }

    // A copy with the loading-more flag set (states other than loaded are returned unchanged).
    PagedAsync withLoadingMore(bool flag) const {
        if (!isLoaded()) return *this;
        Loaded copy = *asLoaded();
        copy.isLoadingMore = flag;
        return PagedAsync(std::move(copy));
    }

    // Calls the function for the current state.
    template <class OnIdle, class OnLoading, class OnLoaded, class OnError>
    auto when(OnIdle idle, OnLoading loading, OnLoaded loaded, OnError error) const {
        // The return type is deduced from all four calls, so the four functions must return the
        // same type.
        if (isIdle()) return idle();
        if (isLoading()) return loading();
        if (const Loaded* l = asLoaded()) return loaded(l->items, l->meta, l->isLoadingMore);
        // Only the error alternative is left here, so asError is not null.
        return error(asError()->failure);
    }

    // The next request for the mode, or none when there is nothing to load.
    std::optional<PageRequest> resolveNext(PageMode mode, int perPage, QString search = {},
                                           PageFilters filters = {}) const {
        // A refresh ignores the current state and starts at page 1, even while another load is
        // marked as running.
        if (mode == PageMode::refresh) return PageRequest::first(std::move(search), perPage, std::move(filters));
        // Idle, loading and error states end here as well, so a list needs a loaded first page
        // before it can load more.
        if (!canLoadMore()) return std::nullopt;
        // Binding to the base type is why M must be PageMeta or derive from it.
        const PageMeta& meta = asLoaded()->meta;
        PageRequest request{std::nullopt, std::nullopt, std::nullopt, perPage, std::move(search), std::move(filters)};
        // The server's own address wins over a cursor, and a cursor over a counted page number;
        // only one way of positioning is followed.
        if (meta.nextPageUrl) {
            request.nextUrl = meta.nextPageUrl;
            // The number goes along with the address: current page 2 gives 3, and an unknown page
            // gives 1. The request still counts as a later page in that case, because nextUrl is
            // set.
            request.page = meta.currentPage.value_or(0) + 1;
        } else if (meta.nextCursor) {
            request.cursor = meta.nextCursor;
        } else if (meta.currentPage) {
            // With only a page number to go by, the next page is counted up: after page 1 comes
            // page 2.
            request.page = *meta.currentPage + 1;
        } else {
            // The meta claims more pages but gives no way to reach them, so there is nothing to
            // request.
            return std::nullopt;
        }
        return request;
    }

    QString describe() const {
        const QString prefix = QStringLiteral("PagedAsync<") + typeNameOf<T>() + QStringLiteral(">");
        if (isIdle()) return prefix + QStringLiteral(".idle()");
        if (isLoading()) return prefix + QStringLiteral(".loading()");
        if (const Loaded* l = asLoaded())
            return prefix + QStringLiteral(".loaded(items: %1, meta: %2, isLoadingMore: %3)")
                                .arg(l->items.size())
                                .arg(l->meta.describe(), l->isLoadingMore ? QStringLiteral("true") : QStringLiteral("false"));
        return prefix + QStringLiteral(".error(failure: %1)").arg(asError()->failure.describe());
    }
    bool operator==(const PagedAsync&) const = default;

private:
    using State = std::variant<Idle, Loading, Loaded, Error>;
    // Private, so states are built through the named functions above; explicit, so a bare
    // alternative does not turn into a list state by itself.
    explicit PagedAsync(State state) : state_(std::move(state)) {}
    State state_{Idle{}};
};

// A paged list with its search text, filters and sort (kept with the slice; no request reads sort).
template <class T>
struct PagedSlice {
    PagedAsync<T> list;
    QString search;
    PageFilters filters;
    std::optional<QString> sort;

    QString describe() const {
        return QStringLiteral("PagedSlice<%1>(list: %2, search: %3, filters: %4, sort: %5)")
            .arg(typeNameOf<T>(), list.describe(), search, encodeQuery(filters), sort.value_or(QStringLiteral("null")));
    }
    bool operator==(const PagedSlice& other) const {
        // sort is left out of the comparison: two slices that differ only in sort are equal, and a
        // change check based on this operator will not notice a new sort.
        return list == other.list && search == other.search && filters == other.filters;
    }
};
