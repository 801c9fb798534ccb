/*
 * Wires the delivery bloc to real repositories and data sources whose HTTP client belongs to a
 * scripted tenant, so a test adds an event and checks the state, the requests and the recorded
 * feedback that follow. One manual clock is shared by the tenant, the repositories, the realtime
 * service and the bloc. A test scripts the tenant first, then calls load() or adds events, and
 * waits or settles before it reads the state, because answers arrive asynchronously.
 */
#pragma once

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "core/env/env.h"
#include "core/helpers/clock.h"
#include "core/services/device/connectivity_monitor.h"
#include "features/orders_delivery/data/datasources/driver_orders_data_source.h"
#include "features/orders_delivery/data/datasources/driver_wallet_data_source.h"
#include "features/orders_delivery/data/repositories/driver_orders_repository_impl.h"
#include "features/orders_delivery/data/repositories/driver_wallet_repository_impl.h"
#include "features/orders_delivery/data/services/delivery_realtime_service.h"
#include "features/orders_delivery/view/state/orders_delivery_bloc.h"
#include "support/await.h"
#include "support/driver_payloads.h"
#include "support/driver_tenant.h"
#include "support/settle.h"

// The delivery state holder over the real data stack and a scripted driver tenant, with a fake
// connectivity stream and a feedback that records what it was asked to show.
struct FakeConnectivity final : ConnectivityMonitor {
    bool isConnected() const override { return connected; }
    // The value is stored before the signal goes out, so a slot that asks isConnected() gets the
    // new one. The signal is emitted even when the value did not change.
    void set(bool value) {
        connected = value;
        Q_EMIT statusChanged(value);
    }
    bool connected = true;
};

struct RecordingFeedback final : delivery::DeliveryFeedback {
    bool isArabic() const override { return arabic; }
    // The prefix keeps the kind of message in the recorded text, so one list comparison checks
    // kind, wording and order: an error titled Not yours is stored as "error: Not yours".
    void flash(bool isError, const QString& title) override { flashes << (isError ? QStringLiteral("error: ") : QStringLiteral("ok: ")) + title; }
    void returnToDashboard() override { ++returns; }
    bool arabic = false;
    QStringList flashes;
    int returns = 0;
};

struct DeliveryWorld {
    DeliveryWorld()
        : tenant(clock),
          orders(std::make_shared<delivery::DriverOrdersRepositoryImpl>(
              std::make_shared<delivery::DriverOrdersDataSourceImpl>(tenant.client()), clock)),
          wallet(std::make_shared<delivery::DriverWalletRepositoryImpl>(
              std::make_shared<delivery::DriverWalletDataSourceImpl>(tenant.client()), clock)),
          realtime(clock),
          feedback(std::make_shared<RecordingFeedback>()) {
        using namespace delivery;
        OrdersDeliveryBloc::UseCases useCases{
            std::make_shared<ActiveOrdersUseCase>(orders),        std::make_shared<AssignPartialOrderUseCase>(orders),
            std::make_shared<CompleteOrderUseCase>(orders),       std::make_shared<PartialOrderUploadPodUseCase>(orders),
            std::make_shared<ReportDeliveryIssueUsecase>(orders), std::make_shared<ResendCustomerOtpUsecase>(orders),
            std::make_shared<ScanOrderUseCase>(orders),           std::make_shared<ScanSubOrderUsecase>(orders),
            std::make_shared<SetOnTheWayUsecase>(orders),         std::make_shared<WalletHistoryUseCase>(wallet),
            std::make_shared<WalletTransferUseCase>(wallet)};
        bloc = std::make_unique<OrdersDeliveryBloc>(std::move(useCases), realtime, connectivity, feedback, nullptr, clock);
    }

    const delivery::OrdersDeliveryState& state() const { return bloc->state(); }
    bool waitFor(const std::function<bool(const delivery::OrdersDeliveryState&)>& condition) {
        return test_support::waitUntil([&] { return condition(bloc->state()); });
    }
    // Loads the active orders the tenant was given and waits for the filtered list.
    void load() {
        // The count is taken before the event is added, so requests of earlier loads cannot end
        // the wait; settle() then lets the answer be handled.
        const int before = requestsTo(ApiRoutes::driver_active_orders());
        bloc->add(delivery::DeliveryListActiveOrders{});
        test_support::waitUntil([&] { return requestsTo(ApiRoutes::driver_active_orders()) > before; });
        settle();
    }
    // Until every request sent has its answer handled and no queued event is left.
    void settle() { EXPECT_TRUE(test_support::settleTraffic(tenant.transport())); }
    int requestsTo(const QString& route) const {
        int n = 0;
        for (const auto& r : tenant.requests())
            if (r.path == u'/' + route) ++n;
        return n;
    }
    // The order with this id in either list, when listed.
    std::optional<delivery::Order> listedOrder(qint64 id) const {
        // Rows that are groups are passed over, so a sub-order with this id is not found. The
        // order is returned as a copy, which stays valid when the state changes.
        for (const auto* list : {&state().ordersWithAction, &state().ordersWithoutAction})
            for (const delivery::BaseOrder& row : *list)
                if (const auto* o = std::get_if<delivery::Order>(&row); o && o->id == id) return *o;
        return std::nullopt;
    }

    // Members are built in this order and destroyed in reverse: the clock comes first because the
    // tenant, repositories and realtime service take it in their initializers, and the bloc last
    // so that it goes before the services it was given.
    ManualClock clock{QDateTime(QDate(2026, 1, 6), QTime(12, 0), Qt::UTC)};
    DriverTenant tenant;
    std::shared_ptr<delivery::DriverOrdersRepositoryImpl> orders;
    std::shared_ptr<delivery::DriverWalletRepositoryImpl> wallet;
    delivery::DeliveryRealtimeService realtime;
    FakeConnectivity connectivity;
    std::shared_ptr<RecordingFeedback> feedback;
    std::unique_ptr<delivery::OrdersDeliveryBloc> bloc;
};
