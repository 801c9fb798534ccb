/*
 * Gives tests a ready order chain on a temporary database, so that an order created through the
 * use case can be checked with SQL in the tables it was written to. The constructor joins the
 * parts from the bottom up: data access objects, then the outbox and local data source, then the
 * repository and the use case on top. Static helpers build cart lines, tenders and order
 * parameters.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/helpers/clock.h"
#include "core/sync/repositories/customer_repository.h"
#include "core/sync/repositories/pos_order_repository.h"
#include "core/components/database/daos/session_dao.h"
#include "features/point_of_sale/application/active_pos_session_use_case.h"
#include "features/point_of_sale/application/create_order_use_case.h"
#include "support/await.h"
#include "support/temp_database.h"

// The order chain over a real database file: outbox writer, data source, repository and use case,
// with the trusted clock fixed at 15 March 2026, 09:30 local time.
class PosOrderFixture : public ::testing::Test {
protected:
    // The database and its access objects belong to temp, so these shared pointers have deleters
    // that do nothing; the usual delete would free them a second time. Members are built in the
    // order they are declared, not in the order of this list, so a part must be declared after the
    // parts it takes.
    PosOrderFixture()
        : database(&temp.db(), [](AppDatabase*) {}),
          ordersDao(&temp.db().ordersDao(), [](OrdersDao*) {}),
          syncDao(&temp.db().syncDao(), [](SyncDao*) {}),
          outbox(std::make_shared<PosOrderRepository>(ordersDao, syncDao, nullptr, clock)),
          local(std::make_shared<PosOrderLocalDataSource>(ordersDao, database, clock)),
          repository(std::make_shared<PosOrderRepositoryImpl>(local, outbox, std::make_shared<CustomerRepository>(database, nullptr),
                                                              [this] { return trustedNow; })),
          useCase(std::make_shared<CreateOrderUseCase>(repository)),
          activeSession(std::make_shared<ActivePosSessionUseCase>(
              std::shared_ptr<SessionDao>(&temp.db().sessionDao(), [](SessionDao*) {}))) {}

    static PosCartLineEntity line(qint64 itemId, const QString& price, const QString& tax, qint64 quantity,
                                  const QString& discount = QStringLiteral("0"), const QString& name = QStringLiteral("{\"en\":\"Tea\"}")) {
        PosCartLineEntity entity;
        entity.itemId = itemId;
        entity.name = name;
        entity.unitPrice = *Money::parse(price);
        entity.taxRate = *Money::parse(tax);
        entity.quantity = quantity;
        entity.discountPercent = *Money::parse(discount);
        return entity;
    }
    // The tender's id is left at its default; a test that tells tenders apart by id has to set it.
    static TenderEntity tender(const QString& method, const QString& amount, TenderStatus status = TenderStatus::idle) {
        TenderEntity entity;
        entity.method = method;
        entity.amount = *Money::parse(amount);
        entity.status = status;
        return entity;
    }
    // The figures are fixed and not worked out from the lines: 100 − 10 + 15 = 105. A test that
    // needs them to match its cart must overwrite them.
    static CreateOrderParams params(std::vector<PosCartLineEntity> lines, std::vector<TenderEntity> tenders = {}) {
        CreateOrderParams p;
        p.cartLines = std::move(lines);
        p.tenders = std::move(tenders);
        p.posSessionId = 3;
        p.paymentMethod = QStringLiteral("Cash");
        p.subtotal = *Money::parse(u"100");
        p.taxAmount = *Money::parse(u"15");
        p.discountAmount = *Money::parse(u"10");
        p.totalPrice = *Money::parse(u"105");
        p.totalDue = *Money::parse(u"105");
        p.qrCodeData = QStringLiteral("QR==");
        return p;
    }
    // For queries such as SELECT COUNT(*): the result must have at least one row, and its first
    // value must be a 64-bit integer.
    qint64 count(const QString& sql) {
        const auto rows = test_support::await(temp.db().customSelect(sql));
        return std::get<qint64>(rows.front().values().front());
    }

    // This clock reads 09:30 in UTC and trustedNow 09:30 in local time, so they are different
    // moments unless the machine runs on UTC. The outbox and local data source get the clock, the
    // repository gets trustedNow.
    ManualClock clock{QDateTime(QDate(2026, 3, 15), QTime(9, 30), Qt::UTC)};
    // The repository's lambda reads this at each call, so a test can change the time after the
    // chain is built.
    QDateTime trustedNow = QDateTime(QDate(2026, 3, 15), QTime(9, 30));
    // Declared before the pointers into it, so it is destroyed after them.
    test_support::TempDatabase temp;
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<OrdersDao> ordersDao;
    std::shared_ptr<SyncDao> syncDao;
    std::shared_ptr<PosOrderRepository> outbox;
    std::shared_ptr<PosOrderLocalDataSource> local;
    std::shared_ptr<PosOrderRepositoryImpl> repository;
    std::shared_ptr<CreateOrderUseCase> useCase;
    std::shared_ptr<ActivePosSessionUseCase> activeSession;
};
