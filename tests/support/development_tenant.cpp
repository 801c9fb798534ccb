/*
 * Plays a whole tenant's backend inside the process: sign-in, device binding, the sync feed, till
 * sessions, realtime channels and faults on demand. Requests reach handle(), which serves control
 * calls first, then applies stops and faults, and then picks the sync tunnel, a fixed route or the
 * first module that answers. Tokens, devices, the open session and queued faults are shared by the
 * answers and the test, so they are read and written under mutex_. Methods release that lock
 * before they call another one that takes it. Changes to the till session also go into the sync
 * feed, where clients pick up the new token.
 */
#include "support/development_tenant.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QRegularExpression>
#include <QUrl>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>
#include <QUuid>

#include "core/env/env.h"
#include "core/services/realtime/realtime_channels.h"
#include "core/services/realtime/realtime_frames.h"
#include "support/test_transport.h"
#include "support/tenant/attendance_world.h"
#include "support/tenant/delivery_world.h"
#include "support/tenant/inventory_world.h"
#include "support/tenant/landing_world.h"
#include "support/tenant/notifications_world.h"
#include "support/tenant/orders_world.h"
#include "support/tenant/tasks_world.h"
#include "support/tenant/tickets_world.h"

namespace {

// Gives the prefix followed by 32 hexadecimal digits, so "loc-" yields 36 characters. Each call
// makes a new value, and the prefix shows which kind of token it is when a test prints it.
QString fresh(const char* prefix) {
    return QString::fromLatin1(prefix) + QUuid::createUuid().toString(QUuid::WithoutBraces).remove(u'-');
}

// Ids arrive as JSON text or as JSON numbers, and both must compare equal: "102" and 102 both give
// "102". The fixed format with no decimals keeps large ids out of exponent notation. Other kinds
// of value, a missing one included, give an empty string.
QString textOf(const QJsonValue& value) {
    if (value.isString()) return value.toString();
    if (value.isDouble()) return QString::number(value.toDouble(), 'f', 0);
    return {};
}

QJsonObject names(const QString& en, const QString& ar) { return QJsonObject{{"en", en}, {"ar", ar}}; }

// The two lists are read with one index, so entry n of each must name the same category and both
// must have the same length. seed() takes the wrap-around from the English list alone.
const QStringList kCategoryNamesEn{"Beverages", "Bakery", "Dairy", "Snacks", "Produce", "Frozen", "Pantry", "Household"};
const QStringList kCategoryNamesAr{"مشروبات", "مخبوزات", "ألبان", "وجبات خفيفة", "خضار وفواكه", "مجمدات", "مؤن", "منزلية"};

}  // namespace

// The one account here that may change a device's location, which bind() checks. It also stands in
// as the user in bind()'s answer when a device rebinds with only its location token. The employee
// ID and PIN are what closeSession() compares.
DevelopmentTenant::Account DevelopmentTenant::administrator() {
    return Account{QStringLiteral("admin@vanto.test"), QStringLiteral("Admin-2026!"), QStringLiteral("Sara Admin"), 5,
                   QStringLiteral("101"), QStringLiteral("1357"),
                   {QStringLiteral("change device location"), QStringLiteral("view location stock"),
                    QStringLiteral("add location stock"), QStringLiteral("create moving stock order"), QStringLiteral("view tasks"),
                    QStringLiteral("manage all tasks")}};
}

// Each till session is opened in this account's name, and its employee ID and PIN can close one.
// It lacks the permission to bind a device, so bind() refuses it with 403.
DevelopmentTenant::Account DevelopmentTenant::cashier() {
    return Account{QStringLiteral("cashier@vanto.test"), QStringLiteral("Cashier-2026!"), QStringLiteral("Omar Cashier"), 6,
                   QStringLiteral("102"), QStringLiteral("2468"), {QStringLiteral("view tasks")}};
}

// "deliver orders" is what makes permissions() switch order delivery on for this user.
DevelopmentTenant::Account DevelopmentTenant::driver() {
    return Account{QStringLiteral("driver@vanto.test"), QStringLiteral("Driver-2026!"), QStringLiteral("Khalid Driver"), 8,
                   QStringLiteral("103"), QStringLiteral("3579"), {QStringLiteral("deliver orders")}};
}

DevelopmentTenant::Account DevelopmentTenant::employee() {
    return Account{QStringLiteral("employee@vanto.test"), QStringLiteral("Employee-2026!"), QStringLiteral("Noura Employee"), 9,
                   QStringLiteral("104"), QStringLiteral("4680"), {QStringLiteral("view tasks")}};
}

// The single list of people who can sign in. userOf() and channelMember() search it too, so an
// account left out of it can't hold a user token or have a notification channel. A new vector is
// built on each call, so callers take copies of what they keep.
std::vector<DevelopmentTenant::Account> DevelopmentTenant::accounts() {
    return {administrator(), cashier(), driver(), employee()};
}

namespace {

// The role the tenant gives each of its people.
QString roleOf(const TenantAccount& account) {
    // Roles are matched by user id, and an account with none of these ids counts as a cashier. A
    // new account with another role needs its own line here.
    if (account.userId == DevelopmentTenant::administrator().userId) return QStringLiteral("manager");
    if (account.userId == DevelopmentTenant::driver().userId) return QStringLiteral("driver");
    if (account.userId == DevelopmentTenant::employee().userId) return QStringLiteral("employee");
    return QStringLiteral("cashier");
}

}  // namespace

// The pointer stays owned by the tenant and is valid only as long as the tenant lives. An unknown
// name gives null.
TenantModule* DevelopmentTenant::module(const QString& name) const {
    for (const auto& module : modules_)
        if (module->name() == name) return module.get();
    return nullptr;
}

namespace {

// One certificate has to cover each host name a client may use to reach this server: the tenant's,
// the central one and a second tenant's. A client that checks host names would refuse a connection
// to a name left out.
TestCertificate developmentCertificate() {
    return TestCertificate::make({TestTransport::tenantHost(QString::fromLatin1(DevelopmentTenant::kTenant)),
                                  QUrl(Env::central_host()).host(), TestTransport::tenantHost(QStringLiteral("acme"))});
}

}  // namespace

