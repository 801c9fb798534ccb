#include "ui_kit/widgets/footers/page_window.h"

#include <algorithm>

std::vector<int> pageWindow(int c, int n) {
    std::vector<int> pages;
    if (n <= 0) return pages;
    if (n <= 4) {
        for (int i = 1; i <= n; ++i) pages.push_back(i);
        return pages;
    }
    std::vector<int> set{1, n};
    // Only pages that exist: a current page outside 1..n adds nothing of its own.
    for (int p : {c - 1, c, c + 1})
        if (p >= 1 && p <= n) set.push_back(p);
    std::sort(set.begin(), set.end());
    set.erase(std::unique(set.begin(), set.end()), set.end());
    for (size_t i = 0; i < set.size(); ++i) {
        if (i > 0 && set[i] - set[i - 1] > 1) pages.push_back(0);
        pages.push_back(set[i]);
    }
    return pages;
}
