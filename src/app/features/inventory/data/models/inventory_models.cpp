/*
 * Decodes inventory JSON into wire records, encodes them back, and turns them into the entities
 * the domain layer uses. Decoding enters at a response's fromMap, descends through the list and
 * item records, and raises on the first value that does not fit, so a caller gets a whole record
 * or none. The toEntity functions run afterwards on decoded records; there defaults are filled in,
 * nameless categories are dropped and the price with tax is computed. The small readers at the top
 * name the offending key in their errors. The one piece of shared state is the flag that limits
 * the fractional tax warning to one log.
 */
#include "features/inventory/data/models/inventory_models.h"

#include <QJsonArray>
#include <atomic>
#include <vector>

#include "core/helpers/json_convert.h"
#include "core/helpers/json_read.h"
#include "core/services/logging/logger_logging.h"
#include "features/inventory/domain/entities/category_chain.h"

using namespace json_convert;

namespace {

QString key(const char* name) { return QString::fromLatin1(name); }

// QJsonObject::value gives Undefined for a key that is not there, so this treats a missing key and
// an explicit null alike.
bool absent(const QJsonValue& value) { return value.isUndefined() || value.isNull(); }

template <class T>
T required(std::optional<T> value, const QString& name) {
    // The dereference below relies on fail raising and not returning.
    if (!value) fail(name, "is missing");
    return std::move(*value);
}

// The key is passed twice because two errors can name it: one for a value that does not convert,
// one for a value that is not there.
qint64 whole(const QJsonObject& o, const char* name) { return required(toInteger(o.value(key(name)), key(name)), key(name)); }
std::optional<qint64> optWhole(const QJsonObject& o, const char* name) { return toInteger(o.value(key(name)), key(name)); }
std::optional<QString> optText(const QJsonObject& o, const char* name) { return toText(o.value(key(name)), key(name)); }
QString text(const QJsonObject& o, const char* name) { return required(optText(o, name), key(name)); }
std::optional<bool> optFlag(const QJsonObject& o, const char* name) { return toBoolean(o.value(key(name)), key(name)); }
std::optional<QJsonObject> optObject(const QJsonObject& o, const char* name) { return toObject(o.value(key(name)), key(name)); }
QJsonObject object(const QJsonObject& o, const char* name) { return required(optObject(o, name), key(name)); }

// A number or a numeric text, read exactly; "12,50" or "15%" raise.
std::optional<Money> optMoney(const QJsonObject& o, const char* name) {
    const QJsonValue value = o.value(key(name));
    // Absence is settled first, so an empty result from Money::fromJson can only mean that a value
    // was sent and is not a number.
    if (absent(value)) return std::nullopt;
    std::optional<Money> money = Money::fromJson(value);
    if (!money) fail(key(name), "is not a number");
    return money;
}

std::optional<LocalizedTextModel> optLocalized(const QJsonObject& o, const char* name) {
    const std::optional<QJsonObject> json = optObject(o, name);
    if (!json) return std::nullopt;
    return LocalizedTextModelMapper::fromJson(*json);
}

// The objects of a list; a missing or null list is none, anything but an array of objects raises.
std::optional<QList<QJsonObject>> optObjects(const QJsonObject& o, const char* name) {
    const QJsonValue value = o.value(key(name));
    // None and an empty list stay distinct here; the callers below merge them with value_or.
    if (absent(value)) return std::nullopt;
    if (!value.isArray()) fail(key(name), "is not a list");
    QList<QJsonObject> out;
    const QJsonArray array = value.toArray();
    out.reserve(array.size());
    for (const QJsonValue& entry : array) {
        // One wrong entry rejects the whole list; entries are not skipped, so the result has as
        // many objects as the array.
        if (!entry.isObject()) fail(key(name), "holds an entry that is not an object");
        out.append(entry.toObject());
    }
    return out;
}

// Serves the types QJsonValue can be built from: text, whole numbers and flags. The plain
// overloads for Money and LocalizedTextModel win over this template for their types. An empty
// optional leaves its key out instead of writing null, and decoding reads both as none.
template <class T>
void putIf(QJsonObject& json, const char* name, const std::optional<T>& value) {
    if (value) json.insert(key(name), QJsonValue(*value));
}
void putIf(QJsonObject& json, const char* name, const std::optional<Money>& value) {
    if (value) json.insert(key(name), value->toJson());
}
void putIf(QJsonObject& json, const char* name, const std::optional<LocalizedTextModel>& value) {
    if (value) json.insert(key(name), LocalizedTextModelMapper::toJson(*value));
}

template <class T>
QJsonArray arrayOf(const QList<T>& records) {
    QJsonArray array;
    for (const T& record : records) array.append(record.toJson());
    return array;
}

// Absent, null, blank or the text "null" give none; other values their trimmed text form.
std::optional<QString> cleaned(const QJsonValue& value) {
    if (absent(value)) return std::nullopt;
    const QString text = json_read::text(value).trimmed();
    // The comparison runs on the trimmed text and is case-sensitive: " null " gives none, while
    // "NULL" is kept as text.
    if (text.isEmpty() || text == QLatin1String("null")) return std::nullopt;
    return text;
}

// One level of a category, its parent left out.
InventoryCategoryModel categoryLevel(const QJsonObject& json) {
    InventoryCategoryModel m;
    m.id = whole(json, "id");
    m.name = LocalizedTextModelMapper::fromJson(object(json, "name"));
    // Read on its own and not checked against the parent object, so a category can carry a parent
    // id without a parent.
    m.parentId = optWhole(json, "parent_id");
    m.isActive = optFlag(json, "is_active");
    return m;
}

// The counterpart of categoryLevel: the parent is left to InventoryCategoryModel::toJson, which
// nests the levels itself.
QJsonObject categoryLevelJson(const InventoryCategoryModel& m) {
    QJsonObject json{{key("id"), m.id}, {key("name"), LocalizedTextModelMapper::toJson(m.name)}};
    putIf(json, "parent_id", m.parentId);
    putIf(json, "is_active", m.isActive);
    return json;
}

bool hasName(const LocalizedTextModel& name) { return name.valueFor(QStringLiteral("en")).has_value(); }

std::atomic<bool> fractionalRateNoted{false};

void noteFractionalRate(const Money& rate) {
    // Both ends are excluded: 0.15 goes on to the warning, while 0, 1 and 15 return here and leave
    // the flag untouched.
    if (rate <= Money() || rate >= Money::fromUnits(1)) return;
    // The exchange tests and sets in one step, so two threads converting items at once cannot both
    // log.
    if (fractionalRateNoted.exchange(true)) return;
    LoggerLogging::root().warning(QStringLiteral("Inventory: tax_percent %1 is below 1; it is used as a percentage")
                                      .arg(rate.text(Money::kMaxDecimals)));
}

}  // namespace

