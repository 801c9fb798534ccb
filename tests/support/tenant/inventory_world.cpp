// Controls of the inventory:
//   POST /_dev/stock {item_id, quantity}   sets the location's stock of the item (a change made on the server), fed to the POS
#include "support/tenant/inventory_world.h"

#include <algorithm>

#include "core/services/realtime/realtime_channels.h"
#include "core/services/realtime/realtime_frames.h"
#include "core/services/realtime/web_socket_notification_service.h"
#include "support/tenant/landing_wire.h"
#include "support/test_transport.h"

namespace {

using namespace landing_wire;

// The paths answer() compares with the request. The first two also go into the page links
// stockList() builds, so a changed path changes the links with it.
const QString kStockPath = QStringLiteral("/api/list-stock");
const QString kItemsPath = QStringLiteral("/api/list-items");
const QString kFiltersPath = QStringLiteral("/api/stock-filter-lists");
const QString kAddPath = QStringLiteral("/api/add-stock");
// How soon the same add must follow the last one for addStock() to count it as a duplicate.
constexpr std::chrono::seconds kRepeatWindow{3};

// One kind of item: filter requests send the id, while the catalog's items carry the value in
// their "type" field.
struct ItemType {
    qint64 id;
    const char* value;
    const char* en;
    const char* ar;
};
const ItemType kTypes[] = {{1, "product", "Product", "منتج"}, {2, "service", "Service", "خدمة"}};

// Finds the search text anywhere in either name, the SKU or the barcode, ignoring case. A field
// that is missing or not a string reads as empty text and so can't match.
bool matchesSearch(const QJsonObject& item, const QString& search) {
    if (search.isEmpty()) return true;
    const QJsonObject name = item.value("name").toObject();
    for (const QString& text : {name.value("en").toString(), name.value("ar").toString(), item.value("sku").toString(),
                                item.value("barcode").toString()})
        if (text.contains(search, Qt::CaseInsensitive)) return true;
    return false;
}

// An item in several categories counts under its first one, both in the category filter and in its
// row. Without categories the result is 0.
qint64 firstCategory(const QJsonObject& item) {
    const QJsonArray ids = item.value("category_ids").toArray();
    return ids.isEmpty() ? 0 : ids.first().toInteger();
}

// A missing or null flag counts as active. The flag may be a boolean or a number, so false and 0
// both mean inactive.
bool itemActive(const QJsonObject& item) {
    const QJsonValue active = item.value("is_active");
    return active.isUndefined() || active.isNull() || (active.isBool() ? active.toBool() : active.toInt() != 0);
}

QJsonValue orNull(const std::optional<QString>& text) { return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null); }

}  // namespace

InventoryWorld::InventoryWorld(const TenantContext& context) : TenantModule(context) {}

// Starting stock by item id, which replaces the catalog's own quantity once catalog() has applied
// it. For example, items 4, 11 and 18 start at zero and item 7 at 5.
const std::map<qint64, qint64>& InventoryWorld::seededQuantities() {
    static const std::map<qint64, qint64> seeded{{2, 3}, {4, 0}, {7, 5}, {11, 0}, {13, 1}, {18, 0}, {20, 8}};
    return seeded;
}

// The source location's quantity before any move, computed from the id so that it is the same on
// each run. Item 7 gives 120 + 91 = 211, and item 30 gives 120 + 390 % 300 = 210. Callers subtract
// moved_ to get what is left.
qint64 InventoryWorld::sourceQuantity(qint64 itemId) { return 120 + (itemId * 13) % 300; }

QString InventoryWorld::stockChannel() const {
    return realtime_channels::names(RealtimeChannelPatterns::fromEnv(), context().tenant, std::nullopt).presence;
}

QString InventoryWorld::broadcastEvent() { return QString::fromLatin1(realtime_frames::kBroadcastNotification); }

// For a signed-in user the permission alone decides, and the location token is not consulted.
// Without a user the caller needs the location token.
bool InventoryWorld::allowed(const TenantCaller& caller) {
    return caller.user ? caller.user->permissions.contains(QString::fromLatin1(kRight)) : caller.locationToken;
}

