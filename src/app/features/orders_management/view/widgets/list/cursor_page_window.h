#pragma once

#include <QList>
#include <QString>
#include <algorithm>

// A client-side window over one growing cursor-loaded list: it remembers where each loaded
// server page ended and shows one such page at a time. One window serves the cards and the
// table views of an orders page, so both keep the same page.
class CursorPageWindow {
public:
    int page() const { return page_; }
    // A page chip: kept within 1 … pageCount.
    void setPage(int page) { page_ = std::clamp(page, 1, pageCount()); }
    const QString& key() const { return key_; }
    bool pendingAdvance() const { return pendingAdvance_; }
    // The list length at the end of each loaded page, strictly increasing.
    const QList<int>& pageEnds() const { return pageEnds_; }
    int pageCount() const { return pageEnds_.isEmpty() ? 1 : int(pageEnds_.size()); }
    // The index of the first item of the shown page.
    int startIndex() const { return page_ <= 1 || pageEnds_.isEmpty() ? 0 : pageEnds_.at(page_ - 2); }

    // Brings the window up to date with the list: a new key or a list that is not loaded
    // (`reset`) starts again on page 1; a longer list adds a page end; a pending advance moves
    // on once the list has grown and is no longer loading more.
    void sync(bool reset, bool isLoadingMore, int length, const QString& key);
    // [first, end) of the shown page in a list of the given length.
    std::pair<int, int> range(int length) const;
    template <class T>
    QList<T> slice(const QList<T>& list) const {
        const auto [first, end] = range(int(list.size()));
        return list.mid(first, end - first);
    }
    // Next: true when the caller must now ask for the next server page.
    bool next(bool hasMore, bool isLoadingMore);
    // One page back, not below page 1.
    void prev() { page_ = std::max(1, page_ - 1); }

private:
    int page_ = 1;
    QString key_;
    bool pendingAdvance_ = false;
    QList<int> pageEnds_;
};
