/*
 * Checks how the details of a related order open, load, fail, take their style and close, against
 * a test server. showMainOrderDetail() opens a modal and returns a follower whose child shows the
 * current state of the bloc's detail slice; the helpers cast that child to the modal or the
 * drawer. A test that loads sets the server's reply first, because opening can start the request,
 * and then waits for the stage it expects. The count of detail requests tells a load from data
 * that was already there.
 */
#include "features/orders_management/view/orders_http_world.h"

#include "features/orders_management/view/orders_view_fixtures.h"
#include "features/orders_management/view/utils/order_flag_ticker.h"
#include "features/orders_management/view/widgets/detail/detail_client_section.h"
#include "features/orders_management/view/widgets/detail/detail_sub_orders_section.h"
#include "features/orders_management/view/widgets/detail/main_order_details_modal.h"
#include "features/orders_management/view/widgets/detail/order_qr_sections.h"
#include "features/orders_management/view/widgets/detail/orders_detail_pane.h"
#include "features/orders_management/view/widgets/detail/sub_order_details_drawer.h"
#include "ui_kit/widgets/cards/app_section_card.h"
#include "ui_kit/widgets/modals/app_modal_header.h"

namespace {

using namespace orders_http_world;

class RelatedOrderModalsTest : public OrdersHttpWorld {
protected:
    // The method is const, so clock_ is const inside it, while the deps take a changeable pointer.
    // The cast is legal because the clock object itself is not const: tests call setNow() on it.
    RelatedOrderDeps related() const { return RelatedOrderDeps{bloc_.get(), const_cast<ManualClock*>(&clock_), {}}; }
    int detailFetches() const {
        int count = 0;
        for (const auto& r : server_.requests())
            if (r.method == u"GET" && r.path == u'/' + ApiRoutes::location_order_details()) ++count;
        return count;
    }
    // Gives nullptr for a missing follower and for a child of another type, so a wait can poll it
    // while the child is still to come or is being replaced.
    static MainOrderDetailsModal* mainModalOf(DetailSliceFollower* follower) {
        return follower ? dynamic_cast<MainOrderDetailsModal*>(follower->child()) : nullptr;
    }
    static SubOrderDetailsDrawer* drawerOf(DetailSliceFollower* follower) {
        return follower ? dynamic_cast<SubOrderDetailsDrawer*>(follower->child()) : nullptr;
    }
    static QStringList textsOf(const QWidget* w) {
        QStringList texts;
        for (const KitText* t : childWidgetsOf<KitText>(w)) texts.append(t->text());
        return texts;
    }
};

TEST_F(RelatedOrderModalsTest, AnEmbeddedFullParentShowsAtOnceAndASummarySpinsUntilItsDetail) {
    auto full = orders_view_fixtures::mainOrder(9, QStringLiteral("processing"));
    // A full order needs no further request, so the modal must start in its content stage, without
    // a bar, and the server must see nothing.
    full->isFull = true;
    DetailSliceFollower* shown = showMainOrderDetail(page_, related(), std::nullopt, 9, full);
    settle();
    MainOrderDetailsModal* modal = mainModalOf(shown);
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(modal->stage(), MainOrderDetailsModal::Stage::content);
    EXPECT_FALSE(modal->showsLoadingBar());
    EXPECT_EQ(detailFetches(), 0);
    ASSERT_NE(host().top(), nullptr);
    host().top()->pop();
    settle();

    QJsonObject parent = order_payloads::mainOrder(10, 2, 1, QStringLiteral("processing"));
    server_.on("GET", u'/' + ApiRoutes::location_order_details(), reply(200, bytes(QJsonObject{{QStringLiteral("data"), parent}})));
    shown = showMainOrderDetail(page_, related(), std::nullopt, 10, nullptr);
    ASSERT_NE(mainModalOf(shown), nullptr);
    // Read right after opening, before waitUntil() lets the event loop deliver the answer; a
    // settle() in between could already show the content.
    EXPECT_EQ(mainModalOf(shown)->stage(), MainOrderDetailsModal::Stage::loading);
    ASSERT_TRUE(test_support::waitUntil([&] {
        MainOrderDetailsModal* m = mainModalOf(shown);
        return m && m->stage() == MainOrderDetailsModal::Stage::content;
    }));
    EXPECT_EQ(detailFetches(), 1);
    // The sub-orders of a main order show, but do not open from here.
    bool subOrders = false;
    for (QWidget* section : mainModalOf(shown)->sections())
        if (auto* s = dynamic_cast<DetailSubOrdersSection*>(section)) {
            subOrders = true;
            for (SubOrderRow* row : s->rows()) EXPECT_EQ(row->openButton(), nullptr);
            for (CompactSubOrderTile* tile : s->tiles()) EXPECT_FALSE(tile->opens());
        }
    // Both inner loops pass on empty lists, and the outer one if the section is missing, so this
    // flag is what proves it was there.
    EXPECT_TRUE(subOrders);
}

TEST_F(RelatedOrderModalsTest, AFailedLoadWithoutSeedSaysSomethingWentWrongAndWithASeedKeepsIt) {
    // Set with on(), the 500 answers both loads of this test: order 11 without a seed ends in the
    // error stage, order 12 with one keeps its content.
    server_.on("GET", u'/' + ApiRoutes::location_order_details(), reply(500, R"({"message":"boom"})"));
    DetailSliceFollower* shown = showMainOrderDetail(page_, related(), std::nullopt, 11, nullptr);
    ASSERT_TRUE(test_support::waitUntil([&] {
        MainOrderDetailsModal* m = mainModalOf(shown);
        return m && m->stage() == MainOrderDetailsModal::Stage::error;
    }));
    EXPECT_EQ(mainModalOf(shown)->errorText(), QStringLiteral("Something went wrong!"));
    host().top()->pop();
    settle();

    auto seed = orders_view_fixtures::mainOrder(12, QStringLiteral("processing"));
    shown = showMainOrderDetail(page_, related(), std::nullopt, 12, seed);
    ASSERT_NE(mainModalOf(shown), nullptr);
    EXPECT_TRUE(mainModalOf(shown)->showsLoadingBar());
    // The content stage is already up while loading, so only the bar's going tells that the failed
    // load is over; the stage is checked after that.
    ASSERT_TRUE(test_support::waitUntil([&] { return !mainModalOf(shown)->showsLoadingBar(); }));
    EXPECT_EQ(mainModalOf(shown)->stage(), MainOrderDetailsModal::Stage::content);
}

TEST_F(RelatedOrderModalsTest, TheModalsSectionsTakeTheirModalStylingFromA640WideWindow) {
    auto full = orders_view_fixtures::mainOrder(9, QStringLiteral("processing"));
    full->isFull = true;
    // One width on each side of 640. The modal is built anew after each resize with the same
    // compact flag, so the window's width alone makes the difference.
    for (const auto& [width, styled] : {std::pair{600, false}, std::pair{700, true}}) {
        themed_->window().resize(width, 900);
        settle();
        // On the stack but with page_ as parent: it leaves the page when it is destroyed at the
        // end of the pass, so the page does not delete it again.
        MainOrderDetailsModal modal(OrderDetailSection{full, false, std::nullopt}, std::nullopt, false, &clock_, page_);
        DetailClientSection* client = nullptr;
        for (QWidget* section : modal.sections())
            if (auto* c = dynamic_cast<DetailClientSection*>(section)) client = c;
        ASSERT_NE(client, nullptr);
        EXPECT_FALSE(client->isWideLayout());  // laid out for the modal's own width
        auto* card = childWidgetOf<AppSectionCard>(client);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->isFramed(), styled) << width;
    }
}

