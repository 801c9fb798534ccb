// The driver is the account DevelopmentTenant::driver() (user 8); the customer's code of each order
// is in the orders module's ledger ("codes"). The wallet's hand-over takes the collection code
// "COLLECT-<location code>" (all the cash) or "COLLECT-<location code>:<amount>" (that much).
#include "support/tenant/delivery_world.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <algorithm>
#include <map>

#include "core/env/env.h"
#include "support/test_transport.h"

namespace {

using Order = OrdersBook::Order;
using SubOrder = OrdersBook::SubOrder;

QString route(const QString& path) { return u'/' + path; }

// These two lists decide where an order appears in activeOrders(). A status in neither of them,
// such as "assignment", keeps an order off the driver's page altogether. Their order is also the
// order of the "statuses" in the reply.
const QStringList kWithAction{"ready for pickup", "picked up", "on the way"};
const QStringList kWithoutAction{"complete", "holded", "returned", "canceled"};

// On the driver's list: every order not yet finished, and those finished in the last day.
bool onList(const QString& status, const QDateTime& updated) {
    if (kWithAction.contains(status)) return true;
    return kWithoutAction.contains(status) && updated > QDateTime::currentDateTimeUtc().addDays(-1);
}

bool oneOf(const QString& status, std::initializer_list<const char*> statuses) {
    return std::any_of(statuses.begin(), statuses.end(), [&](const char* s) { return status == QLatin1String(s); });
}

// Amounts are kept and added up as whole cents and become fractions only in a reply: 1250 gives
// 12.5.
double riyals(qint64 cents) { return static_cast<double>(cents) / 100.0; }

struct Part {
    QString name;
    QString fileName;
    QByteArray data;
};

// The parts of a multipart/form-data body.
std::vector<Part> partsOf(const LoopbackHttpServer::Request& request) {
    // The boundary may be given with or without quotes. Without one the body cannot be split, and
    // the result is empty.
    static const QRegularExpression boundaryForm(QStringLiteral("boundary=\"?([^\";]+)\"?"));
    const QRegularExpressionMatch boundary = boundaryForm.match(request.header(QStringLiteral("Content-Type")));
    std::vector<Part> parts;
    if (!boundary.hasMatch()) return parts;
    const QByteArray delimiter = "--" + boundary.captured(1).toLatin1();
    const QByteArray& body = request.body;
    // Anything before the first delimiter is skipped.
    qsizetype at = body.indexOf(delimiter);
    while (at >= 0) {
        qsizetype start = at + delimiter.size();
        // Two dashes straight after a delimiter mark the end of the whole body.
        if (body.mid(start, 2) == "--") break;
        if (body.mid(start, 2) == "\r\n") start += 2;
        const qsizetype next = body.indexOf(delimiter, start);
        // No further delimiter means the body was cut off, so the unfinished part is dropped.
        if (next < 0) break;
        const QByteArray chunk = body.mid(start, next - start);
        // The first blank line separates a part's headers from its data; a part without one is
        // ignored.
        const qsizetype split = chunk.indexOf("\r\n\r\n");
        if (split >= 0) {
            const QString headers = QString::fromUtf8(chunk.left(split));
            QByteArray data = chunk.mid(split + 4);
            // The line break before the next delimiter belongs to the delimiter. Exactly one is
            // removed, so data that itself ends in a line break keeps it and the size stays right.
            if (data.endsWith("\r\n")) data.chop(2);
            // The character required before "name" keeps the pattern from matching inside
            // "filename". A part without a file name gets an empty one, and proofOfDelivery() does
            // not accept such a part as a photo.
            static const QRegularExpression nameForm(QStringLiteral("[; ]name=\"([^\"]*)\""));
            static const QRegularExpression fileForm(QStringLiteral("filename=\"([^\"]*)\""));
            parts.push_back(Part{nameForm.match(headers).captured(1), fileForm.match(headers).captured(1), data});
        }
        at = next;
    }
    return parts;
}

// An amount such as "50" or "12.5" in cents; -1 for any other text.
qint64 centsOf(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^(\\d{1,9})(?:\\.(\\d{1,2}))?$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch()) return -1;
    // The decimals are padded on the right: "12.5" gives 1200 + 50 = 1250, "12.05" gives 1205, and
    // "50" gives 5000. The nine digits allowed before the point keep the result far from
    // overflowing.
    return match.captured(1).toLongLong() * 100 + match.captured(2).leftJustified(2, u'0').toLongLong();
}

}  // namespace

