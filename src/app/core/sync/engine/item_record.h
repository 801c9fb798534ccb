#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QList>
#include <optional>
#include <utility>
#include <vector>

#include "core/components/database/daos/catalog_dao.h"
#include "core/helpers/json_convert.h"
#include "core/sync/dtos/item_dto.h"

// An item record read into the row the catalog stores, from any record that answers value(key)
// with the value Qt's object would hold under the key (undefined when missing): a QJsonObject, or
// a record read with simdjson. The same reading gives the same rows and the same errors.
namespace item_record {

using ItemWithCategories = CatalogDao::ItemsWithCategories::value_type;

template <class Record>
QList<qint64> categoryIdsOf(const Record& record) {
    const QJsonValue categories = record.value(QLatin1StringView("categories"));
    if (categories.isArray()) {
        QList<qint64> ids;
        for (const QJsonValue& category : categories.toArray()) {
            const auto id = json_convert::toInteger(category.toObject().value(QLatin1StringView("id")),
                                                    QStringLiteral("categories.id"));
            if (id) ids.append(*id);
        }
        return ids;
    }
    return json_convert::toIntegerList(record.value(QLatin1StringView("category_ids")), QStringLiteral("category_ids"))
        .value_or(QList<qint64>());
}

// The fields of an item record as the catalog reads them, each looked up once where the record holds
// it: "image" from a non-empty "image_view_url", object names and descriptions as their JSON text and,
// with `integerActive`, an integer "is_active" as a flag.
template <class Record>
class ItemFields {
public:
    ItemFields(const Record& record, bool integerActive) : record_(record) {
        const QJsonValue url = record.value(QLatin1StringView("image_view_url"));
        if (url.isString() && !url.toString().isEmpty()) image_ = url;
        else image_ = record.value(QLatin1StringView("image"));
        name_ = asText(record.value(QLatin1StringView("name")));
        description_ = asText(record.value(QLatin1StringView("description")));
        active_ = record.value(QLatin1StringView("is_active"));
        if (integerActive && active_.isDouble()) active_ = active_.toDouble() != 0;
    }

    QJsonValue value(QLatin1StringView key) const {
        if (key == QLatin1StringView("name")) return name_;
        if (key == QLatin1StringView("description")) return description_;
        if (key == QLatin1StringView("image")) return image_;
        if (key == QLatin1StringView("is_active")) return active_;
        return record_.value(key);
    }

private:
    static QJsonValue asText(QJsonValue value) {
        return value.isObject() ? QJsonValue(json_convert::compactText(value.toObject())) : value;
    }

    const Record& record_;
    QJsonValue image_;
    QJsonValue name_;
    QJsonValue description_;
    QJsonValue active_;
};

// One field of ItemDto's list read straight into its column; the category ids travel beside the row.
#define VANTO_ITEM_RECORD_READ(field, key, K, R, column, conv)                                              \
    if constexpr (!std::is_same_v<::sync_dto::K, ::sync_dto::IntList>) {                                    \
        const auto read =                                                                                   \
            ::sync_dto::readValue<::sync_dto::K, ::sync_dto::R>(fields.value(QLatin1StringView(key)), QStringLiteral(key)); \
        VANTO_SYNC_CONV_##conv(values.column, read, key)                                                    \
    }

// An item record as the catalog stores it: category ids from "categories" objects or "category_ids",
// "image" from a non-empty "image_view_url", object names and descriptions as JSON text and the
// quantity (a JSON integer, 0 when absent). With `integerActive`, an integer "is_active" counts as a flag.
// With `searchBody`, also the item's searched text where it can be made here (see CatalogDao::SearchIndex).
template <class Record>
ItemWithCategories read(const Record& record, bool integerActive,
                        std::optional<CatalogDao::SearchIndex::Body>* searchBody = nullptr) {
    const QList<qint64> categoryIds = categoryIdsOf(record);
    const ItemFields<Record> fields(record, integerActive);
    db::ItemsCompanion values;
    VANTO_SYNC_ITEM_FIELDS(VANTO_ITEM_RECORD_READ)
    const QJsonValue quantity = record.value(QLatin1StringView("quantity"));
    if (quantity.isUndefined() || quantity.isNull()) {
        values.quantity = qint64{0};
    } else {
        const std::optional<qint64> whole = json_read::exactInteger(quantity);
        if (!whole) json_convert::fail(QStringLiteral("quantity"), "is not an integer");
        values.quantity = *whole;
    }
    if (searchBody) {
        const QJsonValue name = record.value(QLatin1StringView("name"));
        *searchBody = name.isObject() ? CatalogDao::SearchIndex::body(values, name.toObject()) : std::nullopt;
    }
    return {std::move(values), std::vector<qint64>(categoryIds.begin(), categoryIds.end())};
}

#undef VANTO_ITEM_RECORD_READ

}  // namespace item_record
