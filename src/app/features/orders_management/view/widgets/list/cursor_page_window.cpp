/*
 * Tracks where each loaded page ended: sync records the ends as the list grows, while next either
 * steps forward or leaves an advance for a later sync to finish.
 */
#include "features/orders_management/view/widgets/list/cursor_page_window.h"

void CursorPageWindow::sync(bool reset, bool isLoadingMore, int length, const QString& key) {
    if (key != key_ || reset) {
        key_ = key;
        page_ = 1;
        pendingAdvance_ = false;
        pageEnds_.clear();
    }
    if (length > 0 && (pageEnds_.isEmpty() || pageEnds_.last() < length)) pageEnds_.append(length);
    if (pendingAdvance_ && !isLoadingMore && page_ < pageCount()) {
        ++page_;
        pendingAdvance_ = false;
    }
    page_ = std::clamp(page_, 1, pageCount());
}

// With page ends 20, 40 and 55, page 2 gives [20, 40); for a list of 30 the end is clamped, giving
// [20, 30).
std::pair<int, int> CursorPageWindow::range(int length) const {
    const int first = startIndex();
    if (first >= length) return {length, length};
    const int end = pageEnds_.isEmpty() ? length : std::clamp(pageEnds_.at(page_ - 1), 0, length);
    return {first, std::max(first, end)};
}

bool CursorPageWindow::next(bool hasMore, bool isLoadingMore) {
    if (page_ < pageCount()) {
        ++page_;
        return false;
    }
    if (hasMore && !isLoadingMore) {
        pendingAdvance_ = true;
        return true;
    }
    return false;
}