// With no book given the module creates its own, so book_ is never null. A given book is shared
// with its other holders, and its mutex guards this module's own counters as well.
DeliveryWorld::DeliveryWorld(const TenantContext& context, std::shared_ptr<OrdersBook> book)
    : TenantModule(context), book_(book ? std::move(book) : std::make_shared<OrdersBook>(context)) {}

// Takes the book's lock itself, unlike the handlers, which run with it already held. collect()
// builds the same text on its own, so the two must be changed together. A location without a place
// in the book uses its number instead of a code.
QString DeliveryWorld::collectToken() const {
    std::lock_guard lock(book_->mutex());
    const OrdersBook::Place* store = book_->place(static_cast<int>(context().locationId));
    return QStringLiteral("COLLECT-") + (store ? store->code : QString::number(context().locationId));
}

// An empty data object is left out of the reply, as for resendCode().
TenantModule::Response DeliveryWorld::done(const QJsonObject& data, const QString& en, const QString& ar) const {
    QJsonObject reply{{"status", "success"}, {"message", message(en, ar)}};
    if (!data.isEmpty()) reply.insert("data", data);
    return json(200, reply);
}

// The last step of a successful change. The new status must already be set, because the reply is
// built from the order as it is now, and the caller has to copy the old status before that.
TenantModule::Response DeliveryWorld::changed(Order& order, const QString& oldStatus, const QString& en, const QString& ar) {
    book_->announce(order, QStringLiteral("order_updated"), oldStatus);
    return done(QJsonObject{{"order", book_->deliveryOrderJson(order)}}, en, ar);
}

TenantModule::Response DeliveryWorld::changed(SubOrder& sub, const QString& oldStatus, const QString& en, const QString& ar) {
    book_->announce(sub, QStringLiteral("suborder_updated"), oldStatus);
    return done(QJsonObject{{"sub_order", book_->deliverySubJson(sub)}}, en, ar);
}

// Finds the handler by path, then checks the caller, the method and finally the driver. An empty
// result means the path is not this module's.
std::optional<TenantModule::Response> DeliveryWorld::answer(const Request& request, const TenantCaller& caller) {
    using Action = Response (DeliveryWorld::*)(const QJsonObject&, qint64);
    // These handlers share one signature and need only the JSON body and the driver. The two pages
    // and the proof of delivery are dispatched separately below, since the wallet and the proof
    // read the request itself and the active orders need no body.
    static const std::vector<std::pair<QString, Action>> actions{
        {ApiRoutes::driver_order_scan(), &DeliveryWorld::scan},
        {ApiRoutes::driver_sub_pickup(), &DeliveryWorld::pickUpSubOrder},
        {ApiRoutes::driver_order_set_on_the_way(), &DeliveryWorld::setOnTheWay},
        {ApiRoutes::driver_order_complete(), &DeliveryWorld::complete},
        {ApiRoutes::driver_order_resend_otp(), &DeliveryWorld::resendCode},
        {ApiRoutes::driver_order_issue(), &DeliveryWorld::reportIssue},
        {ApiRoutes::driver_sub_order_assign(), &DeliveryWorld::takeSubOrder},
        {ApiRoutes::driver_wallet_collect(), &DeliveryWorld::collect},
    };
    const QString& path = request.path;
    const auto action = std::find_if(actions.begin(), actions.end(), [&](const auto& a) { return path == route(a.first); });
    const bool active = path == route(ApiRoutes::driver_active_orders());
    const bool walletPage = path == route(ApiRoutes::driver_wallet());
    const bool proof = path == route(ApiRoutes::driver_sub_upload_pod());
    if (action == actions.end() && !active && !walletPage && !proof) return std::nullopt;
    if (!caller.known()) return unauthenticated();
    const bool post = !active && !walletPage;
    if (request.method != (post ? u"POST" : u"GET")) return json(405, {{"message", message("Method not allowed", "الطريقة غير مسموحة")}});
    std::optional<Response> response;
    {
        // Held during the lookup of the driver and the whole handler, so the pointers into the
        // book stay usable and no other request can step in between a status check and its change.
        // It also covers tally_, figures_ and lastToken_.
        std::lock_guard lock(book_->mutex());
        const OrdersBook::Driver* driver = caller.user ? book_->driver(caller.user->userId) : nullptr;
        if (!driver) response = tally_.refuse("This account is not a driver.", "هذا الحساب ليس حساب سائق.", 403);
        else if (active) response = activeOrders(driver->id);
        else if (walletPage) response = wallet(request, driver->id);
        else if (proof) response = proofOfDelivery(request, driver->id);
        else response = (this->*action->second)(QJsonDocument::fromJson(request.body).object(), driver->id);
    }
    // Stands outside the block above, so the lock is already released when flush() runs.
    book_->flush();
    return response;
}

