// Controls (POST /_dev/<what>):
//   ticket_reply {ticket_id, text}   the support team replies on the ticket, sent live to its people
#include "support/tenant/tickets_world.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <algorithm>
#include <limits>

#include "core/env/env.h"
#include "support/tenant/staff_pages.h"

using namespace staff_pages;

namespace {

// Plays a support desk from memory: the constructor fills it with sample tickets, and one proxy
// path then reads and changes them. The real route and verb travel inside the request body, where
// answer() unpacks them and hands over to a handler. Handlers that touch tickets take mutex_
// themselves, while the lookup and JSON helpers expect it to be held already. A write builds its
// reply and its live messages under the lock, releases it, and then delivers. The JSON differs per
// viewer because read marks do, so it is built anew for each recipient.
struct TicketType {
    qint64 id;
    QString name;
    QString description;
};
struct Category {
    QString name;
    std::vector<TicketType> types;
};

// Built once on first use and not changed afterwards, so it can be read without mutex_ and
// typeOf() can hand out pointers into it. The type ids are unique across all categories, not just
// within one.
const std::vector<Category>& categories() {
    static const std::vector<Category> all{
        {"Technical Support",
         {{1, "POS device", "The point of sale, its screen or its card terminal"},
          {2, "Printer", "Receipt or label printers"},
          {3, "Network", "Wi-Fi, internet or the store's network"},
          {4, "Barcode scanner", "Hand-held or counter scanners"}}},
        {"Orders & Delivery", {{5, "Late order", "An online order or a delivery running late"}, {6, "Wrong or missing item", ""}}},
        {"Inventory", {{7, "Stock count", "A count that does not match the system"}, {8, "Price mismatch", "Shelf and system prices differ"}}},
        {"HR & Attendance", {{9, "Attendance correction", "A check-in or check-out to correct"}, {10, "Leave request", ""}}}};
    return all;
}

// Sent to the create form by metadata(). The status filter in list() is not checked against these,
// so an unknown status simply finds no tickets.
const QStringList kStatuses{"open", "processing", "complete", "closed"};
// create() accepts these values, and seed() picks one with day % 4, so that index has to change if
// the number of entries does.
const QStringList kSeverities{"low", "medium", "high", "critical"};
// A ticket's JSON carries this many of its newest messages; with an eleventh, has_more_page turns
// true and the rest come through chats().
constexpr int kEmbeddedComments = 10;
// A repeat is still counted when exactly 60 seconds have passed. It is stored and answered like
// any other request; the window only feeds the "duplicated" figure.
constexpr qint64 kDuplicateSeconds = 60;

// Both parts have to match: type 2 is found under "Technical Support", but the same id with
// "Inventory" gives null. The pointer stays valid because the table is static.
const TicketType* typeOf(const QString& category, qint64 typeId) {
    for (const Category& c : categories())
        if (c.name == category)
            for (const TicketType& t : c.types)
                if (t.id == typeId) return &t;
    return nullptr;
}

}  // namespace

// Seeding runs without mutex_, since no other thread can hold the object before its constructor
// returns.
TicketsWorld::TicketsWorld(const TenantContext& context) : TenantModule(context) { seed(); }

