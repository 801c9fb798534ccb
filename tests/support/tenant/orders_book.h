#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <mutex>
#include <optional>
#include <vector>

#include "support/tenant/tenant_module.h"

// A module's refusals, worded as the tenant's server words them, and counted: "refused" every one,
// "duplicated" those of an action already applied.
struct OrderRefusals {
    using Response = TenantModule::Response;
    int refused = 0;
    int duplicated = 0;

    Response refuse(const QString& en, const QString& ar, int status = 422);
    Response repeated(const QString& en, const QString& ar);
    // An action the order's status does not allow.
    Response notAllowed(const QString& status);
};

// The development tenant's order book: the store's online orders, their sub-orders, the drivers
// and the driver's cash wallet, shared by the orders and the delivery modules. Every member is read
// and changed under mutex(); realtime messages are queued while it is held and sent by flush()
// once it is released.
class OrdersBook {
public:
    struct Item {
        int id = 0;
        QString en, ar, sku;
        int quantity = 1;
        int available = 1;
        qint64 priceCents = 0;  // one unit, before tax
        qint64 rowCents() const;  // the line with its tax
    };
    struct Place {
        int id = 0;
        QString en, ar, code, cityEn, cityAr, districtEn, districtAr;
        double latitude = 0, longitude = 0;
    };
    struct Driver {
        qint64 id = 0;
        QString firstEn, firstAr, lastEn, lastAr, phone;
        int employeeId = 0;
        QString name() const { return firstEn + u' ' + lastEn; }
    };
    struct Customer {
        int id = 0;
        QString name, phone, address, cityEn, cityAr, districtEn, districtAr;
    };
    struct Order {
        int id = 0;
        QString reference;
        QString status;
        QString shipping;  // "Home Delivery", "Store Pickup", "On Site Delivery"
        QString payment;   // "Cash On Delivery", "Online Payment"
        Customer customer;
        QList<Item> items;
        int location = 0;  // responsible for it
        QDateTime created, updated;
        QString code;  // the customer's completion code
        std::optional<qint64> driver;
        QString customerPayment;  // "cash" or "credit" once delivered
        QString reason;           // of the latest status (an issue's text)
        qint64 statusEntry = 0;
        QDateTime slotStart, slotEnd;
        qint64 totalCents() const;
        bool delivery() const { return shipping == u"Home Delivery"; }
        bool cashOnDelivery() const { return payment == u"Cash On Delivery"; }
    };
    struct SubOrder {
        int id = 0;
        int parent = 0;
        QString status;
        int source = 0;       // prepares it
        int destination = 0;  // receives it
        QList<Item> items;
        std::optional<qint64> driver;
        QDateTime created, updated;
        qint64 proofBytes = 0;  // the proof-of-delivery photo
    };
    struct WalletEntry {
        qint64 id = 0;
        QString type;     // "credit" into the wallet, "debit" out of it
        QString account;  // "cash" or "card"
        qint64 cents = 0;
        std::optional<QString> order;
        QDateTime date;
        QString by;
    };

    explicit OrdersBook(const TenantContext& context);

    std::mutex& mutex() const { return mutex_; }
    // Sends the realtime messages queued so far; call it without the mutex held.
    void flush();

    // Everything below: with the mutex held.
    std::vector<Order> orders;  // newest first
    std::vector<SubOrder> subOrders;
    std::vector<Driver> drivers;
    std::vector<Place> places;
    std::vector<WalletEntry> wallet;  // the driver account's, newest first

    Order* order(int id);
    Order* orderByCode(const QString& code);  // reference, QR text or id
    SubOrder* subOrder(int id);
    SubOrder* subOrderByCode(const QString& code);
    const Driver* driver(qint64 id) const;
    const Place* place(int id) const;
    // A new online order of the location, placed now.
    Order& addOrder(bool delivery);
    SubOrder& addSubOrder(int parent, int source, int destination, QList<Item> items, qint64 driver);
    void setStatus(Order& order, const QString& status);
    void setStatus(SubOrder& subOrder, const QString& status);
    // Orders and sub-orders on the driver's way that are not finished.
    int activeCount(qint64 driverId) const;
    qint64 walletCents(const QString& account) const;
    void addWalletEntry(const QString& type, const QString& account, qint64 cents, std::optional<QString> order,
                        const QString& by);

    // The orders screens' records.
    QJsonObject mainJson(const Order& order) const;
    QJsonObject subJson(const SubOrder& subOrder) const;
    QJsonObject orderCounts() const;
    QJsonObject subOrderCounts() const;
    // The driver screens' records.
    QJsonObject deliveryOrderJson(const Order& order) const;
    QJsonObject deliverySubJson(const SubOrder& subOrder) const;

    // Queues the change for the location's screens and, when a driver carries it, the driver's.
    void announce(const Order& order, const QString& type, const QString& oldStatus);
    void announce(const SubOrder& subOrder, const QString& type, const QString& oldStatus);

    static bool finished(const QString& status);
    // An id sent as a number or as its decimal text.
    static std::optional<qint64> idOf(const QJsonValue& value);
    // The query's values by decoded key; a list's "key[]" entries are found under "key" too.
    static QStringList values(const QString& query, const QString& key);
    static QJsonObject statusNames(const QString& status);
    static QString money(qint64 cents);
    // The signed link of an order's invoice or a sub-order's waybill, and the check of one.
    QString documentLink(const QString& path) const;
    bool signedLink(const QString& path, const QString& signature) const;
    static QByteArray documentPdf(const QString& title);

private:
    struct Message {
        QString channel;
        QJsonObject data;
    };

    void seed();
    QJsonObject placeJson(int id) const;
    QJsonObject pointJson(const Place& place) const;
    QJsonObject customerPointJson(const Customer& customer) const;
    QString channel(bool driver, qint64 userId) const;

    const TenantContext& context_;
    mutable std::mutex mutex_;
    std::vector<Message> queued_;
    QByteArray signingSalt_;  // signs document links for this run
    int nextOrderId_ = 1101;
    int nextSubOrderId_ = 5101;
    qint64 nextStatusEntry_ = 1;
    qint64 nextWalletEntry_ = 1;
};
