/*
 * Tests the order detail pane twice: driven by a bloc with scripted server replies, and as gallery
 * pictures of its parts. In the first half a test supplies orders, builds the pane, selects an
 * order through the bloc and waits until the state and the widgets have followed before it reads
 * pane->body(). The second half needs no server: it builds DetailBody directly, with just a clock
 * and a ticker in its dependencies, and photographs it at two widths. A final test measures the
 * contrast of the header's code in each gallery case.
 */
#include "features/orders_management/view/orders_http_world.h"

#include "features/orders_management/view/orders_view_fixtures.h"
#include "features/orders_management/view/utils/order_flag_ticker.h"
#include "features/orders_management/view/widgets/detail/order_qr_sections.h"
#include "features/orders_management/view/widgets/detail/orders_detail_pane.h"
#include "support/gallery_check.h"
#include "ui_kit/theme/wcag_contrast.h"

namespace {

using namespace orders_http_world;

class OrdersDetailPaneTest : public OrdersHttpWorld {
protected:
    // Puts the pane on page_, which owns it from then on. Call it once in a test, because a widget
    // accepts only one layout.
    OrdersDetailPane* makePane() {
        OrdersDetailPaneDeps deps{deps_, &ticker_};
        auto* pane = new OrdersDetailPane(*bloc_, deps, {}, page_);
        auto* layout = new QVBoxLayout(page_);
        layout->addWidget(pane);
        settle();
        return pane;
    }
    // Looks the order up with held, so it must have been seeded or loaded before. The wait covers
    // the bloc's state, and settle then gives the pane time to follow it.
    void select(int id, OrderType type = OrderType::order) {
        bloc_->add(SelectOrder{held(id, type)});
        ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().scope().selectedOrderId == id; }));
        settle();
    }
    // Built from clock_ of the base fixture, which exists before the members of this class.
    OrderFlagTicker ticker_{clock_};
};

TEST_F(OrdersDetailPaneTest, NothingSelectedShowsThePlaceholderAndASubOrderItsWaybillOnly) {
    QJsonObject sub = order_payloads::subOrder(77, 2, QStringLiteral("ready for pickup"));
    seed(sub);
    OrdersDetailPane* pane = makePane();
    ASSERT_NE(pane->empty(), nullptr);
    EXPECT_TRUE(pane->empty()->isVisible());
    EXPECT_EQ(pane->body(), nullptr);
    select(77, OrderType::subOrder);
    ASSERT_NE(pane->body(), nullptr);
    bool waybill = false;
    bool pickup = false;
    // Sections are told apart by their dynamic type, so the result does not depend on their order
    // or their texts.
    for (QWidget* section : pane->body()->sections()) {
        waybill = waybill || dynamic_cast<SubOrderWaybillSection*>(section);
        pickup = pickup || dynamic_cast<OrderPickupQrSection*>(section);
    }
    EXPECT_TRUE(waybill);
    EXPECT_FALSE(pickup);
}

