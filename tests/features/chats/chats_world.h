/*
 * Builds the world the ticket and chat tests run in. A few field values become the JSON a backend
 * would answer with, a scripted proxy on the loopback server hands that JSON out, and the data
 * source, repository, use cases and bloc run on top of it over real HTTP. A test scripts an answer
 * first, then calls the repository or adds an event to the bloc, waits for the state, and reads
 * the recorded request bodies back. start() has to come before any helper that reads the bloc,
 * because the pointer is empty until then.
 */
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "core/helpers/clock.h"
#include "features/authenticate/data/auth_conversions.h"
#include "features/chats/data/datasources/tickets_data_source.h"
#include "features/chats/data/models/ticket_to_entity.h"
#include "features/chats/data/repositories/ticket_chat_repository_impl.h"
#include "features/chats/view/state/tickets_and_chats_bloc/ticket_chat_bloc.h"
#include "support/sign_in_world.h"

namespace chats_test {

using test_support::answer;

inline QByteArray json(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }
// A body that is empty, malformed or not an object gives an empty object, so lookups in it yield
// undefined values instead of failing.
inline QJsonObject parse(const QByteArray& body) { return QJsonDocument::fromJson(body).object(); }

// The signed-in user (the sign-in's user id).
inline constexpr qint64 kMe = 5;
// A fixed UTC instant. Entities hold local time, so a comparison has to convert this one first.
inline const QString kCreated = QStringLiteral("2024-03-05T14:07:00Z");

inline QJsonObject user(qint64 id, const QString& name = QStringLiteral("Someone")) {
    return QJsonObject{{"id", id}, {"name", name}, {"email", QStringLiteral("u%1@example.com").arg(id)}};
}

// The two text fields differ by a paragraph tag, which lets a test tell which one was read:
// "Hello" stays "Hello" in original_text and becomes "<p>Hello</p>" in text. The default author 9
// is someone other than kMe, so pass kMe to get a message of the signed-in user.
inline QJsonObject chatJson(qint64 id, qint64 ticket, qint64 author = 9, int isReadApp = 0,
                            const QString& text = QStringLiteral("Hello")) {
    return QJsonObject{{"id", id},
                       {"commentable_type", "ticket"},
                       {"original_text", text},
                       {"text", QStringLiteral("<p>") + text + QStringLiteral("</p>")},
                       {"commentable_id", ticket},
                       {"created_at", kCreated},
                       {"updated_at", kCreated},
                       {"is_read_web", 1},
                       {"is_read_app", isReadApp},
                       {"commentator", user(author, QStringLiteral("Author %1").arg(author))}};
}

// Tests fill this with designated initialisers and name just the fields that matter. Those must
// follow the declaration order, so reordering the fields breaks the callers. An empty title turns
// into "Ticket <id>" in the JSON.
struct TicketFields {
    qint64 id = 1;
    qint64 unread = 0;
    QString status = QStringLiteral("open");
    QList<qint64> messages = {};  // ids, newest first
    bool moreMessages = false;
    QList<qint64> participants = {9};
    QString title = {};
};

// Messages get chatJson's defaults, so they come from author 9 and are unread in the app; a test
// that wants an own message has to put it into the JSON itself. The null ticket_type reads as "--"
// once mapped.
inline QJsonObject ticketJson(const TicketFields& f) {
    QJsonArray comments;
    for (qint64 id : f.messages) comments.append(chatJson(id, f.id));
    QJsonArray people;
    for (qint64 id : f.participants) people.append(user(id, QStringLiteral("Person %1").arg(id)));
    return QJsonObject{{"id", f.id},
                       {"participants", people},
                       {"unread_ticket_comment", f.unread},
                       {"title", f.title.isEmpty() ? QStringLiteral("Ticket %1").arg(f.id) : f.title},
                       {"description", QStringLiteral("About %1").arg(f.id)},
                       {"status", f.status},
                       {"severity", "medium"},
                       {"category", "IT"},
                       {"ticket_type", QJsonValue::Null},
                       {"created_at", kCreated},
                       {"creator_user", user(kMe, "Sara")},
                       {"responsible_user", user(3, "Omar")},
                       {"comments", QJsonObject{{"data", comments}, {"has_more_page", f.moreMessages}}},
                       {"created_for_user", user(kMe, "Sara")}};
}

// The total is the number of tickets given, while per_page stays 10 whatever that number is.
inline QByteArray ticketsPage(const QList<TicketFields>& tickets, const std::optional<QString>& next = std::nullopt,
                              qint64 totalUnread = 0) {
    QJsonArray array;
    for (const TicketFields& t : tickets) array.append(ticketJson(t));
    QJsonObject pagination{{"total", tickets.size()}, {"per_page", 10}, {"current_page", 1}};
    // The key is present on a last page too, holding null rather than being left out.
    pagination.insert("next_page_url", next ? QJsonValue(*next) : QJsonValue(QJsonValue::Null));
    return json(QJsonObject{
        {"data", QJsonObject{{"tickets", array}, {"pagination", pagination}, {"total_unread_comments", totalUnread}}}});
}

// The cursor and the more flag are separate arguments; nothing here makes them agree.
inline QByteArray chatsPage(qint64 ticket, const QList<qint64>& ids, const std::optional<QString>& next, bool more) {
    QJsonArray array;
    for (qint64 id : ids) array.append(chatJson(id, ticket));
    QJsonObject page{{"per_page", 10}, {"has_more_pages", more}};
    page.insert("next_cursor", next ? QJsonValue(*next) : QJsonValue(QJsonValue::Null));
    return json(QJsonObject{{"data", QJsonObject{{"comments", array}, {"pagination", page}}}});
}

inline QByteArray okAnswer() { return json(QJsonObject{{"message", QJsonObject{{"en", "Done"}, {"ar", "تم"}}}}); }

// Takes the same mappers as an answer from the server, without a request.
inline Ticket ticketEntity(const TicketFields& f) { return toEntity(TicketModelMapper::fromMap(ticketJson(f))); }

// The ticket proxy on the loopback server: answers are scripted per (method, query) of the
// body, first in first out; a standing answer serves when none is queued.
class TicketProxy {
public:
    explicit TicketProxy(LoopbackHttpServer& server) {
        // The callback keeps a pointer to this object. The QMutex member rules out copying and
        // moving the proxy, which would leave that pointer on the wrong one.
        server.setFallback([this](const LoopbackHttpServer::Request& request) { return route(request); });
    }
    void next(const QString& method, const QString& query, LoopbackHttpServer::Response response) {
        // The maps are shared with route(), which the server calls, so a change of the script and
        // a lookup must not overlap.
        QMutexLocker lock(&mutex_);
        queued_[{method, query}].push_back(std::move(response));
    }
    void always(const QString& method, const QString& query, LoopbackHttpServer::Response response) {
        QMutexLocker lock(&mutex_);
        // A second standing answer for the same key replaces the first, unlike next(), which adds
        // to a queue.
        standing_[{method, query}] = std::move(response);
    }

private:
    LoopbackHttpServer::Response route(const LoopbackHttpServer::Request& request) {
        // Proxied calls all go to one address, so their key comes from the method and query named
        // inside the body. Those methods are lower case ("get"), while a direct GET is filed under
        // "GET", so the two do not mix. A body without a query, as ticket creation sends, gives
        // the key ("post", "").
        const QJsonObject body = parse(request.body);
        // A GET of a next-page address is keyed by its path and query.
        const std::pair<QString, QString> key =
            request.method == u"GET" ? std::pair{QStringLiteral("GET"), request.path + u'?' + request.query}
                                     : std::pair{body.value("method").toString(), body.value("query").toString()};
        QMutexLocker lock(&mutex_);
        // A drained queue stays in the map as an empty deque, so finding the key is not enough to
        // take the front.
        if (auto it = queued_.find(key); it != queued_.end() && !it->second.empty()) {
            LoopbackHttpServer::Response r = it->second.front();
            it->second.pop_front();
            return r;
        }
        if (auto it = standing_.find(key); it != standing_.end()) return it->second;
        // An unscripted call succeeds with a bare message. That is enough for calls whose answer
        // carries nothing, but a page read from it fails to decode.
        return answer(200, okAnswer());
    }

