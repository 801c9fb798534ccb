#pragma once

#include <vector>

// A category and its parents, walked without recursion (chains may be deep).
namespace category_chain {

// The levels from `first` up to the top.
template <class Level>
std::vector<const Level*> levels(const Level& first) {
    std::vector<const Level*> out;
    for (const Level* level = &first; level; level = level->parent.get()) out.push_back(level);
    return out;
}

// Level by level with `sameLevel` (which leaves the parent out), then the chains' lengths.
template <class Level, class SameLevel>
bool equal(const Level& first, const Level& second, SameLevel sameLevel) {
    const Level* a = &first;
    const Level* b = &second;
    while (a && b) {
        if (a == b) return true;
        if (!sameLevel(*a, *b)) return false;
        a = a->parent.get();
        b = b->parent.get();
    }
    return a == b;
}

}  // namespace category_chain