// The callbacks in context_ start empty and are filled in the body, before the modules are made.
// port_ asks sync_ for its server, so the class must declare sync_ ahead of port_: members are
// initialised in declaration order, whatever the order written here.
DevelopmentTenant::DevelopmentTenant(Options options)
    : options_(options),
      context_{QString::fromLatin1(kTenant), kLocationId, accounts(), {}, {}, {}},
      realtime_(std::make_unique<PusherTestServer>(nullptr, static_cast<quint16>(options.socketPort))),
      sync_(options.tls ? ScriptedSyncTenant(Clock::system(), options.port, developmentCertificate())
                        : ScriptedSyncTenant(Clock::system(), options.port)),
      port_(sync_.server().port()) {
    if (!options_.recordRequests) sync_.server().setRecording(false);
    const QDateTime idsBegin(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    // Record numbers start at 1000 for each second between a fixed day and the start time: a start
    // 60 seconds after it gives 60000. A tenant started later thus begins above the numbers of an
    // earlier one, as long as that one used fewer than 1000 per second in between. A start before
    // the fixed day counts as 0.
    sync_.numberRecordsFrom(std::max<qint64>(0, idsBegin.secsTo(options_.startedAt)) * 1000);
    // Gives tests a name that is already in use. It also keeps the device list from being empty,
    // which renameDevice() relies on, and it is the device that each session record names.
    devices_.emplace_back(QStringLiteral("1"), QString::fromLatin1(kTakenDeviceName));
    // The realtime server checks with the same key and secret that broadcastingAuth() signs with.
    // If the two differed, no private or presence channel could be joined.
    realtime_->requireSignatures(socketKey(), options_.socketSecret);
    // Filled before the first module is constructed, so a module finds working callbacks in the
    // context from its constructor on. They capture this object, which owns the modules and
    // outlives them.
    context_.broadcast = [this](const QString& channel, const QString& event, const QJsonObject& data) {
        broadcast(channel, event, data);
    };
    context_.dataset = [this](const QString& name) { return sync_.dataset(name); };
    context_.appendChange = [this](const QString& list, const QJsonObject& record) { return sync_.appendChange(list, record); };
    modules_.push_back(std::make_unique<OrdersWorld>(context_));
    // The delivery module works on the orders module's book. The cast is valid only because the
    // orders module is the last one added at this point, so nothing may be pushed between these
    // two lines.
    modules_.push_back(std::make_unique<DeliveryWorld>(context_, static_cast<OrdersWorld&>(*modules_.back()).book()));
    modules_.push_back(std::make_unique<InventoryWorld>(context_));
    modules_.push_back(std::make_unique<TasksWorld>(context_));
    modules_.push_back(std::make_unique<AttendanceWorld>(context_));
    modules_.push_back(std::make_unique<TicketsWorld>(context_));
    modules_.push_back(std::make_unique<NotificationsWorld>(context_));
    modules_.push_back(std::make_unique<LandingWorld>(context_));
    // The data and the open session come first and the request handler last, so handle() never
    // runs on a half-filled tenant.
    seed();
    openSession();
    sync_.server().setFallback([this](const Request& request) { return handle(request); });
}

// Takes away the handler that captures this object before its members are destroyed.
DevelopmentTenant::~DevelopmentTenant() { sync_.server().setFallback({}); }

// The key is the last path segment of the socket address: a path "/app/abc" gives "abc". Reading
// it from the client's own setting keeps both sides on one key.
QString DevelopmentTenant::socketKey() { return QUrl(Env::wsUrl()).path().section(u'/', -1); }

// May be called from any thread, because the publishing is queued to the realtime server's own
// thread. The arguments are captured by value since this returns before they are used. The counter
// therefore counts broadcasts asked for, whether or not a client was subscribed.
void DevelopmentTenant::broadcast(const QString& channel, const QString& event, const QJsonObject& data) {
    ++broadcasts_;
    PusherTestServer* server = realtime_.get();
    QMetaObject::invokeMethod(server, [server, channel, event, data] { server->publish(channel, event, data); },
                              Qt::QueuedConnection);
}

// Empty when the tenant runs without TLS. With TLS, this is what a client must accept to connect.
std::optional<QSslCertificate> DevelopmentTenant::certificate() const {
    const auto& identity = sync_.server().identity();
    return identity ? std::optional(identity->certificate()) : std::nullopt;
}

// Must keep the prefix that handle() matches for pictures. Item 7 gives "/media/items/7.png".
QString DevelopmentTenant::picturePath(qint64 itemId) { return QStringLiteral("/media/items/%1.png").arg(itemId); }

// A 96 by 96 picture, as small as a catalog thumbnail of a real tenant.
const QByteArray& DevelopmentTenant::picture() {
    // Drawn and encoded once, on the first call. Initialising a static local is thread-safe, so
    // concurrent picture requests can share it, and the returned reference stays valid until the
    // program ends.
    static const QByteArray bytes = [] {
        QImage image(96, 96, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(40 + x, 90 + y, (x * y) % 255));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return png;
    }();
    return bytes;
}

// The data depends only on the options, with nothing random, so two tenants with equal options
// hold the same records and a test can compute what it expects.
void DevelopmentTenant::seed() {
    std::vector<QJsonObject> categories;
    for (int id = 1; id <= options_.categories; ++id) {
        // The eight names repeat for larger catalogs, and from the ninth on the id is added to
        // keep them distinct. Id 1 is "Beverages" and id 9 is again index 0, with the suffix, so
        // "Beverages 9".
        const int kind = (id - 1) % kCategoryNamesEn.size();
        const QString suffix = id > kCategoryNamesEn.size() ? QStringLiteral(" %1").arg(id) : QString();
        categories.push_back({{"id", id},
                              {"name", names(kCategoryNamesEn[kind] + suffix, kCategoryNamesAr[kind] + suffix)},
                              {"is_active", true}});
    }
    std::vector<QJsonObject> items;
    items.reserve(static_cast<std::size_t>(options_.items));
    for (int id = 1; id <= options_.items; ++id) {
        // Prices from 1.50 to 99.75 in steps of 0.25, every tenth item tax-free.
        const double price = 1.5 + ((id * 37) % 394) * 0.25;
        // Every field follows from the id. With eight categories, item 12 gets SKU-000012, a
        // 13-digit barcode, quantity 62, category 1 + 11 % 8 = 4, and price 1.50 + 50 * 0.25 =
        // 14.00, since 12 * 37 % 394 is 50. Because 37 and 394 share no factor, 394 items in a row
        // all have different prices. The lower bound of 1 in the category formula avoids a
        // division by zero when no categories are wanted.
        items.push_back({{"id", id},
                         {"name", names(QStringLiteral("Item %1").arg(id, 5, 10, QLatin1Char('0')),
                                        QStringLiteral("صنف %1").arg(id, 5, 10, QLatin1Char('0')))},
                         {"sku", QStringLiteral("SKU-%1").arg(id, 6, 10, QLatin1Char('0'))},
                         {"barcode", QStringLiteral("629%1").arg(id, 10, 10, QLatin1Char('0'))},
                         {"price", price},
                         {"tax_percent", id % 10 == 0 ? 0 : 15},
                         {"quantity", 50 + id % 200},
                         {"type", "product"},
                         {"is_active", 1},
                         {"category_ids", QJsonArray{1 + (id - 1) % std::max(1, options_.categories)}}});
        // Tied to the same option as the picture route in handle(), so items carry an address only
        // when that address is served.
        if (options_.itemPictures)
            items.back().insert("image_view_url", TestTransport::tenantBaseUrl(QString::fromLatin1(kTenant)) + picturePath(id));
    }
    std::vector<QJsonObject> customers;
    // Adding the id to 10000000 keeps the last part of the phone number at eight digits. Points
    // run from 0 to 49 and start again, so customers 50 and 100 have none.
    for (int id = 1; id <= options_.customers; ++id)
        customers.push_back({{"id", id},
                             {"global_id", QStringLiteral("C%1").arg(id)},
                             {"full_name", QStringLiteral("Customer %1").arg(id)},
                             {"phone_number", QStringLiteral("+9665%1").arg(10000000 + id)},
                             {"is_active", 1},
                             {"points", id % 50}});
    sync_.setDataset(QStringLiteral("categories"), std::move(categories));
    sync_.setDataset(QStringLiteral("items"), std::move(items));
    sync_.setDataset(QStringLiteral("customers"), std::move(customers));
}

// A new open session of the location with a fresh token, appended to the feed.
void DevelopmentTenant::openSession() {
    // Also called by closeSession(), so a new session follows each closed one. The id grows by one
    // each time. "cashier_info" is JSON packed into a string, so the reader has to parse it a
    // second time.
    const Account till = cashier();
    QJsonObject session{{"id", nextSessionId_++},
                        {"opened_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
                        {"status", "open"},
                        {"opening_cash_amount", 500},
                        {"cashier_id", till.userId},
                        {"location_device_id", 1},
                        {"token", fresh("pos-")},
                        {"cashier_info", QString::fromUtf8(QJsonDocument(QJsonObject{{"name", till.name},
                                                                                     {"employee_id", till.employeeId}})
                                                               .toJson(QJsonDocument::Compact))},
                        {"vat_number", "300000000000003"},
                        {"cr_number", "1010000000"}};
    {
        // The token is stored before the feed hands it out, so a till that has just received it is
        // not refused by gate(). The lock ends with this block and is not held during the call
        // into the sync tenant.
        std::lock_guard lock(mutex_);
        session_ = session;
        issued_.push_back(session.value("token").toString());
    }
    sync_.appendChange(QStringLiteral("pos"), session);
}

// Gives a test a bound device's token without going through bind(). Tokens add up: earlier ones
// stay valid until revoke() is called for all.
QString DevelopmentTenant::issueLocationToken() {
    const QString token = fresh("loc-");
    std::lock_guard lock(mutex_);
    locationTokens_.insert(token);
    issued_.push_back(token);
    return token;
}

// A history of the tokens handed out, in order, with those revoked, replaced or signed out still
// in it. Being listed here does not mean that a token is still accepted.
std::vector<QString> DevelopmentTenant::issuedTokens() const {
    std::lock_guard lock(mutex_);
    return issued_;
}

// Returns a copy, so the caller can read it without the lock, but it does not follow later changes
// such as a new token.
QJsonObject DevelopmentTenant::currentSession() const {
    std::lock_guard lock(mutex_);
    return session_;
}

// In order of registration, beginning with the device that the constructor adds.
std::vector<QString> DevelopmentTenant::boundDeviceNames() const {
    std::lock_guard lock(mutex_);
    std::vector<QString> names;
    for (const auto& [id, name] : devices_) names.push_back(name);
    return names;
}

// Faults queue up per path and each matching request uses one, so two calls for the same path take
// effect one after the other. For sync calls the path is the inner one, such as "/syncOrders", and
// not the tunnel's address. The status matters only to Fault::status, and a count of zero or less
// queues nothing.
void DevelopmentTenant::failNext(const QString& path, int count, Fault fault, int status) {
    std::lock_guard lock(mutex_);
    for (int i = 0; i < count; ++i) faults_[path].push_back({fault, status});
}

// While stopped, handle() cuts off everything except the control endpoints, which remain reachable
// to start the tenant again.
void DevelopmentTenant::setStopped(bool stopped) {
    std::lock_guard lock(mutex_);
    stopped_ = stopped;
}

// The session's token is replaced (the new one reaches the till through the feed); with `all`, every
// user and location token is forgotten too.
void DevelopmentTenant::revoke(Revoke what) {
    QJsonObject session;
    {
        std::lock_guard lock(mutex_);
        if (what == Revoke::all) {
            userTokens_.clear();
            locationTokens_.clear();
        }
        // Only the token changes: the session keeps its id, status and sales. The old token fails
        // at the next sync call because gate() compares with the current one alone. The copy taken
        // here lets the feed be written after the lock is released.
        session_.insert("token", fresh("pos-"));
        issued_.push_back(session_.value("token").toString());
        session = session_;
    }
    sync_.appendChange(QStringLiteral("pos"), session);
}

// Takes the oldest fault queued for the path, so faults play out in the order they were added. A
// queue that has run dry stays in the map, which is why an empty one is checked for as well as a
// missing one.
std::optional<DevelopmentTenant::PathFault> DevelopmentTenant::takeFault(const QString& path) {
    std::lock_guard lock(mutex_);
    auto it = faults_.find(path);
    if (it == faults_.end() || it->second.empty()) return std::nullopt;
    PathFault fault = it->second.front();
    it->second.pop_front();
    return fault;
}

// Turns a queued fault into what the client sees. Only processedThenTimedOut uses the answer
// passed in, so the other kinds can be applied before any work is done.
DevelopmentTenant::Response DevelopmentTenant::applyFault(const PathFault& fault, Response processed) const {
    switch (fault.fault) {
        case Fault::status: return json(fault.status, {{"message", message("Server Error", "خطأ في الخادم")}});
        case Fault::timeout: {
            Response late = json(504, {{"message", "Gateway Timeout"}});
            late.hold = std::make_shared<test_support::AnswerHold>();  // until the client gives up
            return late;
        }
        // Announces 50 bytes more than it has. The body is "{}", so the client is told to expect
        // 52 bytes and gets 2, which it sees as a transfer that broke off.
        case Fault::drop: {
            Response cut = json(200, {});
            cut.headers.insert("Content-Length", QByteArray::number(cut.body.size() + 50));
            return cut;
        }
        // The request has already taken effect, but its answer is held back. The client times out
        // without knowing that, and a retry then reaches a server that has done the work once.
        case Fault::processedThenTimedOut:
            processed.hold = std::make_shared<test_support::AnswerHold>();
            return processed;
    }
    return processed;
}

DevelopmentTenant::Response DevelopmentTenant::json(int status, const QJsonObject& body) {
    return Response{status, QJsonDocument(body).toJson(QJsonDocument::Compact), "application/json", {}, {}};
}

QJsonObject DevelopmentTenant::message(const QString& en, const QString& ar) { return names(en, ar); }

// An empty result stands for no token, a missing header or another scheme. The callers test for
// it, so an empty string can never match a stored token.
QString DevelopmentTenant::bearer(const Request& request) const {
    const QString header = request.header(QStringLiteral("Authorization"));
    return header.startsWith(QStringLiteral("Bearer ")) ? header.mid(7) : QString();
}

// Only tokens given out by signIn() lead to an account. A location or session token gives none, as
// does a user token that was signed out or revoked. The token is read first, and the lock is held
// just for the lookup.
std::optional<DevelopmentTenant::Account> DevelopmentTenant::userOf(const Request& request) const {
    const QString token = bearer(request);
    std::lock_guard lock(mutex_);
    const auto it = userTokens_.find(token);
    if (token.isEmpty() || it == userTokens_.end()) return std::nullopt;
    for (const Account& account : accounts())
        if (account.userId == it->second) return account;
    return std::nullopt;
}

// At most one of the two is filled in practice: a request carries one token, and user and location
// tokens have different prefixes.
TenantCaller DevelopmentTenant::callerOf(const Request& request) const {
    return TenantCaller{userOf(request), knowsLocationToken(request)};
}

bool DevelopmentTenant::knowsLocationToken(const Request& request) const {
    const QString token = bearer(request);
    std::lock_guard lock(mutex_);
    return !token.isEmpty() && locationTokens_.contains(token);
}

// The sync tunnel: reads need the location token; order pushes and the session calls need the open
// session's token; customers go with either.
std::optional<DevelopmentTenant::Response> DevelopmentTenant::gate(const Request& request, const QJsonObject& envelope) {
    // Works on the call inside the envelope, without its query: "/customers?page=2" is judged as
    // "/customers". An empty result means that the call may go on to the sync tenant, and any
    // other result is the final answer.
    const QString path = envelope.value("query").toString().section(u'?', 0, 0);
    const bool write = request.path.endsWith(QStringLiteral("/sync/push"));
    const QString token = bearer(request);
    // Only the token of the session open right now counts. After a revoke or a close, a till still
    // holding the old one falls back to unauthenticated until the feed brings it the new one.
    const bool sessionToken = !token.isEmpty() && token == currentSession().value("token").toString();
    const Response unauthenticated = json(401, {{"message", "Unauthenticated."}});
    std::optional<Response> answer;
    if (path == u"/sessionSummary") {
        answer = sessionToken || knowsLocationToken(request) ? sessionSummary() : unauthenticated;
    } else if (path == u"/closeSession") {
        answer = sessionToken ? closeSession(envelope.value("data").toObject()) : unauthenticated;
    } else if (write && path == u"/syncOrders" && !sessionToken) {
        // A sale needs the open session's token; the location's own token is valid but not enough.
        answer = knowsLocationToken(request)
                     ? json(403, {{"message", message("No open POS session.", "لا توجد جلسة نقاط بيع مفتوحة.")}})
                     : unauthenticated;
    } else if (!sessionToken && !knowsLocationToken(request)) {
        answer = unauthenticated;
    } else if (write && envelope.value("data").toObject().value("payload").toArray().isEmpty()) {
        answer = json(422, {{"message", message("The payload field is required.", "حقل البيانات مطلوب.")},
                            {"errors", QJsonObject{{"payload", QJsonArray{"The payload field is required."}}}}});
    }
    return answer;
}

DevelopmentTenant::Response DevelopmentTenant::handle(const Request& request) {
    // Comes before the stop check and the faults, so a test can always reach the controls. These
    // calls use up no queued fault and need no token.
    if (request.path.startsWith(QStringLiteral("/_dev/"))) return control(request);
    {
        // The lock has a scope of its own because the steps below take it again themselves. The
        // answer announces 100 bytes for a two-byte body, so the client sees a link that broke
        // rather than a server error.
        std::lock_guard lock(mutex_);
        if (stopped_) {
            Response cut = json(200, {});
            cut.headers.insert("Content-Length", "100");
            return cut;
        }
    }
    const bool tunnel = request.method == u"POST" && (request.path.endsWith(QStringLiteral("/sync/pull")) ||
                                                      request.path.endsWith(QStringLiteral("/sync/push")));
    const QJsonObject envelope = tunnel ? QJsonDocument::fromJson(request.body).object() : QJsonObject();
    // All sync calls share two addresses, so faults are filed under the call inside the envelope.
    // A pull with the query "/items?after=5" takes a fault queued for "/items".
    const QString faultPath = tunnel ? envelope.value("query").toString().section(u'?', 0, 0) : request.path;
    const std::optional<PathFault> fault = takeFault(faultPath);
    // These faults answer before any work, so the request leaves no trace in the tenant's data.
    // processedThenTimedOut goes on through the normal route and is applied on the last line.
    if (fault && fault->fault != Fault::processedThenTimedOut) return applyFault(*fault, {});
    // Stays in place when neither a route below nor a module takes the request.
    Response answer = json(404, {{"message", message("Not found", "غير موجود")}});
    const QString& path = request.path;
    if (tunnel) {
        // The sync tenant sees only the calls that gate() lets through. Session calls end in
        // gate() itself, which answers them directly.
        std::optional<Response> refused = gate(request, envelope);
        answer = refused ? *refused : sync_.answer(request);
    } else if (path == u"/api/auth/login" && request.method == u"POST") answer = signIn(request);
    else if (path == u"/api/auth/logout") answer = signOut(request);
    else if (path == u"/api/user-permissions-v2") answer = permissions(request);
    else if (path == u"/api/broadcasting/auth" && request.method == u"POST") answer = broadcastingAuth(request);
    else if (path == u"/api/location-list") answer = locationList(request);
    else if (path == u"/api/location-devices") answer = devices(request);
    else if (path == u"/api/check-device-name") answer = checkDeviceName(request);
    else if (path == u"/api/device-name-change") answer = renameDevice(request);
    else if (path == u"/api/set-location") answer = bind(request);
    else if (options_.itemPictures && request.method == u"GET" && path.startsWith(QStringLiteral("/media/items/"))) {
        // Counts requests served, so a test can tell whether a client fetched a picture again or
        // used its cache. Every item gets the same picture, whatever id the path has.
        ++picturesServed_;
        answer = Response{200, picture(), "image/png", {}, {}};
    } else {
        // Modules are asked in the order the constructor added them, and the first that returns an
        // answer wins. The fixed routes above come first, so a module can't take over one of their
        // paths.
        const TenantCaller caller = callerOf(request);
        for (const auto& module : modules_)
            if (std::optional<Response> own = module->answer(request, caller)) {
                answer = std::move(*own);
                break;
            }
    }
    return fault ? applyFault(*fault, answer) : answer;
}

// The control endpoints of the development program.
DevelopmentTenant::Response DevelopmentTenant::control(const Request& request) {
    // A body that is missing or not a JSON object reads as an empty object, and each control below
    // then applies its defaults or reports what is required.
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    // "/_dev/" has six characters, so "/_dev/faults" gives "faults".
    const QString what = request.path.mid(6);
    // The only control that works with any method, since it changes nothing. Both maps of the
    // ledger must have the same uuids: at() throws for an order without a reference number.
    if (what == u"ledger") {
        const ScriptedSyncTenant::Ledger book = ledger();
        QJsonArray orders;
        for (const auto& [uuid, times] : book.timesByUuid)
            orders.append(QJsonObject{{"uuid", uuid}, {"reference_number", book.referenceByUuid.at(uuid)}, {"times", times}});
        QJsonObject modules;
        for (const auto& module : modules_) modules.insert(module->name(), module->records());
        return json(200, {{"received", book.received}, {"duplicates", book.duplicates}, {"replays", book.replays},
                          {"orders", orders}, {"modules", modules}, {"broadcasts", broadcastsSent()}});
    }
    if (request.method != u"POST") return json(405, {{"message", "Use POST"}});
    // Modules get the name before the built-in controls below, so a module that claims one of
    // those names replaces it.
    for (const auto& module : modules_)
        if (std::optional<Response> own = module->control(what, body)) return *own;
    if (what == u"faults") {
        static const std::map<QString, Fault> kinds{{"status", Fault::status},
                                                    {"timeout", Fault::timeout},
                                                    {"drop", Fault::drop},
                                                    {"processed_then_timeout", Fault::processedThenTimedOut}};
        // Path and kind are required. A count that is missing, zero or negative becomes 1, and the
        // status defaults to 500, so the shortest useful body holds just "path" and "fault".
        const auto kind = kinds.find(body.value("fault").toString());
        if (kind == kinds.end() || body.value("path").toString().isEmpty())
            return json(422, {{"message", "path and fault (status, timeout, drop, processed_then_timeout) are required"}});
        failNext(body.value("path").toString(), std::max(1, body.value("count").toInt(1)), kind->second,
                 body.value("status").toInt(500));
        return json(200, {{"status", "success"}});
    }
    if (what == u"feed") {
        // Only these three lists accept a record here. The answer gives the sync id of the change,
        // which a test can wait for on the client's side.
        const QString list = body.value("list").toString();
        if (!QStringList{"items", "customers", "pos"}.contains(list) || !body.value("record").isObject())
            return json(422, {{"message", "list (items, customers, pos) and record are required"}});
        return json(200, {{"sync_id", appendChange(list, body.value("record").toObject())}});
    }
    if (what == u"broadcast") {
        // The data may be an empty object but has to be present. Without an event name it goes out
        // as a broadcast notification.
        const QString channel = body.value("channel").toString();
        if (channel.isEmpty() || !body.value("data").isObject())
            return json(422, {{"message", "channel and data (an object) are required"}});
        broadcast(channel, body.value("event").toString(QString::fromLatin1(realtime_frames::kBroadcastNotification)),
                  body.value("data").toObject());
        return json(200, {{"status", "success"}});
    }
    if (what == u"revoke") {
        // Any value other than "all", a missing one included, replaces only the session's token.
        revoke(body.value("tokens").toString() == u"all" ? Revoke::all : Revoke::session);
        return json(200, {{"status", "success"}});
    }
    if (what == u"stopped") {
        // A missing value reads as false and so starts the tenant again, unlike "replay" below,
        // which is switched on when its value is missing.
        setStopped(body.value("stopped").toBool());
        return json(200, {{"status", "success"}});
    }
    if (what == u"replay") {
        setKeyReplay(body.value("on").toBool(true));
        return json(200, {{"status", "success"}});
    }
    return json(404, {{"message", "Unknown control"}});
}

// This shape has the two names in separate fields, while locationList() nests them in one "name"
// object. A change to one does not carry over to the other.
QJsonObject DevelopmentTenant::locationJson() const {
    return QJsonObject{{"id", kLocationId},         {"name_ar", "الرياض العليا"}, {"name_en", "Riyadh Olaya"},
                       {"telephone", "0110000000"}, {"is_active", 1},            {"code", kLocationCode}};
}

// The permissions come from the same account that permissions() reads, so what a client learns at
// sign-in agrees with what it fetches later.
QJsonObject DevelopmentTenant::tenantJson(const Account& account) const {
    return QJsonObject{{"domain", QStringLiteral("demo.vanto.test")},
                       {"user_id", account.userId},
                       {"id", kTenant},
                       {"company_name", names("Demo Store", "متجر تجريبي")},
                       {"company_domain", "demo.test"},
                       {"secondary_color", "#0F766E"},
                       {"primary_color", "#115E59"},
                       {"gradient_start_color", "#134E4A"},
                       {"gradient_end_color", "#0D9488"},
                       {"role", roleOf(account)},
                       {"employe_id", account.employeeId},
                       {"vat_number", "300000000000003"},
                       {"commercial_registration", "1010000000"},
                       {"permissions", QJsonArray::fromStringList(account.permissions)}};
}

DevelopmentTenant::Response DevelopmentTenant::signIn(const Request& request) {
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const QString email = body.value("email").toString().trimmed();
    const QString password = body.value("password").toString();
    // Missing fields are collected first, so a form with both of them empty gets both errors in
    // one answer.
    QJsonObject errors;
    if (email.isEmpty() && body.value("phone_number").toString().isEmpty())
        errors.insert("email", QJsonArray{"The email field is required."});
    if (password.isEmpty()) errors.insert("password", QJsonArray{"The password field is required."});
    if (!errors.isEmpty())
        return json(422, {{"message", message("The given data was invalid.", "البيانات المدخلة غير صحيحة.")},
                          {"errors", errors}});
    for (const Account& account : accounts()) {
        // The email is compared without regard to case or outer spaces, the password exactly. A
        // wrong password moves on to the next account and ends in the same answer as an unknown
        // email, so the client can't tell the two apart.
        if (account.email.compare(email, Qt::CaseInsensitive) != 0 || account.password != password) continue;
        const QString token = fresh("user-");
        {
            std::lock_guard lock(mutex_);
            // Each sign-in adds a token and leaves earlier ones valid, so one user can be signed
            // in on several devices. It is stored before the answer is built, so it works from the
            // client's very next request.
            userTokens_[token] = account.userId;
            issued_.push_back(token);
        }
        return json(200, {{"status", "success"},
                          {"message", message("Welcome back", "مرحبا بعودتك")},
                          {"user", QJsonObject{{"id", account.userId}, {"name", account.name}, {"email", account.email}}},
                          {"token", token},
                          {"tenants", QJsonArray{tenantJson(account)}}});
    }
    return json(422, {{"status", "error"},
                      {"message", message("These credentials do not match our records.",
                                          "بيانات الدخول هذه لا تطابق سجلاتنا.")}});
}

// Ends only the sign-in whose token came with the request; the same user's other devices stay
// signed in. A second sign-out with that token gets 401, because it is no longer known.
DevelopmentTenant::Response DevelopmentTenant::signOut(const Request& request) {
    if (!userOf(request)) return json(401, {{"message", "Unauthenticated."}});
    {
        std::lock_guard lock(mutex_);
        userTokens_.erase(bearer(request));
    }
    return json(200, {{"message", message("Signed out", "تم تسجيل الخروج")}});
}

// The tenant has every solution the landing knows; what each caller sees follows its permissions and
// the function type's switches: a store device (the location token) sells and fulfils orders, a
// user's own device delivers orders only for a user who may deliver them.
DevelopmentTenant::Response DevelopmentTenant::permissions(const Request& request) {
    // A user's own permissions apply when the token is a user's. A location token gets the fixed
    // list below, which has no "deliver orders", so a store device never has delivery switched on.
    const std::optional<Account> user = userOf(request);
    if (!user && !knowsLocationToken(request)) return json(401, {{"message", "Unauthenticated."}});
    // A store device reads and adds the location's stock, as the inventory module lets it.
    const QStringList granted = user ? user->permissions
                                     : QStringList{QStringLiteral("view location stock"), QStringLiteral("add location stock"),
                                                   QStringLiteral("create moving stock order")};
    const bool delivers = granted.contains(QStringLiteral("deliver orders"));
    return json(200, {{"permissions", QJsonArray::fromStringList(granted)},
                      {"solutions", QJsonArray{QJsonObject{{"id", 65}, {"name", names("Point of Sale", "نقاط البيع")}},
                                               QJsonObject{{"id", 1}, {"name", names("Orders", "الطلبات")}},
                                               QJsonObject{{"id", 8}, {"name", names("Inventory", "المخزون")}},
                                               QJsonObject{{"id", 208}, {"name", names("Tasks", "المهام")}}}},
                      {"function_type_option",
                       QJsonObject{{"key", "retail"},
                                   {"label", names("Retail", "تجزئة")},
                                   {"features", QJsonObject{{"pos_enabled", true},
                                                            {"allow_fulfilling_order", true},
                                                            {"allow_order_delivery", delivers}}}}}});
}

// Channel authorisation: a form of "socket_id" and "channel_name" with the caller's bearer token,
// answered with the signature the realtime server checks (and the member's channel data on presence
// channels), 401 without a known token, 403 for a channel the caller may not join.
DevelopmentTenant::Response DevelopmentTenant::broadcastingAuth(const Request& request) {
    // The checks run in a fixed order: who is calling, then whether the form is well formed, then
    // whether this caller may join. A malformed form from an unknown caller is thus a 401.
    const TenantCaller caller = callerOf(request);
    if (!caller.known()) return json(401, {{"message", "Unauthenticated."}});
    const QUrlQuery form(QString::fromUtf8(request.body));
    const QString socketId = form.queryItemValue(QStringLiteral("socket_id"), QUrl::FullyDecoded);
    const QString channel = form.queryItemValue(QStringLiteral("channel_name"), QUrl::FullyDecoded);
    // Two groups of digits with a dot between: "123.456" passes, while "123" or "123.4a" is
    // refused with 422.
    static const QRegularExpression kSocketId(QStringLiteral("^\\d+\\.\\d+$"));
    if (!kSocketId.match(socketId).hasMatch() || channel.isEmpty())
        return json(422, {{"message", message("The socket id or channel name is invalid.", "معرّف الاتصال أو اسم القناة غير صالح.")}});
    const std::optional<QJsonObject> member = channelMember(caller, channel);
    if (!member) return json(403, {{"message", "This action is unauthorized."}});
    const QString key = socketKey();
    if (!channel.startsWith(QLatin1String("presence-")))
        return json(200, {{"auth", PusherTestServer::signature(key, options_.socketSecret, socketId, channel)}});
    // The signature covers this exact text, so the same string is signed and sent. Serialising the
    // member again for the answer could give different bytes, and the realtime server would refuse
    // the join.
    const QString channelData = QString::fromUtf8(QJsonDocument(*member).toJson(QJsonDocument::Compact));
    return json(200, {{"auth", PusherTestServer::signature(key, options_.socketSecret, socketId, channel, channelData)},
                      {"channel_data", channelData}});
}

// Who the caller joins the channel as ({"user_id", "user_info"}), or none when it may not join it.
// The tenant's presence channel takes both devices and users; the device channel only a bound
// device; the user presence channel only a signed-in user; a notification channel its own user, or
// a bound device for any of the tenant's people.
std::optional<QJsonObject> DevelopmentTenant::channelMember(const TenantCaller& caller, const QString& channel) const {
    const QString tenant = QString::fromLatin1(kTenant);
    const RealtimeChannelPatterns patterns = RealtimeChannelPatterns::fromEnv();
    // Built without a user, for the channels that the whole tenant shares. The per-user
    // notification names are built one account at a time in the loop below.
    const RealtimeChannelNames shared = realtime_channels::names(patterns, tenant, std::nullopt);
    // The text prefix keeps a device's member id from matching a person's, which is a bare number.
    // All devices bound to this location join as the same member.
    const QJsonObject device{{"user_id", QStringLiteral("location-%1").arg(kLocationId)},
                             {"user_info", QJsonObject{{"name", "Riyadh Olaya"}, {"code", kLocationCode}}}};
    const auto person = [](const Account& account) {
        return QJsonObject{{"user_id", account.userId}, {"user_info", QJsonObject{{"name", account.name}}}};
    };
    // A caller without a user is taken for a device here. That holds because broadcastingAuth()
    // has already turned away callers with no known token.
    if (channel == shared.presence) return caller.user ? person(*caller.user) : device;
    if (channel == shared.devicePresence) return caller.locationToken ? std::optional(device) : std::nullopt;
    if (channel == shared.userPresence) return caller.user ? std::optional(person(*caller.user)) : std::nullopt;
    for (const Account& account : accounts()) {
        if (channel != realtime_channels::names(patterns, tenant, static_cast<int>(account.userId)).notification) continue;
        // An empty object still means yes: notification channels carry no member data, and only a
        // missing value refuses the join. With one user's token, another user's channel gives
        // none, but a bound device may join either.
        if (caller.locationToken || (caller.user && caller.user->userId == account.userId)) return QJsonObject{};
        return std::nullopt;
    }
    return std::nullopt;
}

// Only a signed-in user may list locations. A bound device's token gets 401 here, although
// devices() accepts it.
DevelopmentTenant::Response DevelopmentTenant::locationList(const Request& request) {
    if (!userOf(request)) return json(401, {{"message", "Unauthenticated."}});
    return json(200, {{"status", "success"},
                      {"message", message("ok", "ok")},
                      {"locations", QJsonArray{QJsonObject{{"id", kLocationId},
                                                           {"name", names("Riyadh Olaya", "الرياض العليا")},
                                                           {"code", kLocationCode}}}},
                      {"pagination", QJsonObject{{"total", 1}, {"per_page", 15}, {"current_page", 1},
                                                 {"next_page_url", QJsonValue::Null}}}});
}

DevelopmentTenant::Response DevelopmentTenant::devices(const Request& request) {
    if (!userOf(request) && !knowsLocationToken(request)) return json(401, {{"message", "Unauthenticated."}});
    QJsonArray list;
    // Taken after the token checks, which lock for themselves, and held until the answer is built
    // because the loop reads the shared list. The id goes out both as a number and as text.
    std::lock_guard lock(mutex_);
    for (const auto& [id, name] : devices_)
        list.append(QJsonObject{{"id", id.toInt()},
                                {"device_id", id},
                                {"device_name", name},
                                {"version", "1.0.0"},
                                {"location_id", kLocationId},
                                {"location_name", names("Riyadh Olaya", "الرياض العليا")}});
    return json(200, {{"location_devices", list},
                      {"pagination", QJsonObject{{"total", list.size()}, {"per_page", 15}, {"current_page", 1},
                                                 {"next_page_url", QJsonValue::Null}}}});
}

// Needs no token. A name that is taken is still answered with status 200 and "error" in the body,
// so a client has to read the body; bind() reports the same clash as a 422.
DevelopmentTenant::Response DevelopmentTenant::checkDeviceName(const Request& request) {
    const QUrlQuery query(request.query);
    const QString name = query.queryItemValue("device_name", QUrl::FullyDecoded).trimmed();
    if (name.isEmpty())
        return json(422, {{"message", message("The device name field is required.", "اسم الجهاز مطلوب.")},
                          {"errors", QJsonObject{{"device_name", QJsonArray{"The device name field is required."}}}}});
    std::lock_guard lock(mutex_);
    for (const auto& [id, taken] : devices_)
        if (taken.compare(name, Qt::CaseInsensitive) == 0)
            return json(200, {{"status", "error"},
                              {"message", message("The device name has already been taken.", "اسم الجهاز مستخدم من قبل.")}});
    return json(200, {{"status", "success"}, {"message", message("The name is available.", "الاسم متاح.")}});
}

DevelopmentTenant::Response DevelopmentTenant::renameDevice(const Request& request) {
    if (!knowsLocationToken(request)) return json(401, {{"message", "Unauthenticated."}});
    const QString name = QJsonDocument::fromJson(request.body).object().value("device_name").toString().trimmed();
    if (name.isEmpty())
        return json(422, {{"message", message("The device name field is required.", "اسم الجهاز مطلوب.")},
                          {"errors", QJsonObject{{"device_name", QJsonArray{"The device name field is required."}}}}});
    std::lock_guard lock(mutex_);
    // A location token is not tied to one device, so the device registered last is the one
    // renamed. The list is never empty, because the constructor adds a device and nothing removes
    // one.
    devices_.back().second = name;
    return json(200, {{"device_name", name}, {"device_id", devices_.back().first},
                      {"message", message("Device renamed", "تمت إعادة التسمية")}});
}

DevelopmentTenant::Response DevelopmentTenant::bind(const Request& request) {
    // Both a user and an already bound device may bind, but only the user's permissions are
    // checked: a location token is enough by itself to bind again.
    const std::optional<Account> user = userOf(request);
    if (!user && !knowsLocationToken(request)) return json(401, {{"message", "Unauthenticated."}});
    if (user && !user->permissions.contains(QStringLiteral("change device location")))
        return json(403, {{"message", message("You may not change the device's location.", "لا يمكنك تغيير موقع الجهاز.")}});
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    if (body.value("id").toInteger() != kLocationId)
        return json(422, {{"message", message("The selected location is invalid.", "الموقع المختار غير صالح.")},
                          {"errors", QJsonObject{{"id", QJsonArray{"The selected id is invalid."}}}}});
    const QString name = body.value("device_name").toString().trimmed();
    // The id that the device got from an earlier binding, as text or a number. It is empty on a
    // first binding and then matches no entry.
    const QString known = textOf(body.value("device_id"));
    const QString token = fresh("loc-");
    QString deviceId;
    {
        std::lock_guard lock(mutex_);
        // A device's own entry is matched by id before names are compared, so binding again under
        // its own name is no clash. A clash with another device returns before the token is
        // stored, so nothing changes. The name check and the registration share one lock, so two
        // devices binding at once can't both get the same name.
        for (const auto& [id, taken] : devices_) {
            if (id == known) deviceId = id;
            else if (taken.compare(name, Qt::CaseInsensitive) == 0)
                return json(422, {{"message", message("The device name has already been taken.", "اسم الجهاز مستخدم من قبل.")},
                                  {"errors", QJsonObject{{"device_name", QJsonArray{"The device name has already been taken."}}}}});
        }
        // A new device, or one whose id is unknown here, gets the next number. With only the
        // constructor's device present that is 2. Entries are never removed, so the number is not
        // in use yet.
        if (deviceId.isEmpty()) {
            deviceId = QString::number(devices_.size() + 1);
            devices_.emplace_back(deviceId, name);
        }
        locationTokens_.insert(token);
        issued_.push_back(token);
    }
    // A device binding with a location token has no user, but the answer needs one, so the
    // administrator fills in.
    const Account who = user.value_or(administrator());
    return json(200, {{"user", QJsonObject{{"id", who.userId}, {"name", who.name}, {"email", who.email}}},
                      {"location", locationJson()},
                      {"token", token},
                      {"message", message("The device is bound to the location.", "تم ربط الجهاز بالموقع.")},
                      {"device_name", name},
                      {"device_id", deviceId}});
}

// Adds up the stored orders on each call instead of keeping running totals, so an order pushed a
// moment ago is included. The opening cash is reported by itself and is not part of the cash
// payments.
DevelopmentTenant::Response DevelopmentTenant::sessionSummary() {
    const QJsonObject session = currentSession();
    double cash = 0, card = 0, gross = 0;
    int count = 0;
    for (const QJsonObject& entry : sync_.storedOrderEntries()) {
        const QJsonObject order = entry.value("order").toObject();
        // Orders of earlier sessions stay stored and are skipped by their session id.
        if (order.value("pos_session_id").toInteger() != session.value("id").toInteger()) continue;
        ++count;
        gross += order.value("total_price").toDouble();
        // An order can be paid in parts. A total of 50 paid with 20 in cash and 30 by card adds
        // 20, 30 and 50 to the three sums and 1 to the count. Tenders that are not cash count as
        // card.
        for (const QJsonValue& tender : entry.value("payment_tenders").toArray()) {
            const QJsonObject t = tender.toObject();
            (t.value("method").toString().compare("cash", Qt::CaseInsensitive) == 0 ? cash : card) +=
                t.value("amount").toDouble();
        }
    }
    return json(200, {{"data", QJsonObject{{"id", session.value("id")},
                                           {"opening_cash_amount", session.value("opening_cash_amount")},
                                           {"cash_payments_total", cash},
                                           {"card_payments_total", card},
                                           {"total_sales_count", count},
                                           {"gross_sales_amount", gross}}}});
}

DevelopmentTenant::Response DevelopmentTenant::closeSession(const QJsonObject& data) {
    const Account till = cashier();
    const Account admin = administrator();
    // This is compared with the employee ID, not with the account's user id. It may come as 102 or
    // "102". The PIN must be text, since a number reads as empty and is refused.
    const QString userId = textOf(data.value("user_id"));
    const QString pin = data.value("pin").toString();
    const bool known = (userId == till.employeeId && pin == till.pin) || (userId == admin.employeeId && pin == admin.pin);
    // Checked before the employee, so closing a session that has already been closed reports that,
    // even with a wrong PIN. A missing id reads as 0.
    if (data.value("pos_session_id").toInteger() != currentSession().value("id").toInteger())
        return json(422, {{"message", message("The session is not open.", "الجلسة غير مفتوحة.")}});
    if (!known)
        return json(422, {{"message", message("The employee ID or PIN is incorrect.", "الرقم الوظيفي أو الرمز غير صحيح.")}});
    QJsonObject closed;
    {
        std::lock_guard lock(mutex_);
        session_.insert("status", "closed");
        session_.insert("closed_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
        session_.insert("actual_cash_amount", data.value("closing_cash_amount"));
        // Copied because openSession() below replaces session_, while the feed and the answer
        // still need the closed one.
        closed = session_;
    }
    // The closed record enters the feed before the new open one, so a till reading in order sees
    // its session end and then finds the next one with its token. Swapping these two lines would
    // make the closed session the latest entry.
    sync_.appendChange(QStringLiteral("pos"), closed);
    openSession();
    return json(200, {{"session", closed}, {"message", message("The session is closed.", "تم إغلاق الجلسة.")}});
}
