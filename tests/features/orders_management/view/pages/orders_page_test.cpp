#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QUrlQuery>

#include "core/env/env.h"
#include "core/networking/rest_test_fixture.h"
#include "features/orders_management/application/fetch_drivers_use_case.h"
#include "features/orders_management/application/confirm_availability_use_case.h"
#include "features/orders_management/application/create_sub_orders_use_case.h"
#include "features/orders_management/application/complete_order_use_case.h"
#include "features/orders_management/application/resend_otp_use_case.h"
#include "features/orders_management/application/return_order_use_case.h"
#include "features/orders_management/application/fetch_order_detail_use_case.h"
#include "features/orders_management/application/set_order_ready_use_case.h"
#include "features/orders_management/application/set_sub_ready_use_case.h"
#include "features/orders_management/application/assign_sub_order_driver_use_case.h"
#include "features/orders_management/application/fetch_orders_use_case.h"
#include "features/orders_management/application/get_order_config_use_case.h"
#include "features/orders_management/data/datasources/orders_config_remote_data_source.h"
#include "features/orders_management/data/datasources/orders_remote_data_source.h"
#include "features/orders_management/data/repositories/orders_config_repository_impl.h"
#include "features/orders_management/data/repositories/orders_repository_impl.h"
#include "features/orders_management/data/services/orders_options_fetcher.h"
#include "features/orders_management/data/services/orders_realtime_service.h"
#include "features/orders_management/view/pages/orders_page.h"
#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/utils/order_flag_ticker.h"
#include "features/orders_management/view/widgets/list/orders_list_model.h"
#include "support/gallery_check.h"
#include "support/kit_settings_guard.h"
#include "support/order_payloads.h"
#include "support/themed_window.h"

namespace {

using namespace order_payloads;

QByteArray bytes(const QJsonObject& json) { return QJsonDocument(json).toJson(); }

// An orders page over a real state holder, repositories and REST client, against the loopback
// server.
class OrdersPageTest : public RestFixture {
protected:
    void SetUp() override {
        RestFixture::SetUp();
        makeBloc();
    }
    void makeBloc() {
        auto orders = std::make_shared<OrdersRepositoryImpl>(std::make_shared<OrdersRemoteDataSourceImpl>(client_));
        auto config = std::make_shared<OrdersConfigRepositoryImpl>(std::make_shared<OrdersConfigRemoteDataSourceImpl>(client_));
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
    }
    void TearDown() override {
        page_.reset();
        bloc_.reset();
        RestFixture::TearDown();
    }

    OrdersPage& open(std::optional<QString> query = std::nullopt, std::optional<OrderResponseEntity> seed = std::nullopt) {
        page_ = std::make_unique<OrdersPage>(OrdersPageServices{bloc_, &ticker_, [this] { ++backs_; }}, std::move(query),
                                             std::move(seed));
        page_->resize(1400, 900);
        page_->show();
        return *page_;
    }
    std::vector<LoopbackHttpServer::Request> orderRequests() const {
        std::vector<LoopbackHttpServer::Request> out;
        for (const auto& r : server_.requests())
            if (r.path == u'/' + ApiRoutes::location_orders()) out.push_back(r);
        return out;
    }
    bool configAsked() const {
        for (const auto& r : server_.requests())
            if (r.path == u'/' + ApiRoutes::location_order_config()) return true;
        return false;
    }

    OrderFlagTicker ticker_{clock_};
    std::shared_ptr<OrdersRealtimeService> realtime_;
    std::shared_ptr<OrdersBloc> bloc_;
    std::unique_ptr<OrdersPage> page_;
    int backs_ = 0;
};

TEST_F(OrdersPageTest, BlanksLoadTheConfigurationAndTheActiveTabThenShowTheCards) {
    server_.on("GET", u'/' + ApiRoutes::location_orders(), reply(200, bytes(flatPage({mainOrder(1, 2, 0)}, {subOrder(2, 1)}))));
    OrdersPage& page = open(QStringLiteral("   "));
    EXPECT_EQ(page.shownPane(), 0);  // placeholders while the tab loads
    ASSERT_TRUE(test_support::waitUntil([&] { return page.shownPane() == 1; }));
    EXPECT_TRUE(configAsked());
    ASSERT_EQ(orderRequests().size(), 1u);
    EXPECT_TRUE(QUrlQuery(orderRequests().front().query).queryItemValue(QStringLiteral("search")).isEmpty());
    EXPECT_EQ(page.model()->rowCount(), 2);
    // The configuration failed (no answer): the six built-in tabs, "all" selected.
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().configStatus != SchemaStatus::loading; }));
    ASSERT_EQ(page.tabButtons().size(), 6);
    EXPECT_EQ(page.tabButtons().front()->objectName(), QStringLiteral("ordersTab_all"));
    EXPECT_TRUE(page.tabButtons().front()->isChecked());
    // A card's tap selects its order.
    const QModelIndex first = page.model()->index(0);
    QTest::mouseClick(page.list()->viewport(), Qt::LeftButton, {}, page.list()->visualRect(first).center());
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().scope().selectedOrderId == 1; }));
    // Another tab loads its statuses.
    QPushButton* second = page.tabButtons().at(1);
    second->click();
    ASSERT_TRUE(test_support::waitUntil([&] { return orderRequests().size() == 2; }));
    EXPECT_TRUE(second->isChecked());
    EXPECT_FALSE(page.tabButtons().front()->isChecked());
    EXPECT_TRUE(orderRequests().back().query.contains(QStringLiteral("status")));
    page.findChild<QPushButton*>(QStringLiteral("ordersBack"))->click();
    EXPECT_EQ(backs_, 1);
}

