/*
 * Builds a REST client wired to a loopback server and a scripted tenant that plays the remote side
 * of a sync. A request enters through the server's fallback handler, answer() unwraps its JSON
 * envelope, and the path's ending sends it to the read side (datasets, change feed, customer
 * search) or the push side (orders and customers). Tests script datasets, faults and feed entries
 * beforehand and afterwards inspect what was stored and requested. Both sides work on the same
 * state under one mutex, which is not recursive, so the private read helpers expect the caller to
 * hold it already.
 */
#include "support/sync_tenant.h"

#include <QJsonDocument>
#include <QUrlQuery>

namespace {

// Names both the host mapped in the transport and the tenant in the session snapshot, so the two
// stay in step.
const QString kTenant = QStringLiteral("acme");

}  // namespace

namespace {

// The host is mapped before the transport is handed over, since the private constructor moves it
// into the manager. The callback lets the port and server constructors share this step.
std::unique_ptr<TestTransport> tenantTransport(const std::function<void(TestTransport&, const QString&)>& map) {
    auto transport = std::make_unique<TestTransport>();
    map(*transport, TestTransport::tenantHost(kTenant));
    return transport;
}

}  // namespace

SyncTenantClient::SyncTenantClient(int port, Clock& clock)
    : SyncTenantClient(tenantTransport([port](TestTransport& t, const QString& host) { t.mapHost(host, port); }), clock) {}

SyncTenantClient::SyncTenantClient(const LoopbackHttpServer& server, Clock& clock)
    : SyncTenantClient(tenantTransport([&server](TestTransport& t, const QString& host) { t.mapHost(host, server); }),
                       clock) {}

// The raw pointer is taken before the move, because the parameter is empty afterwards. The manager
// is built next, as the REST client at the end is made from manager->client().
SyncTenantClient::SyncTenantClient(std::unique_ptr<TestTransport> transport, Clock& clock) {
    this->transport = transport.get();
    manager = std::make_unique<HttpClientManager>(authFailures, std::move(transport), clock);
    manager->setLocationToken(QStringLiteral("location-token-7"));
    manager->setDeviceMode(DeviceMode::store);
    snapshot = makeSnapshot();
    // The lambda holds its own copy of the pointer, so assigning another snapshot to the member
    // later does not change what this source returns.
    snapshots = std::make_shared<FunctionSnapshotSource>([s = snapshot] { return s; });
    client = std::make_shared<RestClientHttp>(manager->client(), std::make_shared<BaseUrlResolver>(snapshots), snapshots);
}

// server_ is declared before connection_ and so is ready when the client maps its host to it. The
// handler is installed in the body, once the mutex and containers it uses exist. It captures this,
// so the tenant must stay at one address.
ScriptedSyncTenant::ScriptedSyncTenant(Clock& clock, int port) : server_(port), connection_(server_, clock) {
    server_.setFallback([this](const LoopbackHttpServer::Request& request) { return answer(request); });
}

ScriptedSyncTenant::ScriptedSyncTenant(Clock& clock, int port, TestCertificate identity)
    : server_(port, std::move(identity)), connection_(server_, clock) {
    server_.setFallback([this](const LoopbackHttpServer::Request& request) { return answer(request); });
}

ScriptedSyncTenant::~ScriptedSyncTenant() = default;

// The location id and store mode repeat what the constructor sets on the manager; change them
// together.
AppSessionSnapshotPtr SyncTenantClient::makeSnapshot() {
    auto snapshot = std::make_shared<AppSessionSnapshot>();
    TenantEntity tenant;
    tenant.id = kTenant;
    snapshot->tenants = {tenant};
    snapshot->activeTenant = tenant;
    LocationEntity location;
    location.id = 7;
    snapshot->location = location;
    snapshot->deviceMode = DeviceMode::store;
    return snapshot;
}

void ScriptedSyncTenant::setTransferTimeout(std::chrono::milliseconds timeout) {
    connection_.manager->client().setTransferTimeout(timeout);
}

std::vector<QJsonObject> ScriptedSyncTenant::dataset(const QString& name) const {
    std::lock_guard lock(mutex_);
    const auto it = datasets_.find(name);
    return it == datasets_.end() ? std::vector<QJsonObject>{} : it->second;
}

