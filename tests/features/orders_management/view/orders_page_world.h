/*
 * Opens the real OrdersPage in a themed window, with its bloc, repositories and client working
 * against the loopback server. SetUp installs the event log as the global observer and then calls
 * makeBloc(), which points the log at the new bloc. Each open() closes the page before it and
 * builds another over the same bloc, so a second call acts as a return visit with the state kept.
 * Tests judge the result by the requests the server recorded, the events the log kept and the
 * widgets found by name.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QUrlQuery>

#include "core/env/env.h"
#include "core/networking/rest_test_fixture.h"
#include "core/state/bloc_observer.h"
#include "features/orders_management/application/assign_sub_order_driver_use_case.h"
#include "features/orders_management/application/complete_order_use_case.h"
#include "features/orders_management/application/confirm_availability_use_case.h"
#include "features/orders_management/application/create_sub_orders_use_case.h"
#include "features/orders_management/application/fetch_drivers_use_case.h"
#include "features/orders_management/application/fetch_order_detail_use_case.h"
#include "features/orders_management/application/fetch_orders_use_case.h"
#include "features/orders_management/application/get_order_config_use_case.h"
#include "features/orders_management/application/resend_otp_use_case.h"
#include "features/orders_management/application/return_order_use_case.h"
#include "features/orders_management/application/set_order_ready_use_case.h"
#include "features/orders_management/application/set_sub_ready_use_case.h"
#include "features/orders_management/data/datasources/orders_config_remote_data_source.h"
#include "features/orders_management/data/datasources/orders_remote_data_source.h"
#include "features/orders_management/data/repositories/orders_config_repository_impl.h"
#include "features/orders_management/data/repositories/orders_repository_impl.h"
#include "features/orders_management/data/services/orders_options_fetcher.h"
#include "features/orders_management/data/services/orders_realtime_service.h"
#include "features/orders_management/view/pages/orders_page.h"
#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/utils/order_flag_ticker.h"
#include "support/kit_settings_guard.h"
#include "support/order_payloads.h"
#include "support/themed_window.h"

// The orders page over a real state holder, repositories and REST client against the loopback
// server, shown in a themed window; every event the holder takes is recorded.
namespace orders_page_world {

inline QByteArray bytes(const QJsonObject& json) { return QJsonDocument(json).toJson(); }

// A page of `count` main orders from `first`, ids rising, with more on the server when asked.
inline QByteArray ordersPage(int first, int count, bool more, int total = 40) {
    QJsonArray orders;
    // Ids count up from `first`: ordersPage(1, 20, true) holds orders 1 to 20.
    for (int i = 0; i < count; ++i) orders.append(order_payloads::mainOrder(first + i, 2, 0));
    QJsonObject page = order_payloads::flatPage(orders, {});
    // The cursor names the first id not yet sent, such as "c-21" after orders 1 to 20. The total
    // is independent of `count`, so a page can claim more orders than it carries.
    QJsonObject cursor{{QStringLiteral("total"), total}, {QStringLiteral("next"), more ? QJsonValue(QStringLiteral("c-%1").arg(first + count)) : QJsonValue()}};
    // Replaces the pagination from flatPage. The sub-orders cursor is always at its end, so only
    // main orders can have a further page.
    page.insert(QStringLiteral("pagination"),
                QJsonObject{{QStringLiteral("orders_cursor"), cursor},
                            {QStringLiteral("sub_orders_cursor"), QJsonObject{{QStringLiteral("total"), 0}, {QStringLiteral("next"), QJsonValue()}}}});
    return bytes(page);
}

// Keeps the text of events from one bloc, told apart by address. Events of every bloc, kept or
// not, still go on to the base observer.
class EventLog : public BlocObserver {
public:
    void onEvent(const BlocBase& bloc, const QString& type, const QString& text) override {
        if (&bloc == target) events.append(text);
        BlocObserver::onEvent(bloc, type, text);
    }
    // Not owned. While null, nothing is recorded; makeBloc() sets it again for each new bloc.
    const BlocBase* target = nullptr;
    QStringList events;
};

class OrdersPageWorld : public RestFixture {
protected:
    // The log must exist before makeBloc(), which writes to it.
    void SetUp() override {
        RestFixture::SetUp();
        log_ = std::make_shared<EventLog>();
        BlocObserver::setGlobal(log_);
        makeBloc();
    }
    // The page goes first because it was given a share of the bloc, then the fixture's own share.
    // The observer stays installed until both are gone.
    void TearDown() override {
        close();
        bloc_.reset();
        BlocObserver::setGlobal(nullptr);
        RestFixture::TearDown();
    }
    // Can be called again for a bloc without history. A page opened earlier was given the former
    // bloc, so call open() again afterwards.
    void makeBloc() {
        auto orders = std::make_shared<OrdersRepositoryImpl>(std::make_shared<OrdersRemoteDataSourceImpl>(client_));
        auto config = std::make_shared<OrdersConfigRepositoryImpl>(std::make_shared<OrdersConfigRemoteDataSourceImpl>(client_));
        // The order configuration comes through a repository of its own; all the other use cases
        // share the orders repository.
        OrdersBloc::UseCases cases;
        cases.getOrderConfig = std::make_shared<GetOrderConfigUseCase>(config);
        cases.fetchOrders = std::make_shared<FetchOrdersUseCase>(orders);
        cases.fetchDrivers = std::make_shared<FetchDriversUseCase>(orders);
        cases.confirmAvailability = std::make_shared<ConfirmAvailabilityUseCase>(orders);
        cases.createSubOrders = std::make_shared<CreateSubOrdersUseCase>(orders);
        cases.completeOrder = std::make_shared<CompleteOrderUseCase>(orders);
        cases.resendOtp = std::make_shared<ResendOtpUseCase>(orders);
        cases.returnOrder = std::make_shared<ReturnOrderUseCase>(orders);
        cases.fetchOrderDetail = std::make_shared<FetchOrderDetailUseCase>(orders);
        cases.setOrderReady = std::make_shared<SetOrderReadyUseCase>(orders);
        cases.setSubReady = std::make_shared<SetSubReadyUseCase>(orders);
        cases.assignSubOrderDriver = std::make_shared<AssignSubOrderDriverUseCase>(orders);
        realtime_ = std::make_shared<OrdersRealtimeService>(clock_);
        bloc_ = std::make_shared<OrdersBloc>(std::move(cases), realtime_,
                                             OrdersBloc::SeedFetchers{ordersOptionsFetcher(client_), driverCountsOptionsFetcher(client_)});
        // Set once construction is over, and the old entries are dropped, so events() starts from
        // nothing for each bloc.
        log_->target = bloc_.get();
        log_->events.clear();
    }
    // The services share the bloc but only point to ticker_, clock_ and, through the callback, the
    // fixture itself; a page built from them must not outlive the fixture.
    OrdersPageServices services() {
        OrdersPageServices s{bloc_, &ticker_, [this] { ++backs_; }, {}};
        s.actions.clock = &clock_;
        s.actions.locationOptions = ordersOptionsFetcher(client_);
        s.actions.driverCountOptions = driverCountsOptionsFetcher(client_);
        return s;
    }
    // The page of a new visit in a themed window of the given size.
    OrdersPage& open(std::optional<QString> query = std::nullopt, std::optional<OrderResponseEntity> seed = std::nullopt,
                     QSize size = QSize(1400, 900), GalleryCase c = GalleryCase{false, "en"}) {
        close();
        themed_ = std::make_unique<ThemedWindow>(c);
        // ASSERT_TRUE needs a void function, so a window that is not ready is reported here and
        // the method carries on.
        EXPECT_TRUE(themed_->ready());
        page_ = new OrdersPage(services(), std::move(query), std::move(seed));
        themed_->scope().setChild(page_);
        themed_->window().resize(size);
        themed_->window().show();
        // One round of events lays out and shows the page. Replies from the server still have to
        // be waited for.
        QApplication::processEvents();
        return *page_;
    }
    // Has no effect when nothing is open, so open() and TearDown call it without checking. page_
    // is set to null because find() and the next close() rely on it.
    void close() {
        if (themed_) themed_->scope().setChild(nullptr);
        delete page_;
        page_ = nullptr;
        themed_.reset();
    }
    // Needs an open page: themed_ is null before open() and after close().
    QWidget& window() { return themed_->window(); }
    // Returns copies, so the result stays as it was while later requests come in.
    std::vector<LoopbackHttpServer::Request> orderRequests() const {
        std::vector<LoopbackHttpServer::Request> out;
        for (const auto& r : server_.requests())
            if (r.path == u'/' + ApiRoutes::location_orders()) out.push_back(r);
        return out;
    }
    // The recorded events whose text starts with "OrdersEvent." + the name given.
    QStringList events(const QString& name) const {
        QStringList out;
        for (const QString& e : log_->events)
            if (e.startsWith(QStringLiteral("OrdersEvent.") + name + u'(')) out.append(e);
        return out;
    }
    // Null both when no page is open and when the page has no child of that type and object name.
    template <class T>
    T* find(const QString& name) const {
        return page_ ? page_->findChild<T*>(name) : nullptr;
    }

    // Declared before the page's window and the bloc, so it is destroyed after them.
    OrderFlagTicker ticker_{clock_};
    std::shared_ptr<EventLog> log_;
    std::shared_ptr<OrdersRealtimeService> realtime_;
    std::shared_ptr<OrdersBloc> bloc_;
    std::unique_ptr<ThemedWindow> themed_;
    // Deleted by close(), not by the window; close() takes it out of the scope beforehand.
    OrdersPage* page_ = nullptr;
    // Runs on over all visits of a test, since open() does not reset it.
    int backs_ = 0;
};

}  // namespace orders_page_world