    QMutex mutex_;
    std::map<std::pair<QString, QString>, std::deque<LoopbackHttpServer::Response>> queued_;
    std::map<std::pair<QString, QString>, LoopbackHttpServer::Response> standing_;
};

// The ticket stack over the real session and REST client: the data source, the repository,
// the use cases, a manual clock and, on demand, the state holder.
class ChatsWorld {
public:
    ChatsWorld() : proxy(world.server) {
        source = std::make_shared<TicketsDataSourceImpl>(world.client, world.tokens);
        repository = std::make_shared<TicketChatRepositoryImpl>(source);
        useCases = TicketChatBloc::UseCases{std::make_shared<CreateTicketUsecase>(repository),
                                            std::make_shared<FetchChatsUsecase>(repository),
                                            std::make_shared<FetchTicketUsecase>(repository),
                                            std::make_shared<MarkChatAsReadUsecase>(repository),
                                            std::make_shared<SendChatUsecase>(repository)};
    }
    ~ChatsWorld() {
        // Runs before the members are destroyed, so the bloc closes while its session and clock
        // still exist. A world used without start() has no bloc.
        if (bloc) bloc->close();
    }

    // Can be called again for another user: the session is started once and later calls just add a
    // sign-in to it. The id is narrowed to int.
    void signIn(qint64 userId = kMe, const QString& tenant = QStringLiteral("acme")) {
        if (!world.session) world.startSession();
        const TenantEntity entity = toEntity(TenantMapper::fromJson(test_support::tenantJson(tenant, tenant)));
        world.session->add(AppSessionSignedIn{UserInfo{int(userId), "Sara", {}, {}}, {entity}});
        EXPECT_TRUE(test_support::waitUntil([&] {
            auto snapshot = world.session->currentSnapshot();
            // Compares the user id, not just the presence of a snapshot, so a second sign-in does
            // not pass on the first one's snapshot.
            return snapshot && snapshot->user.id == userId;
        }));
        EXPECT_TRUE(world.settle());
    }