// Records are turned into text before the lock is taken, which keeps that work out of the critical
// section. Both maps are then replaced under one lock, because read() checks the name in datasets_
// but serves the bytes from recordTexts_.
void ScriptedSyncTenant::setDataset(const QString& name, std::vector<QJsonObject> records) {
    std::vector<QByteArray> texts;
    texts.reserve(records.size());
    for (const QJsonObject& record : records) texts.push_back(QJsonDocument(record).toJson(QJsonDocument::Compact));
    std::lock_guard lock(mutex_);
    datasets_[name] = std::move(records);
    recordTexts_[name] = std::move(texts);
}

void ScriptedSyncTenant::setLatestSyncId(std::optional<qint64> id) {
    std::lock_guard lock(mutex_);
    latestSyncId_ = id;
}

// Each call adds one failure, so naming the same page twice makes it fail twice before it is
// served.
void ScriptedSyncTenant::failBootstrapPage(const QString& name, int page) {
    std::lock_guard lock(mutex_);
    failingPages_[name].push_back(page);
}

void ScriptedSyncTenant::queueChangePage(QJsonObject page) {
    std::lock_guard lock(mutex_);
    changePages_.push_back(std::move(page));
}

void ScriptedSyncTenant::setCustomerSearchAnswer(QJsonObject answer) {
    std::lock_guard lock(mutex_);
    searchAnswer_ = std::move(answer);
}

void ScriptedSyncTenant::queuePushFault(Fault fault) { queuePushFaults(fault, 1); }

// Fault::none also takes a place in the queue: none followed by serverError lets one push through
// and fails the next. A count of zero or less queues nothing.
void ScriptedSyncTenant::queuePushFaults(Fault fault, int times) {
    std::lock_guard lock(mutex_);
    for (int i = 0; i < times; ++i) faults_.push_back(fault);
}

void ScriptedSyncTenant::setFullOrderAnswers(bool full) {
    std::lock_guard lock(mutex_);
    fullAnswers_ = full;
}

int ScriptedSyncTenant::storedCount(const QString& uuid) const {
    std::lock_guard lock(mutex_);
    const auto it = orders_.find(uuid);
    return it == orders_.end() ? 0 : it->second;
}

std::map<QString, int> ScriptedSyncTenant::storedOrders() const {
    std::lock_guard lock(mutex_);
    return orders_;
}

// The id is the feed's size after the append, so the first change gets 1 and feedHead() equals the
// last id given.
qint64 ScriptedSyncTenant::appendChange(const QString& list, QJsonObject record) {
    std::lock_guard lock(mutex_);
    feed_.emplace_back(list, std::move(record));
    return static_cast<qint64>(feed_.size());
}

qint64 ScriptedSyncTenant::feedHead() const {
    std::lock_guard lock(mutex_);
    return static_cast<qint64>(feed_.size());
}

void ScriptedSyncTenant::setKeyReplay(bool on) {
    std::lock_guard lock(mutex_);
    keyReplay_ = on;
}

// Sales stored once and three times give received 2 and duplicates 0 + 2 = 2.
ScriptedSyncTenant::Ledger ScriptedSyncTenant::ledger() const {
    std::lock_guard lock(mutex_);
    Ledger ledger;
    ledger.timesByUuid = orders_;
    ledger.referenceByUuid = references_;
    ledger.replays = replays_;
    for (const auto& [uuid, times] : orders_) {
        ++ledger.received;
        ledger.duplicates += times - 1;
    }
    return ledger;
}

std::vector<QJsonObject> ScriptedSyncTenant::storedOrderEntries() const {
    std::lock_guard lock(mutex_);
    return orderEntries_;
}

int ScriptedSyncTenant::storedCustomers() const {
    std::lock_guard lock(mutex_);
    return customers_;
}

std::vector<ScriptedSyncTenant::PushRecord> ScriptedSyncTenant::pushes() const {
    std::lock_guard lock(mutex_);
    return pushes_;
}

std::vector<QString> ScriptedSyncTenant::readQueries() const {
    std::lock_guard lock(mutex_);
    return readQueries_;
}

// Drops the request logs but keeps stored sales, remembered answers, queued faults and the replay
// count, so a test can look at one phase without resetting the tenant.
void ScriptedSyncTenant::clearRequests() {
    std::lock_guard lock(mutex_);
    pushes_.clear();
    readQueries_.clear();
    server_.clearRequests();
}