// Writes straight into tickets_ without touching the counters, so records() starts at zero and
// reports only what happened afterwards. Times are relative to now, so the samples keep their age
// on every run.
void TicketsWorld::seed() {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Adds one ticket with its conversation. Ids follow the order of the calls: the first ticket
    // is 1001 with messages 5001 to 5004, the second is 1002 with 5005 to 5007. Reordering the
    // calls renumbers them.
    auto open = [&](qint64 creator, qint64 createdFor, const QString& title, const QString& description, const QString& category,
                    qint64 typeId, const QString& status, const QString& severity, int daysAgo,
                    const std::vector<std::pair<qint64, QString>>& conversation, bool lastUnread) {
        Ticket t;
        t.id = nextTicketId_++;
        t.title = title;
        t.description = description;
        t.status = status;
        t.severity = severity;
        t.category = category;
        t.ticketTypeId = typeId;
        // The result is dereferenced unchecked, so each category and type id passed to this lambda
        // has to exist as a pair in categories().
        t.ticketType = typeOf(category, typeId)->name;
        // The extra two hours leave room for a conversation on a ticket of today. With daysAgo 0
        // and messages 47 minutes apart, the first falls 73 minutes ago and the second 26 minutes
        // ago, but a third would lie in the future.
        t.createdAt = now.addDays(-daysAgo).addSecs(-3600 * 2);
        t.creatorId = creator;
        t.createdForId = createdFor;
        t.participants = {creator};
        if (createdFor != creator) t.participants.push_back(createdFor);
        QDateTime at = t.createdAt;
        for (std::size_t i = 0; i < conversation.size(); ++i) {
            at = at.addSecs(47 * 60);
            const auto& [author, text] = conversation[i];
            Comment c{nextCommentId_++, author, text, at, {}};
            // Everyone has read what came before; the last message waits for the others when asked.
            const bool last = i + 1 == conversation.size();
            // With lastUnread the final message keeps an empty readBy and so is unread for
            // everyone but its author, whom unreadOf() leaves out by authorId.
            if (!(last && lastUnread))
                for (qint64 person : {creator, createdFor, kSupportUserId, qint64(5)}) c.readBy.insert(person);
            if (std::find(t.participants.begin(), t.participants.end(), author) == t.participants.end())
                t.participants.push_back(author);
            // A ticket counts as taken by support as soon as support has written in it. The sample
            // that only the admin wrote in therefore has no responsible user.
            if (author == kSupportUserId) t.responsibleId = kSupportUserId;
            t.comments.push_back(std::move(c));
        }
        tickets_.push_back(std::move(t));
    };
    const qint64 employee = 9, cashier = 6, admin = 5, support = kSupportUserId;
    open(cashier, cashier, "Receipt printer not printing", "The receipt printer at counter 1 stopped printing this morning.",
         "Technical Support", 2, "processing", "high", 1,
         {{cashier, "The receipt printer at counter 1 stopped printing since this morning."},
          {support, "Thanks Omar. Please restart the printer and check the paper roll."},
          {cashier, "Restarted it, still nothing. The light is blinking red."},
          {support, "We will send a technician today between 2 and 4 PM."}},
         true);
    open(employee, employee, "طلب تصحيح الحضور", "نسيت تسجيل الخروج يوم الأحد، أرجو التصحيح إلى الساعة 5 مساءً.", "HR & Attendance", 9,
         "processing", "medium", 2,
         {{employee, "نسيت تسجيل الخروج يوم الأحد، أرجو التصحيح إلى الساعة 5 مساءً."},
          {support, "تم استلام طلبك وسيتم مراجعته من قبل الموارد البشرية."},
          {support, "تم تصحيح وقت الخروج. هل هناك شيء آخر؟"}},
         true);
    open(employee, employee, "Customer order arrived with a missing item", "Order #ORD-1042 was delivered without the olive oil.",
         "Orders & Delivery", 6, "complete", "medium", 4,
         {{employee, "Order #ORD-1042 was delivered without the olive oil."},
          {support, "Sorry about that. A replacement is on its way to the customer."},
          {employee, "Thank you, the customer received it."}},
         false);
    open(admin, employee, "POS screen freezes during payment", "The screen of counter 2 freezes when a card payment starts.",
         "Technical Support", 1, "open", "critical", 0,
         {{admin, "Noura, please note here each time the screen of counter 2 freezes."}}, true);
    open(employee, employee, "Annual leave 3 to 5 January", "I would like to take annual leave from 3 to 5 January.", "HR & Attendance", 10,
         "closed", "low", 9,
         {{employee, "I would like to take annual leave from 3 to 5 January."}, {support, "Approved by your manager. Enjoy!"}},
         false);
    // Older tickets that make the list longer. All are created for the employee, who with the four
    // earlier ones sees 13 tickets.
    const std::vector<std::tuple<QString, QString, qint64>> more{
        {"Shelf label price mismatch", "Inventory", 8},      {"Stock count difference in dairy", "Inventory", 7},
        {"Wi-Fi drops in the back office", "Technical Support", 3}, {"Barcode scanner not reading", "Technical Support", 4},
        {"انقطاع الشبكة في المستودع", "Technical Support", 3}, {"Delivery driver arrived late", "Orders & Delivery", 5},
        {"فرق في جرد المشروبات", "Inventory", 7},                {"Label printer out of ribbon", "Technical Support", 2},
        {"Card terminal asks to restart", "Technical Support", 1}};
    int day = 12;
    // The day number drives the variety. Day 12 is even, so the employee raises it; 12 % 3 is 0,
    // so it is open; 12 % 4 is 0, so it is "low". Day 13 is raised by the admin, complete and
    // "medium".
    for (const auto& [title, category, typeId] : more) {
        const bool mine = day % 2 == 0;
        open(mine ? employee : admin, employee, title, title + QStringLiteral("."), category, typeId, day % 3 ? "complete" : "open",
             kSeverities[day % 4], day, {{mine ? employee : admin, title + QStringLiteral(".")}, {support, "We are looking into it."}},
             false);
        ++day;
    }
}

