#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <variant>

#include "core/constant/order_status.h"
#include "core/constant/shipping_method.h"
#include "core/helpers/money.h"

class Clock;

// The driver's side of delivery: its own order, sub-order and item types, apart from the point
// of sale's rows of the same names. Parts shared by pointer compare by identity: two decodes of
// one order are different values, while copies that share their parts are equal.
namespace delivery {

struct LocalizedNames {
    QString arabicName;
    QString englishName;
    // The Arabic name when `arabic`, else the English one.
    const QString& of(bool arabic) const { return arabic ? arabicName : englishName; }
};

struct Address {
    std::shared_ptr<const LocalizedNames> city;
    std::shared_ptr<const LocalizedNames> district;
    // "city — district" in the language asked for.
    QString toText(bool arabic) const;
};

struct ShippingLocation {
    qint64 id = 0;
    QJsonObject name;  // names by language code
    std::shared_ptr<const Address> address;
    // The name under the language code ("ar" or "en"); empty when missing.
    QString nameIn(bool arabic) const;
};

struct Shipping {
    std::shared_ptr<const ShippingLocation> pickupLocation;   // the responsible location
    std::shared_ptr<const ShippingLocation> dropoffLocation;  // the destination

    QString pickupName(bool arabic) const { return pickupLocation->nameIn(arabic); }
    QString dropoffName(bool arabic) const { return dropoffLocation->nameIn(arabic); }
    QString pickupAddress(bool arabic) const { return pickupLocation->address->toText(arabic); }
    QString dropoffAddress(bool arabic) const { return dropoffLocation->address->toText(arabic); }
    QString sourceText(bool arabic, bool nameOnly = false) const;
    QString destText(bool arabic, bool nameOnly = false, bool showName = false) const;
};

struct DeliveryPeriod {
    QString display;
    QString end;  // date-time text
    std::optional<QDateTime> endAt;  // the end read once, when the period is made; none when not a date-time

    static DeliveryPeriod of(QString display, QString end);

    // From now to the end; negative once it has passed, zero when the end is not a date-time.
    std::chrono::seconds getDeliveryDifference(const Clock& clock) const;
    bool deliveryPassedTime(const Clock& clock) const { return getDeliveryDifference(clock).count() < 0; }
    // "1d:0h:5m:3s", "5m:3s", "42s"; "00:00:00" once the end has passed.
    QString formatDuration(const Clock& clock) const;
    static QString formatDuration(std::chrono::seconds left);
};

// The latest status note.
struct Details {
    qint64 id = 0;
    QString reason;
    std::optional<qint64> userId;
    std::optional<QDateTime> updatedAt;  // local time
};

struct Customer {
    QString name;
    QString phoneNumber;
    // The name and the phone as their lengths.
    QString describe() const;
};

struct Item {
    qint64 id = 0;
    QString name;
    QString sku;  // "" when the server sends none
    QString quantity;
};

using ItemList = QList<std::shared_ptr<const Item>>;

enum class OrderKind { order, sub };
enum class OrderPaymentFilter { cod, prepaid };
enum class OrderTarget { selectedStatus, all };
enum class OrderChangeType { created, updated, deleted };

// "Cash On Delivery", exactly as the server spells it.
inline const QString kCashOnDelivery = QStringLiteral("Cash On Delivery");

// A status map ("en": the status key, "ar": its label) with its key and status read once.
class LocalizedStatus {
public:
    LocalizedStatus() = default;
    LocalizedStatus(QJsonObject map);  // NOLINT: a map converts implicitly

    const QJsonObject& map() const { return map_; }
    const std::optional<QString>& key() const { return key_; }  // the "en" entry
    OrderStatus status() const { return status_; }
    bool operator==(const LocalizedStatus& other) const { return map_ == other.map_; }

private:
    QJsonObject map_;
    std::optional<QString> key_;
    OrderStatus status_ = OrderStatus::unknown;
};

// An order total: the server's text and its amount (0 when the text is no number).
class OrderTotal {
public:
    OrderTotal(QString text = QStringLiteral("0"));  // NOLINT: a text converts implicitly

    const QString& text() const { return text_; }
    Money amount() const { return amount_; }
    bool operator==(const OrderTotal& other) const { return text_ == other.text_; }
    bool operator==(const QString& other) const { return text_ == other; }

private:
    QString text_;
    Money amount_;
};

// One main order the driver delivers himself.
struct Order {
    QString referenceNumber;
    LocalizedStatus localizedStatus;
    QString paymentMethod;
    std::optional<QString> customerPaymentMethod;
    QString shippingMethod;
    OrderTotal totalPrice;  // the server's text, "0" when it sent none
    QString createdAt;      // the server's text
    QDateTime updatedAt;                         // local; "now" when unknown
    bool updatedAtKnown = true;                  // false when "updated_at" was not readable
    QDateTime shippingDetailsUpdatedAt;
    std::shared_ptr<const Shipping> shipping;
    std::shared_ptr<const DeliveryPeriod> deliveryPeriod;  // none without a window
    std::shared_ptr<const Customer> customer;
    std::shared_ptr<const Details> latestStatus;
    QJsonObject localizedPaymentMethod;
    ItemList items;
    qint64 id = 0;

    QString statusKey() const { return localizedStatus.key().value_or(QString()); }
    OrderStatus wireStatus() const { return localizedStatus.status(); }
    bool hasNoAction() const;
    bool isCodOrder() const { return paymentMethod == kCashOnDelivery; }
    bool isOnSiteDelivery() const;
    // Icon set name of the delivery method: a pin on site, a truck otherwise.
    QString deliveryMethodIcon() const;

    // Status and payment-method maps take no part.
    bool operator==(const Order& other) const;
    // Kind, id and reference; never the customer's name or phone.
    QString describe() const;
};

struct SubOrder {
    qint64 id = 0;
    QString orderReferenceNumber;
    qint64 orderId = 0;
    std::shared_ptr<const Shipping> shipping;
    QString createdAt;
    QDateTime updatedAt;
    bool updatedAtKnown = true;
    ItemList items;
    QDateTime shippingDetailsUpdatedAt;
    LocalizedStatus localizedStatus;  // the "en" entry may be missing

    const std::optional<QString>& statusKey() const { return localizedStatus.key(); }
    OrderStatus wireStatus() const { return localizedStatus.status(); }
    bool hasNoAction() const;
    bool isProccessing() const { return wireStatus() == OrderStatus::processing; }
    bool isScanOrder() const { return wireStatus() == OrderStatus::readyForPickup; }

    bool operator==(const SubOrder& other) const;
    QString describe() const;
};

// The sub-orders of one parent order, one row of a list; the parent's reference is its key.
struct SubGroup {
    QString referenceNumber;
    QList<SubOrder> subOrders;

    SubGroup copyWith(QList<SubOrder> orders) const { return SubGroup{referenceNumber, std::move(orders)}; }
    bool operator==(const SubGroup&) const = default;
    QString describe() const;
};

// One row of a delivery list.
using BaseOrder = std::variant<Order, SubGroup>;
// What an order change or an action reply carries.
using ChangedOrder = std::variant<Order, SubOrder>;

QString referenceNumberOf(const BaseOrder& row);
// The "en" entry of a status map as text; none when missing or not a scalar.
std::optional<QString> englishStatusOf(const QJsonObject& localizedStatus);

// The label of a shipping method in the language asked for.
struct DeliveryShippingMethodLabel {
    static QString localized(ShippingMethod method, bool arabic);
};

}  // namespace delivery