    TicketChatBloc& start() {
        // The bloc is built on a session that is already signed in, and what its construction sets
        // off is handled before the test goes on.
        signIn();
        bloc = std::make_shared<TicketChatBloc>(useCases, world.session, clock);
        settle();
        return *bloc;
    }

    bool waitFor(const std::function<bool(const TicketChatFeatureState&)>& done) {
        // The condition is checked repeatedly, so it must have no side effects.
        return test_support::waitUntil([&] { return done(bloc->state()); });
    }
    bool run(TicketChatEvent event, const std::function<bool(const TicketChatFeatureState&)>& done) {
        // A condition that already holds returns at once, so pick one that the event itself makes
        // true.
        bloc->add(std::move(event));
        return waitFor(done);
    }
    // Until the answers in flight and the posted events have all been handled.
    void settle() { EXPECT_TRUE(world.settleRequests()); }

    // The proxy calls the server received, as (method, query) of their bodies.
    std::vector<QJsonObject> proxyBodies() const {
        std::vector<QJsonObject> out;
        // Next-page GETs and employee searches are left out here; read those from the server's
        // requests.
        for (const auto& r : world.server.requests())
            if (r.path == u"/api/tickets" && r.method == u"POST") out.push_back(parse(r.body));
        return out;
    }
    // The last proxied body sent with this method and query (empty when none).
    QJsonObject lastProxyBody(const QString& method, const QString& query) const {
        QJsonObject last;
        for (const QJsonObject& body : proxyBodies())
            if (body.value("method").toString() == method && body.value("query").toString() == query) last = body;
        return last;
    }
    int proxyCalls(const QString& method, const QString& query) const {
        int count = 0;
        for (const QJsonObject& body : proxyBodies())
            if (body.value("method").toString() == method && body.value("query").toString() == query) ++count;
        return count;
    }

    // Loads the first page of the main list and waits for it.
    void loadMain(const QList<TicketFields>& tickets, const std::optional<QString>& next = std::nullopt) {
        // Queued before the event is added, otherwise the request could meet the default answer,
        // which holds no tickets.
        proxy.next("get", "?per_page=10", answer(200, ticketsPage(tickets, next)));
        EXPECT_TRUE(run(TicketChatFetchTickets{true}, [&](const TicketChatFeatureState& s) {
            const TicketChatLoaded* loaded = loadedOf(s.streaming);
            return loaded && loaded->tickets && !loaded->isSearch;
        }));
    }
    // No list yet and a loaded but empty list both give an empty result.
    QList<qint64> mainIds() const {
        QList<qint64> ids;
        if (bloc->state().tickets)
            for (const Ticket& t : bloc->state().tickets->tickets) ids.append(t.id);
        return ids;
    }
    static QList<qint64> messageIds(const Ticket& t) {
        QList<qint64> ids;
        for (const chats::Chat& c : t.msgs.comments) ids.append(c.id);
        return ids;
    }
    // Returns a copy of the ticket as it stands now, so ask again after an event that changes it.
    std::optional<Ticket> listed(qint64 id) const {
        if (!bloc->state().tickets) return std::nullopt;
        for (const Ticket& t : bloc->state().tickets->tickets)
            if (t.id == id) return t;
        return std::nullopt;
    }

    // Members are built in this order: the proxy needs world.server, and the constructor body
    // needs world.client and world.tokens.
    test_support::SignInWorld world;
    TicketProxy proxy;
    ManualClock clock;
    std::shared_ptr<TicketsDataSourceImpl> source;
    std::shared_ptr<TicketChatRepositoryImpl> repository;
    TicketChatBloc::UseCases useCases;
    std::shared_ptr<TicketChatBloc> bloc;
};

}  // namespace chats_test
