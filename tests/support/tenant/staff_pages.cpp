/*
 * Reads a call's body and query, cuts lists into pages, looks up the tenant's people and
 * broadcasts to them. For a list answer, queryOf merges the query items, slice turns them into
 * bounds, and pagination writes those bounds with links that carry only the page number. A
 * broadcast starts at broadcastTo, which asks channelOf for the address. Apart from a constant
 * staff table the functions keep no state; what they need comes from the context passed in.
 */
#include "support/tenant/staff_pages.h"

#include <QJsonDocument>
#include <algorithm>

#include "core/env/env.h"
#include "core/services/realtime/realtime_channels.h"
#include "core/services/realtime/realtime_frames.h"
#include "support/test_transport.h"

namespace staff_pages {

// A body that is not a JSON object, an array or broken text included, gives an empty object, so
// the caller sees missing fields and not an error.
QJsonObject bodyOf(const Request& request) { return QJsonDocument::fromJson(request.body).object(); }

QUrlQuery queryOf(const Request& request, const QString& queryText) {
    QUrlQuery query(request.query);
    const qsizetype mark = queryText.indexOf(u'?');
    // The address wins: with page=2 there, a page=3 in the text is dropped.
    if (mark >= 0)
        for (const auto& [key, value] : QUrlQuery(queryText.mid(mark + 1)).queryItems(QUrl::FullyDecoded))
            if (!query.hasQueryItem(key)) query.addQueryItem(key, value);
    return query;
}

int number(const QUrlQuery& query, const QString& key, int fallback) {
    bool ok = false;
    // A missing, non-numeric or too large value leaves ok false and gives the fallback; a plain 0
    // is kept, so range limits are up to the caller.
    const int value = query.queryItemValue(key, QUrl::FullyDecoded).toInt(&ok);
    return ok ? value : fallback;
}

QString text(const QUrlQuery& query, const QString& key) { return query.queryItemValue(key, QUrl::FullyDecoded).trimmed(); }

Slice slice(const QUrlQuery& query, int total, int defaultPerPage) {
    Slice s;
    s.total = total;
    s.perPage = std::clamp(number(query, QStringLiteral("per_page"), defaultPerPage), 1, 100);
    s.page = std::max(1, number(query, QStringLiteral("page"), 1));
    // With 45 entries and 20 a page, page 3 gives [40, 45). Page 9 would start at 160, so both
    // bounds stop at 45 and the slice is empty.
    s.from = std::min(total, (s.page - 1) * s.perPage);
    s.to = std::min(total, s.from + s.perPage);
    return s;
}

QString tenantUrl(const TenantContext& context, const QString& path) {
    return TestTransport::tenantBaseUrl(context.tenant) + (path.startsWith(u'/') ? path : u'/' + path);
}

QString pageUrl(const TenantContext& context, const QString& path, int page) {
    return tenantUrl(context, path) + QStringLiteral("?page=%1").arg(page);
}

QJsonObject pagination(const TenantContext& context, const QString& path, const Slice& s) {
    // The bounds meet for an empty list or a page past the end. Otherwise the 0-based,
    // end-exclusive [40, 45) is written as 41 to 45, which is why only from gets the + 1.
    const bool empty = s.from == s.to;
    return QJsonObject{{"total", s.total},
                       {"per_page", s.perPage},
                       {"current_page", s.page},
                       {"last_page", s.lastPage()},
                       {"next_page_url", s.hasNext() ? QJsonValue(pageUrl(context, path, s.page + 1)) : QJsonValue()},
                       {"prev_page_url", s.page > 1 ? QJsonValue(pageUrl(context, path, s.page - 1)) : QJsonValue()},
                       {"from", empty ? QJsonValue() : QJsonValue(s.from + 1)},
                       {"to", empty ? QJsonValue() : QJsonValue(s.to)}};
}

// Built on the first call and kept until the program ends, so the reference stays valid.
const std::vector<Colleague>& colleagues() {
    static const std::vector<Colleague> staff{{20, "Abdullah Al-Qahtani", "Stock Controller"},
                                              {21, "ريم الشهري", "Cashier"},
                                              {22, "Faisal Al-Dosari", "Sales Associate"},
                                              {23, "هيا المطيري", "Visual Merchandiser"},
                                              {24, "Yousef Al-Zahrani", "Security"},
                                              {25, "منى الغامدي", "Customer Service"}};
    return staff;
}

std::optional<QJsonObject> userJson(const TenantContext& context, qint64 userId) {
    for (const TenantAccount& account : context.accounts)
        if (account.userId == userId) return QJsonObject{{"id", userId}, {"name", account.name}, {"email", account.email}};
    for (const Colleague& colleague : colleagues())
        if (colleague.userId == userId)
            return QJsonObject{{"id", userId}, {"name", colleague.name}, {"email", QStringLiteral("staff%1@vanto.test").arg(userId)}};
    if (userId == kSupportUserId)
        return QJsonObject{{"id", userId}, {"name", "Support Team"}, {"email", "support@vanto.test"}};
    return std::nullopt;
}

std::optional<TenantAccount> actingAccount(const TenantContext& context, const TenantCaller& caller) {
    // A signed-in user comes before the location token. For the token alone, the first account in
    // the context's order with the permission acts.
    if (caller.user) return caller.user;
    if (!caller.locationToken) return std::nullopt;
    for (const TenantAccount& account : context.accounts)
        if (account.permissions.contains(QStringLiteral("change device location"))) return account;
    return std::nullopt;
}

QString channelOf(const TenantContext& context, qint64 userId) {
    return realtime_channels::names(RealtimeChannelPatterns::fromEnv(), context.tenant, int(userId)).notification;
}

QString broadcastEvent() { return QString::fromLatin1(realtime_frames::kBroadcastNotification); }

void broadcastTo(const TenantContext& context, qint64 userId, const QString& featureType, QJsonObject payload) {
    if (!context.broadcast) return;
    // The payload is the function's own copy; a feature_type already in it is replaced.
    payload.insert(QStringLiteral("feature_type"), featureType);
    context.broadcast(channelOf(context, userId), broadcastEvent(), payload);
}

QString serverStamp(const QDateTime& at) {
    // Qt writes milliseconds, so the literal 000 fills up to six digits: 7 ms becomes .007000.
    return at.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz000")) + u'Z';
}

QString localTime(const QDateTime& at) { return at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

}  // namespace staff_pages