namespace inventory_models_testing {
void resetFractionalRateNote() { fractionalRateNoted = false; }
}  // namespace inventory_models_testing

// Hooks

QJsonValue inventoryListHook(const QJsonValue& value) {
    // A value that is not an object passes through unchanged, so that the decoder which called the
    // hook can raise its own error.
    if (!value.isObject()) return value;
    const QJsonObject json = value.toObject();
    const QJsonValue stockList = json.value(key("stock_list"));
    QJsonObject out;
    // An empty "stock_list" still wins over "items", because only a missing or null one falls
    // back. With neither key sent, the inserted value is Undefined, which leaves "items" out of
    // the object, and InventoryListModel::fromJson then reports it as missing.
    out.insert(key("items"), absent(stockList) ? json.value(key("items")) : stockList);
    out.insert(key("pagination"), json.value(key("pagination")));
    return out;
}

// InventoryItemModel::fromJson applies the same two fallbacks directly to the row, so a change to
// either rule has to be made in both places.
QJsonValue inventoryItemHook(const QJsonValue& value) {
    if (!value.isObject()) return value;
    QJsonObject json = value.toObject();
    const QJsonValue itemId = json.value(key("item_id"));
    json.insert(key("item_id"), absent(itemId) ? json.value(key("id")) : itemId);
    std::optional<QString> image = cleaned(json.value(key("image_view_url")));
    if (!image) image = cleaned(json.value(key("image")));
    if (image) json.insert(key("image"), *image);
    else json.remove(key("image"));
    return json;
}