TEST_F(RelatedOrderModalsTest, TheDrawerShowsDashesWithoutDriverThePhoneFallbackAndNoQrCardWithoutPayload) {
    // The three drivers are none at all, one with "phone" in place of "phone_number", and one with
    // a number as name and a null phone; wrong types must read like missing values.
    struct Case {
        std::optional<QJsonObject> driver;
        QString name;
        QString phone;
    } const cases[] = {
        {std::nullopt, QStringLiteral("—"), QStringLiteral("—")},
        {QJsonObject{{QStringLiteral("name"), QStringLiteral("Omar")}, {QStringLiteral("phone"), QStringLiteral("0551111111")}},
         QStringLiteral("Omar"), QStringLiteral("0551111111")},
        {QJsonObject{{QStringLiteral("name"), 5}, {QStringLiteral("phone_number"), QJsonValue()}}, QStringLiteral("—"), QStringLiteral("—")},
    };
    for (const Case& c : cases) {
        // Created on 28 February at 14:05 and viewed on 1 March at 10:00: under 20 hours apart,
        // yet a calendar day earlier and across a month's end, so it must read "Yesterday".
        auto sub = orders_view_fixtures::subOrder(77, QStringLiteral("pending"), 9, QDateTime(QDate(2026, 2, 28), QTime(14, 5)));
        orders_view_fixtures::subOf(sub).driver = c.driver;
        clock_.setNow(QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
        SubOrderDetailsDrawer drawer(sub, std::nullopt, false, false, related(), page_);
        const QStringList texts = textsOf(&drawer);
        EXPECT_TRUE(texts.contains(c.name)) << texts.join(u'|').toStdString();
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.contains(c.phone); }))
            << texts.join(u'|').toStdString();
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.startsWith(QStringLiteral("Yesterday")); }));
        for (QWidget* section : drawer.sections()) EXPECT_EQ(dynamic_cast<OrderPickupQrSection*>(section), nullptr);
    }
    // Given a main order, the driver and places read "—".
    SubOrderDetailsDrawer main(orders_view_fixtures::mainOrder(9, QStringLiteral("pending")), std::nullopt, false, false, related(), page_);
    const QStringList texts = textsOf(&main);
    EXPECT_GE(texts.count(QStringLiteral("—")), 3) << texts.join(u'|').toStdString();
}