TenantModule::Response DeliveryWorld::activeOrders(qint64 driver) const {
    QJsonArray withAction, withoutAction;
    std::map<QString, std::map<QString, int>> counts;  // list → status → count
    // Each entry is counted twice, under its own list and under "all_orders", so the latter is the
    // sum of the other two.
    auto count = [&](const QString& status) {
        const QString list = kWithAction.contains(status) ? QStringLiteral("all_orders_with_action") : QStringLiteral("all_orders_without_action");
        ++counts[list][status];
        ++counts[QStringLiteral("all_orders")][status];
    };
    qint64 activeTotal = 0, activeCollected = 0;
    for (const Order& order : book_->orders) {
        if (order.driver != driver || !onList(order.status, order.updated)) continue;
        (kWithAction.contains(order.status) ? withAction : withoutAction).append(book_->deliveryOrderJson(order));
        count(order.status);
        // Only whole orders paid on delivery enter these sums, not sub-orders. An order of 50 on
        // the way and a completed one of 30 give a total of 80, of which 30 is collected.
        if (order.cashOnDelivery() && order.status != u"holded") {
            activeTotal += order.totalCents();
            if (order.status == u"complete") activeCollected += order.totalCents();
        }
    }
    // Sub-orders in one row per parent order and list.
    std::map<std::pair<bool, int>, QJsonArray> groups;
    // Remembers the order in which the groups first appear, because the map sorts by its key. A
    // parent can have a row in both lists: with sub-orders on the way, complete and ready for
    // pickup, one row holds two and the other holds one.
    std::vector<std::pair<bool, int>> order;
    for (const SubOrder& sub : book_->subOrders) {
        if (sub.driver != driver || !onList(sub.status, sub.updated)) continue;
        const std::pair<bool, int> key{kWithAction.contains(sub.status), sub.parent};
        // Has to be tested before the next line, which creates the group.
        if (!groups.contains(key)) order.push_back(key);
        groups[key].append(book_->deliverySubJson(sub));
        count(sub.status);
    }
    for (const auto& key : order)
        (key.first ? withAction : withoutAction)
            .append(QJsonObject{{"order_type", "sub"}, {"reference_number", QStringLiteral("ORD-%1").arg(key.second)}, {"orders", groups[key]}});
    QJsonObject statistics;
    // Going through fixed names puts all three lists in the reply, even those without any order.
    for (const char* list : {"all_orders_with_action", "all_orders_without_action", "all_orders"}) {
        QJsonObject byStatus;
        for (const auto& [status, n] : counts[QString::fromLatin1(list)]) byStatus.insert(status, n);
        statistics.insert(QString::fromLatin1(list), byStatus);
    }
    QJsonArray statuses;
    for (const QString& status : kWithAction + kWithoutAction)
        statuses.append(QJsonObject{{"en", status},
                                    {"ar", OrdersBook::statusNames(status).value("ar")},
                                    {"type", kWithAction.contains(status) ? "with_action" : "without_action"}});
    // The book has a single wallet, and it belongs to the first driver; any other driver has no
    // cash here.
    const qint64 cash = driver == book_->drivers.front().id ? book_->walletCents(QStringLiteral("cash")) : 0;
    return json(200, {{"all_orders_with_action", withAction},
                      {"all_orders_without_action", withoutAction},
                      {"statistics", statistics},
                      {"wallet_balance", QJsonObject{{"active_total", riyals(activeTotal)},
                                                     {"active_collected", riyals(activeCollected)},
                                                     {"inactive_total", riyals(cash - activeCollected)}}},
                      {"statuses", statuses}});
}

