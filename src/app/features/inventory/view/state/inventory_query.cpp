/*
 * Builds the query string of paged inventory requests.
 */
#include "features/inventory/view/state/inventory_query.h"

#include <QUrl>

namespace inventory_query {

QString encodeSearch(const QString& search) {
    // A plus sign in the search is already %2B by now, so "+" can only mean a space: "a+b c"
    // becomes "a%2Bb+c".
    return QString::fromLatin1(QUrl::toPercentEncoding(search).replace("%20", "+"));
}

QString buildPaginatedQuery(int pageSize, const QString& search, std::optional<int> page, const QStringList& extra) {
    QStringList segments;
    if (!search.isEmpty()) segments.append(QStringLiteral("search_query=") + encodeSearch(search));
    segments.append(QStringLiteral("per_page=%1").arg(pageSize));
    if (page) segments.append(QStringLiteral("page=%1").arg(*page));
    segments.append(extra);
    return u'?' + segments.join(u'&');
}

}  // namespace inventory_query