// The last message's time, or the ticket's: lists show the latest activity first.
namespace {
// back() is the newest message because messages are only ever appended.
QDateTime activityOf(const TicketsWorld::Ticket& t) { return t.comments.empty() ? t.createdAt : t.comments.back().at; }
}  // namespace

// Decides access for every handler. Support becomes a participant by writing, so it passes this
// check for a ticket once it has replied there. Reads the ticket passed in, so for one inside
// tickets_ the caller must hold mutex_.
bool TicketsWorld::sees(const Ticket& t, qint64 userId) {
    return t.creatorId == userId || t.createdForId == userId ||
           std::find(t.participants.begin(), t.participants.end(), userId) != t.participants.end();
}

// One's own messages never count, even when readBy lacks the author. In seeded ticket 1001 support
// wrote the last, unread message: the cashier gets 1 and support gets 0.
int TicketsWorld::unreadOf(const Ticket& t, qint64 userId) {
    return int(std::count_if(t.comments.begin(), t.comments.end(),
                             [userId](const Comment& c) { return c.authorId != userId && !c.readBy.contains(userId); }));
}

// An id that userJson() does not resolve still yields an object with the same keys, with null name
// and email, so the surrounding JSON keeps its shape.
QJsonObject TicketsWorld::userOf(qint64 userId) const {
    return userJson(context(), userId).value_or(QJsonObject{{"id", userId}, {"name", QJsonValue()}, {"email", QJsonValue()}});
}

// The two read flags answer different questions: is_read_app tells whether this viewer has read
// the message or wrote it, is_read_web whether support has. The first is 1 or 0, the second 1 or
// null.
QJsonObject TicketsWorld::commentJson(const Ticket& t, const Comment& c, qint64 viewer) const {
    const bool read = c.authorId == viewer || c.readBy.contains(viewer);
    return QJsonObject{{"id", c.id},
                       {"commentable_type", "App\\Models\\Ticket"},
                       {"original_text", c.text},
                       {"text", c.text},
                       {"commentable_id", t.id},
                       {"created_at", serverStamp(c.at)},
                       {"updated_at", serverStamp(c.at)},
                       {"is_read_web", c.readBy.contains(kSupportUserId) || c.authorId == kSupportUserId ? QJsonValue(1) : QJsonValue()},
                       {"is_read_app", read ? 1 : 0},
                       {"commentator", userOf(c.authorId)}};
}

