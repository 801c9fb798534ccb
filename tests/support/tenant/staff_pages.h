#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUrlQuery>
#include <optional>
#include <vector>

#include "support/tenant/tenant_module.h"

// What the staff modules of the development tenant (attendance, tickets, notifications) share:
// reading a request's query, Laravel's page slices and their links, the account a call acts
// for, and the realtime channel of a person.
namespace staff_pages {

using Request = LoopbackHttpServer::Request;

QJsonObject bodyOf(const Request& request);
// The query of a call: the address's own items, then those of a query text ("?a=1&b=2", or
// "/7/chats?cursor=c" whose part after "?" counts).
QUrlQuery queryOf(const Request& request, const QString& queryText = {});
int number(const QUrlQuery& query, const QString& key, int fallback);
QString text(const QUrlQuery& query, const QString& key);

// One page of a list of `total` entries: entries [from, to) of page `page` (1-based).
struct Slice {
    int page = 1;
    int perPage = 15;
    int total = 0;
    int from = 0;
    int to = 0;
    int lastPage() const { return total == 0 ? 1 : (total + perPage - 1) / perPage; }
    bool hasNext() const { return page < lastPage(); }
};
// per_page limited to 1..100, page to 1 or more.
Slice slice(const QUrlQuery& query, int total, int defaultPerPage);
// "https://<tenant>.<suffix>/<path>", the address the tenant writes its links with.
QString tenantUrl(const TenantContext& context, const QString& path);
// A link to page `page` of the list at `path`.
QString pageUrl(const TenantContext& context, const QString& path, int page);
// {"total", "per_page", "current_page", "next_page_url", "prev_page_url", "from", "to"}.
QJsonObject pagination(const TenantContext& context, const QString& path, const Slice& slice);

// The location's staff without an account of their own (user ids 20 to 25), Arabic and English names.
struct Colleague {
    qint64 userId = 0;
    QString name;
    QString role;
};
const std::vector<Colleague>& colleagues();
// The support team that answers tickets.
inline constexpr qint64 kSupportUserId = 50;
// {"id", "name", "email"} of an account, a colleague or the support team; none for anyone else.
std::optional<QJsonObject> userJson(const TenantContext& context, qint64 userId);

// The person a call acts for: the signed-in user, or for a bound device's location token alone
// the account that binds the tenant's devices (the store's session user). None for an unknown caller.
std::optional<TenantAccount> actingAccount(const TenantContext& context, const TenantCaller& caller);
// The private notification channel of a person ("private-notify.<tenant>.<user id>").
QString channelOf(const TenantContext& context, qint64 userId);
// The event name of a broadcast notification.
QString broadcastEvent();
// Sends the payload as a broadcast notification of that feature to the person's channel.
void broadcastTo(const TenantContext& context, qint64 userId, const QString& featureType, QJsonObject payload);

// "2026-12-28T07:05:00.000000Z", as the server writes its stamps.
QString serverStamp(const QDateTime& at);
// "2026-12-28 10:05:00", a local wall-clock time (attendance times carry no zone).
QString localTime(const QDateTime& at);

}  // namespace staff_pages