void ScriptedSyncTenant::numberRecordsFrom(qint64 base) {
    std::lock_guard lock(mutex_);
    nextOrderId_ = base + 981;
    nextCustomerId_ = base + 812;
    nextLineId_ = base + 1;
}

LoopbackHttpServer::Response ScriptedSyncTenant::json(int status, const QJsonObject& body) {
    return LoopbackHttpServer::Response{status, QJsonDocument(body).toJson(QJsonDocument::Compact), "application/json", {}, {}};
}

// A body that is not a JSON object becomes an empty envelope instead of an error.
LoopbackHttpServer::Response ScriptedSyncTenant::answer(const LoopbackHttpServer::Request& request) {
    const QJsonObject envelope = QJsonDocument::fromJson(request.body).object();
    if (request.method != u"POST") return json(404, {});
    if (request.path.endsWith(QStringLiteral("/sync/pull"))) {
        // Locked here because read() and feedPage() do not lock; push() takes the mutex itself, so
        // it must be called without it.
        std::lock_guard lock(mutex_);
        return read(envelope.value(QStringLiteral("query")).toString());
    }
    if (request.path.endsWith(QStringLiteral("/sync/push"))) return push(request, envelope);
    return json(404, {});
}

// With five changes, last_sync_id=2 and limit=2, end is min(5, 4) = 4: changes 3 and 4 are sent,
// has_more is true and the new position is 4. The mutex must be held.
LoopbackHttpServer::Response ScriptedSyncTenant::feedPage(const QUrlQuery& params) {
    const qint64 after = params.queryItemValue(QStringLiteral("last_sync_id")).toLongLong();
    // A limit of zero, below zero or not a number becomes 1, so a page still moves forward while
    // changes remain.
    const qint64 limit = std::max<qint64>(1, params.hasQueryItem(QStringLiteral("limit"))
                                                 ? params.queryItemValue(QStringLiteral("limit")).toLongLong()
                                                 : 1000);
    QJsonObject lists{{QStringLiteral("items"), QJsonArray()}, {QStringLiteral("customers"), QJsonArray()},
                      {QStringLiteral("pos"), QJsonArray()}};
    const qint64 head = static_cast<qint64>(feed_.size());
    const qint64 end = std::min(head, std::max<qint64>(after, 0) + limit);
    for (qint64 id = std::max<qint64>(after, 0) + 1; id <= end; ++id) {
        const auto& [list, record] = feed_[static_cast<std::size_t>(id - 1)];
        // value() returns a copy of the array, so the extended rows have to be inserted back.
        QJsonArray rows = lists.value(list).toArray();
        rows.append(record);
        lists.insert(list, rows);
    }
    QJsonObject page{{QStringLiteral("data"), lists}, {QStringLiteral("has_more"), end < head}};
    // Taking the larger value keeps the position from moving back: with five changes and
    // last_sync_id=9 the page is empty and still reports 9.
    if (end > 0 || params.hasQueryItem(QStringLiteral("last_sync_id")))
        page.insert(QStringLiteral("last_sync_id"), std::max(end, after));
    return json(200, page);
}