// Built for one viewer: the unread count and the embedded read flags are that person's, so the
// result must not be sent to someone else. The count covers the whole conversation, not just the
// embedded messages.
QJsonObject TicketsWorld::ticketJson(const Ticket& t, qint64 viewer) const {
    QJsonArray participants;
    for (qint64 person : t.participants) participants.append(userOf(person));
    QJsonArray latest;
    // Walks backwards, so the embedded messages come newest first although they are stored oldest
    // first.
    for (auto it = t.comments.rbegin(); it != t.comments.rend() && latest.size() < kEmbeddedComments; ++it)
        latest.append(commentJson(t, *it, viewer));
    return QJsonObject{{"id", t.id},
                       {"participants", participants},
                       {"unread_ticket_comment", unreadOf(t, viewer)},
                       {"title", t.title},
                       {"description", t.description},
                       {"status", t.status},
                       {"severity", t.severity},
                       {"category", t.category},
                       {"ticket_type", t.ticketType.isEmpty() ? QJsonValue() : QJsonValue(t.ticketType)},
                       {"created_at", serverStamp(t.createdAt)},
                       {"creator_user", userOf(t.creatorId)},
                       {"responsible_user", t.responsibleId ? QJsonValue(userOf(*t.responsibleId)) : QJsonValue()},
                       {"comments", QJsonObject{{"data", latest}, {"has_more_page", qsizetype(t.comments.size()) > kEmbeddedComments}}},
                       {"created_for_user", userOf(t.createdForId)}};
}

// The caller must hold mutex_ and stop using the pointer before releasing it: appending to
// tickets_ may move the tickets. It does not check who is asking, so handlers acting for a person
// call sees() as well.
TicketsWorld::Ticket* TicketsWorld::find(qint64 id) {
    for (Ticket& t : tickets_)
        if (t.id == id) return &t;
    return nullptr;
}

// A ticket that does not exist and one the person may not see both give null, so the caller
// answers the same 404 for either. Needs mutex_ held, as find() does.
const TicketsWorld::Ticket* TicketsWorld::visible(qint64 id, qint64 userId) const {
    for (const Ticket& t : tickets_)
        if (t.id == id) return sees(t, userId) ? &t : nullptr;
    return nullptr;
}

// Returns a copy, so the caller can inspect it without the lock while requests go on changing the
// original. It locks mutex_ itself and would deadlock if called from code that already holds it.
std::optional<TicketsWorld::Ticket> TicketsWorld::ticket(qint64 id) const {
    std::lock_guard lock(mutex_);
    for (const Ticket& t : tickets_)
        if (t.id == id) return t;
    return std::nullopt;
}

// Copies in stored order, by creation, not in the latest-activity order of list().
std::vector<TicketsWorld::Ticket> TicketsWorld::ticketsOf(qint64 userId) const {
    std::lock_guard lock(mutex_);
    std::vector<Ticket> found;
    for (const Ticket& t : tickets_)
        if (sees(t, userId)) found.push_back(t);
    return found;
}

// Serves a single path. A path that is not this one gives nothing, so that another module can
// answer it, whereas an unknown route inside the body is this module's own 404. The account is
// checked before anything in the body is read.
std::optional<TenantModule::Response> TicketsWorld::answer(const Request& request, const TenantCaller& caller) {
    if (request.path != u'/' + Env::ticket()) return std::nullopt;
    const std::optional<TenantAccount> who = actingAccount(context(), caller);
    if (!who) return unauthenticated();
    // The next pages of the list come as a GET of the list's own address.
    if (request.method == u"GET") return list(queryOf(request), who->userId);
    if (request.method != u"POST") return refused("This method is not supported for this route.", "هذه الطريقة غير مدعومة لهذا المسار.", 405);
    const QJsonObject body = bodyOf(request);
    const QString method = body.value("method").toString().toLower();
    const QString query = body.value("query").toString();
    // Splits the inner address: "/1001/chats?cursor=c5003" gives the route "/1001/chats", while
    // the part after the question mark is read by queryOf().
    const QString route = query.section(u'?', 0, 0);
    static const QRegularExpression ticketRoute(QStringLiteral("^/(\\d+)(/chats)?$"));
    const QRegularExpressionMatch match = ticketRoute.match(route);
    // Zero means no ticket number. Digits too long for 64 bits also convert to 0, and as ids start
    // at 1001 such a request ends in the ordinary 404.
    const qint64 id = match.hasMatch() ? match.captured(1).toLongLong() : 0;
    const bool chatsRoute = match.hasMatch() && !match.captured(2).isEmpty();
    if (method == u"get") {
        if (route.isEmpty()) return list(queryOf(request, query), who->userId);
        if (route == u"/metadata") return metadata();
        if (chatsRoute) return chats(id, queryOf(request, query), who->userId);
        // Fetching a ticket's own address is what marks it read: this inner "get" changes state
        // and returns a confirmation, not the ticket.
        if (match.hasMatch()) return markRead(id, who->userId);
    } else if (method == u"post") {
        if (route.isEmpty()) return create(body, who->userId);
        if (chatsRoute) return send(id, body, who->userId);
    } else {
        return refused("The method field must be get or post.", "يجب أن تكون الطريقة get أو post.");
    }
    // Reached by a valid verb on a route it does not serve, such as get "/abc" or post "/1001".
    return refused("Not found", "غير موجود", 404);
}