// Confirms an order without changing any quantity, then checks that an edit begun on one order is
// not carried over to another.
TEST_F(OrdersDetailPaneTest, ConfirmingUnchangedSendsFullAvailableOnceAndAnotherSelectionEndsEditing) {
    QJsonObject pending = order_payloads::mainOrder(42, 2, 0, QStringLiteral("pending"));
    QJsonObject other = order_payloads::mainOrder(43, 2, 0, QStringLiteral("pending"));
    server_.onNext("GET", u'/' + ApiRoutes::location_orders(), reply(200, bytes(order_payloads::flatPage({pending, other}, {}))));
    bloc_->add(LoadTab{});
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().scope().currentList().isLoaded(); }));
    QJsonObject confirmed = pending;
    confirmed.insert(QStringLiteral("status"), QStringLiteral("processing"));
    confirmed.insert(QStringLiteral("updated_at"), QStringLiteral("2026-03-01T11:00:00+03:00"));
    // The reply contains the order with its new status, as the pane will receive it once the
    // confirmation succeeds.
    server_.on("POST", u'/' + ApiRoutes::location_order_item_availability(), reply(200, operationReply(confirmed)));
    OrdersDetailPane* pane = makePane();
    select(42);
    DetailBody* body = pane->body();
    ASSERT_NE(body, nullptr);
    // The first call only opens the editor; the second one, made while editing, sends the answer.
    // The count of one POST below proves that the first call sent nothing.
    body->checkAvailability();
    settle();
    EXPECT_TRUE(body->isEditing());
    body->checkAvailability();
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().scope().action.isLoaded(); }));
    settle();
    EXPECT_EQ(posts(ApiRoutes::location_order_item_availability()), 1);
    EXPECT_EQ(jsonOf(server_.lastRequest().body).value(QStringLiteral("availability")).toString(), QStringLiteral("full_available"));
    // Reads the body obtained before the request, so the pane has to keep that same widget when
    // the updated order arrives.
    EXPECT_FALSE(body->isEditing());

    select(43);
    ASSERT_NE(pane->body(), nullptr);
    pane->body()->checkAvailability();
    settle();
    EXPECT_TRUE(pane->body()->isEditing());
    // Order 43 is still being edited at this point. The body is fetched from the pane again after
    // each selection, since it may be a different widget.
    select(42);
    EXPECT_FALSE(pane->body()->isEditing());
}

// The order has code data but default details without a document link. A click must then open
// nothing on the host, while the tooltip is still set.
TEST_F(OrdersDetailPaneTest, TheHeaderQrWithoutALinkIgnoresTaps) {
    auto order = std::make_shared<OrderEntity>();
    order->id = 5;
    order->qrData = QStringLiteral("pickup:5");
    order->details = MainOrderDetails{};
    // Lives on the stack although page_ is its parent; it is destroyed first, at the end of the
    // test, and removes itself from the parent.
    HeaderWaybillQr qr(order, {}, page_);
    EXPECT_FALSE(qr.opensDocument());
    QTest::mouseClick(&qr, Qt::LeftButton);
    EXPECT_EQ(host().top(), nullptr);
    EXPECT_EQ(qr.toolTip(), QStringLiteral("view Invoice"));
}

}  // namespace

