#include <QJsonDocument>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include "core/components/database/app_database.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/helpers/clock.h"
#include "core/services/realtime/realtime_frames.h"
#include "core/services/realtime/web_socket_manager.h"
#include "core/services/realtime/web_socket_notification_service.h"
#include "injection_container/injection_container.h"
#include "support/await.h"
#include "support/fake_realtime_session.h"
#include "support/log_capture.h"
#include "support/loopback_http_server.h"
#include "support/pusher_test_server.h"
#include "support/realtime_link.h"
#include "support/temp_profile.h"

namespace {

using test_support::await;
using test_support::waitUntil;

// The registry of the program over an empty profile, its catalog holding one sellable item.
class RealtimeHandlersTest : public ::testing::Test {
protected:
    void SetUp() override {
        await(injection_container::init(locator));
        auto item = db::ItemsCompanion::insert(QStringLiteral("Tea"));
        item.id = 5;
        item.quantity = 100;
        await(locator.get<AppDatabase>()->upsert(item));
        // The catalog's live stock figure, as the point of sale reads it.
        catalog = locator.get<CatalogDao>()->watchItemsByCategory(std::nullopt, &context,
                                                                 [this](const std::vector<db::Item>& items) {
            for (const db::Item& row : items)
                if (row.id == 5) stock = row.quantity;
        });
        ASSERT_TRUE(waitUntil([&] { return stock == 100; }));
    }

    // The realtime link of a signed-in device to the loopback server, dispatching into the registry.
    std::unique_ptr<WebSocketManager> connect() {
        realtime_link::answerChannelAuth(http);
        WebSocketManagerConfig config = realtime_link::config(pusher, http);
        session.set(FakeRealtimeSession::snapshotOf(DeviceMode::unClaimed));
        auto manager = std::make_unique<WebSocketManager>(session, *locator.get<WebSocketNotificationService>(),
                                                          Clock::system(), config);
        manager->start();
        EXPECT_TRUE(waitUntil([&] { return manager->socketId().has_value(); }));
        return manager;
    }

    void broadcastStock(const QJsonObject& item) {
        pusher.pushEvent(QString::fromLatin1(realtime_frames::kBroadcastNotification),
                         QStringLiteral("private-notify.acme.5"),
                         {{QStringLiteral("feature_type"), QStringLiteral("item-quantity")},
                          {QStringLiteral("type"), QStringLiteral("item-quantity-updated")},
                          {QStringLiteral("item"), item}});
    }

    TempProfile profile;
    ServiceLocator locator;
    QObject context;
    db::WatchSubscription catalog;
    std::optional<qint64> stock;
    PusherTestServer pusher;
    LoopbackHttpServer http;
    FakeRealtimeSession session;
};

// Every feature's messages have their handler in the registry's dispatch, before any root exists.
TEST_F(RealtimeHandlersTest, EveryFeatureTypeHasItsHandler) {
    const std::shared_ptr<WebSocketNotificationService> dispatch = locator.get<WebSocketNotificationService>();
    for (const char* featureType : {"notifications", "item-quantity", "order-management", "suborder-management",
                                    "task-info", "task-comment", "ticket-info", "ticket-comment"})
        EXPECT_TRUE(dispatch->hasHandler(QString::fromLatin1(featureType))) << featureType;
}

TEST_F(RealtimeHandlersTest, AnItemQuantityBroadcastSetsTheStockTheCatalogShows) {
    auto manager = connect();
    broadcastStock({{QStringLiteral("id"), 5}, {QStringLiteral("quantity"), 7}});
    EXPECT_TRUE(waitUntil([&] { return stock == 7; }));
    // Without an "id", the item is found by its "item_id".
    broadcastStock({{QStringLiteral("item_id"), 5}, {QStringLiteral("quantity"), 3}});
    EXPECT_TRUE(waitUntil([&] { return stock == 3; }));
}

// A quantity no stock figure can hold is refused with a warning; the stock shown stays as it was
// until a readable quantity comes.
TEST_F(RealtimeHandlersTest, AQuantityOutsideTheStockRangeIsRefusedAndLogged) {
    QList<qint64> shown;  // every stock figure the catalog showed for the item
    db::WatchSubscription watch = locator.get<CatalogDao>()->watchItemsByCategory(std::nullopt, &context,
                                                                                 [&shown](const std::vector<db::Item>& items) {
        for (const db::Item& row : items)
            if (row.id == 5 && (shown.isEmpty() || shown.back() != row.quantity)) shown << row.quantity;
    });
    ASSERT_TRUE(waitUntil([&] { return shown == QList<qint64>{100}; }));
    auto manager = connect();
    WarningLog warnings;
    for (const double quantity : {1e300, -1e300, 0x1p63})
        broadcastStock({{QStringLiteral("id"), 5}, {QStringLiteral("quantity"), quantity}});
    broadcastStock({{QStringLiteral("id"), 5}, {QStringLiteral("quantity"), 4}});
    ASSERT_TRUE(waitUntil([&] { return stock == 4; }));
    EXPECT_EQ(shown, (QList<qint64>{100, 4}));
    QStringList refused;
    for (const QString& line : warnings.lines())
        if (line.contains(QLatin1String("item quantity refused"))) refused << line;
    EXPECT_EQ(refused.size(), 3) << warnings.lines().join(u'\n').toStdString();
}

TEST_F(RealtimeHandlersTest, AHandlerThatThrowsBeforeTheStockOneDoesNotStopIt) {
    // A dispatch of its own with a failing adapter first, then the composition root's rows.
    WebSocketNotificationService dispatch;
    int failed = 0;
    dispatch.registerHandler(QStringLiteral("item-quantity"), [&failed](const QJsonObject&) {
        ++failed;
        throw std::runtime_error("a broken adapter");
    });
    injection_container::attachRealtimeHandlers(locator, dispatch);
    const QByteArray data = R"({"feature_type": "item-quantity", "type": "item-quantity-updated",
                                "item": {"id": 5, "quantity": 12}})";
    EXPECT_EQ(dispatch.handleNotification({{QStringLiteral("event"), QString::fromLatin1(realtime_frames::kBroadcastNotification)},
                                           {QStringLiteral("data"), QString::fromUtf8(data)}}),
              WebSocketNotificationService::Outcome::handlerFailed);
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(waitUntil([&] { return stock == 12; }));
}

}  // namespace