// Gives null for an unreadable id, an unknown order and another driver's order alike, so the
// handlers answer all three with the same 404.
OrdersBook::Order* DeliveryWorld::ownOrder(const QJsonValue& id, qint64 driver) {
    const std::optional<qint64> orderId = OrdersBook::idOf(id);
    Order* order = orderId ? book_->order(static_cast<int>(*orderId)) : nullptr;
    return order && order->driver == driver ? order : nullptr;
}

TenantModule::Response DeliveryWorld::scan(const QJsonObject& body, qint64 driver) {
    Order* order = book_->orderByCode(body.value("order").toString());
    if (!order) return tally_.refuse("No order matches this code.", "لا يوجد طلب بهذا الرمز.", 404);
    // An order without a driver passes, and the scan then assigns it to the caller below.
    if (order->driver && order->driver != driver)
        return tally_.refuse("This order is assigned to another driver.", "هذا الطلب مسند إلى سائق آخر.");
    // Checked before the general status test, so that a second scan is answered as a repeat and
    // not as a forbidden step.
    if (oneOf(order->status, {"picked up", "on the way"})) return tally_.repeated("The order was already picked up.", "تم استلام الطلب من قبل.");
    // A "Store Pickup" order is turned down here even when it is ready for pickup.
    if (!oneOf(order->status, {"ready for pickup", "assignment"}) || order->shipping == u"Store Pickup") return tally_.notAllowed(order->status);
    const QString oldStatus = order->status;
    order->driver = driver;
    book_->setStatus(*order, QStringLiteral("picked up"));
    ++figures_.pickedUp;
    return changed(*order, oldStatus, QStringLiteral("Order %1 picked up.").arg(order->reference),
                   QStringLiteral("تم استلام الطلب %1.").arg(order->reference));
}

// A sub-order goes straight from "ready for pickup" to "on the way", without the "picked up" step
// that a whole order has. That is why the check for a repeat looks for "on the way". One that
// still waits for assignment has to go through takeSubOrder() first.
TenantModule::Response DeliveryWorld::pickUpSubOrder(const QJsonObject& body, qint64 driver) {
    SubOrder* sub = book_->subOrderByCode(body.value("subOrder").toString());
    if (!sub) return tally_.refuse("No sub order matches this code.", "لا يوجد طلب فرعي بهذا الرمز.", 404);
    if (sub->driver && sub->driver != driver)
        return tally_.refuse("This sub order is assigned to another driver.", "هذا الطلب الفرعي مسند إلى سائق آخر.");
    if (sub->status == u"on the way") return tally_.repeated("The sub order was already picked up.", "تم استلام الطلب الفرعي من قبل.");
    if (sub->status != u"ready for pickup") return tally_.notAllowed(sub->status);
    const QString oldStatus = sub->status;
    sub->driver = driver;
    book_->setStatus(*sub, QStringLiteral("on the way"));
    ++figures_.pickedUp;
    return changed(*sub, oldStatus, QStringLiteral("Sub order %1 picked up.").arg(sub->id),
                   QStringLiteral("تم استلام الطلب الفرعي %1.").arg(sub->id));
}

TenantModule::Response DeliveryWorld::setOnTheWay(const QJsonObject& body, qint64 driver) {
    Order* order = ownOrder(body.value("order_id"), driver);
    if (!order) return tally_.refuse("The order was not found.", "الطلب غير موجود.", 404);
    if (order->status == u"on the way") return tally_.repeated("The order is already on the way.", "الطلب في الطريق بالفعل.");
    // The only way in is from "picked up", so an order has to be scanned before this call.
    if (order->status != u"picked up") return tally_.notAllowed(order->status);
    const QString oldStatus = order->status;
    book_->setStatus(*order, QStringLiteral("on the way"));
    return changed(*order, oldStatus, QStringLiteral("The customer knows you are on the way."), QStringLiteral("تم إبلاغ العميل بأنك في الطريق."));
}