// The person's tickets, latest activity first; "search" finds an id or words of the title or description.
TenantModule::Response TicketsWorld::list(const QUrlQuery& query, qint64 userId) const {
    const QString search = text(query, QStringLiteral("search"));
    const QString status = text(query, QStringLiteral("status"));
    // The hash is dropped only for comparing ids: "#1003" finds ticket 1003, but "100" does not,
    // since the whole number must match. Title and description are searched with the text as
    // typed, so "#ORD-1042" still finds its order.
    QString digits = search;
    digits.remove(u'#');
    std::lock_guard lock(mutex_);
    std::vector<const Ticket*> found;
    int unread = 0;
    for (const Ticket& t : tickets_) {
        if (!sees(t, userId)) continue;
        // Added up before the status and search filters, so total_unread_comments covers all the
        // person's tickets whatever the list is narrowed to.
        unread += unreadOf(t, userId);
        if (!status.isEmpty() && t.status != status) continue;
        if (!search.isEmpty() && QString::number(t.id) != digits && !t.title.contains(search, Qt::CaseInsensitive) &&
            !t.description.contains(search, Qt::CaseInsensitive))
            continue;
        found.push_back(&t);
    }
    // Tickets with equal activity times keep their stored order, which keeps pages consistent
    // between requests. The pointers refer into tickets_, so the lock is held until the page has
    // been turned into JSON.
    std::stable_sort(found.begin(), found.end(), [](const Ticket* a, const Ticket* b) { return activityOf(*a) > activityOf(*b); });
    const Slice page = slice(query, int(found.size()), 10);
    QJsonArray tickets;
    for (int i = page.from; i < page.to; ++i) tickets.append(ticketJson(*found[std::size_t(i)], userId));
    return json(200, {{"status", "success"},
                      {"data", QJsonObject{{"tickets", tickets},
                                           {"pagination", pagination(context(), Env::ticket(), page)},
                                           {"total_unread_comments", unread}}}});
}

