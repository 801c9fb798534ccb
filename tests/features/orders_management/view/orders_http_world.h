/*
 * Drives OrdersBloc through its real use cases, repository and REST client, with the loopback
 * server giving the answers. SetUp builds that chain from the client upwards, then puts a plain
 * widget in a themed window to carry modals. Tests queue a server answer, add an event to the bloc
 * and wait until its state shows the result; seed() and realtimeChange() wrap those three steps,
 * and held() and posts() read the outcome. The free functions build the JSON bodies for such
 * answers.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTest>

#include "core/env/env.h"
#include "core/networking/rest_test_fixture.h"
#include "features/orders_management/data/datasources/orders_remote_data_source.h"
#include "features/orders_management/data/repositories/orders_repository_impl.h"
#include "features/orders_management/data/services/orders_options_fetcher.h"
#include "features/orders_management/data/services/orders_realtime_service.h"
#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/widgets/overlays/assign_driver_drawer.h"
#include "features/orders_management/view/widgets/overlays/create_sub_orders_modal.h"
#include "features/orders_management/view/widgets/overlays/otp_completion_modal.h"
#include "support/kit_settings_guard.h"
#include "support/order_payloads.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/feedback/app_flash.h"
#include "ui_kit/widgets/inputs/app_otp_input.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/inputs/otp_modal.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"
#include "ui_kit/widgets/search/app_search_bar.h"


// The orders page's state holder over the real REST client and the loopback server, in a themed
// window whose page stands in for the orders page; operation replies and driver pages.
namespace orders_http_world {

using namespace std::chrono_literals;

inline QByteArray bytes(const QJsonObject& json) { return QJsonDocument(json).toJson(); }

// The answer of an order operation, with the changed order when given.
inline QByteArray operationReply(std::optional<QJsonObject> order = std::nullopt, QString en = QStringLiteral("Done")) {
    QJsonObject reply{{QStringLiteral("status"), QStringLiteral("success")},
                      {QStringLiteral("message"), QJsonObject{{QStringLiteral("en"), en}, {QStringLiteral("ar"), QStringLiteral("تم")}}}};
    // Without an order the key is absent rather than null, so the reply carries just the status
    // and the message.
    if (order) reply.insert(QStringLiteral("order"), *order);
    return bytes(reply);
}

// All fields follow from the id: driver 7 gets employee_id 107 and a phone number ending in 7.
inline QJsonObject driver(int id, const QString& name) {
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("employee_id"), id + 100}, {QStringLiteral("name"), name},
                       {QStringLiteral("phone_number"), QStringLiteral("05500000%1").arg(id)}};
}

inline QByteArray driversPage(int first, int count, bool more) {
    QJsonArray data;
    // Ids run on from `first`: driversPage(11, 10, false) holds Driver 11 to Driver 20.
    for (int i = 0; i < count; ++i) data.append(driver(first + i, QStringLiteral("Driver %1").arg(first + i)));
    QJsonObject pagination;
    // The link always names page 2, so it suits the answer for a first page. Without more drivers,
    // pagination stays an empty object.
    if (more)
        pagination.insert(QStringLiteral("next_page_url"), TestTransport::tenantBaseUrl(QStringLiteral("acme")) + u'/' +
                                                               ApiRoutes::location_drivers() + QStringLiteral("?page=2"));
    return bytes(QJsonObject{{QStringLiteral("status"), QStringLiteral("success")},
                             {QStringLiteral("data"), data},
                             {QStringLiteral("pagination"), pagination}});
}

// The orders page's state holder over the real client and the loopback server, shown in a themed
// window whose content stands in for the page.
class OrdersHttpWorld : public RestFixture {
protected:
    void SetUp() override {
        RestFixture::SetUp();
        // One repository serves every use case, so all their requests go through the fixture's
        // client and end in server_.requests().
        auto repository = std::make_shared<OrdersRepositoryImpl>(std::make_shared<OrdersRemoteDataSourceImpl>(client_));
        OrdersBloc::UseCases cases;
        cases.fetchOrders = std::make_shared<FetchOrdersUseCase>(repository);
        cases.fetchDrivers = std::make_shared<FetchDriversUseCase>(repository);
        cases.confirmAvailability = std::make_shared<ConfirmAvailabilityUseCase>(repository);
        cases.createSubOrders = std::make_shared<CreateSubOrdersUseCase>(repository);
        cases.completeOrder = std::make_shared<CompleteOrderUseCase>(repository);
        cases.resendOtp = std::make_shared<ResendOtpUseCase>(repository);
        cases.returnOrder = std::make_shared<ReturnOrderUseCase>(repository);
        cases.fetchOrderDetail = std::make_shared<FetchOrderDetailUseCase>(repository);
        cases.setOrderReady = std::make_shared<SetOrderReadyUseCase>(repository);
        cases.setSubReady = std::make_shared<SetSubReadyUseCase>(repository);
        cases.assignSubOrderDriver = std::make_shared<AssignSubOrderDriverUseCase>(repository);
        // Shares the fixture's clock, so time in the service moves only when a test moves it.
        realtime_ = std::make_shared<OrdersRealtimeService>(clock_);
        bloc_ = std::make_unique<OrdersBloc>(cases, realtime_,
                                             OrdersBloc::SeedFetchers{ordersOptionsFetcher(client_), driverCountsOptionsFetcher(client_)});
        // deps_ takes plain pointers to the bloc and the clock; it must not be used once TearDown
        // has released the bloc.
        deps_.bloc = bloc_.get();
        deps_.clock = &clock_;
        deps_.locationOptions = ordersOptionsFetcher(client_);
        deps_.driverCountOptions = driverCountsOptionsFetcher(client_);
        themed_ = std::make_unique<ThemedWindow>(GalleryCase{false, "en"});
        // A failed assertion leaves SetUp here with page_ still null, which TearDown copes with
        // because deleting null does nothing.
        ASSERT_TRUE(themed_->ready());
        page_ = new QWidget;
        themed_->scope().setChild(page_);
        themed_->window().resize(1400, 900);
        themed_->window().show();
        // Standing answers with empty data, so a fetch of either option list gets a reply without
        // each test arranging one.
        server_.on("GET", u'/' + ApiRoutes::order_fullfillment_locations(), reply(200, R"({"data":[]})"));
        server_.on("GET", u'/' + ApiRoutes::location_driver_counts(), reply(200, R"({"data":[]})"));
    }
    // The page is taken out of the scope before it is deleted, and the bloc goes after it because
    // widgets on the page may still point to the bloc through deps_.
    void TearDown() override {
        if (themed_) themed_->scope().setChild(nullptr);
        delete page_;
        bloc_.reset();
        themed_.reset();
    }

    // Puts the order in the "all" scope's list as a loaded page of the server.
    void seed(const QJsonObject& order) {
        QJsonArray orders;
        QJsonArray subs;
        (order.contains(QStringLiteral("sub_order_id")) ? subs : orders).append(order);
        // Queued before the event is added, so the request that follows meets this answer.
        server_.onNext("GET", u'/' + ApiRoutes::location_orders(), reply(200, bytes(order_payloads::flatPage(orders, subs))));
        bloc_->add(LoadTab{});
        // Asks only for a loaded list, which an earlier load may already satisfy, so seed() fits
        // the first load of a test.
        ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().scope().currentList().isLoaded(); }));
    }
    // Null means either that the list is not loaded or that it lacks the order. The type is part
    // of the search, so a sub-order is found only when asked for as one.
    OrderPtr held(int id, OrderType type = OrderType::order) const {
        const OrderList list = bloc_->state().scope().currentList();
        // The pointer refers to the local copy of the list, which therefore has to stay in scope
        // until the return.
        const OrderList::Loaded* loaded = list.asLoaded();
        if (!loaded) return nullptr;
        const qsizetype index = indexOfOrder(loaded->items, id, type);
        return index < 0 ? nullptr : loaded->items[index];
    }
    // Counts since the server's record began, with an exact path match; requests by other methods
    // are left out.
    int posts(const QString& route) const {
        int count = 0;
        for (const auto& r : server_.requests())
            if (r.method == u"POST" && r.path == u'/' + route) ++count;
        return count;
    }
    // Brings the change in by reading the list again, not by a message on realtime_. It suits main
    // orders, since held() is asked for the order_id with its default type. The new status has to
    // differ from the held one, or the old copy would end the wait at once.
    void realtimeChange(const QJsonObject& order) {
        server_.onNext("GET", u'/' + ApiRoutes::location_orders(), reply(200, bytes(order_payloads::flatPage({order}, {}))));
        bloc_->add(LoadTab{std::nullopt, std::nullopt, true});
        ASSERT_TRUE(test_support::waitUntil([&] {
            const OrderPtr o = held(order.value(QStringLiteral("order_id")).toInt());
            return o && o->status == order.value(QStringLiteral("status")).toString();
        }));
    }
    ModalHost& host() { return ModalHost::of(page_); }
    // Several rounds let work that posts further work run through. It neither waits for a server
    // reply nor moves clock_; use waitUntil for the first and advance() for the second.
    void settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }

    std::shared_ptr<OrdersRealtimeService> realtime_;
    std::unique_ptr<OrdersBloc> bloc_;
    // Tests may replace its callbacks before handing it to a widget, as long as they do so after
    // SetUp has filled it.
    OrderActionDeps deps_;
    std::unique_ptr<ThemedWindow> themed_;
    QWidget* page_ = nullptr;
    // Lives as long as the fixture, so the setting covers SetUp, the test body and TearDown.
    ReduceMotionGuard still_{true};
};

}  // namespace orders_http_world
