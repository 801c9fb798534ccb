#pragma once

#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>
#include <utility>
#include <variant>

#include "core/helpers/ordered_json.h"
#include "core/helpers/simd_json_parsers.h"

// The delivery feature's wire models (apart from the orders feature's types of the same names).
// fromMap decodes strictly (a missing required key or a value of the wrong kind raises
// JsonReadError naming the model and key); toJson writes the keys in their table order and
// leaves null fields out. Models compare and hash by value and print as "Name(field: value, ...)",
// a customer's name and phone as their lengths.
namespace delivery {

struct LocalizedNamesModel {
    QString arabicName;
    QString englishName;
    bool operator==(const LocalizedNamesModel&) const = default;
    QString describe() const;
};

struct AddressModel {
    std::optional<double> latitude;
    std::optional<double> longitude;
    LocalizedNamesModel city;
    LocalizedNamesModel district;
    bool operator==(const AddressModel&) const = default;
    QString describe() const;
};

struct ShippingLocationModel {
    qint64 id = 0;
    QJsonObject name;
    AddressModel address;
    bool operator==(const ShippingLocationModel&) const = default;
    QString describe() const;
};

struct ShippingModel {
    ShippingLocationModel pickupLocation;
    ShippingLocationModel dropoffLocation;
    bool operator==(const ShippingModel&) const = default;
    QString describe() const;
};

struct DeliveryPeriodModel {
    QString display;
    QString start;
    QString end;
    bool operator==(const DeliveryPeriodModel&) const = default;
    QString describe() const;
};

struct CustomerModel {
    QString name;
    QString phoneNumber;
    bool operator==(const CustomerModel&) const = default;
    QString describe() const;  // name and phone as lengths
};

struct DetailsModel {
    qint64 id = 0;
    QString name;
    QString changedBy;
    QString reason;
    std::optional<qint64> userId;
    qint64 orderId = 0;
    std::optional<QString> changedAt;
    std::optional<QString> updatedAt;
    std::optional<QString> createdAt;
    bool operator==(const DetailsModel&) const = default;
    QString describe() const;
};

struct ItemModel {
    qint64 id = 0;
    QString name;
    std::optional<QString> sku;
    QString quantity;
    bool operator==(const ItemModel&) const = default;
    QString describe() const;
};

struct OrderModel {
    QString referenceNumber;
    qint64 id = 0;
    QJsonObject localizedStatus;
    QJsonObject localizedPaymentMethod;
    QString paymentMethod;
    std::optional<QString> customerPaymentMethod;
    QString shippingMethod;
    std::optional<QString> totalPrice;
    QString createdAt;
    QString updatedAt;
    ShippingModel shipping;
    std::optional<DeliveryPeriodModel> deliveryPeriod;
    CustomerModel customer;
    DetailsModel latestStatus;
    QString shippingDetailsUpdatedAt;
    QList<ItemModel> items;
    bool operator==(const OrderModel&) const = default;
    QString describe() const;  // the customer as lengths
};

struct SubOrderModel {
    qint64 id = 0;
    QJsonObject localizedStatus;
    QString orderReferenceNumber;
    qint64 orderId = 0;
    ShippingModel shipping;
    QString createdAt;
    QString updatedAt;
    QList<ItemModel> items;
    QString shippingDetailsUpdatedAt;
    bool operator==(const SubOrderModel&) const = default;
    QString describe() const;

    static SubOrderModel fromMap(const QJsonObject& json);
};

struct SubGroupedModel {
    QString referenceNumber;
    QList<SubOrderModel> orders;
    bool operator==(const SubGroupedModel&) const = default;
    QString describe() const;
};

// An element of the order lists, told apart by "order_type": "order" or "sub".
using BaseOrderModel = std::variant<OrderModel, SubGroupedModel>;

// Counts by status key, as the server sent them (text form {key: count}).
using StatusCountsModel = QList<std::pair<QString, qint64>>;

struct StatisticsModel {
    StatusCountsModel allOrdersWithAction;
    StatusCountsModel allOrdersWithoutAction;
    StatusCountsModel allOrders;
    bool operator==(const StatisticsModel&) const = default;
    QString describe() const;
};

struct WalletBalanceModel {
    double activeTotal = 0;
    double activeCollected = 0;
    double inactiveTotal = 0;
    bool operator==(const WalletBalanceModel&) const = default;
    QString describe() const;
};

// The active-orders reply.
struct OrderResponse {
    QList<BaseOrderModel> allOrdersWithoutAction;
    QList<BaseOrderModel> allOrdersWithAction;
    std::optional<StatisticsModel> statistics;
    WalletBalanceModel walletBalance;
    QList<QJsonObject> statuses;
    bool operator==(const OrderResponse&) const = default;
    QString describe() const;