TenantModule::Response DeliveryWorld::complete(const QJsonObject& body, qint64 driver) {
    Order* order = ownOrder(body.value("order_id"), driver);
    if (!order) return tally_.refuse("The order was not found.", "الطلب غير موجود.", 404);
    // Comes before the payment and code checks, so a driver who repeats the call after a lost
    // reply is told that the order is complete, and no second wallet entry is made.
    if (order->status == u"complete") return tally_.repeated("The order is already complete.", "الطلب مكتمل بالفعل.");
    if (!oneOf(order->status, {"picked up", "on the way"})) return tally_.notAllowed(order->status);
    // The method is required for every order, even one already paid, but it is stored only for
    // cash on delivery.
    const QString method = body.value("customer_payment_method").toString();
    if (method != u"cash" && method != u"credit")
        return tally_.refuse("The customer payment method must be cash or credit.", "يجب أن تكون طريقة دفع العميل نقدًا أو بطاقة.");
    const QString code = body.value("otp").toString().trimmed();
    const bool onSite = order->shipping == u"On Site Delivery";
    // On-site deliveries may leave the code out, but a code that is given must still be right. For
    // all other shipping kinds a missing code counts as a wrong one.
    if (!(onSite && code.isEmpty()) && code != order->code) return tally_.refuse("The code is incorrect.", "الرمز غير صحيح.");
    const QString oldStatus = order->status;
    book_->setStatus(*order, QStringLiteral("complete"));
    ++figures_.completed;
    if (order->cashOnDelivery()) {
        order->customerPayment = method;
        // The first "credit" is money coming in, whatever the customer paid with. The customer's
        // method then picks the account: cash goes to "cash" and credit to "card". Only the cash
        // account can be handed over later in collect().
        book_->addWalletEntry(QStringLiteral("credit"), method == u"cash" ? QStringLiteral("cash") : QStringLiteral("card"),
                              order->totalCents(), order->reference, book_->driver(driver)->name());
        if (method == u"cash") figures_.cashCollectedCents += order->totalCents();
    }
    return changed(*order, oldStatus, QStringLiteral("Order %1 delivered.").arg(order->reference),
                   QStringLiteral("تم تسليم الطلب %1.").arg(order->reference));
}

TenantModule::Response DeliveryWorld::resendCode(const QJsonObject& body, qint64 driver) {
    Order* order = ownOrder(body.value("order_id"), driver);
    if (!order) return tally_.refuse("The order was not found.", "الطلب غير موجود.", 404);
    // Nothing in the order changes here, so nothing is announced; a finished order is refused
    // because its code has no more use.
    if (OrdersBook::finished(order->status)) return tally_.notAllowed(order->status);
    return done({}, QStringLiteral("The code was sent to the customer again."), QStringLiteral("تمت إعادة إرسال الرمز إلى العميل."));
}

TenantModule::Response DeliveryWorld::reportIssue(const QJsonObject& body, qint64 driver) {
    Order* order = ownOrder(body.value("order_id"), driver);
    if (!order) return tally_.refuse("The order was not found.", "الطلب غير موجود.", 404);
    const QString issue = body.value("issue").toString().trimmed();
    if (issue.isEmpty()) return tally_.refuse("Please describe the issue.", "يرجى وصف المشكلة.");
    // Tested before finished(), so that a second report is answered as a repeat. An empty text is
    // refused even earlier, whatever the status.
    if (order->status == u"holded") return tally_.repeated("An issue was already reported for this order.", "تم الإبلاغ عن مشكلة لهذا الطلب من قبل.");
    if (OrdersBook::finished(order->status)) return tally_.notAllowed(order->status);
    const QString oldStatus = order->status;
    // Only the first 500 characters of the report are kept.
    order->reason = issue.left(500);
    book_->setStatus(*order, QStringLiteral("holded"));
    return changed(*order, oldStatus, QStringLiteral("The issue is reported."), QStringLiteral("تم الإبلاغ عن المشكلة."));
}

// The first of three steps for a sub-order: taking it makes it "ready for pickup",
// pickUpSubOrder() sets it "on the way", and proofOfDelivery() completes it.
TenantModule::Response DeliveryWorld::takeSubOrder(const QJsonObject& body, qint64 driver) {
    const std::optional<qint64> id = OrdersBook::idOf(body.value("sub_order_id"));
    SubOrder* sub = id ? book_->subOrder(static_cast<int>(*id)) : nullptr;
    if (!sub) return tally_.refuse("The sub order was not found.", "الطلب الفرعي غير موجود.", 404);
    // The caller's own sub-order has to be tested first, as the next line refuses any that has a
    // driver.
    if (sub->driver == driver) return tally_.repeated("The sub order is already yours.", "الطلب الفرعي مسند إليك بالفعل.");
    if (sub->driver) return tally_.refuse("This sub order is assigned to another driver.", "هذا الطلب الفرعي مسند إلى سائق آخر.");
    if (!oneOf(sub->status, {"waiting for assignment", "assignment"})) return tally_.notAllowed(sub->status);
    const QString oldStatus = sub->status;
    sub->driver = driver;
    book_->setStatus(*sub, QStringLiteral("ready for pickup"));
    return changed(*sub, oldStatus, QStringLiteral("Sub order %1 is yours.").arg(sub->id), QStringLiteral("تم إسناد الطلب الفرعي %1 إليك.").arg(sub->id));
}