// A ticket's messages, newest first, from the cursor ("null" or none: the newest) backwards.
TenantModule::Response TicketsWorld::chats(qint64 ticketId, const QUrlQuery& query, qint64 userId) const {
    std::lock_guard lock(mutex_);
    const Ticket* t = visible(ticketId, userId);
    if (!t) return refused("The ticket was not found.", "لم يتم العثور على التذكرة.", 404);
    const QString cursor = text(query, QStringLiteral("cursor"));
    // Without a cursor every id lies below this limit, so reading starts at the newest message.
    qint64 before = std::numeric_limits<qint64>::max();
    if (!cursor.isEmpty() && cursor != u"null") {
        bool ok = false;
        // A cursor is "c" followed by a message id. "c5003" asks for messages older than 5003; a
        // bare "5003" leaves ok false and is refused.
        before = cursor.startsWith(u'c') ? cursor.mid(1).toLongLong(&ok) : 0;
        if (!ok) return refused("The cursor is not valid.", "المؤشر غير صالح.");
    }
    // Out-of-range sizes are adjusted, not refused: 0 becomes 1 and 500 becomes 50.
    const int perPage = std::clamp(number(query, QStringLiteral("per_page"), 10), 1, 50);
    QJsonArray comments;
    qint64 oldest = 0;
    bool more = false;
    // Relies on ids rising within a ticket, which holds because an id is taken and its message
    // appended under the same lock.
    for (auto it = t->comments.rbegin(); it != t->comments.rend(); ++it) {
        if (it->id >= before) continue;
        // The page is full and one more older message exists, so "more" is exact. With messages
        // 5001 to 5004 and per_page 2, the first page holds 5004 and 5003 and gives "c5003"; the
        // second holds 5002 and 5001, the loop runs out, and the cursor is null.
        if (comments.size() == perPage) {
            more = true;
            break;
        }
        comments.append(commentJson(*t, *it, userId));
        oldest = it->id;
    }
    return json(200, {{"status", "success"},
                      {"data", QJsonObject{{"comments", comments},
                                           {"pagination", QJsonObject{{"per_page", perPage},
                                                                      {"next_cursor", more ? QJsonValue(QStringLiteral("c%1").arg(oldest)) : QJsonValue()},
                                                                      {"prev_cursor", QJsonValue()},
                                                                      {"has_more_pages", more}}}}}});
}

// Marks all messages of the ticket, not just those a page showed. Repeating it changes nothing, as
// readBy is a set, and no live message goes out.
TenantModule::Response TicketsWorld::markRead(qint64 ticketId, qint64 userId) {
    std::lock_guard lock(mutex_);
    Ticket* t = find(ticketId);
    if (!t || !sees(*t, userId)) return refused("The ticket was not found.", "لم يتم العثور على التذكرة.", 404);
    for (Comment& c : t->comments) c.readBy.insert(userId);
    return json(200, {{"status", "success"}, {"message", message("The messages are marked as read.", "تم تعليم الرسائل كمقروءة.")}});
}

// The set removes people who are both creator and participant, so each gets one message. The
// comment need not be in the ticket yet, which reply() uses to learn the recipients early. The
// caller holds mutex_.
std::vector<TicketsWorld::Live> TicketsWorld::commentLive(const Ticket& t, const Comment& c) const {
    std::set<qint64> people(t.participants.begin(), t.participants.end());
    people.insert(t.creatorId);
    people.insert(t.createdForId);
    people.erase(c.authorId);
    std::vector<Live> live;
    for (qint64 person : people)
        live.push_back({person, "ticket-comment",
                        QJsonObject{{"opt", "insert"}, {"comment_id", c.id}, {"ticket_id", t.id}, {"comment", commentJson(t, c, person)}}});
    return live;
}

// Called after mutex_ is released, so a broadcast neither holds up other requests nor deadlocks if
// it leads back into this module. It works on the payloads alone.
void TicketsWorld::deliver(const std::vector<Live>& live) const {
    for (const Live& each : live) broadcastTo(context(), each.userId, each.featureType, each.payload);
}