// InventoryCategoryModel

InventoryCategoryModel InventoryCategoryModel::fromMap(const QJsonObject& json) {
    // Holds the levels from the category itself at the front to its topmost parent at the back.
    // The loop adds a level before it looks for a parent, so the chain has at least one entry and
    // size() - 1 below cannot wrap.
    std::vector<InventoryCategoryModel> chain;
    QJsonObject level = json;
    for (;;) {
        chain.push_back(categoryLevel(level));
        const std::optional<QJsonObject> parent = optObject(level, "parent");
        if (!parent) break;
        level = *parent;
    }
    // Links from the top down, because moving a level into its child must carry a parent that is
    // already set. With three levels, chain[2] moves into chain[1], then chain[1] into chain[0],
    // which is returned.
    for (std::size_t i = chain.size() - 1; i > 0; --i)
        chain[i - 1].parent = std::make_shared<const InventoryCategoryModel>(std::move(chain[i]));
    return std::move(chain.front());
}

QJsonObject InventoryCategoryModel::toJson() const {
    const std::vector<const InventoryCategoryModel*> chain = category_chain::levels(*this);
    // Starts with the topmost level and wraps it in its child, step by step. QJsonObject is a
    // value type, so a parent must be complete before it is inserted; later changes to it would
    // not reach the child's copy.
    QJsonObject json = categoryLevelJson(*chain.back());
    for (std::size_t i = chain.size() - 1; i > 0; --i) {
        QJsonObject child = categoryLevelJson(*chain[i - 1]);
        child.insert(key("parent"), json);
        json = std::move(child);
    }
    return json;
}

bool InventoryCategoryModel::operator==(const InventoryCategoryModel& other) const {
    // The lambda leaves out parent because category_chain::equal walks the parents itself;
    // comparing them here too would bring the recursion back.
    return category_chain::equal(*this, other, [](const InventoryCategoryModel& a, const InventoryCategoryModel& b) {
        return a.id == b.id && a.name == b.name && a.parentId == b.parentId && a.isActive == b.isActive;
    });
}

// InventoryItemModel

InventoryItemModel InventoryItemModel::fromJson(const QJsonValue& value) {
    if (!value.isObject()) fail(key("items"), "holds an entry that is not an object");
    // InventoryItemHook's two keys read in place, without a changed copy of the row.
    const QJsonObject json = value.toObject();
    const QJsonValue itemId = json.value(key("item_id"));
    const QJsonValue id = absent(itemId) ? json.value(key("id")) : itemId;
    InventoryItemModel m;
    // The error names "item_id" even when the value was taken from "id".
    m.itemId = required(toInteger(id, key("item_id")), key("item_id"));
    m.name = LocalizedTextModelMapper::fromJson(object(json, "name"));
    m.price = required(optMoney(json, "price"), key("price"));
    m.type = optText(json, "type");
    m.quantity = optWhole(json, "quantity");
    m.sku = optText(json, "sku");
    m.brand = optText(json, "brand");
    // The category may be missing, but one that is sent must decode completely: a level without an
    // id or a name fails the whole item.
    if (const std::optional<QJsonObject> category = optObject(json, "category"))
        m.category = InventoryCategoryModel::fromMap(*category);
    m.taxPercent = optMoney(json, "tax_percent");
    m.barcode = optText(json, "barcode");
    // toJson writes the chosen image under "image" only, so decoding that output again reaches the
    // same value through the fallback.
    m.image = cleaned(json.value(key("image_view_url")));
    if (!m.image) m.image = cleaned(json.value(key("image")));
    m.description = optLocalized(json, "description");
    m.isActive = optFlag(json, "is_active");
    m.minimumQuantity = optWhole(json, "minimum_quantity");
    return m;
}

QJsonObject InventoryItemModel::toJson() const {
    QJsonObject json{{key("item_id"), itemId}, {key("name"), LocalizedTextModelMapper::toJson(name)},
                     {key("price"), price.toJson()}};
    putIf(json, "type", type);
    putIf(json, "quantity", quantity);
    putIf(json, "sku", sku);
    putIf(json, "brand", brand);
    if (category) json.insert(key("category"), category->toJson());
    putIf(json, "tax_percent", taxPercent);
    putIf(json, "barcode", barcode);
    putIf(json, "image", image);
    putIf(json, "description", description);
    putIf(json, "is_active", isActive);
    putIf(json, "minimum_quantity", minimumQuantity);
    return json;
}