TenantModule::Response DeliveryWorld::proofOfDelivery(const Request& request, qint64 driver) {
    std::optional<qint64> id;
    qint64 photoBytes = 0;
    // The parts may come in any order, and if a name occurs twice the last one counts. Only the
    // photo's size is kept, not its content.
    for (const Part& part : partsOf(request)) {
        if (part.name == u"sub_order_id") id = OrdersBook::idOf(QString::fromUtf8(part.data));
        if (part.name == u"file" && !part.fileName.isEmpty()) photoBytes = part.data.size();
    }
    SubOrder* sub = id ? book_->subOrder(static_cast<int>(*id)) : nullptr;
    if (!sub || sub->driver != driver) return tally_.refuse("The sub order was not found.", "الطلب الفرعي غير موجود.", 404);
    // A repeated upload is recognised before the photo is checked, so it gets the same answer with
    // or without one.
    if (sub->status == u"complete") return tally_.repeated("The sub order is already delivered.", "تم تسليم الطلب الفرعي من قبل.");
    if (!oneOf(sub->status, {"on the way", "picked up"})) return tally_.notAllowed(sub->status);
    // Zero stands for a missing photo as well as an empty file.
    if (photoBytes == 0) return tally_.refuse("A photo of the delivery is required.", "صورة التسليم مطلوبة.");
    const QString oldStatus = sub->status;
    sub->proofBytes = photoBytes;
    book_->setStatus(*sub, QStringLiteral("complete"));
    ++figures_.completed;
    return changed(*sub, oldStatus, QStringLiteral("Sub order %1 delivered.").arg(sub->id), QStringLiteral("تم تسليم الطلب الفرعي %1.").arg(sub->id));
}

TenantModule::Response DeliveryWorld::wallet(const Request& request, qint64 driver) const {
    const QStringList perPageText = OrdersBook::values(request.query, QStringLiteral("per_page"));
    const QStringList pageText = OrdersBook::values(request.query, QStringLiteral("page"));
    // Without a value a page has 20 rows. Text that is not a number reads as 0 and is raised to 1,
    // and 500 is lowered to 100.
    const int perPage = std::clamp(perPageText.isEmpty() ? 20 : perPageText.first().toInt(), 1, 100);
    const int page = std::max(1, pageText.isEmpty() ? 1 : pageText.first().toInt());
    // Other drivers than the first get an empty page and zero balances, not an error.
    const bool own = driver == book_->drivers.front().id;
    const qsizetype total = own ? static_cast<qsizetype>(book_->wallet.size()) : 0;
    QJsonArray rows;
    // The page number is widened before it is multiplied, so a huge one cannot overflow an int.
    // Page 2 of 20 covers the indexes 20 to 39, and a page past the end has no rows.
    for (qsizetype i = qsizetype(page - 1) * perPage; i < total && i < qsizetype(page) * perPage; ++i) {
        const OrdersBook::WalletEntry& entry = book_->wallet[static_cast<std::size_t>(i)];
        rows.append(QJsonObject{{"facilitated_by", entry.by},
                                {"type", entry.type},
                                {"transaction_id", entry.id},
                                {"account_type", entry.account},
                                {"order_id", entry.order ? QJsonValue(*entry.order) : QJsonValue()},
                                {"date", entry.date.toUTC().toString(Qt::ISODate)},
                                {"amount", OrdersBook::money(entry.cents)}});
    }
    // Rounds up: 41 entries at 20 a page give (41 + 19) / 20 = 3 pages. An empty wallet still has
    // one page.
    const int last = std::max(1, static_cast<int>((total + perPage - 1) / perPage));
    const QString base = TestTransport::tenantBaseUrl(context().tenant) + route(ApiRoutes::driver_wallet());
    // The links repeat per_page after its limits were applied, so following them keeps the same
    // page size.
    auto at = [&](int n) { return QJsonValue(base + QStringLiteral("?per_page=%1&page=%2").arg(perPage).arg(n)); };
    const qint64 cash = own ? book_->walletCents(QStringLiteral("cash")) : 0;
    const qint64 card = own ? book_->walletCents(QStringLiteral("card")) : 0;
    // "from" and "to" count from 1 and describe the rows really sent: with 41 entries at 20 a
    // page, page 2 says 21 to 40 and page 3 says 41 to 41. Both are null when the page is empty.
    return json(200, {{"balance", OrdersBook::money(cash + card)},
                      {"cash", riyals(cash)},
                      {"credit", riyals(card)},
                      {"transactions", rows},
                      {"pagination", QJsonObject{{"total", total},
                                                 {"per_page", perPage},
                                                 {"current_page", page},
                                                 {"next_page_url", page < last ? at(page + 1) : QJsonValue()},
                                                 {"prev_page_url", page > 1 ? at(page - 1) : QJsonValue()},
                                                 {"from", rows.isEmpty() ? QJsonValue() : QJsonValue((page - 1) * perPage + 1)},
                                                 {"to", rows.isEmpty() ? QJsonValue() : QJsonValue((page - 1) * perPage + rows.size())}}}});
}