// Checks the body before taking the lock, then the ticket under it. A closed ticket refuses
// messages; a complete one still takes them and keeps its status.
TenantModule::Response TicketsWorld::send(qint64 ticketId, const QJsonObject& body, qint64 userId) {
    const QString text = body.value("message").toString().trimmed();
    if (text.isEmpty()) return refused("The message field is required.", "حقل الرسالة مطلوب.");
    // QString::size() counts UTF-16 units after trimming, so a character outside the basic plane,
    // such as many emoji, counts as two.
    if (text.size() > 2000) return refused("The message may not be greater than 2000 characters.", "يجب ألا تزيد الرسالة عن 2000 حرف.");
    // The id in the body is optional, but when present it must agree with the one in the route.
    // Going through a variant accepts both 1001 and "1001".
    if (body.contains("ticket_id") && body.value("ticket_id").toVariant().toLongLong() != ticketId)
        return refused("The ticket of the message does not match.", "تذكرة الرسالة غير مطابقة.");
    std::vector<Live> live;
    QJsonObject sent;
    {
        std::lock_guard lock(mutex_);
        Ticket* t = find(ticketId);
        if (!t || !sees(*t, userId)) return refused("The ticket was not found.", "لم يتم العثور على التذكرة.", 404);
        if (t->status == u"closed") return refused("The ticket is closed.", "التذكرة مغلقة.");
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // Compares with the person's latest message only, skipping what others wrote in between.
        // Sending "ok", "yes", "ok" within a minute therefore counts no duplicate.
        for (auto it = t->comments.rbegin(); it != t->comments.rend(); ++it)
            if (it->authorId == userId) {
                if (it->text == text && it->at.secsTo(now) <= kDuplicateSeconds) ++duplicated_;
                break;
            }
        t->comments.push_back(Comment{nextCommentId_++, userId, text, now, {userId}});
        if (std::find(t->participants.begin(), t->participants.end(), userId) == t->participants.end())
            t->participants.push_back(userId);
        ++messages_;
        // The reply and the live payloads are made here because they read the stored comment,
        // which another thread could move once the lock is gone.
        sent = commentJson(*t, t->comments.back(), userId);
        live = commentLive(*t, t->comments.back());
    }
    deliver(live);
    return json(200, {{"status", "success"}, {"comment", sent}, {"message", message("Message sent.", "تم إرسال الرسالة.")}});
}

// The fields are checked before locking, as the type table and the accounts are not guarded by
// mutex_. The description stays a field of the ticket and does not become a message, so a new
// ticket has no unread messages for anyone.
TenantModule::Response TicketsWorld::create(const QJsonObject& body, qint64 userId) {
    const QString title = body.value("title").toString().trimmed();
    const QString description = body.value("description").toString().trimmed();
    const QString category = body.value("category").toString();
    const qint64 typeId = body.value("ticket_type_id").toVariant().toLongLong();
    if (title.isEmpty()) return refused("The title field is required.", "حقل العنوان مطلوب.");
    if (title.size() > 255) return refused("The title may not be greater than 255 characters.", "يجب ألا يزيد العنوان عن 255 حرفًا.");
    if (description.isEmpty()) return refused("The description field is required.", "حقل الوصف مطلوب.");
    const TicketType* type = typeOf(category, typeId);
    if (!type) return refused("The selected ticket type is invalid.", "نوع التذكرة المختار غير صالح.");
    const QJsonValue forValue = body.value("created_for_user_id");
    // Absent or null means the ticket is for its creator. Any other value is converted, and one
    // that is no number becomes 0, which then has to pass the user check below.
    const qint64 createdFor = forValue.isNull() || forValue.isUndefined() ? userId : forValue.toVariant().toLongLong();
    if (!userJson(context(), createdFor)) return refused("The selected user is invalid.", "المستخدم المختار غير صالح.");
    const QString severity = body.value("severity").toString();
    std::vector<Live> live;
    QJsonObject made;
    {
        std::lock_guard lock(mutex_);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // Adds one for each matching earlier ticket, not one per request: three identical tickets
        // within a minute bring the figure to 3, one for the second and two for the third.
        for (const Ticket& t : tickets_)
            if (t.creatorId == userId && t.title == title && t.description == description && t.createdAt.secsTo(now) <= kDuplicateSeconds)
                ++duplicated_;
        Ticket t;
        t.id = nextTicketId_++;
        t.title = title;
        t.description = description;
        t.status = QStringLiteral("open");
        // An unknown or missing severity falls back to "medium", unlike a wrong type or user,
        // which is refused.
        t.severity = kSeverities.contains(severity) ? severity : QStringLiteral("medium");
        t.category = category;
        t.ticketType = type->name;
        t.ticketTypeId = type->id;
        t.createdAt = now;
        t.creatorId = userId;
        t.createdForId = createdFor;
        t.participants = {userId};
        // A ticket raised for someone else has both as participants and is announced to that
        // person. The creator gets it in the response instead.
        if (createdFor != userId) {
            t.participants.push_back(createdFor);
            live.push_back({createdFor, "ticket-info", QJsonObject{{"opt", "insert"}, {"ticket", ticketJson(t, createdFor)}}});
        }
        // Has to come before the move on the next line, which leaves t without usable contents.
        made = ticketJson(t, userId);
        tickets_.push_back(std::move(t));
        ++opened_;
    }
    deliver(live);
    return json(200, {{"status", "success"}, {"data", made}, {"message", message("The ticket was created.", "تم إنشاء التذكرة.")}});
}

