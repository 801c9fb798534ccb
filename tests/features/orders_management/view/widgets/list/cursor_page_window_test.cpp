/*
 * Drives one CursorPageWindow through a fixed table of steps and checks its visible state after
 * each of them. The helpers wrap a window call in a function that reports whether the next server
 * page is wanted, so the table can mix loads, button presses and page chips. The steps share the
 * window: a row starts from the state the row above left, so adding, dropping or moving a row
 * changes what later rows must expect.
 */
#include "features/orders_management/view/widgets/list/cursor_page_window.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One step on the window: what is done to it, then the page, the page ends, the pending advance,
// whether the step asks for the next server page, and the range shown of a list of `length`.
struct Step {
    const char* what;
    std::function<bool(CursorPageWindow&)> act;
    int page;
    QList<int> ends;
    bool pending;
    bool asks;
    int length;
    std::pair<int, int> shown;
};

// sync() gives no answer to compare, so the wrapper returns false and such rows expect `asks` to
// be false. The captures are copies because the function runs after this call has ended; key is
// copied as a pointer, so its text has to outlive the table, as a string literal does.
std::function<bool(CursorPageWindow&)> sync(bool reset, bool loadingMore, int length, const char* key) {
    return [=](CursorPageWindow& w) {
        w.sync(reset, loadingMore, length, QString::fromLatin1(key));
        return false;
    };
}
std::function<bool(CursorPageWindow&)> next(bool hasMore, bool loadingMore) {
    return [=](CursorPageWindow& w) { return w.next(hasMore, loadingMore); };
}
std::function<bool(CursorPageWindow&)> prev() {
    return [](CursorPageWindow& w) {
        w.prev();
        return false;
    };
}
std::function<bool(CursorPageWindow&)> chip(int page) {
    return [=](CursorPageWindow& w) {
        w.setPage(page);
        return false;
    };
}

// Page ends are cumulative list lengths: growth from 15 to 30 with an advance pending adds 30 and
// moves to page 2, shown as 15 to 30. When orders go away the ends stay and the range is cut to
// the list: with 12 orders left page 2 becomes 12 to 12, which is empty, and page 1 becomes 0 to
// 12.
TEST(CursorPageWindowTest, StepsThroughPagesAsTheListGrowsAndStartsAgainOnANewKeyOrAReset) {
    const std::vector<Step> steps = {
        {"fresh", [](CursorPageWindow&) { return false; }, 1, {}, false, false, 0, {0, 0}},
        {"loading", sync(true, false, 0, "all|all|base"), 1, {}, false, false, 0, {0, 0}},
        {"first page of 15", sync(false, false, 15, "all|all|base"), 1, {15}, false, false, 15, {0, 15}},
        {"the same list again", sync(false, false, 15, "all|all|base"), 1, {15}, false, false, 15, {0, 15}},
        {"Back on page 1", prev(), 1, {15}, false, false, 15, {0, 15}},
        {"Next with no more", next(false, false), 1, {15}, false, false, 15, {0, 15}},
        {"Next with more asks", next(true, false), 1, {15}, true, true, 15, {0, 15}},
        {"loading more", sync(false, true, 15, "all|all|base"), 1, {15}, true, false, 15, {0, 15}},
        {"Next while loading more", next(true, true), 1, {15}, true, false, 15, {0, 15}},
        {"30 held: onto page 2", sync(false, false, 30, "all|all|base"), 2, {15, 30}, false, false, 30, {15, 30}},
        {"Back", prev(), 1, {15, 30}, false, false, 30, {0, 15}},
        {"Next without a request", next(true, false), 2, {15, 30}, false, false, 30, {15, 30}},
        {"Next past the last asks", next(true, false), 2, {15, 30}, true, true, 30, {15, 30}},
        {"an empty load-more stays pending", sync(false, false, 30, "all|all|base"), 2, {15, 30}, true, false, 30, {15, 30}},
        {"a realtime insertion moves on", sync(false, false, 31, "all|all|base"), 3, {15, 30, 31}, false, false, 31, {30, 31}},
        {"a chip beyond the last", chip(9), 3, {15, 30, 31}, false, false, 31, {30, 31}},
        {"a chip", chip(2), 2, {15, 30, 31}, false, false, 31, {15, 30}},
        {"orders removed", sync(false, false, 12, "all|all|base"), 2, {15, 30, 31}, false, false, 12, {12, 12}},
        {"Back to 1", prev(), 1, {15, 30, 31}, false, false, 12, {0, 12}},
        {"another tab", sync(false, false, 20, "all|pending|base"), 1, {20}, false, false, 20, {0, 20}},
        {"Next asks", next(true, false), 1, {20}, true, true, 20, {0, 20}},
        {"a search before it came", sync(true, false, 0, "all|pending|q:a:{}"), 1, {}, false, false, 0, {0, 0}},
        {"its first page", sync(false, false, 4, "all|pending|q:a:{}"), 1, {4}, false, false, 4, {0, 4}},
    };
    CursorPageWindow window;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(step.act(window), step.asks);
        EXPECT_EQ(window.page(), step.page);
        EXPECT_EQ(window.pageEnds(), step.ends);
        EXPECT_EQ(window.pendingAdvance(), step.pending);
        // Before the first page has loaded there are no ends, yet the window still counts one
        // page.
        EXPECT_EQ(window.pageCount(), std::max<int>(1, int(step.ends.size())));
        EXPECT_EQ(window.range(step.length), step.shown);
    }
    // The last step left one page of 4, so a slice of four items is the whole list.
    QList<int> items;
    for (int i = 0; i < 4; ++i) items.append(i);
    EXPECT_EQ(window.slice(items), items);
}

}  // namespace
