/*
 * Draws the delivery cards, detail blocks, sliders, wallet headers, modals and scan page on a test
 * window, checks each picture for layout problems and saves it as an image. Both tests run once
 * per gallery case and go through a narrow and a wide window, and each picture ends in shoot().
 * page() arranges loose blocks in a scrolling grid, while modal() opens one overlay, shoots it and
 * closes it again before the next. The world in the fixture lends its clock and bloc to the
 * widgets, so it has to outlive the stages, which are locals of the tests.
 */
#include <gtest/gtest.h>

#include <QGridLayout>
#include <QScrollArea>
#include <QTemporaryDir>

#include "features/orders_delivery/view/delivery_view_world.h"
#include "features/orders_delivery/view/pages/scan_order_page.h"
#include "features/orders_delivery/view/widgets/detail/customer_contact_card.h"
#include "features/orders_delivery/view/widgets/detail/customer_contact_links.h"
#include "features/orders_delivery/view/widgets/detail/detail_fields.h"
#include "features/orders_delivery/view/widgets/detail/order_action_banner.h"
#include "features/orders_delivery/view/widgets/detail/order_without_action_details.h"
#include "features/orders_delivery/view/widgets/detail/sub_order_action_card.h"
#include "features/orders_delivery/view/widgets/list/order_card.h"
#include "features/orders_delivery/view/widgets/overlays/attendance_tracker_modal.h"
#include "features/orders_delivery/view/widgets/overlays/order_complete_modal.h"
#include "features/orders_delivery/view/widgets/overlays/order_issue_modal.h"
#include "features/orders_delivery/view/widgets/overlays/partial_order_assign.h"
#include "features/orders_delivery/view/widgets/overlays/proof_photo_source.h"
#include "features/orders_delivery/view/widgets/shared/delivery_animation.h"
#include "features/orders_delivery/view/widgets/shared/delivery_ticker.h"
#include "features/orders_delivery/view/widgets/shared/order_actions_and_wallet_info_carousel.h"
#include "features/orders_delivery/view/widgets/shared/order_status_chip.h"
#include "features/orders_delivery/view/widgets/wallet/wallet_header.h"
#include "support/fake_camera_controller.h"
#include "support/gallery_check.h"
#include "support/kit_settings_guard.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"

namespace {

using namespace delivery;
using namespace delivery_view;
namespace p = driver_payloads;

// The texts the tenant sends, in either script.
const QStringList kData{"Noura Al-Harbi", "Store 3", "Store 4", "Riyadh — Olaya", "Riyadh — Malqa", "on the way",
                        "holded", "complete", "ready for pickup", "processing", "Cash On Delivery", "Online",
                        "Item", "SKU-", "ORD-", "#", "+966501234567", "10:00 - 12:00", "WhatsApp", "QTY", "made up"};

// Answers a photo request at once with a default PhotoPick, so the photo modal can be built
// without a dialog or a camera behind it.
struct NoPhotos final : ProofPhotoSource {
    QCoro::Task<PhotoPick> take(QWidget*) override { co_return PhotoPick{}; }
};

// googletest builds a new fixture for each test and parameter, so a clock set or a modal opened in
// one run doesn't reach another.
class DeliveryBlocksGalleryTest : public ::testing::TestWithParam<GalleryCase> {
protected:
    // The assertions in here end only this helper, not the test that called it: after a picture
    // fails to save, the caller goes on to the next one and the run still counts as failed.
    void shoot(QWidget& window, const QString& stem) {
        const GalleryCase c = GetParam();
        // Qt posts layout requests instead of running them at once, so they are delivered before
        // the window is judged or grabbed; otherwise the picture could show the geometry from
        // before the last change.
        ASSERT_TRUE(test_support::drainPostedEvents());
        const QStringList problems = test_support::galleryProblems(window, c.picture(kData));
        // An expectation, not an assertion: a picture with problems is still saved below, where it
        // can be looked at.
        EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << "\n" << problems.join(QLatin1Char('\n')).toStdString();
        // The stem must differ between the pictures of one case, because a second save to the same
        // path replaces the first. That is why the callers put the width into it.
        const QString path = c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/orders_delivery"), stem);
        ASSERT_TRUE(window.grab().toImage().save(path)) << path.toStdString();
    }
    // A page of the blocks in a column (two columns when wide), scrolled to the top.
    QWidget* page(const QList<QWidget*>& blocks, int columns) {
        // The caller hands over bare pointers: the grid gives the blocks to the body, the body
        // goes to the scroll area, and the caller receives the scroll area to put on a stage.
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->viewport()->setAutoFillBackground(false);
        auto* body = new QWidget;
        body->setAutoFillBackground(false);
        auto* grid = new QGridLayout(body);
        grid->setContentsMargins(16, 16, 16, 16);
        grid->setSpacing(14);
        // Fills row by row: with two columns block 3 lands in row 1, column 1. Aligning to the top
        // keeps a short block at its own height beside a tall neighbour.
        for (int i = 0; i < blocks.size(); ++i) grid->addWidget(blocks[i], i / columns, i % columns, Qt::AlignTop);
        // The stretch goes to the first row without blocks, found by rounding up: 5 blocks in 2
        // columns give (5 + 2 - 1) / 2 = 3, one past rows 0 to 2. That empty row takes the spare
        // height, so the blocks stay packed at the top.
        grid->setRowStretch(int(blocks.size() + columns - 1) / columns, 1);
        // The layout is already on the body at this point; QScrollArea needs that, since a layout
        // added after setWidget leaves the widget invisible.
        scroll->setWidget(body);
        return scroll;
    }
    // Both helpers read the payload against the world's clock, the same one the ticker and the
    // modals get, so an order and its countdown agree on the time.
    Order order(QJsonObject json) { return orderOf(json, world.clock); }
    SubOrder sub(QJsonObject json) { return subOrderOf(json, world.clock); }
    // An empty widget on the stage, from which a modal finds its host.
    QWidget* anchorIn(Stage& stage) { return stage.put(new QWidget); }
    // Open is any callable that takes the anchor and opens one modal from it. No other route may
    // be open when this is called, as the wait below is for exactly one.
    template <class Open>
    void modal(Stage& stage, const QString& stem, Open open) {
        QWidget* anchor = anchorIn(stage);
        open(anchor);
        ASSERT_TRUE(test_support::waitUntil([&] { return openRoutes(stage) == 1; }));
        // Puts the route in its resting place, so the picture doesn't catch it halfway through its
        // entrance.
        if (ModalRoute* top = ModalHost::of(anchor).top()) top->finishTransition();
        shoot(stage.window(), stem);
        closeModals(stage);
    }