// InventoryListModel

InventoryListModel InventoryListModel::fromJson(const QJsonValue& value) {
    const QJsonValue hooked = inventoryListHook(value);
    // Catches what the hook passed through unchanged; for an object the hook returns an object.
    if (!hooked.isObject()) fail(key("data"), "is not an object");
    const QJsonObject json = hooked.toObject();
    const QJsonValue items = json.value(key("items"));
    if (absent(items)) fail(key("items"), "is missing");
    if (!items.isArray()) fail(key("items"), "is not a list");
    InventoryListModel m;
    const QJsonArray array = items.toArray();
    m.items.reserve(array.size());
    // A row that does not decode raises out of the loop, so the page fails as a whole and is not
    // shortened silently.
    for (const QJsonValue& entry : array) m.items.append(InventoryItemModel::fromJson(entry));
    m.pagination = PaginationModel::fromMap(object(json, "pagination"));
    return m;
}

QJsonObject InventoryListModel::toJson() const {
    return QJsonObject{{key("items"), arrayOf(items)}, {key("pagination"), pagination.toMap()}};
}

// InventoryResponse

InventoryResponse InventoryResponse::fromMap(const QJsonObject& json) {
    InventoryResponse r;
    r.status = text(json, "status");
    r.message = object(json, "message");
    const QJsonValue data = json.value(key("data"));
    // Checked here so that a missing or null "data" is reported as missing;
    // InventoryListModel::fromJson would call it "not an object".
    if (absent(data)) fail(key("data"), "is missing");
    r.data = InventoryListModel::fromJson(data);
    return r;
}

QJsonObject InventoryResponse::toJson() const {
    return QJsonObject{{key("status"), status}, {key("message"), message}, {key("data"), data.toJson()}};
}

// Filter lists

ItemTypeModel ItemTypeModel::fromMap(const QJsonObject& json) {
    // Only the id is required. The values follow the field order of the struct, which this
    // initialization depends on.
    return ItemTypeModel{whole(json, "id"), optText(json, "value"), optLocalized(json, "name")};
}

QJsonObject ItemTypeModel::toJson() const {
    QJsonObject json{{key("id"), id}};
    putIf(json, "value", value);
    putIf(json, "name", name);
    return json;
}

// Here "is_active" is a whole number, unlike the flag of the same key in items and categories;
// toEntity decides what the numbers mean.
ItemStatusModel ItemStatusModel::fromMap(const QJsonObject& json) { return ItemStatusModel{optWhole(json, "is_active")}; }

QJsonObject ItemStatusModel::toJson() const {
    QJsonObject json;
    putIf(json, "is_active", isActive);
    return json;
}

StockFilterListsModel StockFilterListsModel::fromMap(const QJsonObject& json) {
    StockFilterListsModel m;
    // value_or returns the list by value, so the loop keeps it alive while it runs. A missing or
    // null list adds nothing, and toJson later writes it as an empty array.
    for (const QJsonObject& type : optObjects(json, "item_types").value_or(QList<QJsonObject>()))
        m.itemTypes.append(ItemTypeModel::fromMap(type));
    for (const QJsonObject& category : optObjects(json, "item_categories").value_or(QList<QJsonObject>()))
        m.itemCategories.append(InventoryCategoryModel::fromMap(category));
    for (const QJsonObject& status : optObjects(json, "item_statuses").value_or(QList<QJsonObject>()))
        m.itemStatuses.append(ItemStatusModel::fromMap(status));
    return m;
}

QJsonObject StockFilterListsModel::toJson() const {
    return QJsonObject{{key("item_types"), arrayOf(itemTypes)},
                       {key("item_categories"), arrayOf(itemCategories)},
                       {key("item_statuses"), arrayOf(itemStatuses)}};
}

StockFilterListsResponse StockFilterListsResponse::fromMap(const QJsonObject& json) {
    StockFilterListsResponse r;
    r.status = text(json, "status");
    r.message = object(json, "message");
    r.data = StockFilterListsModel::fromMap(object(json, "data"));
    return r;
}

