#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <chrono>
#include <map>
#include <mutex>

#include "support/tenant/tenant_module.h"

// The development tenant's inventory: the location's stock is the point of sale's catalog (the
// "items" dataset) with this module's own quantity changes over it; the source location (the
// tenant's warehouse) holds the units that adding stock moves to the location. Every change of a
// location quantity goes to the point of sale as a change of the item in the feed and as the live
// "item-quantity" broadcast.
class InventoryWorld : public TenantModule {
public:
    explicit InventoryWorld(const TenantContext& context);

    std::optional<Response> answer(const Request& request, const TenantCaller& caller) override;
    std::optional<Response> control(const QString& what, const QJsonObject& body) override;
    QJsonObject records() const override;
    QString name() const override { return QStringLiteral("inventory"); }

    // What the seed sets below the catalog's own quantities (item id → units), the low-stock line
    // and the permission that reading and adding stock need.
    static const std::map<qint64, qint64>& seededQuantities();
    static constexpr qint64 kMinimumQuantity = 10;
    static constexpr const char* kRight = "view location stock";
    // Units the source location holds of an item before anything is moved.
    static qint64 sourceQuantity(qint64 itemId);
    // The realtime channel of the tenant's bound devices and the event name the program listens to.
    QString stockChannel() const;
    static QString broadcastEvent();

private:
    struct Catalog {
        std::vector<QJsonObject> items;
        std::map<qint64, QJsonObject> categories;
    };
    struct Change {
        QJsonObject record;  // the catalog item with its new quantity
        qint64 quantity = 0;
    };

    Catalog catalog();
    Response stockList(const Request& request, bool source);
    Response filterLists();
    Response addStock(const Request& request, const TenantCaller& caller);
    // Sets the location's quantity of the item under the lock, giving the change to publish.
    Change setQuantity(const QJsonObject& item, qint64 quantity);
    void publish(const std::vector<Change>& changes);
    qint64 quantityOf(const QJsonObject& item) const;
    QJsonObject row(const QJsonObject& item, qint64 quantity, const std::map<qint64, QJsonObject>& categories) const;
    static bool allowed(const TenantCaller& caller);

    mutable std::mutex mutex_;
    bool seeded_ = false;
    std::map<qint64, qint64> quantities_;  // the location's quantity where it differs from the catalog
    std::map<qint64, qint64> moved_;       // units moved out of the source location
    int added_ = 0;
    qint64 unitsAdded_ = 0;
    int duplicated_ = 0;
    int refused_ = 0;
    int serverChanges_ = 0;
    struct LastAdd {
        qint64 userId = 0;
        qint64 itemId = 0;
        qint64 quantity = 0;
        std::chrono::steady_clock::time_point at;
    };
    std::optional<LastAdd> lastAdd_;
};