LoopbackHttpServer::Response ScriptedSyncTenant::read(const QString& query) {
    // Logged before routing, so reads that end in 404 or a scripted 500 show up in readQueries()
    // too.
    readQueries_.push_back(query);
    const int mark = query.indexOf(QLatin1Char('?'));
    const QString path = mark < 0 ? query : query.left(mark);
    const QUrlQuery params(mark < 0 ? QString() : query.mid(mark + 1));
    auto param = [&params](const char* name) {
        return params.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
    };

    if (path == u"/sync") {
        // Queued pages come first, then the feed. With neither, the answer is an empty page that
        // echoes the caller's position.
        if (changePages_.empty() && !feed_.empty()) return feedPage(params);
        if (changePages_.empty()) {
            QJsonObject empty{{QStringLiteral("data"), QJsonObject()}, {QStringLiteral("has_more"), false}};
            if (params.hasQueryItem(QStringLiteral("last_sync_id")))
                empty.insert(QStringLiteral("last_sync_id"), param("last_sync_id").toLongLong());
            return json(200, empty);
        }
        // A queued page is sent as scripted, whatever last_sync_id or limit the query carries.
        QJsonObject page = changePages_.front();
        changePages_.pop_front();
        return json(200, page);
    }
    // Must precede the dataset lookup, as a /customers query without a search term falls through
    // to the dataset of that name.
    if (path == u"/customers" && params.hasQueryItem(QStringLiteral("search"))) return json(200, searchAnswer_);

    const QString name = path.mid(1);
    const auto dataset = datasets_.find(name);
    // A name that was never set is a 404, while a dataset set to no records answers 200 with an
    // empty list.
    if (dataset == datasets_.end()) return json(404, {{QStringLiteral("message"), QStringLiteral("Not found")}});
    const int perPage = param("per_page").toInt();
    const int offset = params.hasQueryItem(QStringLiteral("cursor")) ? param("cursor").toInt() : 0;
    // The cursor is a record offset, so cursor 100 with per_page 50 is page 2. The check avoids
    // dividing by zero when per_page is missing.
    const int page = perPage > 0 ? offset / perPage : 0;
    auto& failing = failingPages_[name];
    const auto fail = std::find(failing.begin(), failing.end(), page);
    if (fail != failing.end()) {
        // Removing one entry lets a retry of the same page succeed.
        failing.erase(fail);
        return json(500, {{QStringLiteral("message"), QStringLiteral("Page failed")}});
    }
    const std::vector<QByteArray>& records = recordTexts_[name];
    const int count = static_cast<int>(records.size());
    // With 120 records and per_page 50, cursor 50 gives 100 < 120 and next_cursor "100"; cursor
    // 100 gives 150, so next_cursor is null and paging ends.
    const bool more = offset + perPage < count;
    QJsonObject pagination{{QStringLiteral("has_more_pages"), more},
                           {QStringLiteral("total_") + name + QStringLiteral("_rows"), static_cast<qint64>(count)}};
    pagination.insert(QStringLiteral("next_cursor"),
                      more ? QJsonValue(QString::number(offset + perPage)) : QJsonValue(QJsonValue::Null));
    QJsonObject body{{QStringLiteral("data"), QJsonObject{{name, QJsonArray()}, {QStringLiteral("pagination"), pagination}}}};
    // A position set explicitly wins over the feed's head. With neither, the key is left out.
    if (latestSyncId_) body.insert(QStringLiteral("latest_sync_id"), *latestSyncId_);
    else if (!feed_.empty()) body.insert(QStringLiteral("latest_sync_id"), static_cast<qint64>(feed_.size()));
    // The page's records go into its empty list as the texts made when the dataset was set: the same
    // bytes as the page written whole, without writing every record again for each request.
    LoopbackHttpServer::Response answer = json(200, body);
    // The search relies on compact JSON, which puts no space after the colon; indented output
    // would not match.
    const QByteArray list = '"' + name.toUtf8() + "\":[";
    const qsizetype at = answer.body.indexOf(list + ']');
    QByteArray slice;
    // The bounds are clamped, so a negative cursor starts at the first record and one past the end
    // adds nothing.
    for (int i = std::max(offset, 0); i < std::min(offset + perPage, count); ++i) {
        if (!slice.isEmpty()) slice += ',';
        slice += records[static_cast<std::size_t>(i)];
    }
    answer.body.insert(at + list.size(), slice);
    return answer;
}