TEST_F(RelatedOrderModalsTest, ASubOrderRowOfThePaneOpensTheDrawerWhichClosesWithItsStateHolder) {
    QJsonObject main = order_payloads::mainOrder(42, 2, 2, QStringLiteral("processing"));
    seed(main);
    QJsonObject detail = order_payloads::subOrder(420, 3, QStringLiteral("pending"));
    server_.on("GET", u'/' + ApiRoutes::location_order_details(), reply(200, bytes(QJsonObject{{QStringLiteral("data"), detail}})));
    OrderFlagTicker ticker(clock_);
    auto* pane = new OrdersDetailPane(*bloc_, OrdersDetailPaneDeps{deps_, &ticker}, {}, page_);
    auto* layout = new QVBoxLayout(page_);
    layout->addWidget(pane);
    bloc_->add(SelectOrder{held(42)});
    ASSERT_TRUE(test_support::waitUntil([&] { return pane->body() != nullptr; }));
    settle();
    DetailSubOrdersSection* section = nullptr;
    for (QWidget* s : pane->body()->sections())
        if (auto* found = dynamic_cast<DetailSubOrdersSection*>(s)) section = found;
    ASSERT_NE(section, nullptr);
    ASSERT_EQ(section->rows().size(), 2);
    ASSERT_NE(section->rows()[0]->openButton(), nullptr);
    QTest::mouseClick(section->rows()[0]->openButton(), Qt::LeftButton);
    // Asks for id 420 as well as for the end of loading, so the pane's own order 42 in the slice
    // cannot end the wait too early.
    ASSERT_TRUE(test_support::waitUntil([&] {
        const OrderDetailSection& d = bloc_->state().detail;
        return d.order && d.order->id == 420 && !d.loading;
    }));
    settle();
    ModalRoute* route = host().top();
    ASSERT_NE(route, nullptr);
    auto* follower = childWidgetOf<DetailSliceFollower>(route);
    ASSERT_NE(follower, nullptr);
    SubOrderDetailsDrawer* drawer = drawerOf(follower);
    ASSERT_NE(drawer, nullptr);
    EXPECT_FALSE(drawer->showsLoadingBar());
    EXPECT_TRUE(textsOf(route).contains(QStringLiteral("Sub Order Details")));

    // The state holder going closes the drawer instead of leaving it bound to nothing.
    const QPointer<DetailSliceFollower> watched = follower;
    // The QPointer turns null when the follower is destroyed, which is what the wait looks for;
    // route, follower and drawer are plain pointers and must not be used from here on.
    bloc_.reset();
    ASSERT_TRUE(test_support::waitUntil([&] { return !watched; }));
}

TEST_F(RelatedOrderModalsTest, TheModalsTitleFollowsALanguageSwitch) {
    auto full = orders_view_fixtures::mainOrder(9, QStringLiteral("processing"));
    full->isFull = true;
    showMainOrderDetail(page_, related(), std::nullopt, 9, full);
    settle();
    ModalRoute* route = host().top();
    ASSERT_NE(route, nullptr);
    // The header is looked up once and read again after the switch, so its text has to change in
    // place, not through a rebuilt modal.
    auto* header = childWidgetOf<AppModalHeader>(route);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->titleText()->text(), QStringLiteral("Order Details"));
    ASSERT_TRUE(themed_->switchLanguage("ar"));
    settle();
    EXPECT_EQ(header->titleText()->text(), QStringLiteral("تفاصيل الطلب"));
}

}  // namespace
