#pragma once

#include <QPointer>
#include <functional>

#include "core/helpers/result.h"
#include "core/networking/paging/paged_async.h"

// The load cycle of a paged list: first page or next page, loading marker, merge, error.
namespace PagedFlow {

inline constexpr int kPerPage = 15;

template <class T>
using PageFetch = std::function<QCoro::Task<Result<Paginated<T>>>(PageRequest)>;

// Nothing to load: nothing is emitted. A failure replaces the list with the error state.
// Errors thrown by the fetch propagate after the loading state was emitted.
template <class T>
QCoro::Task<> loadPage(PagedAsync<T> current, PageFetch<T> fetch, PageMode mode, QString search, PageFilters filters,
                       std::function<void(PagedAsync<T>)> onState) {
    const std::optional<PageRequest> request = current.resolveNext(mode, kPerPage, std::move(search), std::move(filters));
    if (!request) co_return;
    const bool later = request->isLaterPage();
    onState(later ? current.withLoadingMore(true) : PagedAsync<T>::loading());
    const QList<T> kept = current.itemsOrEmpty();
    Result<Paginated<T>> page = co_await fetch(*request);
    if (!page) {
        onState(PagedAsync<T>::error(page.error()));
        co_return;
    }
    QList<T> items = later ? kept + page->items : page->items;
    onState(PagedAsync<T>::loaded(std::move(items), page->meta, false));
}

// The same for a slice; every emitted slice keeps the slice's search and filters.
template <class T>
QCoro::Task<> loadSlice(PagedSlice<T> slice, PageFetch<T> fetch, PageMode mode,
                        std::function<void(PagedSlice<T>)> onSlice) {
    auto emitList = [slice, onSlice](PagedAsync<T> list) {
        PagedSlice<T> next = slice;
        next.list = std::move(list);
        onSlice(std::move(next));
    };
    co_await loadPage<T>(slice.list, std::move(fetch), mode, slice.search, slice.filters, emitList);
}

}  // namespace PagedFlow