// The order of steps matters: log the push, look for a kept answer, take a fault, store, then keep
// the new answer. The lock is held throughout, so two pushes with the same key cannot both be
// stored while replay is on.
LoopbackHttpServer::Response ScriptedSyncTenant::push(const LoopbackHttpServer::Request& request,
                                                      const QJsonObject& envelope) {
    std::lock_guard lock(mutex_);
    const QString key = request.header(QStringLiteral("Idempotency-Key"));
    const QString path = envelope.value(QStringLiteral("query")).toString();
    // Missing levels of the envelope turn into empty values, so a malformed push yields an empty
    // entry.
    const QJsonObject entry =
        envelope.value(QStringLiteral("data")).toObject().value(QStringLiteral("payload")).toArray().first().toObject();
    // Logged first, so retries, replays and failed pushes are included.
    pushes_.push_back({path, key, request.header(QStringLiteral("Authorization")), entry});

    const auto replay = answered_.find(key);
    // Checked before the fault queue, so a replayed push leaves the next fault for a later one.
    if (keyReplay_ && replay != answered_.end()) {
        ++replays_;
        return replay->second;
    }

    std::optional<Fault> fault;
    if (!faults_.empty()) {
        fault = faults_.front();
        faults_.pop_front();
    }
    // The faults that return from here on leave before anything is stored or remembered, so a
    // retry with the same key is handled afresh.
    if (fault == Fault::serverError) return json(500, {{QStringLiteral("message"), QStringLiteral("Server Error")}});
    if (fault == Fault::unauthorized) return json(401, {{QStringLiteral("message"), QStringLiteral("Unauthenticated.")}});
    if (fault == Fault::timedOut) {
        LoopbackHttpServer::Response late = json(504, {{QStringLiteral("message"), QStringLiteral("Gateway Timeout")}});
        late.hold = std::make_shared<test_support::AnswerHold>();  // until the client gives up
        return late;
    }
    if (fault == Fault::dropped) {
        LoopbackHttpServer::Response cut = json(200, {});
        // Declares 50 bytes more than the body has, here 52 for the two bytes of {}, so the client
        // sees the answer end early.
        cut.headers.insert("Content-Length", QByteArray::number(cut.body.size() + 50));
        return cut;
    }
    if (fault == Fault::statusError)
        return json(200, {{QStringLiteral("status"), QStringLiteral("error")}, {QStringLiteral("message"), QStringLiteral("Rejected")}});

    QJsonObject body;
    if (path == u"/syncCustomers") {
        // Customers are counted per handled push and not matched by any identity, so a repeat that
        // is not replayed counts again.
        ++customers_;
        body = {{QStringLiteral("id"), nextCustomerId_++}};
        const QJsonObject customer = entry.value(QStringLiteral("customer")).toObject();
        for (const QString& field : {QStringLiteral("full_name"), QStringLiteral("phone_number")})
            body.insert(field, customer.value(field));
    } else {
        // Any push path other than /syncCustomers is handled as an order.
        const QJsonObject order = entry.value(QStringLiteral("order")).toObject();
        const QString uuid = order.value(QStringLiteral("uuid")).toString();
        // The other sale is the first in uuid order, not the earliest stored. If no sale is stored
        // yet, the push falls through and is stored normally.
        if (fault == Fault::idOfAnotherOrder && !orderIds_.empty()) {
            const auto& [otherUuid, otherId] = *orderIds_.begin();
            return json(200, {{QStringLiteral("id"), otherId}, {QStringLiteral("uuid"), otherUuid}});
        }
        // The counter starts at 0 for a new uuid, so the entry is kept on the first store and
        // later ones only raise the count.
        if (++orders_[uuid] == 1) orderEntries_.push_back(entry);
        references_[uuid] = order.value(QStringLiteral("reference_number")).toString();
        // A sale stored again gets a fresh id, and orderIds_ keeps the latest one.
        const qint64 id = nextOrderId_++;
        orderIds_[uuid] = id;
        body = {{QStringLiteral("id"), id}, {QStringLiteral("uuid"), uuid},
                {QStringLiteral("reference_number"), order.value(QStringLiteral("reference_number"))},
                {QStringLiteral("status"), QStringLiteral("completed")}};
        if (fullAnswers_) {
            QJsonArray lines;
            for (const QJsonValue& line : entry.value(QStringLiteral("order_lines")).toArray()) {
                QJsonObject copy = line.toObject();
                // Lines and payments draw from one counter: two lines and one payment starting at
                // 1 get ids 1, 2 and 3. The insert replaces any id the client sent.
                copy.insert(QStringLiteral("id"), nextLineId_++);
                lines.append(copy);
            }
            QJsonArray payments;
            for (const QJsonValue& tender : entry.value(QStringLiteral("payment_tenders")).toArray()) {
                const QJsonObject t = tender.toObject();
                payments.append(QJsonObject{{QStringLiteral("id"), nextLineId_++},
                                            {QStringLiteral("payment_method"), t.value(QStringLiteral("method"))},
                                            {QStringLiteral("amount"), t.value(QStringLiteral("amount"))}});
            }
            body.insert(QStringLiteral("order_items"), lines);
            body.insert(QStringLiteral("payments"), payments);
        }
    }
    LoopbackHttpServer::Response response = json(200, body);
    // The answer is kept before the hold or the false length is added, so a retry after a lost
    // answer gets it whole. With replay off, a repeated key overwrites the kept answer.
    answered_[key] = response;
    if (fault == Fault::storedThenTimedOut) response.hold = std::make_shared<test_support::AnswerHold>();
    if (fault == Fault::storedThenDropped) response.headers.insert("Content-Length", QByteArray::number(response.body.size() + 50));
    return response;
}
