#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace inventory_query {

// A search as one form-encoded query value: UTF-8, every reserved or non-ASCII byte
// percent-encoded, a space as "+" ("a&b=c#" stays one value).
QString encodeSearch(const QString& search);

// "?" then "search_query=<encoded>" (when the search is not empty), "per_page=<n>",
// "page=<p>" (when given) and the extra segments, joined by "&".
QString buildPaginatedQuery(int pageSize, const QString& search, std::optional<int> page = std::nullopt,
                            const QStringList& extra = {});

}  // namespace inventory_query