// Needs no lock, since it reads only constant tables. An empty type description, as for ids 6 and
// 10, goes out as null.
TenantModule::Response TicketsWorld::metadata() const {
    QJsonArray list;
    for (const Category& c : categories()) {
        QJsonArray types;
        for (const TicketType& t : c.types)
            types.append(QJsonObject{{"id", t.id}, {"name", t.name}, {"description", t.description.isEmpty() ? QJsonValue() : QJsonValue(t.description)}});
        list.append(QJsonObject{{"category", c.name}, {"types", types}});
    }
    return json(200, {{"status", "success"},
                      {"data", QJsonObject{{"categories", list},
                                           {"statuses", QJsonArray::fromStringList(kStatuses)},
                                           {"severities", QJsonArray::fromStringList(kSeverities)}}}});
}

// Used by the ticket_reply control and callable directly from a test. Blank text, an unknown
// ticket and a closed one all give nothing, and no message id is used up.
std::optional<qint64> TicketsWorld::reply(qint64 ticketId, const QString& text) {
    if (text.trimmed().isEmpty()) return std::nullopt;
    std::vector<Live> live;
    qint64 id = 0;
    {
        std::lock_guard lock(mutex_);
        Ticket* t = find(ticketId);
        if (!t || t->status == u"closed") return std::nullopt;
        Comment comment{nextCommentId_++, kSupportUserId, text.trimmed(), QDateTime::currentDateTimeUtc(), {kSupportUserId}};
        id = comment.id;
        if (std::find(t->participants.begin(), t->participants.end(), kSupportUserId) == t->participants.end())
            t->participants.push_back(kSupportUserId);
        // Only an open ticket changes status; a reply on a complete one leaves it complete.
        if (t->status == u"open") {
            // The first reply takes the ticket in hand; the change goes out before the message, so
            // the message alone raises the unread count.
            t->status = QStringLiteral("processing");
            t->responsibleId = kSupportUserId;
            // commentLive() serves here just to list the recipients; its payloads are dropped. The
            // ticket JSON is built while the reply is still outside t->comments, so its unread
            // count does not include it yet.
            for (const Live& each : commentLive(*t, comment))
                live.push_back({each.userId, "ticket-info", QJsonObject{{"opt", "update"}, {"ticket", ticketJson(*t, each.userId)}}});
        }
        t->comments.push_back(std::move(comment));
        // Computed again from the stored comment and placed behind any ticket updates, since
        // deliver() sends in list order.
        const std::vector<Live> message = commentLive(*t, t->comments.back());
        live.insert(live.end(), message.begin(), message.end());
        ++replies_;
    }
    deliver(live);
    return id;
}

// Other control names give nothing, leaving them to other modules. A missing or non-numeric
// ticket_id becomes 0, which matches no ticket and ends in the refusal.
std::optional<TenantModule::Response> TicketsWorld::control(const QString& what, const QJsonObject& body) {
    if (what != u"ticket_reply") return std::nullopt;
    const std::optional<qint64> id = reply(body.value("ticket_id").toVariant().toLongLong(), body.value("text").toString());
    if (!id) return refused("ticket_id of a ticket that is not closed and a text are required.", "مطلوب رقم تذكرة غير مغلقة ونص.");
    return json(200, {{"status", "success"}, {"comment_id", *id}});
}

// Takes the lock so that the four figures belong to the same moment. "messages" counts what people
// send through the proxy, "replies" what support sends through reply().
QJsonObject TicketsWorld::records() const {
    std::lock_guard lock(mutex_);
    return QJsonObject{{"opened", opened_}, {"messages", messages_}, {"replies", replies_}, {"duplicated", duplicated_}};
}