    static OrderResponse fromMap(const QJsonObject& json);
};

// Hashes consistent with ==.
size_t qHash(const LocalizedNamesModel& model, size_t seed = 0);
size_t qHash(const AddressModel& model, size_t seed = 0);
size_t qHash(const ShippingLocationModel& model, size_t seed = 0);
size_t qHash(const ShippingModel& model, size_t seed = 0);
size_t qHash(const DeliveryPeriodModel& model, size_t seed = 0);
size_t qHash(const CustomerModel& model, size_t seed = 0);
size_t qHash(const DetailsModel& model, size_t seed = 0);
size_t qHash(const ItemModel& model, size_t seed = 0);
size_t qHash(const OrderModel& model, size_t seed = 0);
size_t qHash(const SubOrderModel& model, size_t seed = 0);
size_t qHash(const SubGroupedModel& model, size_t seed = 0);
size_t qHash(const BaseOrderModel& model, size_t seed = 0);
size_t qHash(const StatisticsModel& model, size_t seed = 0);
size_t qHash(const WalletBalanceModel& model, size_t seed = 0);
size_t qHash(const OrderResponse& model, size_t seed = 0);

struct LocalizedNamesModelMapper {
    static LocalizedNamesModel fromMap(const QJsonObject& json);
    static OrderedJsonObject toJson(const LocalizedNamesModel& model);
};
struct AddressModelMapper {
    static AddressModel fromMap(const QJsonObject& json);
    static OrderedJsonObject toJson(const AddressModel& model);
};
struct ShippingLocationModelMapper {
    static ShippingLocationModel fromMap(const QJsonObject& json);
    static OrderedJsonObject toJson(const ShippingLocationModel& model);
};
struct ShippingModelMapper {
    static ShippingModel fromMap(const QJsonObject& json);
    static OrderedJsonObject toJson(const ShippingModel& model);
};
struct DeliveryPeriodModelMapper {
    static DeliveryPeriodModel fromMap(const QJsonObject& json);
    static OrderedJsonObject toJson(const DeliveryPeriodModel& model);
};
struct CustomerModelMapper {
    static CustomerModel fromMap(const QJsonObject& json);
    static OrderedJsonObject toJson(const CustomerModel& model);
};
struct DetailsModelMapper {
    static DetailsModel fromMap(const QJsonObject& json);
    static OrderedJsonObject toJson(const DetailsModel& model);
};
struct ItemModelMapper {
    static ItemModel fromMap(const QJsonObject& json);
    static OrderedJsonObject toJson(const ItemModel& model);
};
// A single order object: no "order_type" check.
struct OrderModelMapper {
    static OrderModel fromMap(const QJsonObject& json);
    static OrderedJsonObject toJson(const OrderModel& model);  // with "order_type": "order"
};
struct SubOrderModelMapper {
    static SubOrderModel fromMap(const QJsonObject& json);
    static OrderedJsonObject toJson(const SubOrderModel& model);
};
struct SubGroupedModelMapper {
    static SubGroupedModel fromMap(const QJsonObject& json);
    static OrderedJsonObject toJson(const SubGroupedModel& model);  // with "order_type": "sub"
};
struct BaseOrderModelMapper {
    // By "order_type"; a missing or other value raises JsonReadError naming BaseOrderModel, the
    // key and the value.
    static BaseOrderModel fromMap(const QJsonObject& json);
    static OrderedJsonObject toJson(const BaseOrderModel& model);
};
struct StatisticsModelMapper {
    static StatisticsModel fromMap(const QJsonObject& json);
    static OrderedJsonObject toJson(const StatisticsModel& model);
};
struct WalletBalanceModelMapper {
    static WalletBalanceModel fromMap(const QJsonObject& json);
    static OrderedJsonObject toJson(const WalletBalanceModel& model);
};
// Null fields are written as null.
struct OrderResponseMapper {
    static OrderResponse fromMap(const QJsonObject& json);
    // Straight from the reply's JSON text with simdjson, read as fromMap reads Qt's object of the same
    // text: the same models, the same errors. None when simdjson cannot read the text exactly as Qt's
    // parser would, or its root is not an object: the caller parses it with Qt's parser then. With
    // `parsers`, the parse reuses the buffers kept there.
    static std::optional<OrderResponse> fromText(QByteArrayView text,
                                                 std::shared_ptr<simd_json::ParserCache> parsers = nullptr);
    static OrderedJsonObject toJson(const OrderResponse& model);
};

}  // namespace delivery