namespace {

using namespace orders_view_fixtures;

class OrdersDetailPaneGalleryTest : public ::testing::TestWithParam<GalleryCase> {};

TEST_P(OrdersDetailPaneGalleryTest, EmptyMainSubOrderAndEditingWideAndNarrow) {
    const GalleryCase c = GetParam();
    ReduceMotionGuard still(true);
    PrefersDarkGuard platformLight(false);
    ThemedWindow themed(c);
    ASSERT_TRUE(themed.ready());
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(15, 0)).toUTC()};
    OrderFlagTicker ticker(clock);
    // Only the clock and the ticker are filled in, so these pages may not start an action that
    // needs any other dependency.
    OrdersDetailPaneDeps deps;
    deps.actions.clock = &clock;
    deps.ticker = &ticker;

    auto pending = mainOrder(1042, QStringLiteral("pending"));
    pending->qrData = QStringLiteral("pickup:1042");
    auto sub = subOrder(77, QStringLiteral("pending"));
    subOf(sub).waybillFileLink = QStringLiteral("https://docs.example.com/w/77.pdf");
    sub->qrData = QStringLiteral("SUB-77");
    sub->localizedStatus = BilingualMessage{QStringLiteral("Pending"), QStringLiteral("قيد الانتظار")};

    // Takes a function instead of a finished widget, because the content is built with the page as
    // its parent. The optional prepare step runs once the window is shown and has processed
    // events, and three more passes follow so that its effect is in the picture.
    const auto shoot = [&](const std::function<QWidget*(QWidget*)>& make, int width, const QString& stem,
                           const std::function<void(QWidget*)>& prepare = {}) {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        themed.scope().setChild(page);
        QWidget* content = make(page);
        layout->addWidget(content);
        QWidget& window = themed.window();
        window.resize(width, 2400);
        window.show();
        QApplication::processEvents();
        if (prepare) prepare(content);
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        const QStringList data{QStringLiteral("Sara Ali"), QStringLiteral("Olaya St, Riyadh"), QStringLiteral("5 Mar, 4 - 6 PM"),
                               QStringLiteral("Riyadh Store"), QStringLiteral("Olaya Pickup"), QStringLiteral("Jeddah Hub"),
                               QStringLiteral("Drinks"), QStringLiteral("Dairy"), QStringLiteral("Bakery"), QStringLiteral("Item 1"),
                               QStringLiteral("Item 2"), QStringLiteral("Item 3"), QStringLiteral("Item 4"),
                               QStringLiteral("Processing"), QStringLiteral("Cash On Delivery")};
        const QStringList problems = test_support::galleryProblems(window, c.picture(data));
        EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << "\n" << problems.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(window.grab().toImage().save(c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/orders_management"), stem)));
        // Detached first and deleted second, so the scope never refers to a destroyed page.
        themed.scope().setChild(nullptr);
        delete page;
    };
    // Four pages at two widths make eight pictures for each gallery case.
    for (const int width : {1400, 800}) {
        const QString suffix = QString::number(width);
        shoot([](QWidget* page) { return new EmptyDetail(page); }, width, QStringLiteral("order_pane_empty_") + suffix);
        shoot([&](QWidget* page) { return new DetailBody(pending, std::nullopt, deps, [] {}, page); }, width,
              QStringLiteral("order_pane_main_") + suffix);
        shoot([&](QWidget* page) { return new DetailBody(sub, std::nullopt, deps, {}, page); }, width,
              QStringLiteral("order_pane_sub_order_") + suffix);
        // A single checkAvailability call switches the body to editing and sends nothing, so no
        // server is needed here.
        shoot([&](QWidget* page) { return new DetailBody(pending, std::nullopt, deps, {}, page); }, width,
              QStringLiteral("order_pane_editing_") + suffix, [](QWidget* body) { static_cast<DetailBody*>(body)->checkAvailability(); });
    }
}

// The header's small code is read by a scanner in both themes: dark modules on white.
TEST_P(OrdersDetailPaneGalleryTest, TheHeaderQrStandsOnWhite) {
    const GalleryCase c = GetParam();
    ThemedWindow themed(c);
    ASSERT_TRUE(themed.ready());
    auto order = mainOrder(1042, QStringLiteral("pending"));
    order->qrData = QStringLiteral("pickup:1042");
    auto* qr = new HeaderWaybillQr(order, {});
    themed.scope().setChild(qr);
    themed.window().show();
    QApplication::processEvents();
    const QImage picture = qr->grab().toImage();
    // The starting values are deliberately reversed, so the first pixel read replaces them unless
    // it is that extreme itself.
    QColor lightest = Qt::black, darkest = Qt::white;
    // Leaves out a border of 6 pixels on each side, so the edge of the widget cannot supply the
    // lightest or darkest colour.
    for (int y = 6; y < picture.height() - 6; ++y)
        for (int x = 6; x < picture.width() - 6; ++x) {
            const QColor p = picture.pixelColor(x, y);
            if (p.lightness() > lightest.lightness()) lightest = p;
            if (p.lightness() < darkest.lightness()) darkest = p;
        }
    // Pure black on white has a ratio of 21, the highest possible, so 15 still demands nearly
    // black on nearly white.
    EXPECT_GE(WcagContrast::ratio(lightest, darkest), 15) << lightest.name().toStdString() << " " << darkest.name().toStdString();
    themed.scope().setChild(nullptr);
}

// Builds test names such as light_en from the theme and the language.
INSTANTIATE_TEST_SUITE_P(AllCases, OrdersDetailPaneGalleryTest, ::testing::ValuesIn(allGalleryCases()),
                         [](const auto& info) { return std::string(info.param.dark ? "dark_" : "light_") + info.param.language; });

}  // namespace