// The catalog as the point of sale has it. The first read applies the seeded low and zero
// quantities and feeds them to the point of sale.
InventoryWorld::Catalog InventoryWorld::catalog() {
    Catalog catalog{context().dataset(QStringLiteral("items")), {}};
    // Keyed by id, so the filter list comes out in id order. If an id occurs twice, emplace keeps
    // the first category.
    for (const QJsonObject& category : context().dataset(QStringLiteral("categories")))
        catalog.categories.emplace(category.value("id").toInteger(), category);
    std::vector<Change> seeds;
    {
        std::lock_guard lock(mutex_);
        // An empty catalog leaves seeded_ unset, so the seeding waits for a read that has items.
        // Test and set happen under one lock, so two simultaneous first reads can't both seed.
        if (!seeded_ && !catalog.items.empty()) {
            seeded_ = true;
            for (const QJsonObject& item : catalog.items)
                if (const auto seed = seededQuantities().find(item.value("id").toInteger()); seed != seededQuantities().end())
                    seeds.push_back(setQuantity(item, seed->second));
        }
    }
    // Published after the lock is released, so the feed and the broadcast callback run without
    // mutex_ held. On later reads the list is empty and nothing is sent.
    publish(seeds);
    return catalog;
}

// A quantity set here, by seeding, an add or the control, wins over the one in the catalog's
// record. The caller holds mutex_, which guards quantities_.
qint64 InventoryWorld::quantityOf(const QJsonObject& item) const {
    const qint64 id = item.value("id").toInteger();
    const auto own = quantities_.find(id);
    return own != quantities_.end() ? own->second : item.value("quantity").toInteger();
}

// Stores the new quantity and returns the full item record with that quantity in it, ready for
// publish(). The caller holds mutex_ and publishes once it has let go of it.
InventoryWorld::Change InventoryWorld::setQuantity(const QJsonObject& item, qint64 quantity) {
    quantities_[item.value("id").toInteger()] = quantity;
    QJsonObject record = item;
    record.insert("quantity", quantity);
    return Change{record, quantity};
}

// Each change reaches the point of sale twice: in the change feed its next pull reads, and live.
void InventoryWorld::publish(const std::vector<Change>& changes) {
    for (const Change& change : changes) {
        context().appendChange(QStringLiteral("items"), change.record);
        // Without a broadcast callback the change still reaches the feed, just not the live
        // channel.
        if (!context().broadcast) continue;
        const qint64 id = change.record.value("id").toInteger();
        context().broadcast(stockChannel(), broadcastEvent(),
                            {{"feature_type", QString::fromLatin1(realtime_feature::itemQuantity)},
                             {"type", "item-quantity-updated"},
                             {"item", QJsonObject{{"id", id}, {"item_id", id}, {"quantity", change.quantity},
                                                  {"location_id", context().locationId}}}});
    }
}

QJsonObject InventoryWorld::row(const QJsonObject& item, qint64 quantity,
                                const std::map<qint64, QJsonObject>& categories) const {
    // A field the item lacks reads as undefined, and QJsonObject leaves such keys out, so an item
    // without a SKU has no "sku" in its row. A missing type becomes "product", the same default
    // the type filter uses.
    QJsonObject row{{"item_id", item.value("id")},
                    {"name", item.value("name")},
                    {"price", item.value("price")},
                    {"type", item.value("type").isString() ? item.value("type") : QJsonValue("product")},
                    {"quantity", quantity},
                    {"sku", item.value("sku")},
                    {"barcode", item.value("barcode")},
                    {"tax_percent", item.value("tax_percent")},
                    {"is_active", itemActive(item) ? 1 : 0},
                    {"minimum_quantity", kMinimumQuantity}};
    // The category key is present only when the item's first category is in the catalog.
    if (const auto category = categories.find(firstCategory(item)); category != categories.end())
        row.insert("category", QJsonObject{{"id", category->first},
                                           {"name", category->second.value("name")},
                                           {"parent_id", QJsonValue::Null},
                                           {"is_active", itemActive(category->second) ? 1 : 0}});
    if (item.value("image_view_url").isString()) row.insert("image_view_url", item.value("image_view_url"));
    return row;
}

std::optional<TenantModule::Response> InventoryWorld::answer(const Request& request, const TenantCaller& caller) {
    const QString& path = request.path;
    const bool list = request.method == u"GET" && (path == kStockPath || path == kItemsPath);
    const bool filters = request.method == u"GET" && path == kFiltersPath;
    const bool add = request.method == u"POST" && path == kAddPath;
    // Other requests are passed over before the caller is checked, so an unknown caller gets a
    // refusal here just for the inventory's own paths.
    if (!list && !filters && !add) return std::nullopt;
    if (!caller.known()) return unauthenticated();
    if (!allowed(caller))
        return refused("You may not see this location's stock.", "لا تملك صلاحية عرض مخزون هذا الموقع.", 403);
    if (list) return stockList(request, path == kItemsPath);
    if (filters) return filterLists();
    return addStock(request, caller);
}

