// Controls (POST /_dev/<what>, JSON body):
//   new_order     {"delivery": true}                        a new online order (home delivery, else store pickup), placed now
//   order_status  {"id": 1001, "status": "processing", "sub_order": false}   a status change made on the server
//   assign_driver {"id": 1008, "driver_id": 8, "sub_order": false}          a driver given to an order or sub-order
// The customer's code of every order is in the ledger's "codes" (by reference number).
#include "support/tenant/orders_world.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrlQuery>
#include <algorithm>
#include <set>

#include "core/constant/order_status.h"
#include "core/env/env.h"
#include "support/test_transport.h"

namespace {

using Order = OrdersBook::Order;
using SubOrder = OrdersBook::SubOrder;

// Request paths begin with a slash and the route constants do not, so comparisons between them go
// through here.
QString route(const QString& path) { return u'/' + path; }

// Shortens the bilingual message object that the action handlers put into their answers.
QJsonObject done(const QString& en, const QString& ar) { return TenantModule::message(en, ar); }

// Gives a filter's values a quick lookup. An empty set means that the filter was not sent, and
// callers then let everything through.
std::set<QString> setOf(const QStringList& list) { return std::set<QString>(list.begin(), list.end()); }

// The statuses of a tab: the query's "status", the JSON text {"status": [...]}.
std::set<QString> tabStatuses(const QString& query) {
    // Values of several "status" entries are merged into one set; an empty result means no tab
    // restriction.
    std::set<QString> statuses;
    for (const QString& text : OrdersBook::values(query, QStringLiteral("status"))) {
        const QJsonValue list = QJsonDocument::fromJson(text.toUtf8()).object().value("status");
        for (const QJsonValue& status : list.toArray()) statuses.insert(status.toString());
        // A plain value is accepted too: "placed" is not JSON, so list is no array and the text
        // itself becomes the status. {"status": []} is an array, so it adds nothing.
        if (!list.isArray() && !text.isEmpty()) statuses.insert(text);
    }
    return statuses;
}

// Reads back a cursor made by cursorAt(): "c30" gives 30. Empty text, another form or a number too
// large for int gives 0, which is the first page.
int offsetOf(const QString& cursor) {
    static const QRegularExpression form(QStringLiteral("^c(\\d+)$"));
    const QRegularExpressionMatch match = form.match(cursor);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// Null tells the client that there is no such page. With 40 rows, offset 30 gives "c30", while
// offset 45 gives null.
QJsonValue cursorAt(int offset, int total) { return offset < total ? QJsonValue(QStringLiteral("c%1").arg(offset)) : QJsonValue(); }

// A page of options in the shape the options fetchers read.
QJsonObject optionsPage(const QJsonArray& all, int page, int perPage, const QString& path) {
    // Rounds up: 31 rows at 15 a page give (31 + 14) / 15 = 3 pages. An empty list still has one
    // page, so last_page never falls below 1. perPage must be positive, which intParam() ensures
    // for values from the query.
    const int last = std::max(1, static_cast<int>((all.size() + perPage - 1) / perPage));
    QJsonArray data;
    // Page 2 at 15 a page takes the indexes 15 to 29. A page past the end yields an empty data
    // array rather than an error. The widening to qsizetype comes before the multiplication, so a
    // large page number is not multiplied as int.
    for (qsizetype i = static_cast<qsizetype>(page - 1) * perPage; i < all.size() && i < qsizetype(page) * perPage; ++i)
        data.append(all.at(i));
    QJsonObject pagination{{"current_page", page}, {"last_page", last}, {"per_page", perPage}, {"total", all.size()}};
    // The last page carries a null link, which ends the paging.
    pagination.insert("next_page_url", page < last ? QJsonValue(path + QStringLiteral("?page=%1").arg(page + 1)) : QJsonValue());
    return QJsonObject{{"status", "success"}, {"data", data}, {"pagination", pagination}};
}

// Takes the first value of the key. Missing, non-numeric, zero and negative values all give the
// fallback, so callers get a positive number as long as their fallback is positive.
int intParam(const QString& query, const QString& key, int fallback) {
    const QStringList found = OrdersBook::values(query, key);
    bool ok = false;
    const int value = found.isEmpty() ? fallback : found.first().toInt(&ok);
    return ok && value > 0 ? value : fallback;
}

// Takes the first value, trimmed. A missing key and a blank value both come back as empty text, so
// callers test isEmpty() for "not asked for".
QString textParam(const QString& query, const QString& key) {
    const QStringList found = OrdersBook::values(query, key);
    return found.isEmpty() ? QString() : found.first().trimmed();
}

// The order's created day in Riyadh within the dates of a date filter (one day, or from and to).
bool withinDates(const QDateTime& created, const QStringList& dates) {
    // No dates means no restriction.
    if (dates.isEmpty()) return true;
    // The day is taken at UTC+3, not at UTC: an order created at 22:30 UTC on 1 May counts as 2
    // May, because it is 01:30 there.
    const QDate day = created.toOffsetFromUtc(3 * 3600).date();
    const QDate from = QDate::fromString(dates.first(), Qt::ISODate);
    // A single date serves as both ends of the range, and both ends are included. A date that does
    // not parse, or a range whose end precedes its start, matches no order.
    const QDate to = dates.size() > 1 ? QDate::fromString(dates.at(1), Qt::ISODate) : from;
    return from.isValid() && to.isValid() && day >= from && day <= to;
}

// Builds the part that the filter entries have in common. config() adds the options, or the
// address to fetch them from, to the select entries afterwards.
QJsonObject field(const char* type, const QString& en, const QString& ar, const QJsonObject& meta) {
    return QJsonObject{{"order-type", type}, {"display", QJsonObject{{"en", en}, {"ar", ar}}}, {"meta", meta}, {"is_displayed", true}};
}

// The value is the exact status text that list() compares with, so it must not be translated; the
// two names are for display.
QJsonArray statusOptions(const QStringList& statuses) {
    QJsonArray options;
    for (const QString& status : statuses) {
        const QJsonObject names = OrdersBook::statusNames(status);
        options.append(QJsonObject{{"value", status}, {"name_en", names.value("en")}, {"name_ar", names.value("ar")}});
    }
    return options;
}

// The key is the query key under which the choice comes back, so it has to match the text that
// list() reads. The array datatype fits list(), which takes several values for each of these keys.
QJsonObject selectMeta(const QString& key) {
    return QJsonObject{{"req_key", key}, {"datatype", "array"}, {"input_type", "select"}, {"supports_multiple", true}};
}

}  // namespace

// The book keeps a reference to the context, not a copy, so the context must outlive each holder
// of the shared book.
OrdersWorld::OrdersWorld(const TenantContext& context)
    : TenantModule(context), book_(std::make_shared<OrdersBook>(context)) {}

// Sends a request to its handler. The checks run in a fixed order: document links, then the path,
// the caller, and the method. A path that is not handled here returns nullopt before the caller is
// looked at, so it is not answered with an authentication error.
std::optional<TenantModule::Response> OrdersWorld::answer(const Request& request, const TenantCaller& caller) {
    // Comes before the caller check because these links carry a signature instead of a token. It
    // also has to stay outside the locked block below, since document() locks the mutex itself.
    if (request.method == u"GET" && request.path.startsWith(QStringLiteral("/media/"))) return document(request);
    using Handler = Response (OrdersWorld::*)(const Body&);
    // Handlers that may change the book, reached by POST. Each takes the parsed body and expects
    // the mutex to be held. A new action needs just a row here.
    static const std::vector<std::pair<QString, Handler>> actions{
        {ApiRoutes::location_order_item_availability(), &OrdersWorld::availability},
        {ApiRoutes::location_sub_order_create(), &OrdersWorld::createSubOrders},
        {ApiRoutes::location_order_set_ready(), &OrdersWorld::setReady},
        {ApiRoutes::location_sub_set_ready(), &OrdersWorld::setSubReady},
        {ApiRoutes::location_sub_order_assign(), &OrdersWorld::assign},
        {ApiRoutes::location_order_complete(), &OrdersWorld::complete},
        {ApiRoutes::location_order_return(), &OrdersWorld::returnOrder},
        {ApiRoutes::location_order_resend_otp(), &OrdersWorld::resendCode},
    };
    using Reader = Response (OrdersWorld::*)(const Request&) const;
    // Handlers that only read, reached by GET. They take the whole request because their
    // parameters are in the query.
    static const std::vector<std::pair<QString, Reader>> reads{
        {ApiRoutes::location_orders(), &OrdersWorld::list},
        {ApiRoutes::location_order_details(), &OrdersWorld::detail},
        {ApiRoutes::location_drivers(), &OrdersWorld::drivers},
        {ApiRoutes::location_driver_counts(), &OrdersWorld::driverCounts},
        {ApiRoutes::order_fullfillment_locations(), &OrdersWorld::locations},
    };
    // The config route is matched on its own because config() takes no request and so does not fit
    // the Reader type.
    const bool isConfig = request.path == route(ApiRoutes::location_order_config());
    const auto action = std::find_if(actions.begin(), actions.end(), [&](const auto& a) { return request.path == route(a.first); });
    const auto read = std::find_if(reads.begin(), reads.end(), [&](const auto& r) { return request.path == route(r.first); });
    if (!isConfig && action == actions.end() && read == reads.end()) return std::nullopt;
    if (!caller.known()) return unauthenticated();
    const bool post = action != actions.end();
    // A known path with the wrong method gives 405, whether it is a GET on an action or a POST on
    // a read.
    if (request.method != (post ? u"POST" : u"GET")) return json(405, {{"message", message("Method not allowed", "الطريقة غير مسموحة")}});
    std::optional<Response> response;
    {
        // Held for the whole handler, so its checks and its changes see one state of the book.
        // Handlers must not lock again, as std::mutex is not recursive.
        std::lock_guard lock(book_->mutex());
        if (isConfig) response = config();
        else if (post) response = (this->*action->second)(QJsonDocument::fromJson(request.body).object());
        else response = (this->*read->second)(request);
    }
    // Must stay after the block above: flush() is to be called without the mutex, and the handlers
    // have only queued their messages.
    book_->flush();
    return response;
}

// Builds both lists of the orders screen in the same steps: drop the rows that fail the general
// filters, count the rest by status, narrow them by tab and status filter, then cut one page.
// Counting before narrowing keeps the figures of the other tabs correct while one tab is open.
TenantModule::Response OrdersWorld::list(const Request& request) const {
    const QString& query = request.query;
    const QString type = textParam(query, QStringLiteral("order_type"));
    // The page size stays between 1 and 100: a request for 500 gets 100, and 0 or no value gets
    // 15.
    const int perPage = std::min(100, intParam(query, QStringLiteral("per_page"), 15));
    const QString search = textParam(query, QStringLiteral("search")).toLower();
    // The tab and the two status filters are kept apart because they come from different keys; a
    // row has to satisfy both.
    const std::set<QString> tab = tabStatuses(query);
    const std::set<QString> orderStatuses = setOf(OrdersBook::values(query, QStringLiteral("filters[order_status]")));
    const std::set<QString> subStatuses = setOf(OrdersBook::values(query, QStringLiteral("filters[sub_order_status]")));
    const std::set<QString> payments = setOf(OrdersBook::values(query, QStringLiteral("filters[payment_method]")));
    const std::set<QString> shipping = setOf(OrdersBook::values(query, QStringLiteral("filters[shipping_method]")));
    const std::set<QString> responsible = setOf(OrdersBook::values(query, QStringLiteral("filters[responsible_location_id]")));
    const QStringList dates = OrdersBook::values(query, QStringLiteral("filters[created_at]"));
    const QString phone = textParam(query, QStringLiteral("filters[customer_phone]"));
    const qint64 here = context().locationId;

    // Tests everything but the status, which is left to the loop below so that the counts cover
    // each status.
    auto mainMatches = [&](const Order& order) {
        if (order.location != here) return false;
        if (!search.isEmpty() && !order.reference.toLower().contains(search) &&
            !order.customer.name.toLower().contains(search) && !order.customer.phone.contains(search))
            return false;
        // A payment can be named by its full text or by a short form: an order paid by "Cash On
        // Delivery" matches that text and also "cod"; any other payment matches "online".
        if (!payments.empty() && !payments.contains(order.payment) && !payments.contains(order.cashOnDelivery() ? "cod" : "online"))
            return false;
        if (!shipping.empty() && !shipping.contains(order.shipping)) return false;
        // The order's location equals this one by now, so the filter either keeps the order
        // because this location was chosen or drops it.
        if (!responsible.empty() && !responsible.contains(QString::number(order.location))) return false;
        if (!phone.isEmpty() && !order.customer.phone.contains(phone)) return false;
        return withinDates(order.created, dates);
    };
    auto subMatches = [&](const SubOrder& sub) {
        // A sub-order concerns two locations, so both the one that prepares it and the one that
        // receives it see it.
        if (sub.source != here && sub.destination != here) return false;
        const QString reference = QStringLiteral("ORD-%1").arg(sub.parent).toLower();
        // Sub-order 5101 of order 1001 is found by part of its number ("510"), by part of the
        // parent's reference ("ord-10") or by the whole of "sub-5101". The shorter "sub-51" does
        // not find it, since that form is compared for equality.
        if (!search.isEmpty() && !QString::number(sub.id).contains(search) && !reference.contains(search) &&
            QStringLiteral("sub-%1").arg(sub.id) != search)
            return false;
        // A sub-order has no payment, shipping method or customer of its own, so using one of
        // these filters empties the sub-order list.
        if (!payments.empty() || !shipping.empty() || !phone.isEmpty()) return false;
        // For a sub-order the responsible location is its source, the one that prepares it.
        if (!responsible.empty() && !responsible.contains(QString::number(sub.source))) return false;
        return withinDates(sub.created, dates);
    };

    QJsonObject page{{"status", "success"}, {"message", message("Orders", "الطلبات")}};
    QJsonObject pagination;
    // A missing or unknown order_type leaves both flags true, and the answer then holds both
    // lists.
    const bool withOrders = type != u"sub_order";
    const bool withSubs = type != u"order";
    QJsonArray orders, subs;
    if (withOrders) {
        std::map<QString, int> counts;
        // The pointers lead into the book's vector. They stay good because the mutex is held and
        // nothing is added to the book here.
        std::vector<const Order*> shown;
        for (const Order& order : book_->orders) {
            if (!mainMatches(order)) continue;
            ++counts[order.status];
            // Tab and filter are combined with "and": the tab "placed" with the filter "pending"
            // shows nothing, though both statuses are still counted.
            if ((tab.empty() || tab.contains(order.status)) && (orderStatuses.empty() || orderStatuses.contains(order.status)))
                shown.push_back(&order);
        }
        const int offset = offsetOf(textParam(query, QStringLiteral("orders_cursor")));
        const int total = static_cast<int>(shown.size());
        // With 40 matches, 15 a page and the cursor "c15", this sends rows 15 to 29, and the
        // cursors become "c30" for next and "c0" for prev. An offset past the end sends no rows.
        for (int i = offset; i < total && i < offset + perPage; ++i) orders.append(book_->mainJson(*shown[i]));
        pagination.insert("orders_cursor", QJsonObject{{"total", total},
                                                       {"next", cursorAt(offset + perPage, total)},
                                                       {"prev", offset > 0 ? cursorAt(std::max(0, offset - perPage), total) : QJsonValue()}});
        QJsonObject countJson;
        // A status without matching orders has no entry here; it is not sent as zero.
        for (const auto& [status, count] : counts) countJson.insert(status, count);
        page.insert("order_statuses", countJson);
    }
    if (withSubs) {
        std::map<QString, int> counts;
        std::vector<const SubOrder*> shown;
        for (const SubOrder& sub : book_->subOrders) {
            if (!subMatches(sub)) continue;
            ++counts[sub.status];
            if ((tab.empty() || tab.contains(sub.status)) && (subStatuses.empty() || subStatuses.contains(sub.status)))
                shown.push_back(&sub);
        }
        // Main orders are already kept newest first, but the sub-orders are sorted here. This must
        // happen before the page is cut. The stable sort keeps the book's order for equal times,
        // so rows do not move between pages.
        std::stable_sort(shown.begin(), shown.end(), [](const SubOrder* a, const SubOrder* b) { return a->created > b->created; });
        // The sub-orders have a cursor of their own, so each list can be paged without moving the
        // other.
        const int offset = offsetOf(textParam(query, QStringLiteral("sub_orders_cursor")));
        const int total = static_cast<int>(shown.size());
        for (int i = offset; i < total && i < offset + perPage; ++i) subs.append(book_->subJson(*shown[i]));
        pagination.insert("sub_orders_cursor", QJsonObject{{"total", total},
                                                           {"next", cursorAt(offset + perPage, total)},
                                                           {"prev", offset > 0 ? cursorAt(std::max(0, offset - perPage), total) : QJsonValue()}});
        QJsonObject countJson;
        for (const auto& [status, count] : counts) countJson.insert(status, count);
        page.insert("sub_order_statuses", countJson);
    }
    // Both arrays are present in the answer, an unrequested one being empty. The counts and
    // cursors, in contrast, are left out for a list that was not asked for.
    page.insert("orders", orders);
    page.insert("sub_orders", subs);
    page.insert("pagination", pagination);
    return json(200, page);
}

TenantModule::Response OrdersWorld::detail(const Request& request) const {
    const std::optional<qint64> id = OrdersBook::idOf(textParam(request.query, QStringLiteral("order_id")));
    const bool sub = textParam(request.query, QStringLiteral("order_type")) == u"sub_order";
    // Reads answer through refused() and not through tally_, so a failed lookup does not raise the
    // "refused" figure in records().
    if (!id) return refused("The order id field is required.", "رقم الطلب مطلوب.");
    if (sub) {
        // The caller's order_type decides which list is searched; there is no second attempt in
        // the other one.
        if (const SubOrder* found = book_->subOrder(static_cast<int>(*id)))
            return json(200, {{"status", "success"}, {"data", book_->subJson(*found)}});
    } else if (const Order* found = book_->order(static_cast<int>(*id)); found && found->location == context().locationId) {
        return json(200, {{"status", "success"}, {"data", book_->mainJson(*found)}});
    }
    // A main order of another location ends here as well, with the same answer as an id that does
    // not exist.
    return refused("The order was not found.", "الطلب غير موجود.", 404);
}

// The filter schema of the orders screens: statuses, payment, shipping, dates, phone and the
// preparing location of sub-orders (options from the fulfilment locations, page by page).
TenantModule::Response OrdersWorld::config() const {
    // The order of these lists is the order in which the options are offered. The texts must equal
    // the stored statuses letter for letter, including the capitals in "Partial N/A", because
    // list() compares them exactly.
    const QStringList orderStatuses{"placed",      "pending",   "processing", "ready for pickup", "assignment",
                                    "Partial N/A", "Full N/A",  "sub-pending", "picked up",       "on the way",
                                    "complete",    "holded",    "returned",   "canceled"};
    const QStringList subStatuses{"pending", "processing", "waiting for assignment", "assignment", "ready for pickup",
                                  "on the way", "complete", "canceled"};
    QJsonObject status = field("order", "Order status", "حالة الطلب", selectMeta("filters[order_status]"));
    status.insert("has_options", true);
    status.insert("options", statusOptions(orderStatuses));
    QJsonObject subStatus = field("sub-order", "Sub-order status", "حالة الطلب الفرعي", selectMeta("filters[sub_order_status]"));
    subStatus.insert("has_options", true);
    subStatus.insert("options", statusOptions(subStatuses));
    QJsonObject payment = field("order", "Payment method", "طريقة الدفع", selectMeta("filters[payment_method]"));
    payment.insert("has_options", true);
    payment.insert("options", QJsonArray{QJsonObject{{"value", "Cash On Delivery"}, {"name_en", "Cash on delivery"}, {"name_ar", "الدفع عند الاستلام"}},
                                         QJsonObject{{"value", "Online Payment"}, {"name_en", "Paid online"}, {"name_ar", "مدفوع إلكترونيًا"}}});
    QJsonObject shipping = field("order", "Shipping method", "طريقة الشحن", selectMeta("filters[shipping_method]"));
    shipping.insert("has_options", true);
    shipping.insert("options", QJsonArray{QJsonObject{{"value", "Home Delivery"}, {"name_en", "Home delivery"}, {"name_ar", "توصيل للمنزل"}},
                                          QJsonObject{{"value", "Store Pickup"}, {"name_en", "Store pickup"}, {"name_ar", "استلام من المتجر"}},
                                          QJsonObject{{"value", "On Site Delivery"}, {"name_en", "On-site delivery"}, {"name_ar", "التوصيل في الموقع"}}});
    // The format agrees with withinDates(), which parses ISO dates and accepts one or two of them.
    const QJsonObject created = field("order", "Order date", "تاريخ الطلب",
                                      QJsonObject{{"req_key", "filters[created_at]"}, {"datatype", "array"},
                                                  {"input_type", "date_range"}, {"format", "YYYY-MM-DD"}});
    const QJsonObject phone = field("order", "Customer phone", "جوال العميل",
                                    QJsonObject{{"req_key", "filters[customer_phone]"}, {"datatype", "string"}, {"input_type", "text"}});
    QJsonObject source = field("sub-order", "Preparing location", "موقع التجهيز", selectMeta("filters[responsible_location_id]"));
    // This entry has no options inside it; has_api tells the screen to fetch them from the address
    // below.
    source.insert("has_api", true);
    source.insert("has_more_options", true);
    // The schema describes the answer of locations(): rows under "data", paging under "pagination"
    // and the value in "id". A change to optionsPage() or to the rows of locations() has to be
    // made here too.
    source.insert("api", QJsonObject{{"full_url", ApiRoutes::order_fullfillment_locations()},
                                     {"method", "get"},
                                     {"allow_search", true},
                                     {"response_schema", QJsonObject{{"supports_pagination", true}, {"items_path", "data"},
                                                                     {"pagination_path", "pagination"}, {"value_path", "id"}}}});
    // The entries go out as an array, so their order here is kept.
    return json(200, {{"status", "success"}, {"data", QJsonArray{status, subStatus, payment, shipping, created, phone, source}}});
}

// Filters the drivers first and pages afterwards, so total and last_page describe the matches and
// not the whole staff.
TenantModule::Response OrdersWorld::drivers(const Request& request) const {
    const QString search = textParam(request.query, QStringLiteral("search")).toLower();
    const int perPage = std::min(100, intParam(request.query, QStringLiteral("per_page"), 15));
    const int pageNumber = intParam(request.query, QStringLiteral("page"), 1);
    QJsonArray all;
    for (const OrdersBook::Driver& driver : book_->drivers) {
        // The search text is in lower case, so the English name is lowered as well; the Arabic
        // name and the phone are compared as stored. First and last name are joined by a space, so
        // a search can run across both.
        if (!search.isEmpty() && !driver.name().toLower().contains(search) && !(driver.firstAr + u' ' + driver.lastAr).contains(search) &&
            !driver.phone.contains(search))
            continue;
        all.append(QJsonObject{{"id", driver.id},
                               {"name", driver.name()},
                               {"employee_id", driver.employeeId},
                               {"phone_number", driver.phone},
                               {"first_name", QJsonObject{{"en", driver.firstEn}, {"ar", driver.firstAr}}},
                               {"last_name", QJsonObject{{"en", driver.lastEn}, {"ar", driver.lastAr}}}});
    }
    const QString base = TestTransport::tenantBaseUrl(context().tenant) + route(ApiRoutes::location_drivers());
    return json(200, optionsPage(all, pageNumber, perPage, base));
}

// Lists drivers with their current load. Here the search covers the names but not the phone, the
// name is an object with both languages, and the page size is fixed at 15.
TenantModule::Response OrdersWorld::driverCounts(const Request& request) const {
    const QString search = textParam(request.query, QStringLiteral("search")).toLower();
    QJsonArray all;
    for (const OrdersBook::Driver& driver : book_->drivers) {
        if (!search.isEmpty() && !driver.name().toLower().contains(search) && !(driver.firstAr + u' ' + driver.lastAr).contains(search))
            continue;
        all.append(QJsonObject{{"id", driver.id},
                               {"name", QJsonObject{{"en", driver.name()}, {"ar", driver.firstAr + u' ' + driver.lastAr}}},
                               {"phone_number", driver.phone},
                               {"total_count", book_->activeCount(driver.id)}});
    }
    const QString base = TestTransport::tenantBaseUrl(context().tenant) + route(ApiRoutes::location_driver_counts());
    return json(200, optionsPage(all, intParam(request.query, QStringLiteral("page"), 1), 15, base));
}

// Offers every place of the book, not just the caller's own, since a sub-order may be prepared or
// received elsewhere. The search covers both names and the code.
TenantModule::Response OrdersWorld::locations(const Request& request) const {
    const QString search = textParam(request.query, QStringLiteral("search")).toLower();
    QJsonArray all;
    for (const OrdersBook::Place& place : book_->places) {
        if (!search.isEmpty() && !place.en.toLower().contains(search) && !place.ar.contains(search) &&
            !place.code.toLower().contains(search))
            continue;
        all.append(QJsonObject{{"id", place.id}, {"name", QJsonObject{{"en", place.en}, {"ar", place.ar}}}, {"code", place.code}});
    }
    const QString base = TestTransport::tenantBaseUrl(context().tenant) + route(ApiRoutes::order_fullfillment_locations());
    return json(200, optionsPage(all, intParam(request.query, QStringLiteral("page"), 1), 15, base));
}

// Invoices and waybills behind their signed links: no token, the signature decides.
std::optional<TenantModule::Response> OrdersWorld::document(const Request& request) const {
    // The number is limited to digits and the whole path has to match, so captured(1) below is
    // either "orders" or "sub-orders".
    static const QRegularExpression form(QStringLiteral("^/media/(orders|sub-orders)/(\\d+)/(invoice|waybill)\\.pdf$"));
    const QRegularExpressionMatch match = form.match(request.path);
    // Another path under /media/ is not answered here; nullopt is passed on by answer().
    if (!match.hasMatch()) return std::nullopt;
    const QString signature = QUrlQuery(request.query).queryItemValue(QStringLiteral("signature"));
    // Locks for itself because answer() calls it before taking the mutex. A call with the mutex
    // already held would lock it twice.
    std::lock_guard lock(book_->mutex());
    // Checked before the lookup, so a wrong signature gets 403 whether or not the document exists.
    // The signature is tested against the path without its query.
    if (!book_->signedLink(request.path, signature)) return refused("The link is not valid.", "الرابط غير صالح.", 403);
    const int id = match.captured(2).toInt();
    QString title;
    if (match.captured(1) == u"orders") {
        if (const Order* order = book_->order(id)) title = QStringLiteral("Invoice ") + order->reference;
    } else if (book_->subOrder(id)) {
        title = QStringLiteral("Waybill SUB-%1").arg(id);
    }
    // The title stays empty when neither lookup found a record, and so serves as the "not found"
    // mark.
    if (title.isEmpty()) return refused("The document was not found.", "المستند غير موجود.", 404);
    return Response{200, OrdersBook::documentPdf(title), "application/pdf", {}, {}};
}

// The common end of each action on a main order. Call it after the change, with the status from
// before it: it compares the two, queues the announcement and answers with the order and fresh
// counts, so the screen can update its tabs without another request.
TenantModule::Response OrdersWorld::changed(const Order& order, const QString& oldStatus, const QJsonObject& text) {
    // Only a real change of status counts as an advance; setting the status an order already has
    // does not.
    if (order.status != oldStatus) ++figures_.advanced;
    book_->announce(order, QStringLiteral("order_updated"), oldStatus);
    return json(200, {{"status", "success"},
                      {"message", text},
                      {"order", book_->mainJson(order)},
                      {"order_statuses", book_->orderCounts()},
                      {"sub_order_statuses", book_->subOrderCounts()}});
}

// Does the same for a sub-order. The record still goes under the key "order", so a client reads
// both kinds of answer alike.
TenantModule::Response OrdersWorld::changed(const SubOrder& sub, const QString& oldStatus, const QJsonObject& text) {
    // Giving a driver to a "pending" sub-order arrives here with an unchanged status: it is
    // announced but not counted.
    if (sub.status != oldStatus) ++figures_.advanced;
    book_->announce(sub, QStringLiteral("suborder_updated"), oldStatus);
    return json(200, {{"status", "success"},
                      {"message", text},
                      {"order", book_->subJson(sub)},
                      {"order_statuses", book_->orderCounts()},
                      {"sub_order_statuses", book_->subOrderCounts()}});
}

namespace {

// The location's main order named by the body's "order_id".
Order* mainOrderOf(OrdersBook& book, const QJsonObject& body, qint64 location) {
    // A missing or unreadable id, an unknown one and an order of another location all give null,
    // so the callers answer them with one and the same 404. The pointer is for use while the mutex
    // is held.
    const std::optional<qint64> id = OrdersBook::idOf(body.value("order_id"));
    Order* order = id ? book.order(static_cast<int>(*id)) : nullptr;
    return order && order->location == location ? order : nullptr;
}

// Compares exactly, with capitals: "Partial N/A" matches, "partial n/a" does not.
bool oneOf(const QString& status, std::initializer_list<const char*> statuses) {
    return std::any_of(statuses.begin(), statuses.end(), [&](const char* s) { return status == QLatin1String(s); });
}

}  // namespace

// Records what the location has in stock and moves the order on. The whole body is checked before
// the order is touched, so a refusal leaves it as it was.
TenantModule::Response OrdersWorld::availability(const Body& body) {
    Order* order = mainOrderOf(*book_, body, context().locationId);
    if (!order) return tally_.refuse("The order was not found.", "الطلب غير موجود.", 404);
    const QString answer = body.value("availability").toString();
    if (!oneOf(answer, {"full_available", "partial_available", "not_available"}))
        return tally_.refuse("The availability field is invalid.", "قيمة التوفر غير صالحة.");
    // Tested before notAllowed(), here and in the other actions, so that an action sent twice
    // counts as a duplicate and not as a wrong status.
    if (oneOf(order->status, {"processing", "Partial N/A", "Full N/A"}))
        return tally_.repeated("The order's availability was already confirmed.", "تم تأكيد توفر الطلب من قبل.");
    if (!oneOf(order->status, {"placed", "pending"})) return tally_.notAllowed(order->status);
    // Collects the quantities by item id. The lines are checked whatever the answer is, so an
    // unknown item is refused even with "full_available". If an item appears twice, its last
    // quantity stands.
    std::map<int, int> given;
    for (const QJsonValue& line : body.value("items").toArray()) {
        const std::optional<qint64> item = OrdersBook::idOf(line.toObject().value("item_id"));
        const bool known = item && std::any_of(order->items.begin(), order->items.end(),
                                               [&](const OrdersBook::Item& i) { return i.id == *item; });
        if (!known) return tally_.refuse("An item is not part of the order.", "أحد الأصناف ليس من الطلب.");
        given[static_cast<int>(*item)] = line.toObject().value("quantity").toInt();
    }
    const QString oldStatus = order->status;
    for (OrdersBook::Item& item : order->items) {
        if (answer == u"full_available") item.available = item.quantity;
        else if (answer == u"not_available") item.available = 0;
        else item.available = given.contains(item.id) ? std::clamp(given[item.id], 0, item.quantity) : 0;
    }
    // The status follows the answer and not the quantities: "partial_available" leads to "Partial
    // N/A" even if each line was given in full.
    book_->setStatus(*order, answer == u"full_available"  ? QStringLiteral("processing")
                             : answer == u"not_available" ? QStringLiteral("Full N/A")
                                                          : QStringLiteral("Partial N/A"));
    return changed(*order, oldStatus, done("Order confirmed.", "تم تأكيد الطلب."));
}

// Splits an order in two passes: the first checks every draft and collects it, the second creates
// the sub-orders. A bad last draft therefore refuses the request before the first sub-order
// exists.
TenantModule::Response OrdersWorld::createSubOrders(const Body& body) {
    Order* order = mainOrderOf(*book_, body, context().locationId);
    if (!order) return tally_.refuse("The order was not found.", "الطلب غير موجود.", 404);
    if (order->status == u"sub-pending") return tally_.repeated("The order was already split.", "تم تقسيم الطلب من قبل.");
    // "Partial N/A" can still be split, so that other locations supply what is missing here, while
    // "processing" and "Full N/A" are turned away.
    if (!oneOf(order->status, {"placed", "pending", "Partial N/A"})) return tally_.notAllowed(order->status);
    const QJsonArray drafts = body.value("sub_orders").toArray();
    if (drafts.isEmpty()) return tally_.refuse("The sub orders field is required.", "الطلبات الفرعية مطلوبة.");
    struct Draft {
        int source, destination;
        qint64 driver;
        QList<OrdersBook::Item> items;
    };
    std::vector<Draft> checked;
    // Holds the item ids used so far across all drafts, not for one draft.
    std::set<int> placed;
    for (const QJsonValue& value : drafts) {
        const QJsonObject draft = value.toObject();
        const std::optional<qint64> source = OrdersBook::idOf(draft.value("responsible_location_id"));
        const std::optional<qint64> destination = OrdersBook::idOf(draft.value("receiver_location_id"));
        const std::optional<qint64> driver = OrdersBook::idOf(draft.value("driver_id"));
        // The ids are tested for presence before they are read, and both places must be in the
        // book. Source and destination may be the same place.
        if (!source || !destination || !book_->place(static_cast<int>(*source)) || !book_->place(static_cast<int>(*destination)))
            return tally_.refuse("The selected location is invalid.", "الموقع المختار غير صالح.");
        if (!driver || !book_->driver(*driver)) return tally_.refuse("The selected driver is invalid.", "السائق المختار غير صالح.");
        Draft made{static_cast<int>(*source), static_cast<int>(*destination), *driver, {}};
        for (const QJsonValue& line : draft.value("items").toArray()) {
            const std::optional<qint64> itemId = OrdersBook::idOf(line.toObject().value("item_id"));
            const auto item = std::find_if(order->items.begin(), order->items.end(),
                                           [&](const OrdersBook::Item& i) { return itemId && i.id == *itemId; });
            // insert() reports false for an id already in the set, so an item named in two drafts,
            // or twice in one, is refused. The end test has to come first, as the iterator may not
            // be read otherwise.
            if (item == order->items.end() || !placed.insert(item->id).second)
                return tally_.refuse("Each item of the order goes into one sub order.", "كل صنف من الطلب يذهب إلى طلب فرعي واحد.");
            // Copies the order's own item with its full quantity; a quantity in the draft line is
            // not read.
            made.items.append(*item);
        }
        if (made.items.isEmpty()) return tally_.refuse("A sub order needs its items.", "الطلب الفرعي يحتاج إلى أصناف.");
        checked.push_back(std::move(made));
    }
    for (const Draft& draft : checked) {
        // The reference is used up before the next round, because adding another sub-order may
        // move the vector's elements.
        const SubOrder& sub = book_->addSubOrder(order->id, draft.source, draft.destination, draft.items, draft.driver);
        ++figures_.created;
        // The old status is empty because the sub-order did not exist before.
        book_->announce(sub, QStringLiteral("suborder_created"), QString());
    }
    const QString oldStatus = order->status;
    // Set after the sub-orders are made, so their announcements are queued ahead of the parent's.
    book_->setStatus(*order, QStringLiteral("sub-pending"));
    return changed(*order, oldStatus, done("Sub orders created.", "تم إنشاء الطلبات الفرعية."));
}

TenantModule::Response OrdersWorld::setReady(const Body& body) {
    Order* order = mainOrderOf(*book_, body, context().locationId);
    if (!order) return tally_.refuse("The order was not found.", "الطلب غير موجود.", 404);
    if (oneOf(order->status, {"ready for pickup", "assignment"})) return tally_.repeated("The order is already ready.", "الطلب جاهز بالفعل.");
    if (order->status != u"processing") return tally_.notAllowed(order->status);
    const QString oldStatus = order->status;
    // A home delivery without a driver has to wait in "assignment" for one. A pickup, or a
    // delivery that already has its driver, goes straight to "ready for pickup". Both results
    // count as ready in the duplicate test above.
    book_->setStatus(*order, order->delivery() && !order->driver ? QStringLiteral("assignment") : QStringLiteral("ready for pickup"));
    return changed(*order, oldStatus, done("The order is ready.", "الطلب جاهز."));
}

TenantModule::Response OrdersWorld::setSubReady(const Body& body) {
    const std::optional<qint64> id = OrdersBook::idOf(body.value("sub_order_id"));
    SubOrder* sub = id ? book_->subOrder(static_cast<int>(*id)) : nullptr;
    if (!sub) return tally_.refuse("The sub order was not found.", "الطلب الفرعي غير موجود.", 404);
    if (oneOf(sub->status, {"ready for pickup", "waiting for assignment"}))
        return tally_.repeated("The sub order is already ready.", "الطلب الفرعي جاهز بالفعل.");
    // Unlike a main order, a sub-order can be made ready from "pending" directly, without a
    // confirmation of its stock.
    if (!oneOf(sub->status, {"pending", "processing"})) return tally_.notAllowed(sub->status);
    const QString oldStatus = sub->status;
    // Sub-orders made by createSubOrders() already have a driver and become "ready for pickup".
    // The waiting status of a sub-order is "waiting for assignment", where a main order uses
    // "assignment".
    book_->setStatus(*sub, sub->driver ? QStringLiteral("ready for pickup") : QStringLiteral("waiting for assignment"));
    return changed(*sub, oldStatus, done("The sub order is ready.", "الطلب الفرعي جاهز."));
}

// The id goes under "sub_order_id" for sub-orders and main orders alike: a sub-order first.
TenantModule::Response OrdersWorld::assign(const Body& body) {
    const std::optional<qint64> id = OrdersBook::idOf(body.value("sub_order_id"));
    const std::optional<qint64> driverId = OrdersBook::idOf(body.value("driver_id"));
    // The driver is checked before the id, so a request wrong in both is answered about the
    // driver.
    if (!driverId || !book_->driver(*driverId)) return tally_.refuse("The selected driver is invalid.", "السائق المختار غير صالح.");
    const QJsonObject text = done("The driver is assigned.", "تم تعيين السائق.");
    // If an id belongs to a sub-order, a main order is not looked for. The book numbers new ones
    // from different starts, 1101 for orders and 5101 for sub-orders.
    if (SubOrder* sub = id ? book_->subOrder(static_cast<int>(*id)) : nullptr) {
        // A duplicate means the same driver once more. A different driver for a sub-order that is
        // ready falls through to notAllowed().
        if (sub->driver == driverId && sub->status == u"ready for pickup")
            return tally_.repeated("The driver is already assigned.", "السائق معيّن بالفعل.");
        if (!oneOf(sub->status, {"waiting for assignment", "assignment", "pending", "processing"})) return tally_.notAllowed(sub->status);
        const QString oldStatus = sub->status;
        sub->driver = driverId;
        // A sub-order still in preparation keeps its status and just remembers the driver;
        // setSubReady() then finds it and skips the waiting status.
        if (oneOf(sub->status, {"waiting for assignment", "assignment"})) book_->setStatus(*sub, QStringLiteral("ready for pickup"));
        return changed(*sub, oldStatus, text);
    }
    Order* order = id ? book_->order(static_cast<int>(*id)) : nullptr;
    if (!order || order->location != context().locationId) return tally_.refuse("The order was not found.", "الطلب غير موجود.", 404);
    // driverId holds a value at this point, so an order without a driver cannot compare equal to
    // it.
    if (order->driver == driverId && order->status == u"ready for pickup")
        return tally_.repeated("The driver is already assigned.", "السائق معيّن بالفعل.");
    // Main orders accept a driver in this one status, a stricter rule than for sub-orders.
    if (order->status != u"assignment") return tally_.notAllowed(order->status);
    const QString oldStatus = order->status;
    // Stored before changed() runs, because the announcement also goes to the driver who carries
    // the order.
    order->driver = driverId;
    book_->setStatus(*order, QStringLiteral("ready for pickup"));
    return changed(*order, oldStatus, text);
}

TenantModule::Response OrdersWorld::complete(const Body& body) {
    Order* order = mainOrderOf(*book_, body, context().locationId);
    if (!order) return tally_.refuse("The order was not found.", "الطلب غير موجود.", 404);
    if (order->status == u"complete") return tally_.repeated("The order is already complete.", "الطلب مكتمل بالفعل.");
    // Handing over at the location is for pickups and on-site orders. A home delivery is refused
    // here even when it is ready.
    if (order->status != u"ready for pickup" || order->delivery()) return tally_.notAllowed(order->status);
    // Spaces around the typed code are ignored. A wrong code counts as a refusal and changes
    // nothing, so the customer can try again.
    if (body.value("otp").toString().trimmed() != order->code)
        return tally_.refuse("The code is incorrect.", "الرمز غير صحيح.");
    const QString oldStatus = order->status;
    book_->setStatus(*order, QStringLiteral("complete"));
    return changed(*order, oldStatus, done("The order is complete.", "اكتمل الطلب."));
}

TenantModule::Response OrdersWorld::returnOrder(const Body& body) {
    Order* order = mainOrderOf(*book_, body, context().locationId);
    if (!order) return tally_.refuse("The order was not found.", "الطلب غير موجود.", 404);
    if (order->status == u"returned") return tally_.repeated("The order was already returned.", "تم إرجاع الطلب من قبل.");
    // Just a complete order can be returned; a canceled one, for example, is not allowed.
    if (order->status != u"complete") return tally_.notAllowed(order->status);
    const QString oldStatus = order->status;
    book_->setStatus(*order, QStringLiteral("returned"));
    return changed(*order, oldStatus, done("The order is returned.", "تم إرجاع الطلب."));
}

TenantModule::Response OrdersWorld::resendCode(const Body& body) {
    Order* order = mainOrderOf(*book_, body, context().locationId);
    if (!order) return tally_.refuse("The order was not found.", "الطلب غير موجود.", 404);
    // A finished order has no more use for a code. This also covers one that is already complete,
    // which is reported as not allowed and not as a duplicate.
    if (OrdersBook::finished(order->status)) return tally_.notAllowed(order->status);
    // The book is left alone: the order keeps its code, nothing is announced and no figure moves.
    return json(200, {{"status", "success"},
                      {"message", done("The code was sent to the customer again.", "تمت إعادة إرسال الرمز إلى العميل.")}});
}

// Plays the server's side for a test. It skips the status rules of the handlers above, yet ends in
// the same changed() calls, so screens receive the messages they would get from a real change. An
// unknown name returns nullopt.
std::optional<TenantModule::Response> OrdersWorld::control(const QString& what, const QJsonObject& body) {
    if (what != u"new_order" && what != u"order_status" && what != u"assign_driver") return std::nullopt;
    std::optional<Response> response;
    {
        std::lock_guard lock(book_->mutex());
        const std::optional<qint64> id = OrdersBook::idOf(body.value("id"));
        const bool sub = body.value("sub_order").toBool();
        // The sub_order flag picks one list, so at most one of the two pointers is set; unlike
        // assign(), there is no fallback to the other list.
        Order* order = !sub && id ? book_->order(static_cast<int>(*id)) : nullptr;
        SubOrder* subOrder = sub && id ? book_->subOrder(static_cast<int>(*id)) : nullptr;
        if (what == u"new_order") {
            // A body without "delivery" gives false and so a store pickup.
            Order& made = book_->addOrder(body.value("delivery").toBool());
            ++figures_.created;
            book_->announce(made, QStringLiteral("order_created"), QString());
            // The code is part of the answer so that a test can complete the order at once.
            response = json(200, {{"status", "success"}, {"order_id", made.id}, {"reference_number", made.reference}, {"code", made.code}});
        } else if (!order && !subOrder) {
            response = json(404, {{"message", "id names no order (with sub_order true: no sub-order)"}});
        } else if (what == u"order_status") {
            const QString status = body.value("status").toString();
            // The text must be a status the program knows, but the step itself is not checked: a
            // complete order can be put back to "pending".
            if (OrderStatus::fromWire(status) == OrderStatus::unknown) {
                response = json(422, {{"message", "status must be a wire status such as \"processing\""}});
            } else if (order) {
                const QString oldStatus = order->status;
                book_->setStatus(*order, status);
                response = changed(*order, oldStatus, done("Status changed.", "تم تغيير الحالة."));
            } else {
                const QString oldStatus = subOrder->status;
                book_->setStatus(*subOrder, status);
                response = changed(*subOrder, oldStatus, done("Status changed.", "تم تغيير الحالة."));
            }
        } else {
            // Driver 8 stands in when the body gives no readable driver_id. He is still looked up
            // in the book like any other.
            const qint64 driverId = OrdersBook::idOf(body.value("driver_id")).value_or(8);
            if (!book_->driver(driverId)) {
                response = json(422, {{"message", "driver_id names no driver"}});
            } else if (order) {
                const QString oldStatus = order->status;
                order->driver = driverId;
                // "processing" moves on as well, which assign() would refuse. In other statuses
                // the order gets the driver and keeps its status.
                if (oneOf(order->status, {"processing", "assignment"})) book_->setStatus(*order, QStringLiteral("ready for pickup"));
                response = changed(*order, oldStatus, done("The driver is assigned.", "تم تعيين السائق."));
            } else {
                const QString oldStatus = subOrder->status;
                subOrder->driver = driverId;
                // Here "processing" is left as it is, the same as in assign() for sub-orders.
                if (oneOf(subOrder->status, {"waiting for assignment", "assignment"}))
                    book_->setStatus(*subOrder, QStringLiteral("ready for pickup"));
                response = changed(*subOrder, oldStatus, done("The driver is assigned.", "تم تعيين السائق."));
            }
        }
    }
    // Sent after the block has released the mutex, as in answer().
    book_->flush();
    return response;
}

// Takes the mutex itself, so call it without holding it. The figures are changed by handlers that
// run under the same mutex and so agree with the codes read here.
QJsonObject OrdersWorld::records() const {
    std::lock_guard lock(book_->mutex());
    QJsonObject codes;
    // Keyed by reference number, so a test can look up the code of an order it knows from the
    // screen.
    for (const Order& order : book_->orders) codes.insert(order.reference, order.code);
    return QJsonObject{{"created", figures_.created},
                       {"advanced", figures_.advanced},
                       {"duplicated", tally_.duplicated},
                       {"refused", tally_.refused},
                       {"codes", codes}};
}