TEST_F(OrdersPageTest, AQuerySearchesAndAQueryWithASeedShowsTheSeedWithoutARequest) {
    server_.on("GET", u'/' + ApiRoutes::location_orders(), reply(200, bytes(flatPage({mainOrder(5, 2, 0)}, {}))));
    {
        OrdersPage& page = open(QStringLiteral(" ORD-7 "));
        ASSERT_TRUE(test_support::waitUntil([&] { return page.shownPane() == 1; }));
        ASSERT_EQ(orderRequests().size(), 1u);
        EXPECT_EQ(QUrlQuery(orderRequests().front().query).queryItemValue(QStringLiteral("search")), QStringLiteral("ORD-7"));
    }
    page_.reset();
    server_.clearRequests();
    makeBloc();  // a new visit: a new state holder
    OrderResponseEntity seed;
    auto order = std::make_shared<OrderEntity>();
    order->id = 77;
    order->status = QStringLiteral("pending");
    order->details = MainOrderDetails{};
    seed.orders = {order};
    OrdersPage& page = open(QStringLiteral("ORD-77"), seed);
    ASSERT_TRUE(test_support::waitUntil([&] { return page.shownPane() == 1; }));
    ASSERT_EQ(page.model()->rowCount(), 1);
    EXPECT_EQ(page.model()->orders().front()->id, 77);
    QTest::qWait(50);
    EXPECT_TRUE(orderRequests().empty());
}

TEST_F(OrdersPageTest, AFailedLoadShowsTheServersMessageAsPlainTextAndTheHolderClosesWithThePage) {
    server_.on("GET", u'/' + ApiRoutes::location_orders(),
               reply(422, R"({"message":{"en":"<b>Closed</b> store","ar":"المتجر مغلق"}})"));
    OrdersPage& page = open();
    ASSERT_TRUE(test_support::waitUntil([&] { return page.shownPane() == 2; }));
    auto* message = page.findChild<QLabel*>(QStringLiteral("ordersMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), QStringLiteral("<b>Closed</b> store"));
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
    page_.reset();
    EXPECT_TRUE(bloc_->isClosed());
}

class OrdersPageGalleryTest : public OrdersPageTest, public ::testing::WithParamInterface<GalleryCase> {};

TEST_P(OrdersPageGalleryTest, CardsWithTabsAndCounts) {
    const GalleryCase c = GetParam();
    ReduceMotionGuard still(true);
    PrefersDarkGuard platformLight(false);
    ThemedWindow themed(c);
    ASSERT_TRUE(themed.ready());
    server_.on("GET", u'/' + ApiRoutes::location_orders(),
               reply(200, bytes(flatPage({mainOrder(1042, 2, 0), mainOrder(1043, 3, 0, QStringLiteral("processing"))},
                                         {subOrder(77, 1)}))));
    auto* page = new OrdersPage(OrdersPageServices{bloc_, &ticker_, {}}, std::nullopt, std::nullopt);
    themed.scope().setChild(page);
    QWidget& window = themed.window();
    window.resize(1400, 900);
    window.show();
    ASSERT_TRUE(test_support::waitUntil([&] { return page->shownPane() == 1; }));
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().configStatus != SchemaStatus::loading; }));
    QApplication::processEvents();
    const QStringList problems = test_support::galleryProblems(window, c.picture({}));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    const QString path = c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/orders_management"), QStringLiteral("orders_page_1400"));
    ASSERT_TRUE(window.grab().toImage().save(path)) << path.toStdString();
    themed.scope().setChild(nullptr);
    delete page;
}

INSTANTIATE_TEST_SUITE_P(AllCases, OrdersPageGalleryTest, ::testing::ValuesIn(allGalleryCases()),
                         [](const auto& info) { return std::string(info.param.dark ? "dark_" : "light_") + info.param.language; });

}  // namespace