    // Members are built in order and destroyed in reverse, so both guards hold before the world is
    // made and until it is gone.
    ReduceMotionGuard still{true};
    PrefersDarkGuard platformLight{false};
    DeliveryWorld world;
};

TEST_P(DeliveryBlocksGalleryTest, CardsDetailBlocksAndSliders) {
    world.clock.setNow(QDateTime(QDate(2026, 1, 5), QTime(11, 35), Qt::UTC));  // 25 minutes to the window's end
    // Declared outside the loop so that it outlives each stage and the cards on it that were given
    // a reference to it.
    DeliveryTicker ticker(world.clock);
    // There is no opener behind these links; the contact card is only drawn here, its buttons are
    // not pressed.
    auto links = std::make_shared<CustomerContactLinks>(nullptr, QStringLiteral("أكمي"), QStringLiteral("Acme"));
    for (const int width : {919, 1400}) {
        Stage stage(GetParam(), {width, 1000});
        // 919 is one pixel short of the limit and gives one column, 1400 gives two, so both
        // arrangements are pictured.
        const int columns = width >= 920 ? 2 : 1;
        QList<SubOrder> sections;
        // Sections 2 and 5 are complete and 1, 3 and 4 are processing, so one card shows finished
        // and open sections mixed, with a finished one last.
        for (int i = 1; i <= 5; ++i)
            sections << sub(p::subOrder(i, 57, i == 2 || i == 5 ? QStringLiteral("complete") : QStringLiteral("processing")));
        OrderCard::Options withSections;
        withSections.sections = sections;
        OrderCard::Options selected;
        selected.isSelected = true;
        // The payload is changed before it is parsed, so the order goes through the same reading
        // as one sent with this shipping method.
        QJsonObject onSite = p::order(57);
        onSite["shipping_method"] = QStringLiteral("On Site Delivery");
        const SubGroup group{QStringLiteral("ORD-500"), {sub(p::subOrder(11)), sub(p::subOrder(12, 500, QStringLiteral("complete")))}};
        auto* chips = new QWidget;
        auto* chipRow = new QHBoxLayout(chips);
        // The row ends with an invented status, which puts the look of an unlisted value next to
        // the real ones.
        for (const char* s : {"processing", "on the way", "holded", "complete", "made up"})
            chipRow->addWidget(new OrderStatusChip(QString::fromLatin1(s), std::nullopt, true));
        // Takes the rest of the row, so the chips keep their natural width.
        chipRow->addStretch(1);
        stage.put(page({new OrderCard(order(onSite), withSections, ticker), new OrderCard(order(p::order(58)), selected, ticker),
                        new PartialOrderCard(group, {}, *world.bloc), chips,
                        new OrderRouteLine(QStringLiteral("Store 3, Riyadh — Olaya"), QStringLiteral("Riyadh — Malqa"),
                                           QColor(0x2F6BFF), 2)},
                       columns));
        shoot(stage.window(), QStringLiteral("delivery_cards_%1").arg(width));

        // Items 0 and 1 are taken below without a check, so the default payload has to carry at
        // least two.
        const Order home = order(p::order(59));
        stage.put(page({new CustomerContactCard(p::kCustomerName, p::kCustomerPhone, true, false, links),
                        new ItemsList(home.items), new ItemRow(home.items[0], false), new ItemRow(home.items[1], true),
                        new DeliveryPoints(QStringLiteral("Store 3"), QStringLiteral("Store 4"), QStringLiteral("Riyadh — Olaya"),
                                           QString()),
                        new OrderActionBanner(QString::fromLatin1(deliveryAnimationPath(DeliveryAnimation::driver)),
                                              GetParam().arabic() ? QStringLiteral("أبلغ العميل أنك في الطريق")
                                                                  : QStringLiteral("Let the customer know you are on the way"),
                                              GetParam().arabic() ? QStringLiteral("إبلاغ") : QStringLiteral("Notify"), [] {}),
                        DeliveryDetailField::amount(GetParam().arabic() ? QStringLiteral("الإجمالي") : QStringLiteral("Total"),
                                                    QStringLiteral("1,115.50")),
                        new DeliveryTimer(home.deliveryPeriod, ticker, QColor(0xD97706))},
                       columns));
        shoot(stage.window(), QStringLiteral("delivery_detail_blocks_%1").arg(width));
        // The three cards differ in what they hold: the default sub-order, a completed one, and
        // one in processing with no items, which is what the 0 asks for.
        stage.put(page({new SubOrderActionCard(sub(p::subOrder(21)), {}, {}, false),
                        new SubOrderActionCard(sub(p::subOrder(22, 500, QStringLiteral("complete"))), {}, {}, false),
                        new SubOrderActionCard(sub(p::subOrder(24, 500, QStringLiteral("processing"), 0)), {}, {}, false)},
                       columns));
        shoot(stage.window(), QStringLiteral("delivery_sub_order_cards_%1").arg(width));

        QJsonObject held = p::order(60, QStringLiteral("holded"));
        held["customer_payment_method"] = QStringLiteral("cash");
        stage.window().resize(width, 1500);  // the whole body in view
        stage.put(new OrderWithoutActionDetails(order(held)));
        shoot(stage.window(), QStringLiteral("delivery_finished_order_%1").arg(width));
        stage.put(new OrderWithoutActionDetails(sub(p::subOrder(23, 500, QStringLiteral("complete")))));
        shoot(stage.window(), QStringLiteral("delivery_finished_sub_order_%1").arg(width));
        // Back to the first height, on which the wallet header's shrink offset below also depends.
        stage.window().resize(width, 1000);

        // Filled by hand instead of through the bloc. The counts agree with each other: the 2
        // complete and 5 on the way under all orders are split over the maps without and with
        // action.
        OrdersDeliveryState loaded;
        loaded.statuses = {allStatusEntry()};
        loaded.walletBalance = WalletBalance{*Money::parse(u"40"), *Money::parse(u"10"), *Money::parse(u"10")};
        loaded.statistics.allOrders = {{"complete", 2}, {"on the way", 5}};
        loaded.statistics.allOrdersWithoutAction = {{"complete", 2}};
        loaded.statistics.allOrdersWithAction = {{"on the way", 5}};
        WalletSection wallet;
        wallet.transactions = PagedAsync<Transaction>::loaded({}, {});
        wallet.balance = QStringLiteral("1,250.00");
        wallet.cash = *Money::parse(u"800");
        wallet.credit = *Money::parse(u"450.5");
        // The same slider stands on the page with data and with a default state, so its filled and
        // blank looks are pictured together.
        stage.put(page({new OrderActionSlider(loaded, {}, &stage.window()), new OrderActionSlider(OrdersDeliveryState{}, {}, &stage.window()),
                        new OrdersStatisticsSlider(loaded)},
                       columns));
        shoot(stage.window(), QStringLiteral("delivery_sliders_%1").arg(width));
        auto* collapsed = new WalletHeader(wallet, [] {}, &stage.window());
        // At a window height of 1000 this is an offset of 300, as if the page had been scrolled
        // that far.
        collapsed->setShrinkOffset(stage.window().height() * 0.3);
        // Two columns at both widths, unlike the pages above, with the full header beside the
        // shrunk one and a header without data below them.
        stage.put(page({new WalletHeader(wallet, [] {}, &stage.window()), collapsed,
                        new WalletHeader(WalletSection{}, [] {}, &stage.window())},
                       2));
        shoot(stage.window(), QStringLiteral("delivery_wallet_header_%1").arg(width));
    }
}

TEST_P(DeliveryBlocksGalleryTest, OverlaysAndTheScanPage) {
    // Outside the loop, so the directory the photo modal was given exists until the last stage is
    // gone; it is removed when the test ends.
    QTemporaryDir cache;
    for (const int width : {919, 1400}) {
        Stage stage(GetParam(), {width, 900});
        modal(stage, QStringLiteral("delivery_issue_modal_%1").arg(width),
              [&](QWidget* a) { OrderIssueModal::show(a, *world.bloc, order(p::order(57))); });
        modal(stage, QStringLiteral("delivery_assign_modal_%1").arg(width),
              [&](QWidget* a) { PartialOrderAssignModal::show(a, *world.bloc); });
        // The callback below holds this by reference, which works because modal() closes the route
        // before it returns, while the manager is still alive.
        AttendanceTrackerModalManager attendance([] {});
        modal(stage, QStringLiteral("delivery_attendance_modal_%1").arg(width), [&](QWidget* a) { attendance.showModal(a); });
        modal(stage, QStringLiteral("delivery_complete_otp_%1").arg(width),
              [&](QWidget* a) { OrderCompleteModal::show(a, *world.bloc, order(p::order(57)), world.clock); });
        modal(stage, QStringLiteral("delivery_complete_payment_%1").arg(width), [&](QWidget* a) {
            OrderCompleteModal::show(a, *world.bloc, order(p::order(57)), world.clock, true, false);
        });
        // The same arguments as the payment picture but an order paid online, so the two pictures
        // differ by the payment method and amount.
        modal(stage, QStringLiteral("delivery_complete_paid_%1").arg(width), [&](QWidget* a) {
            OrderCompleteModal::show(a, *world.bloc, order(p::order(57, "on the way", "99.00", "Online")), world.clock, true,
                                     false);
        });
        modal(stage, QStringLiteral("delivery_complete_photo_%1").arg(width), [&](QWidget* a) {
            PartialOrderCompleteModal::show(a, *world.bloc, sub(p::subOrder(9)), std::make_shared<NoPhotos>(), cache.path());
        });

        // The assign form once more, this time as a plain widget on the stage, so no route is
        // waited for or closed.
        stage.put(new PartialOrderAssign(*world.bloc, [] {}));
        shoot(stage.window(), QStringLiteral("delivery_assign_page_%1").arg(width));

        for (const bool camera : {true, false}) {
            // Built anew for each round: the page takes the dependencies by move and the camera
            // controller has a single owner, while the bloc and clock are only borrowed from the
            // world.
            ScanOrderDeps deps{world.bloc.get(), std::make_unique<FakeCameraController>(camera), &world.clock, [] {}};
            auto* scan = stage.put(new ScanOrderPage(false, std::move(deps)));
            shoot(stage.window(), QStringLiteral("delivery_scan_%1_%2").arg(camera ? "camera" : "no_camera").arg(width));
            // The manual entry sheet is shot only in the round without a camera, so it gives one
            // picture per width.
            if (!camera) {
                // Opened by the page itself, so modal() with its own anchor doesn't fit and its
                // steps are repeated here, with the host found from the scan page.
                scan->content()->openManualEntry();
                ASSERT_TRUE(test_support::waitUntil([&] { return openRoutes(stage) == 1; }));
                ModalHost::of(scan).top()->finishTransition();
                shoot(stage.window(), QStringLiteral("delivery_scan_sheet_%1").arg(width));
                closeModals(stage);
            }
        }
    }
}

// Names a run after its case, such as dark_en. googletest rejects duplicate names, so no two
// gallery cases may share both theme and language.
INSTANTIATE_TEST_SUITE_P(AllCases, DeliveryBlocksGalleryTest, ::testing::ValuesIn(allGalleryCases()),
                         [](const auto& info) { return std::string(info.param.dark ? "dark_" : "light_") + info.param.language; });

}  // namespace