// One page of the location's stock or of the source location's items, searched and filtered.
TenantModule::Response InventoryWorld::stockList(const Request& request, bool source) {
    const auto query = formQuery(request.query);
    const QString search = valueOf(query, "search_query").trimmed();
    // Missing, unreadable or negative sizes become 0 and then fall back to 15, while 250 is cut to
    // 100.
    const int perPage = std::clamp(valueOf(query, "per_page").toInt(), 0, 100);
    const int size = perPage > 0 ? perPage : 15;
    const int page = std::max(1, valueOf(query, "page").toInt());
    const QStringList active = valuesOf(query, "filters[is_active][]");
    QStringList types;
    for (const QString& id : valuesOf(query, "filters[type][]"))
        for (const ItemType& type : kTypes)
            if (id.toLongLong() == type.id) types << QString::fromLatin1(type.value);
    // Kept apart from types because an unknown type id adds nothing to that list. The filter then
    // still applies and matches no item, instead of being dropped.
    const bool typeFilter = !valuesOf(query, "filters[type][]").isEmpty();
    QList<qint64> categories;
    for (const QString& id : valuesOf(query, "filters[category_id][]")) categories << id.toLongLong();

    // Called before the lock below, since catalog() locks mutex_ itself.
    const Catalog all = catalog();
    QJsonArray rows;
    int total = 0;
    std::lock_guard lock(mutex_);
    for (const QJsonObject& item : all.items) {
        if (!matchesSearch(item, search)) continue;
        if (!active.isEmpty() && !active.contains(itemActive(item) ? QStringLiteral("1") : QStringLiteral("0"))) continue;
        if (typeFilter && !types.contains(item.value("type").toString(QStringLiteral("product")))) continue;
        if (!categories.isEmpty() && !categories.contains(firstCategory(item))) continue;
        // Here total is the number of matches before this item. With page 2 and size 15, the
        // matches numbered 15 to 29 from zero become rows.
        if (total >= (page - 1) * size && total < page * size) {
            const qint64 id = item.value("id").toInteger();
            const qint64 quantity = source ? sourceQuantity(id) - moved_[id] : quantityOf(item);
            rows.append(row(item, quantity, all.categories));
        }
        ++total;
    }
    const QString path = TestTransport::tenantBaseUrl(context().tenant) + (source ? kItemsPath : kStockPath);
    // Rounds up, so 31 matches at 15 a page give 45 / 15 = 3 pages. No matches still give one
    // page.
    const int last = std::max(1, (total + size - 1) / size);
    // Counted from one: page 3 of 15 starts at 31. A page without rows reports null for both ends
    // instead.
    const int from = (page - 1) * size + 1;
    const QJsonObject pagination{
        {"total", total},
        {"per_page", size},
        {"current_page", page},
        {"next_page_url", orNull(page < last ? std::optional(path + QStringLiteral("?page=%1").arg(page + 1)) : std::nullopt)},
        {"prev_page_url", orNull(page > 1 ? std::optional(path + QStringLiteral("?page=%1").arg(page - 1)) : std::nullopt)},
        {"from", rows.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(from)},
        {"to", rows.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(from + int(rows.size()) - 1)}};
    return json(200, {{"status", "success"},
                      {"message", message("Stock loaded", "تم تحميل المخزون")},
                      {"data", QJsonObject{{source ? "items" : "stock_list", rows}, {"pagination", pagination}}}});
}

TenantModule::Response InventoryWorld::filterLists() {
    QJsonArray types;
    for (const ItemType& type : kTypes)
        types.append(QJsonObject{{"id", type.id}, {"value", type.value}, {"name", message(type.en, type.ar)}});
    QJsonArray categories;
    // The loop holds a reference into the returned Catalog, which keeps that temporary alive until
    // the loop ends. This read can also be the one that applies the seeds.
    for (const auto& [id, category] : catalog().categories)
        categories.append(QJsonObject{{"id", id}, {"name", category.value("name")}, {"parent_id", QJsonValue::Null},
                                      {"is_active", itemActive(category) ? 1 : 0}});
    return json(200, {{"status", "success"},
                      {"message", message("Filters loaded", "تم تحميل عوامل التصفية")},
                      {"data", QJsonObject{{"item_types", types},
                                           {"item_categories", categories},
                                           {"item_statuses", QJsonArray{QJsonObject{{"is_active", 1}},
                                                                        QJsonObject{{"is_active", 0}}}}}}});
}

