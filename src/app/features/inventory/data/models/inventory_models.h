#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "core/helpers/money.h"
#include "core/networking/paging/pagination_model.h"
#include "features/inventory/domain/entities/inventory_item_entity.h"
#include "features/inventory/domain/entities/inventory_response_entity.h"
#include "ui_kit/widgets/localized_text_model.h"

// The inventory's wire records. Each decodes with fromMap (a required key missing or null, or a
// value that does not convert, raises JsonReadError naming the key), compares by value and
// encodes back with the same keys through toJson.

// A category and its parent chain, to any depth: decoded, encoded and compared without recursion.
struct InventoryCategoryModel {
    qint64 id = 0;
    LocalizedTextModel name;
    std::optional<qint64> parentId;
    std::shared_ptr<const InventoryCategoryModel> parent;
    std::optional<bool> isActive;

    static InventoryCategoryModel fromMap(const QJsonObject& json);
    QJsonObject toJson() const;
    bool operator==(const InventoryCategoryModel& other) const;
};

struct InventoryItemModel {
    qint64 itemId = 0;
    LocalizedTextModel name;
    Money price;
    std::optional<QString> type;
    std::optional<qint64> quantity;
    std::optional<QString> sku;
    std::optional<QString> brand;
    std::optional<InventoryCategoryModel> category;
    std::optional<Money> taxPercent;  // percent: 15 for 15 %
    std::optional<QString> barcode;
    std::optional<QString> image;
    std::optional<LocalizedTextModel> description;
    std::optional<bool> isActive;
    std::optional<qint64> minimumQuantity;

    // Decodes after InventoryItemHook; a value that is not an object raises.
    static InventoryItemModel fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const InventoryItemModel&) const = default;
};

struct InventoryListModel {
    QList<InventoryItemModel> items;
    PaginationModel pagination;

    // Decodes after InventoryListHook; a value that is not an object raises.
    static InventoryListModel fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const InventoryListModel&) const = default;
};

struct InventoryResponse {
    QString status;
    QJsonObject message;
    InventoryListModel data;

    static InventoryResponse fromMap(const QJsonObject& json);
    QJsonObject toJson() const;
    bool operator==(const InventoryResponse&) const = default;
};

struct ItemTypeModel {
    qint64 id = 0;
    std::optional<QString> value;
    std::optional<LocalizedTextModel> name;

    static ItemTypeModel fromMap(const QJsonObject& json);
    QJsonObject toJson() const;
    bool operator==(const ItemTypeModel&) const = default;
};

struct ItemStatusModel {
    std::optional<qint64> isActive;

    static ItemStatusModel fromMap(const QJsonObject& json);
    QJsonObject toJson() const;
    bool operator==(const ItemStatusModel&) const = default;
};

struct StockFilterListsModel {
    QList<ItemTypeModel> itemTypes;
    QList<InventoryCategoryModel> itemCategories;
    QList<ItemStatusModel> itemStatuses;

    static StockFilterListsModel fromMap(const QJsonObject& json);
    QJsonObject toJson() const;
    bool operator==(const StockFilterListsModel&) const = default;
};

struct StockFilterListsResponse {
    QString status;
    QJsonObject message;
    StockFilterListsModel data;

    static StockFilterListsResponse fromMap(const QJsonObject& json);
    QJsonObject toJson() const;
    bool operator==(const StockFilterListsResponse&) const = default;
};

// Rows under "stock_list" (when present and not null) or "items", with "pagination".
QJsonValue inventoryListHook(const QJsonValue& value);
// "item_id" falls back to "id"; "image" is the cleaned "image_view_url", else the cleaned "image".
QJsonValue inventoryItemHook(const QJsonValue& value);

InventoryResponseEntity toEntity(const InventoryResponse& response);
InventoryListEntity toEntity(const InventoryListModel& model);
// The price with tax is price + price × taxPercent %, exact. A rate strictly between 0 and 1
// (a server that may send fractions) is used as sent and logged once per run.
InventoryItemEntity toEntity(const InventoryItemModel& model);
ItemTypeEntity toEntity(const ItemTypeModel& model);
StockFilterListsEntity toEntity(const StockFilterListsModel& model);
StockFilterListsEntity toEntity(const StockFilterListsResponse& response);
// None when the category's name has no text in either language; a parent without one is dropped.
std::optional<InventoryCategoryEntity> categoryToEntityOrNull(const InventoryCategoryModel& model);

namespace inventory_models_testing {
// Forgets that a fractional tax rate was logged, so a test sees the first log again.
void resetFractionalRateNote();
}  // namespace inventory_models_testing
