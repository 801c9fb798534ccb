#pragma once

#include <QString>
#include <any>

// What the command palette hands the screen it opens: the trimmed query (never empty) and, for
// the orders route, the page of orders it found (or nothing).
struct GlobalSearchPrefill {
    QString query;
    std::any payload;

    // The query's length only: the text itself is the user's.
    QString describe() const { return QStringLiteral("GlobalSearchPrefill(query: %1 chars)").arg(query.size()); }
};
