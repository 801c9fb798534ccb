#pragma once

#include <vector>

// The paging bar's window of page numbers for the current page c of n: all pages up to 4,
// else 1, n, c and its neighbours, sorted; 0 marks a gap between two pages more than 1 apart.
// A current page outside 1..n still gives a window (its missing neighbours are left out).
std::vector<int> pageWindow(int current, int count);
