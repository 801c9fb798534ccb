// BootstrapPage::decodeText: a large page read with simdjson straight into rows, by the same reading
// as BootstrapPage::decode (the records' fields through the same conversions, the same checks in the
// same order), so both give the same rows and the same errors.
#include <QJsonArray>
#include <array>
#include <string_view>

#include "core/helpers/json_convert.h"
#include "core/helpers/simd_json.h"
#include "core/sync/dtos/category_dto.h"
#include "core/sync/dtos/customer_dto.h"
#include "core/sync/engine/bootstrap_page.h"
#include "core/sync/engine/item_record.h"
#include "core/sync/engine/page_reader.h"

namespace {

#define VANTO_ITEM_KEY(field, key, K, R, column, conv) std::string_view(key),
// Every key an item is read by.
constexpr std::array kItemKeys{VANTO_SYNC_ITEM_FIELDS(VANTO_ITEM_KEY) std::string_view("image_view_url"),
                               std::string_view("quantity"), std::string_view("categories")};
#undef VANTO_ITEM_KEY

// The slot of each key an item is read by, found by its length and first and last letters, then
// compared; -1 for any other key.
class ItemSlots {
public:
    ItemSlots() {
        buckets_.fill(-1);
        for (std::size_t i = 0; i < kItemKeys.size(); ++i) {
            std::size_t at = bucketOf(kItemKeys[i]);
            while (buckets_[at] >= 0) at = (at + 1) % kBuckets;
            buckets_[at] = static_cast<int>(i);
        }
    }
    int slotOf(std::string_view key) const {
        if (key.empty()) return -1;
        for (std::size_t at = bucketOf(key);; at = (at + 1) % kBuckets) {
            const int slot = buckets_[at];
            if (slot < 0 || kItemKeys[std::size_t(slot)] == key) return slot;
        }
    }

private:
    static constexpr std::size_t kBuckets = 128;
    static std::size_t bucketOf(std::string_view key) {
        return (key.size() * 31 + static_cast<unsigned char>(key.front()) * 7 + static_cast<unsigned char>(key.back())) %
               kBuckets;
    }
    std::array<int, kBuckets> buckets_{};
};

int itemSlotOf(std::string_view key) {
    static const ItemSlots slots;
    return slots.slotOf(key);
}

// An item record's members under the keys an item is read by, the last of equal keys, each made
// into Qt's value once, when it is first read.
class ItemRecord {
public:
    explicit ItemRecord(simd_json::Object object) {
        for (const simdjson::dom::key_value_pair field : object) {
            const int slot = itemSlotOf(field.key);
            if (slot >= 0) slots_[std::size_t(slot)] = field.value;
        }
    }
    QJsonValue value(QLatin1StringView key) const {
        const int slot = itemSlotOf(std::string_view(key.data(), std::size_t(key.size())));
        if (slot < 0 || !slots_[std::size_t(slot)]) return QJsonValue(QJsonValue::Undefined);
        std::optional<QJsonValue>& made = values_[std::size_t(slot)];
        if (!made) made = simd_json::value(*slots_[std::size_t(slot)]);
        return *made;
    }

private:
    std::array<std::optional<simd_json::Element>, kItemKeys.size()> slots_{};
    mutable std::array<std::optional<QJsonValue>, kItemKeys.size()> values_{};
};

void decodeRecords(BootstrapPage::Dataset dataset, const std::vector<simd_json::Object>& records, BootstrapPage& page) {
    page.records = qsizetype(records.size());
    if (dataset == BootstrapPage::Dataset::categories) {
        page.categories.reserve(records.size());
        for (const simd_json::Object record : records)
            page.categories.push_back(CategoryDtoMapper::fromMap(simd_json::object(record)).toCompanion());
    } else if (dataset == BootstrapPage::Dataset::items) {
        page.items.reserve(records.size());
        page.images.reserve(records.size());
        for (const simd_json::Object object : records) {
            const ItemRecord record(object);
            std::optional<CatalogDao::SearchIndex::Body> body;
            item_record::ItemWithCategories item = item_record::read(record, false, &body);
            const qint64 id = item.first.id.value();
            if (body) page.searchBodies.emplace_back(id, std::move(*body));
            const QJsonValue url = record.value(QLatin1StringView("image_view_url"));
            page.images.emplace_back(id, url.isString() ? url.toString() : QString());
            page.items.push_back(std::move(item));
        }
    } else {
        page.customers.reserve(records.size());
        for (const simd_json::Object record : records)
            page.customers.push_back(CustomerDtoMapper::fromMap(simd_json::object(record)).toCompanion());
    }
}

// The page's members as Qt's object, its records left out of "data".
QJsonObject pageWithoutRecords(simd_json::Object root, std::string_view recordsKey) {
    QJsonObject page;
    for (const simdjson::dom::key_value_pair field : root) {
        if (field.key != "data" || field.value.type() != simdjson::dom::element_type::OBJECT) {
            page.insert(simd_json::text(field.key), simd_json::value(field.value));
            continue;
        }
        QJsonObject data;
        for (const simdjson::dom::key_value_pair member : simd_json::Object(field.value))
            if (member.key != recordsKey) data.insert(simd_json::text(member.key), simd_json::value(member.value));
        page.insert(QStringLiteral("data"), data);
    }
    return page;
}

// The records as page_reader::records reads them: none when absent or null.
std::vector<simd_json::Object> recordsOf(simd_json::Object root, const QString& recordsKey, std::string_view key) {
    std::vector<simd_json::Object> out;
    const std::optional<simd_json::Element> data = simd_json::member(root, "data");
    if (!data || data->type() != simdjson::dom::element_type::OBJECT) return out;
    const std::optional<simd_json::Element> records = simd_json::member(simd_json::Object(*data), key);
    if (!records || records->type() == simdjson::dom::element_type::NULL_VALUE) return out;
    if (records->type() != simdjson::dom::element_type::ARRAY) json_convert::fail(recordsKey, "is not a list");
    const simd_json::Array list(*records);
    out.reserve(list.size());
    for (const simd_json::Element element : list) {
        if (element.type() != simdjson::dom::element_type::OBJECT)
            json_convert::fail(recordsKey, "holds a record that is not an object");
        out.emplace_back(element);
    }
    return out;
}

// The page's members but its records into `page`, "data" checked as the page's object would be, then
// the records.
std::vector<simd_json::Object> readPaging(simd_json::Object root, const QString& recordsKey, QJsonObject& page) {
    const std::string key = recordsKey.toStdString();
    page = pageWithoutRecords(root, key);
    (void)page_reader::object(page, QStringLiteral("data"));
    return recordsOf(root, recordsKey, key);
}

}  // namespace

std::shared_ptr<BootstrapPage> BootstrapPage::decodeText(Dataset dataset, const QString& recordsKey, const QByteArray& text) {
    const std::unique_ptr<simd_json::Document> document = simd_json::Document::parse(text);
    if (!document || document->root().type() != simdjson::dom::element_type::OBJECT)
        return decodeParsed(dataset, recordsKey, text);
    auto rows = std::make_shared<BootstrapPage>();
    try {
        decodeRecords(dataset, readPaging(simd_json::Object(document->root()), recordsKey, rows->page), *rows);
    } catch (...) {
        rows->failure = std::current_exception();
    }
    return rows;
}

std::optional<BootstrapPage::Paging> BootstrapPage::pagingOfText(const QString& recordsKey, const QByteArray& text) {
    const std::unique_ptr<simd_json::Document> document = simd_json::Document::parse(text);
    if (!document || document->root().type() != simdjson::dom::element_type::OBJECT) return std::nullopt;
    try {
        Paging paging;
        paging.records = qsizetype(readPaging(simd_json::Object(document->root()), recordsKey, paging.page).size());
        return paging;
    } catch (...) {
        return std::nullopt;
    }
}