QJsonObject StockFilterListsResponse::toJson() const {
    return QJsonObject{{key("status"), status}, {key("message"), message}, {key("data"), data.toJson()}};
}

// Conversions

std::optional<InventoryCategoryEntity> categoryToEntityOrNull(const InventoryCategoryModel& model) {
    const std::vector<const InventoryCategoryModel*> chain = category_chain::levels(model);
    // The converted parent of the level being visited, or none. The walk runs from the topmost
    // level down, so a parent is finished before its child takes it.
    std::optional<InventoryCategoryEntity> above;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const InventoryCategoryModel& m = **it;
        if (!hasName(m.name)) {
            // Forgetting what was built cuts off the levels above as well. If A is the parent of B
            // and B of C, and only B has no name, C comes out without a parent, though its
            // parentId still holds B's id. If C itself has no name, the result is none.
            above.reset();
            continue;
        }
        InventoryCategoryEntity entity{m.id, m.name, m.parentId, nullptr, m.isActive.value_or(true)};
        if (above) entity.parent = std::make_shared<const InventoryCategoryEntity>(std::move(*above));
        above = std::move(entity);
    }
    return above;
}

InventoryItemEntity toEntity(const InventoryItemModel& m) {
    InventoryItemEntity e;
    e.itemId = m.itemId;
    e.quantity = m.quantity;
    e.name = m.name;
    e.sku = m.sku;
    e.price = m.price;
    e.type = m.type;
    e.brand = m.brand;
    // A category without a name leaves the item's category empty; the item itself is kept.
    if (m.category) e.category = categoryToEntityOrNull(*m.category);
    e.taxPercent = m.taxPercent;
    e.barcode = m.barcode;
    e.image = m.image;
    e.description = m.description;
    e.isActive = m.isActive.value_or(true);
    e.minimumQuantity = m.minimumQuantity;
    const Money rate = m.taxPercent.value_or(Money());
    noteFractionalRate(rate);
    // The tax is added before the one rounding step, so no digits are lost in between. A price of
    // 80 at 15 gives 80 + 12 = 92; at a rate of 0.15 it gives 80 + 0.12 = 80.12. A missing rate
    // adds no tax.
    e.priceWithTax = (ExactMoney(m.price) + m.price.timesPercent(rate)).roundedTo(Money::kMaxDecimals);
    return e;
}

InventoryListEntity toEntity(const InventoryListModel& model) {
    InventoryListEntity e;
    e.items.reserve(model.items.size());
    for (const InventoryItemModel& item : model.items) e.items.append(toEntity(item));
    e.pagination = toEntity(model.pagination);
    return e;
}

InventoryResponseEntity toEntity(const InventoryResponse& response) { return InventoryResponseEntity{toEntity(response.data)}; }

// A type without a name is kept with an empty one, unlike a category, which is dropped.
ItemTypeEntity toEntity(const ItemTypeModel& m) { return ItemTypeEntity{m.id, m.name.value_or(LocalizedTextModel{}), m.value}; }

StockFilterListsEntity toEntity(const StockFilterListsModel& m) {
    StockFilterListsEntity e;
    for (const ItemTypeModel& type : m.itemTypes) e.itemTypes.append(toEntity(type));
    for (const InventoryCategoryModel& category : m.itemCategories)
        if (std::optional<InventoryCategoryEntity> entity = categoryToEntityOrNull(category))
            e.itemCategories.append(std::move(*entity));
    // Two flags instead of direct appends remove duplicates and fix the order: statuses 0, 1, 1
    // give [true, false].
    bool active = false;
    bool inactive = false;
    for (const ItemStatusModel& status : m.itemStatuses) {
        // A status without a value offers no choice. Of the others, 1 counts as active and any
        // other number, 2 included, as inactive.
        if (!status.isActive) continue;
        (*status.isActive == 1 ? active : inactive) = true;
    }
    if (active) e.itemStatuses.append(true);
    if (inactive) e.itemStatuses.append(false);
    return e;
}

StockFilterListsEntity toEntity(const StockFilterListsResponse& response) { return toEntity(response.data); }
