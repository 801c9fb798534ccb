/*
 * Takes pictures of the mobile order shell and of the order detail page, in each gallery look and
 * at 800 and 400 pixels, and checks each one for display problems. Orders come from the loopback
 * server through the shared state holder, and the clock is fixed. One shoot lambda shows a widget,
 * checks it, saves it and deletes it, so each picture needs a fresh widget. An order is selected
 * before the detail pages are built and cleared before the next width.
 */
#include "features/orders_management/view/orders_http_world.h"

#include "core/state/scope.h"
#include "features/orders_management/view/pages/orders_mobile_detail_page.h"
#include "features/orders_management/view/utils/order_flag_ticker.h"
#include "features/orders_management/view/widgets/shell/orders_mobile_shell.h"
#include "support/gallery_check.h"

#include <QRegularExpression>

namespace {

using namespace orders_http_world;

class OrdersMobileGalleryTest : public OrdersHttpWorld, public ::testing::WithParamInterface<GalleryCase> {};

TEST_P(OrdersMobileGalleryTest, ShellAndBothDetailTabsAt800And400) {
    const GalleryCase c = GetParam();
    PrefersDarkGuard platformLight(false);
    ThemedWindow themed(c);
    ASSERT_TRUE(themed.ready());
    clock_.setNow(QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));
    OrderFlagTicker ticker(clock_);
    QJsonObject yesterday = order_payloads::mainOrder(1043, 3, 0, QStringLiteral("processing"));
    // This replaces the payload's date with 27 February, three days before the fixed clock's date
    // of 2 March.
    yesterday.insert(QStringLiteral("created_at"), QStringLiteral("2026-02-27T10:00:00+03:00"));
    server_.on("GET", u'/' + ApiRoutes::location_orders(),
               reply(200, bytes(order_payloads::flatPage({order_payloads::mainOrder(1042, 2, 0), yesterday,
                                                          order_payloads::mainOrder(1044, 1, 0, QStringLiteral("complete"))},
                                                         {order_payloads::subOrder(77, 1)}))));
    bloc_->add(LoadTab{});
    ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().scope().currentList().isLoaded(); }));

    const QStringList data{QStringLiteral("Noura Al-Harbi"), QStringLiteral("King Fahd Rd, Riyadh"), QStringLiteral("Riyadh Store"),
                           QStringLiteral("10:00 - 12:00"), QStringLiteral("Cash on delivery"), QStringLiteral("Home delivery"),
                           QStringLiteral("cod"), QStringLiteral("home_delivery"), QStringLiteral("simple")};
    // Takes ownership of content. The clock is provided before the widget joins the scope, and
    // prepare runs once it is shown, so it may act on live widgets. Callers must not touch the
    // widget afterwards.
    const auto shoot = [&](QWidget* content, int width, const QString& stem, const std::function<void()>& prepare = {},
                           int height = 900) {
        Scope::provide<Clock>(content, &clock_);
        themed.scope().setChild(content);
        QWidget& window = themed.window();
        window.resize(width, height);
        window.show();
        QApplication::processEvents();
        if (prepare) prepare();
        // Several rounds, because handling one event can post others, such as a layout request
        // after a resize.
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
        const QStringList problems = test_support::galleryProblems(window, c.picture(data));
        EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << "\n" << problems.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(window.grab().toImage().save(c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/orders_management"), stem)));
        themed.scope().setChild(nullptr);
        delete content;
    };
    for (const int width : {800, 400}) {
        const QString suffix = QString::number(width);
        OrdersMobileShellDeps deps;
        deps.detail = OrdersDetailPaneDeps{deps_, &ticker};
        deps.clock = &clock_;
        deps.openFilter = [](QWidget*) {};
        auto* shell = new OrdersMobileShell(*bloc_, deps);
        shoot(shell, width, QStringLiteral("orders_mobile_shell_") + suffix, [&] {
            // The painted day labels are in the picture's language.
            const OrdersListModel* model = shell->ordersList()->list()->model();
            // Rows without a divider label return an invalid variant and are passed over; a label
            // counts as Arabic as soon as it holds one character from the range.
            for (int row = 0; row < model->rowCount(); ++row) {
                const QVariant label = model->index(row).data(OrdersListModel::kDividerRole);
                if (!label.isValid()) continue;
                const bool arabic = label.toString().contains(QRegularExpression(QStringLiteral("[\\x{0600}-\\x{06FF}]")));
                EXPECT_EQ(arabic, c.arabic()) << label.toString().toStdString();
            }
        });

        bloc_->add(SelectOrder{held(1042)});
        ASSERT_TRUE(test_support::waitUntil([&] { return bloc_->state().scope().selectedOrderId == 1042; }));
        // The page is built once the selection has landed, since it is given the state holder and
        // not an order.
        auto* info = new OrdersMobileDetailPage(bloc_.get(), OrdersDetailPaneDeps{deps_, &ticker});
        // Tall enough for every section above the action bar.
        shoot(info, width, QStringLiteral("orders_mobile_detail_info_") + suffix, {}, 1700);
        auto* items = new OrdersMobileDetailPage(bloc_.get(), OrdersDetailPaneDeps{deps_, &ticker});
        // checkAvailability runs after the page is shown and before the grab, so the picture holds
        // the state it leads to.
        shoot(items, width, QStringLiteral("orders_mobile_detail_items_") + suffix, [items] { items->scaffold()->checkAvailability(); }, 1200);
        // Clearing matters for the second width: with 1042 still selected, the wait above would
        // pass before the new selection was handled.
        bloc_->add(ClearSelection{});
        ASSERT_TRUE(test_support::waitUntil([&] { return !bloc_->state().scope().selectedOrderId; }));
    }
}

// Names each case by its look, for instance dark_ar, so a failing picture can be picked by a test
// filter.
INSTANTIATE_TEST_SUITE_P(AllCases, OrdersMobileGalleryTest, ::testing::ValuesIn(allGalleryCases()),
                         [](const auto& info) { return std::string(info.param.dark ? "dark_" : "light_") + info.param.language; });

}  // namespace