// Moves units of an item from the source location to this location's stock.
TenantModule::Response InventoryWorld::addStock(const Request& request, const TenantCaller& caller) {
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const std::optional<qint64> itemId = wholeNumber(body.value("item_id"));
    const std::optional<qint64> units = wholeNumber(body.value("quantity"));
    // Read before the change so that the seeds are in place first; seeding afterwards would
    // overwrite the new quantity. The iterator found below points into this copy, which therefore
    // has to stay alive until the end.
    const Catalog all = catalog();
    const auto item = std::find_if(all.items.begin(), all.items.end(), [&](const QJsonObject& each) {
        return itemId && each.value("id").toInteger() == *itemId;
    });
    std::vector<Change> changes;
    {
        std::lock_guard lock(mutex_);
        if (!units || *units <= 0) {
            ++refused_;
            return refused("The quantity must be a whole number above zero.", "يجب أن تكون الكمية عددًا صحيحًا أكبر من صفر.");
        }
        // A missing or unreadable item_id finds no item either, so past this check itemId holds a
        // value.
        if (item == all.items.end()) {
            ++refused_;
            return refused("The selected item does not exist.", "الصنف المختار غير موجود.");
        }
        // The remainder is read and reduced under the same lock, so two adds at once can't both
        // take the last units.
        const qint64 left = sourceQuantity(*itemId) - moved_[*itemId];
        if (*units > left) {
            ++refused_;
            return refused(QStringLiteral("Only %1 units are left at the source location.").arg(left),
                           QStringLiteral("تبقى %1 وحدة فقط في الموقع المصدر.").arg(left));
        }
        const auto now = std::chrono::steady_clock::now();
        // Callers without a user share the id 0, so the same add from two of them counts as a
        // repeat.
        const qint64 userId = caller.user ? caller.user->userId : 0;
        // A repeat is counted for records() but still moves its units. The window runs from the
        // latest accepted add: the same add at 0, 2 and 4 seconds counts two duplicates.
        if (lastAdd_ && lastAdd_->userId == userId && lastAdd_->itemId == *itemId && lastAdd_->quantity == *units &&
            now - lastAdd_->at < kRepeatWindow)
            ++duplicated_;
        lastAdd_ = LastAdd{userId, *itemId, *units, now};
        moved_[*itemId] += *units;
        ++added_;
        unitsAdded_ += *units;
        changes.push_back(setQuantity(*item, quantityOf(*item) + *units));
    }
    publish(changes);
    return json(200, {{"status", "success"},
                      {"message", message(QStringLiteral("%1 units were added to the stock.").arg(*units),
                                          QStringLiteral("تمت إضافة %1 وحدة إلى المخزون.").arg(*units))}});
}

// Sets the stock to an absolute quantity, zero included, and leaves moved_ alone, so the source
// location's remainder stays as it was. Controls other than "stock" are passed over.
std::optional<TenantModule::Response> InventoryWorld::control(const QString& what, const QJsonObject& body) {
    if (what != u"stock") return std::nullopt;
    const std::optional<qint64> itemId = wholeNumber(body.value("item_id"));
    const std::optional<qint64> quantity = wholeNumber(body.value("quantity"));
    if (!itemId || !quantity || *quantity < 0)
        return json(422, {{"message", "item_id and quantity (0 or more) are required"}});
    // Applies any outstanding seeds first, so that they can't replace the quantity set below on a
    // later read.
    const Catalog all = catalog();
    const auto item = std::find_if(all.items.begin(), all.items.end(),
                                   [&](const QJsonObject& each) { return each.value("id").toInteger() == *itemId; });
    if (item == all.items.end()) return json(422, {{"message", "no such item"}});
    Change change;
    {
        std::lock_guard lock(mutex_);
        change = setQuantity(*item, *quantity);
        ++serverChanges_;
    }
    publish({change});
    return json(200, {{"status", "success"}, {"item", change.record}});
}

// The counters are read under one lock, so they belong to the same moment. "refused" counts
// rejected adds, not callers turned away by answer() or bad control requests.
QJsonObject InventoryWorld::records() const {
    std::lock_guard lock(mutex_);
    return {{"added", added_},
            {"units_added", unitsAdded_},
            {"duplicated", duplicated_},
            {"refused", refused_},
            {"server_changes", serverChanges_}};
}
