/*
 * Wires the DAOs, the remote data source and an engine built on demand to one temporary database,
 * one scripted tenant and one manual clock. Its helpers write sales and customers as pending local
 * work, which the engine can then send, and read the tables back for checks. They block until the
 * database work is done, so tests call them like plain functions. Construction and teardown lean
 * on the order in which the members are declared.
 */
#pragma once

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <memory>

#include "core/components/database/app_database.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/helpers/clock.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/engine/sync_engine.h"
#include "support/await.h"
#include "support/await_catching.h"
#include "support/sync_tenant.h"
#include "support/temp_database.h"

// A real database file, the scripted tenant over loopback and the sync engine's parts, on a manual clock.
class SyncFixture : public ::testing::Test {
protected:
    // The shared_ptr to the database has a deleter that does nothing, because temp owns the object
    // and a normal deleter would free it twice. The initialisers use clock, temp and tenant, so
    // those three must stay declared before the rest.
    SyncFixture()
        : database(&temp.db(), [](AppDatabase*) {}),
          syncDao(std::make_shared<SyncDao>(temp.db(), clock)),
          catalogDao(std::make_shared<CatalogDao>(temp.db(), clock)),
          ordersDao(std::make_shared<OrdersDao>(temp.db())),
          sessionDao(std::make_shared<SessionDao>(temp.db())),
          remote(std::make_shared<SyncRemoteDataSource>(tenant.client())) {}

    // Built on the first call, so a test can fill the database and script the tenant first; later
    // calls return the same engine.
    SyncEngine& engine() {
        if (!engine_)
            engine_ = std::make_unique<SyncEngine>(catalogDao, database, ordersDao, remote, sessionDao, syncDao, nullptr, clock);
        return *engine_;
    }

    // A sale as the outbox writer stores it: order, lines, tenders, outbox entry and id-map row.
    qint64 writeSale(qint64 id, const QString& uuid, std::optional<qint64> customerId = std::nullopt, int lines = 2) {
        // The uuid is also the reference number and the last outbox argument, so one string such
        // as R-1 ties the order to its push.
        auto order = db::OrdersCompanion::insert(uuid, QStringLiteral("completed"));
        order.id = id;
        order.referenceNumber = uuid;
        // The amounts agree with each other: 100.43 + 15.07 = 115.50, and the tenders below pay
        // 100.0 + 15.5. The lines at 10.25 each are not part of that sum.
        order.totalPrice = 115.5;
        order.subtotal = 100.43;
        order.taxAmount = 15.07;
        order.customerId = customerId;
        order.createdAt = clock.now();
        std::vector<db::OrderItemsCompanion> items;
        // The default of two lines gives items 100 and 101, named Item 0 and Item 1.
        for (int i = 0; i < lines; ++i) {
            auto line = db::OrderItemsCompanion::insert(i + 1);
            line.itemId = 100 + i;
            line.name = QStringLiteral("Item %1").arg(i);
            line.price = 10.25;
            items.push_back(line);
        }
        std::vector<db::OrderTendersCompanion> tenders;
        auto cash = db::OrderTendersCompanion::insert(0, QStringLiteral("Cash"), 100.0, QStringLiteral("idle"));
        auto card = db::OrderTendersCompanion::insert(0, QStringLiteral("Card"), 15.5, QStringLiteral("approved"));
        card.transactionUuid = QStringLiteral("tx-") + uuid;
        card.receiptData = QStringLiteral("{\"pan\":\"5123 45** **** 1234\"}");
        tenders.push_back(cash);
        tenders.push_back(card);
        auto outbox = db::OutboxOpsCompanion::insert(QStringLiteral("order"), QString::number(id), QStringLiteral("create"),
                                                     QStringLiteral("{}"), uuid);
        outbox.priority = 20;
        // A negative id means the customer is known only locally, so the sale names the entry it
        // has to wait for. Customer -2 gives ("customer", "-2"), the type and id that
        // writeLocalCustomer(-2) stores; customer 5 or none leaves both fields unset.
        if (customerId && *customerId < 0) {
            outbox.dependsOnType = QStringLiteral("customer");
            outbox.dependsOnLocalId = QString::number(*customerId);
        }
        // Due at the clock's present time, so a push can take the entry without any advance.
        outbox.nextRetryAt = clock.now();
        outbox.createdAt = clock.now();
        return test_support::await(ordersDao->createOrderWithStockUpdate(order, items, tenders, outbox));
    }

    void writeLocalCustomer(qint64 id, const QString& phone = QStringLiteral("0501234567")) {
        // Customer, outbox entry and id mapping go through one transaction, so none of them is
        // stored without the others. The lambda holds its own copies of id and phone.
        auto work = [this, id, phone](db::DbConnection& c) {
            auto customer = db::CustomersCompanion::insert(QStringLiteral("uuid-c") + QString::number(id),
                                                           QStringLiteral("local-pos-") + QString::number(id),
                                                           QStringLiteral("Sara Ali"), phone);
            customer.id = id;
            customer.type = QStringLiteral("pos_local");
            c.insert(customer);
            auto outbox = db::OutboxOpsCompanion::insert(QStringLiteral("customer"), QString::number(id),
                                                         QStringLiteral("create"), QStringLiteral("{}"),
                                                         QStringLiteral("key-c") + QString::number(id));
            outbox.nextRetryAt = clock.now();
            outbox.createdAt = clock.now();
            c.insert(outbox);
            SyncDao::insertIdMapping(c, QStringLiteral("customer"), QString::number(id));
        };
        test_support::await(temp.db().transaction(std::move(work)));
    }

    // The query must return at least one row and an integer in its first column; count(*) meets
    // both, giving 0 on an empty table.
    qint64 count(const QString& sql) {
        const auto rows = test_support::await(temp.db().customSelect(sql));
        return rows.front().values().empty() ? 0 : std::get<qint64>(rows.front().values().front());
    }
    // Reads the table anew on each call, so a polling test sees entries disappear.
    std::vector<db::OutboxOp> outbox() { return test_support::await(temp.db().select<db::OutboxOp>()); }

    // Text that is broken or not an object gives an empty object, not an error.
    static QJsonObject parse(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }

    ManualClock clock{QDateTime(QDate(2026, 3, 15), QTime(9, 30), Qt::UTC)};
    test_support::TempDatabase temp;
    ScriptedSyncTenant tenant;
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<SyncDao> syncDao;
    std::shared_ptr<CatalogDao> catalogDao;
    std::shared_ptr<OrdersDao> ordersDao;
    std::shared_ptr<SessionDao> sessionDao;
    std::shared_ptr<SyncRemoteDataSource> remote;
    // Declared last and so destroyed first, while the DAOs, the tenant and the clock it uses still
    // exist.
    std::unique_ptr<SyncEngine> engine_;
};
