#pragma once

#include <QString>
#include <any>

// What the command palette hands the screen it opens: the query and, for the orders route,
// the order it found (or nothing).
struct GlobalSearchPrefill {
    QString query;
    std::any payload;
};