TenantModule::Response DeliveryWorld::collect(const QJsonObject& body, qint64 driver) {
    const QString token = body.value("collect_token").toString().trimmed();
    const OrdersBook::Place* store = book_->place(static_cast<int>(context().locationId));
    const QString expected = QStringLiteral("COLLECT-") + (store ? store->code : QString::number(context().locationId));
    // The token is split at its first colon: "COLLECT-R1:12.5" has the head "COLLECT-R1" and asks
    // for 1250 cents.
    const QString head = token.section(u':', 0, 0);
    const bool part = token.contains(u':');
    const qint64 asked = part ? centsOf(token.section(u':', 1)) : 0;  // 0: all of it
    // A colon followed by nothing, by zero or by something that is no amount is refused. Letting a
    // zero through would confuse it with the value that means all the cash.
    if (head.compare(expected, Qt::CaseInsensitive) != 0 || (part && asked <= 0))
        return tally_.refuse("This collection code is not valid.", "رمز التحصيل غير صالح.");
    const qint64 cash = driver == book_->drivers.front().id ? book_->walletCents(QStringLiteral("cash")) : 0;
    if (cash <= 0) {
        // The token of the last hand-over tells a resent request, which finds the wallet already
        // emptied, from a driver who simply has no cash.
        if (token == lastToken_) return tally_.repeated("The cash was already handed over.", "تم تسليم النقد من قبل.");
        return tally_.refuse("There is no cash to hand over.", "لا يوجد نقد لتسليمه.");
    }
    const qint64 amount = part ? asked : cash;
    if (amount > cash)
        return tally_.refuse(QStringLiteral("The amount is more than the %1 SAR in the wallet.").arg(OrdersBook::money(cash)),
                      QStringLiteral("المبلغ أكبر من %1 ريال في المحفظة.").arg(OrdersBook::money(cash)));
    // A hand-over belongs to no order, so the entry has none and the wallet page shows null for
    // it.
    book_->addWalletEntry(QStringLiteral("debit"), QStringLiteral("cash"), amount, std::nullopt, store ? store->en : QString());
    figures_.transferredCents += amount;
    ++figures_.transfers;
    lastToken_ = token;
    // The variable cash still holds the balance from before the debit, so the amount is taken off
    // for the reply.
    return done(QJsonObject{{"amount", OrdersBook::money(amount)}, {"cash", OrdersBook::money(cash - amount)}},
                QStringLiteral("%1 SAR handed over.").arg(OrdersBook::money(amount)),
                QStringLiteral("تم تسليم %1 ريال.").arg(OrdersBook::money(amount)));
}

QJsonObject DeliveryWorld::records() const {
    // The counters change only under the book's lock, so they are read under it too and fit
    // together.
    std::lock_guard lock(book_->mutex());
    return QJsonObject{{"picked_up", figures_.pickedUp},
                       {"completed", figures_.completed},
                       {"cash_collected", riyals(figures_.cashCollectedCents)},
                       {"transferred", riyals(figures_.transferredCents)},
                       {"transfers", figures_.transfers},
                       {"duplicated", tally_.duplicated},
                       {"refused", tally_.refused}};
}
