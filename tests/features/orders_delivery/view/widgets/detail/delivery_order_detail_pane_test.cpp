/*
 * Drives the whole order detail pane against a local test server: orders are listed, one is
 * selected through the bloc, and the tests look at what the pane shows and which widgets it kept.
 * The usual order is load(), show(), select(), with later changes sent as bloc events. Parts of
 * the pane are found by object name, and a missing name means the part is not shown. Where the
 * moment before an answer matters, the reply is held on the server until the test releases it. The
 * last part checks the date texts in a fixed time zone.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <ctime>

#include "features/orders_delivery/view/delivery_view_world.h"
#include "features/orders_delivery/view/widgets/detail/customer_contact_links.h"
#include "features/orders_delivery/view/widgets/detail/delivery_dates.h"
#include "features/orders_delivery/view/widgets/detail/delivery_order_detail_pane.h"
#include "features/orders_delivery/view/widgets/detail/sub_order_action_card.h"
#include "features/orders_delivery/view/widgets/overlays/order_complete_modal.h"
#include "features/orders_delivery/view/widgets/overlays/proof_photo_source.h"
#include "features/orders_delivery/view/widgets/shared/order_status_chip.h"
#include "ui_kit/widgets/buttons/app_action_button.h"
#include "ui_kit/widgets/chips/app_chip.h"
#include "ui_kit/widgets/display/kit_glyph.h"
#include "ui_kit/widgets/kit_icons.h"
#include <QLabel>
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"
#include "support/children_of_type.h"

namespace {

using namespace delivery;
using namespace delivery_view;
namespace p = driver_payloads;

// Completes at once with a default PhotoPick, so no test stops at a photo dialog.
struct NoPhotos final : ProofPhotoSource {
    QCoro::Task<PhotoPick> take(QWidget*) override { co_return PhotoPick{}; }
};

// Collects what a reader of this part would see. A null root gives an empty list, so a check on a
// missing part fails on its text and doesn't crash.
QStringList textsIn(const QWidget* root) {
    QStringList texts;
    if (!root) return texts;
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        // Asks for visibility relative to the window, so a part hidden by its parent is skipped
        // even when the window itself isn't on screen.
        if (!w->isVisibleTo(root->window())) continue;
        if (const auto* t = dynamic_cast<const KitText*>(w)) texts << t->text();
        if (const auto* l = dynamic_cast<const QLabel*>(w)) texts << l->text();
        if (const auto* c = dynamic_cast<const AppChip*>(w)) texts << c->label();
    }
    return texts;
}

// An order with the shipping method that makes the pane show all its sub-orders beside it.
QJsonObject onSiteOrder(int id, const QString& status = QStringLiteral("picked up")) {
    QJsonObject order = p::order(id, status);
    order["shipping_method"] = QStringLiteral("On Site Delivery");
    return order;
}

// Takes the payload by value and returns it with a newer update time, for changes that must count
// as later than the listed copy. Two changes in a row need rising times, such as 11:00 and then
// 11:30.
QJsonObject later(QJsonObject json, const char* updated = "2026-01-05T11:00:00Z") {
    json["updated_at"] = QString::fromLatin1(updated);
    return json;
}

// The pane holds plain pointers to the world's bloc and clock. The stage is declared after the
// world, so it is destroyed first and the pane never outlives what it points to.
class DetailPaneTest : public ::testing::Test {
protected:
    // Each call builds a new stage and points pane at the new widget; pointers to parts of the old
    // pane are dead from then on.
    DeliveryOrderDetailPane* show(const GalleryCase& c = {false, "en"}) {
        stage = std::make_unique<Stage>(c, QSize(900, 1000));
        DeliveryDetailServices services;
        services.bloc = world.bloc.get();
        services.clock = &world.clock;
        services.links = std::make_shared<CustomerContactLinks>(nullptr, QString(), QStringLiteral("Acme"));
        services.photos = std::make_shared<NoPhotos>();
        services.photoCacheDir = cache.path();
        // Only counts the request, so no scan page is opened.
        services.openSubOrderScan = [this] { ++scans; };
        return pane = stage->put(new DeliveryOrderDetailPane(services));
    }
    // Sets what the server answers and then has the world read it. Called before show() in these
    // tests, so the pane starts with the lists in place.
    void load(QJsonArray withAction, QJsonArray withoutAction = {}) {
        world.tenant.setActiveOrders(p::activeOrders(withAction, withoutAction));
        world.load();
    }
    void select(ChangedOrder item) {
        world.bloc->add(DeliverySelectOrder{item});
        // Both conditions are needed: the selected order can be set while its details are still
        // loading, and the pane is complete only after both.
        world.waitFor([&](const auto& s) { return s.selectedOrder == item && s.orderSelect.asLoaded(); });
        world.settle();
    }
    Order order(const QJsonObject& json) { return orderOf(json, world.clock); }
    SubOrder sub(const QJsonObject& json) { return subOrderOf(json, world.clock); }
    // Null when the pane has no such part, which many tests use as proof that a card or button is
    // gone.
    QWidget* named(const char* name) const { return pane->findChild<QWidget*>(QString::fromLatin1(name)); }
    // Counted from the window and not from the pane, because the modal is not one of the pane's
    // children.
    int completionsOpen() const {
        return int(test_support::childrenOf<OrderCompleteSendModalPageContent>(&stage->window()).size());
    }

    DeliveryWorld world;
    QTemporaryDir cache;
    std::unique_ptr<Stage> stage;
    DeliveryOrderDetailPane* pane = nullptr;
    int scans = 0;
};

TEST_F(DetailPaneTest, NothingSelectedShowsTheEmptyState) {
    show();
    EXPECT_FALSE(pane->view().has_value());
    EXPECT_TRUE(textsIn(pane).contains(QStringLiteral("No Order Selected")));
    EXPECT_TRUE(textsIn(pane).contains(QStringLiteral("Select order from orders list to view the detailed information's")));
}

TEST_F(DetailPaneTest, AnOnSiteSubOrderShowsItsParentWithEverySubOrderById) {
    // The parent is listed; its sub-orders stand in a group of each list, one id in both.
    load({onSiteOrder(500), p::group(500, {p::subOrder(13, 500, "processing"), p::subOrder(11)})},
         {p::group(500, {p::subOrder(12, 500, "complete"), p::subOrder(11, 500, "complete")})});
    show();
    // The selected item is a sub-order, yet the pane must show its parent, because that parent is
    // listed and is an on-site order.
    select(sub(p::subOrder(12, 500, "complete")));
    ASSERT_TRUE(pane->view() && pane->view()->main && pane->view()->subOrders);
    EXPECT_EQ(pane->view()->main->id, 500);
    QList<qint64> ids;
    for (const SubOrder& s : *pane->view()->subOrders) ids << s.id;
    // 13 and 11 come from the list with action, 12 and 11 from the one without. The pane sorts
    // them by id and shows 11 once.
    EXPECT_EQ(ids, (QList<qint64>{11, 12, 13}));
    EXPECT_EQ(pane->view()->subOrders->at(0).statusKey(), QStringLiteral("ready for pickup"));  // the with-action copy
    EXPECT_EQ(test_support::childrenOf<SubOrderActionCard>(pane).size(), 3);
    EXPECT_EQ(named("paneInfoAlert"), nullptr);  // no heading-out alert on site
    auto* complete = dynamic_cast<AppActionButton*>(named("paneComplete"));
    ASSERT_NE(complete, nullptr);
    // The button is there but takes no press, since 11 and 13 are not complete yet.
    EXPECT_FALSE(complete->acceptsPress());
    EXPECT_TRUE(textsIn(named("paneActionHeader")).join(u'|').contains(QStringLiteral("#ORD-500")));
}

TEST_F(DetailPaneTest, ASubOrderOfAnotherParentShowsAlone) {
    // The parent is listed here too, but it is not an on-site order, so the sub-order gets no
    // parent view around it.
    load({p::order(500), p::group(500, {p::subOrder(21, 500, "processing")})});
    show();
    select(sub(p::subOrder(21, 500, "processing")));
    ASSERT_TRUE(pane->view() && pane->view()->lone);
    EXPECT_FALSE(pane->view()->main.has_value());
    const QString shown = textsIn(pane).join(u'|');
    EXPECT_TRUE(shown.contains(QStringLiteral("#21")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Sub-Order")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Items")));
    // Amount and client belong to the parent order, so a sub-order shown alone has neither.
    EXPECT_FALSE(shown.contains(QStringLiteral("Total Amount")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Client Information")));
    EXPECT_NE(named("paneWarningAlert"), nullptr);
    auto* pickup = dynamic_cast<AppActionButton*>(named("panePickup"));
    ASSERT_NE(pickup, nullptr);
    EXPECT_FALSE(pickup->acceptsPress());  // still being prepared
}

TEST_F(DetailPaneTest, AllSubOrdersCompleteOpensTheCompletionWithoutTheCodeOnce) {
    load({onSiteOrder(500), p::group(500, {p::subOrder(11, 500, "complete"), p::subOrder(12, 500, "picked up")})});
    show();
    select(order(onSiteOrder(500)));
    world.settle();
    // Sub-order 12 is still open, so selecting the order must not bring up the completion by
    // itself.
    EXPECT_EQ(completionsOpen(), 0);
    // Completes the last open sub-order. The status passed along is the one it had in the list.
    world.bloc->add(DeliveryApplyOrderChange{sub(later(p::subOrder(12, 500, "complete"))), OrderChangeType::updated,
                                             QStringLiteral("picked up"), true});
    ASSERT_TRUE(test_support::waitUntil([&] { return completionsOpen() == 1; }));
    // The completion opens past the step that asks for the customer's code.
    EXPECT_TRUE(test_support::childrenOf<OtpStep>(&stage->window()).empty());
    auto* complete = dynamic_cast<AppActionButton*>(named("paneComplete"));
    ASSERT_NE(complete, nullptr);
    EXPECT_TRUE(complete->acceptsPress());
    // Closed and a later change of the same order: no second prompt.
    ModalHost::of(pane).pop();
    ASSERT_TRUE(test_support::waitUntil([&] { return completionsOpen() == 0; }));
    // Sub-order 11 changes again with a newer time while all are complete, so the condition for
    // the prompt is met a second time.
    world.bloc->add(DeliveryApplyOrderChange{sub(later(p::subOrder(11, 500, "complete"), "2026-01-05T11:30:00Z")),
                                             OrderChangeType::updated, QStringLiteral("complete"), true});
    world.bloc->add(DeliveryReInitialize{});
    world.settle();
    // Checked after the world has settled, since a second prompt would open only once the change
    // had gone through.
    EXPECT_EQ(completionsOpen(), 0);
}

TEST_F(DetailPaneTest, AClosedOrderShowsTheOutcomeOfItsStatus) {
    // card is the title expected on the outcome card, and first is a row that this status must
    // show on it.
    struct Case {
        int id;
        const char* status;
        const char* card;
        const char* first;
    };
    // No lists are loaded, so these orders are known to the pane only through the selection.
    show();
    for (const Case& c : {Case{57, "holded", "Order Issue", "Reported Issue"}, Case{58, "complete", "Delivery Info", "Delivery Proof"},
                          Case{59, "returned", "Delivery Info", "Delivered on"}, Case{60, "canceled", "Delivery Info", "Delivery Proof"}}) {
        select(order(p::order(c.id, QString::fromLatin1(c.status))));
        ASSERT_TRUE(pane->view().has_value()) << c.status;
        EXPECT_TRUE(pane->view()->closed) << c.status;
        QWidget* outcome = named("paneOutcome");
        ASSERT_NE(outcome, nullptr) << c.status;
        EXPECT_TRUE(textsIn(outcome).contains(QString::fromLatin1(c.card))) << c.status;
        EXPECT_TRUE(textsIn(outcome).contains(QString::fromLatin1(c.first))) << c.status;
        // A closed order leaves the driver nothing to complete or report.
        EXPECT_EQ(named("paneComplete"), nullptr) << c.status;
        EXPECT_EQ(named("paneReport"), nullptr) << c.status;
    }
}

TEST_F(DetailPaneTest, AClosedSubOrderKeepsAnEmptyItemsCard) {
    show();
    // Both selections have no items, the 0 in each payload. The sub-order keeps its card, while
    // the order below drops it.
    select(sub(p::subOrder(9, 500, "complete", 0)));
    QWidget* items = named("paneItems");
    ASSERT_NE(items, nullptr);
    select(order(p::order(58, "complete", "10", "Online", 0)));
    EXPECT_EQ(named("paneItems"), nullptr);
}

TEST_F(DetailPaneTest, TheRouteArrowPointsToTheDestination) {
    for (const char* lang : {"en", "ar"}) {
        show(GalleryCase{false, lang});
        select(order(p::order(57)));
        auto* arrow = dynamic_cast<KitGlyph*>(named("routeArrow"));
        ASSERT_NE(arrow, nullptr);
        // The route reads from right to left in Arabic, so the same arrow has to be drawn the
        // other way round.
        EXPECT_EQ(arrow->name(), QString::fromLatin1(lang) == QLatin1String("ar") ? QStringLiteral("arrow-left")
                                                                                 : QStringLiteral("arrow-right"));
    }
}

TEST_F(DetailPaneTest, EveryGlyphTheDetailDrawsIsEmbedded) {
    show(GalleryCase{false, "en"});
    select(order(p::order(57)));
    // Counted so that the test can't pass without having found a single glyph to check.
    int glyphs = 0;
    for (QWidget* child : pane->findChildren<QWidget*>()) {  // no meta-object of its own: found by its type
        const auto* glyph = dynamic_cast<const KitGlyph*>(child);
        if (!glyph) continue;
        ++glyphs;
        EXPECT_TRUE(KitIcons::has(glyph->name())) << glyph->name().toStdString();
    }
    EXPECT_GT(glyphs, 0);
}

TEST_F(DetailPaneTest, NotifyMarksTheOrderItWasSentForOnly) {
    load({p::order(57, "picked up"), p::order(58, "picked up")});
    show();
    // Copies taken before any notification was sent, so both still have the status picked up when
    // they are selected below.
    const Order first = *world.listedOrder(57);
    const Order second = *world.listedOrder(58);
    // Keeps the server's answer back until release(), which gives the test time to look at the
    // pane while the request is under way.
    auto notifying = std::make_shared<test_support::AnswerHold>();
    LoopbackHttpServer::Response held = reply(200, p::text(p::actionReply()));
    held.hold = notifying;

    // Answered while its order is shown: the alert goes and Complete Order opens the completion.
    world.tenant.server().onNext("POST", u'/' + ApiRoutes::driver_order_set_on_the_way(), held);
    select(first);
    ASSERT_NE(named("paneInfoAlert"), nullptr);
    pane->notifyCustomer();
    // The request has reached the server and waits there, so from here on the pane is in the state
    // between sending and answer.
    ASSERT_TRUE(test_support::waitUntil([&] { return notifying->holding() == 1; }));
    ASSERT_TRUE(test_support::drainPostedEvents());
    EXPECT_NE(named("paneInfoAlert"), nullptr);  // until the answer comes
    notifying->release();
    ASSERT_TRUE(world.waitFor([](const auto& s) { return s.action.asLoaded() != nullptr; }));
    world.settle();
    EXPECT_TRUE(pane->view() && !pane->view()->needsNotify);
    EXPECT_EQ(named("paneInfoAlert"), nullptr);

    // Answered after another order was selected: that one still asks for the notification.
    world.bloc->add(DeliveryReInitialize{});
    auto late = std::make_shared<test_support::AnswerHold>();
    // The same response is used again with a hold of its own; the first hold is already released
    // and would let the answer through at once.
    held.hold = late;
    world.tenant.server().onNext("POST", u'/' + ApiRoutes::driver_order_set_on_the_way(), held);
    select(second);
    pane->notifyCustomer();
    // Order 58 must have its request on the server before the selection changes, or the answer
    // might be counted for the order selected later.
    ASSERT_TRUE(world.waitFor([&](const auto& s) { return s.action.isLoading() && late->holding() == 1; }));
    world.bloc->add(DeliverySelectOrder{first});  // another order is shown when the answer comes
    ASSERT_TRUE(world.waitFor([&](const auto& s) { return s.selectedOrder == ChangedOrder{first} && s.orderSelect.asLoaded(); }));
    ASSERT_TRUE(test_support::drainPostedEvents());
    ASSERT_TRUE(pane->view() && pane->view()->main);
    EXPECT_EQ(pane->view()->main->id, 57);
    late->release();
    ASSERT_TRUE(world.waitFor([](const auto& s) { return s.action.asLoaded() != nullptr; }));
    world.settle();
    // The answer was for 58. Order 57 stays on the pane, and neither its flag nor its alert may
    // change through it.
    ASSERT_TRUE(pane->view() && pane->view()->main);
    EXPECT_EQ(pane->view()->main->id, 57);
    EXPECT_TRUE(pane->view()->needsNotify);
    EXPECT_NE(named("paneInfoAlert"), nullptr);
}

TEST_F(DetailPaneTest, OtherFieldsOfTheStateDoNotRebuildIt) {
    load({p::order(57)});
    show();
    select(*world.listedOrder(57));
    // Read after the selection has settled, so the renders for showing the order are not counted.
    const int before = pane->renders();
    // One event each for the code, the filters and the wallet: they change the state, but no field
    // the pane draws from.
    world.bloc->add(DeliverySendOtp{QStringLiteral("1234")});
    world.bloc->add(DeliveryApplyFilters{OrderFilters{}});
    world.bloc->add(DeliveryLoadWallet{});
    world.settle();
    EXPECT_EQ(pane->renders(), before);
}

TEST_F(DetailPaneTest, AChangeOfTheShownOrderUpdatesTheSameWidgetsInPlace) {
    load({p::order(57, "picked up")});
    show();
    select(*world.listedOrder(57));
    // The pointers are kept to compare identity later. A rebuilt part would have the same name but
    // another address, and a rebuild would lose things like scroll position.
    QWidget* body = named("paneBody");
    QWidget* information = named("paneOrderInformation");
    QWidget* route = named("paneDeliveryPoints");
    // The first status chip inside a part, or null when it has none, which the assertion below
    // then reports.
    const auto chipIn = [](QWidget* w) {
        const auto chips = test_support::childrenOf<OrderStatusChip>(w);
        return chips.empty() ? nullptr : chips.front();
    };
    OrderStatusChip* chip = information ? chipIn(information) : nullptr;
    auto* complete = named("paneComplete");
    ASSERT_TRUE(body && information && route && chip && complete);
    ASSERT_NE(named("paneInfoAlert"), nullptr);
    // Copied now, because the same chip is expected to change its text in place.
    const QString pickedUp = chip->label();

    // Carries 11:00 as its update time; the closing change further down carries 12:00, so each is
    // newer than the one before.
    const Order onTheWay = order(later(p::order(57, "on the way")));
    world.bloc->add(DeliveryApplyOrderChange{onTheWay, OrderChangeType::updated, QStringLiteral("picked up"), true});
    // Waits for the pane's own view and not for the bloc's state, since the pane takes the change
    // up after the bloc.
    ASSERT_TRUE(test_support::waitUntil([&] { return pane->view() && pane->view()->main->statusKey() == onTheWay.statusKey(); }));
    // The same widgets show the new status and time; the alert that no longer applies goes.
    EXPECT_EQ(named("paneBody"), body);
    EXPECT_EQ(named("paneOrderInformation"), information);
    EXPECT_EQ(named("paneDeliveryPoints"), route);
    EXPECT_EQ(named("paneComplete"), complete);
    EXPECT_EQ(chipIn(information), chip);
    EXPECT_NE(chip->label(), pickedUp);
    EXPECT_TRUE(textsIn(information).contains(dateTime(onTheWay.updatedAt, false)));
    EXPECT_EQ(named("paneInfoAlert"), nullptr);

    // Closed: the body stays; the cards that differ in layout are built anew, the actions go.
    world.bloc->add(DeliveryApplyOrderChange{order(later(p::order(57, "complete"), "2026-01-05T12:00:00Z")),
                                             OrderChangeType::updated, QStringLiteral("on the way"), true});
    ASSERT_TRUE(test_support::waitUntil([&] { return pane->view() && pane->view()->closed; }));
    EXPECT_EQ(named("paneBody"), body);
    // A closed order has a details card under another name in place of the information card, so
    // the old name must be gone.
    EXPECT_EQ(named("paneOrderInformation"), nullptr);
    EXPECT_NE(named("paneOrderDetails"), nullptr);
    EXPECT_NE(named("paneOutcome"), nullptr);
    EXPECT_EQ(named("paneDeliveryPoints"), route);
    EXPECT_EQ(named("paneComplete"), nullptr);
}

TEST_F(DetailPaneTest, CompletingASubOrderSpinsItsCardUntilTheOutcome) {
    load({onSiteOrder(500), p::group(500, {p::subOrder(11, 500, "picked up"), p::subOrder(12, 500, "picked up")})});
    auto uploading = std::make_shared<test_support::AnswerHold>();
    LoopbackHttpServer::Response held = reply(200, p::text(p::actionReply()));
    held.hold = uploading;
    world.tenant.server().onNext("POST", u'/' + ApiRoutes::driver_sub_upload_pod(), held);
    show();
    select(*world.listedOrder(500));
    // The sub-orders are sorted by id, so this is 11, and its card is the first of the two.
    pane->completeSubOrder(pane->view()->subOrders->at(0));
    ASSERT_TRUE(world.waitFor([&](const auto& s) { return s.action.isLoading() && uploading->holding() == 1; }));
    ASSERT_TRUE(test_support::drainPostedEvents());
    auto cards = test_support::childrenOf<SubOrderActionCard>(pane);
    ASSERT_EQ(cards.size(), 2);
    // Only the card of the sub-order being completed spins; the other one stays free.
    EXPECT_TRUE(cards[0]->actionButton()->isLoading());
    EXPECT_FALSE(cards[1]->actionButton()->isLoading());
    press(cards[0]->actionButton());  // the spinning card takes the press and sends nothing more
    ASSERT_TRUE(test_support::drainPostedEvents());
    EXPECT_TRUE(cards[0]->actionButton()->isLoading());
    // Lets the upload finish. Until then the action is loading, so the spinner checks above can't
    // be overtaken by the answer.
    uploading->release();
    ASSERT_TRUE(world.waitFor([](const auto& s) { return !s.action.isLoading(); }));
    // Read after the answer, so an upload started by the second press would be counted as well.
    EXPECT_EQ(world.requestsTo(ApiRoutes::driver_sub_upload_pod()), 1);
    world.settle();
    // The mark that makes a card spin is cleared with the outcome; if it stayed, the card would go
    // on spinning.
    EXPECT_FALSE(pane->view()->completing.has_value());
}

// Runs the test in a zone three hours east of UTC.
struct RiyadhTime {
    // tzset makes the C library read TZ again; without it a zone used earlier could stay in force.
    // The zone holds for the whole process, so it is changed only for the life of this object.
    RiyadhTime() : before(qgetenv("TZ")) {
        qputenv("TZ", "Asia/Riyadh");
        tzset();
    }
    ~RiyadhTime() {
        // An empty saved value means TZ was not set, so it is removed again and not left behind as
        // an empty string.
        if (before.isEmpty()) qunsetenv("TZ");
        else qputenv("TZ", before);
        tzset();
    }
    QByteArray before;
};

TEST(DeliveryDatesTest, LocalTimesAndNameTables) {
    RiyadhTime riyadh;
    // 22:30 UTC is 01:30 on the next day in this zone, so the day has to move from 5 to 6 along
    // with the hour.
    EXPECT_EQ(dateTimeOfText(QStringLiteral("2026-01-05T22:30:00Z"), false), QStringLiteral("6 Jan 2026 • 01:30"));
    const QDateTime created = QDateTime(QDate(2026, 1, 5), QTime(22, 30), Qt::UTC);
    const QDateTime local = created.toLocalTime();
    // Two month names are enough: 5 January moves by less than a day whatever the zone, so the
    // index stays 0.
    const QString expected = QString::number(local.date().day()) + u' ' +
                             QStringList{"Jan", "Feb"}.at(local.date().month() - 1) + u' ' +
                             QString::number(local.date().year()) + QStringLiteral(" • ") + local.time().toString("HH:mm");
    // "Created At" is shown in local time like "Updated At", whatever zone the text carries.
    EXPECT_EQ(dateTimeOfText(QStringLiteral("2026-01-05T22:30:00Z"), false), expected);
    EXPECT_EQ(dateTimeOfText(QStringLiteral("2026-01-05T22:30:00Z"), false), dateTime(created, false));
    // The same instant written with its own offset: 01:30 at +03:00 is 22:30 UTC, so the text must
    // not differ.
    EXPECT_EQ(dateTimeOfText(QStringLiteral("2026-01-06T01:30:00+03:00"), false), dateTime(created, false));
    EXPECT_EQ(formatCreatedAt(QStringLiteral("2026-01-05T22:30:00Z"), false), dateTime(created, false));

    struct Case {
        QString text;
        QString dateTimeText;
        QString createdText;
    };
    const QDateTime plain(QDate(2026, 3, 9), QTime(7, 5));  // a text without a zone is local
    for (const Case& c : {Case{"2026-03-09 07:05:00", "9 Mar 2026 • 07:05", "9 Mar 2026 • 07:05"},
                          Case{"yesterday", "—", "yesterday"}, Case{"", "—", ""}})
        EXPECT_EQ(dateTimeOfText(c.text, false), c.dateTimeText) << c.text.toStdString();
    // A text that is not a date is returned as it came, while dateTimeOfText above gives a dash
    // for it.
    EXPECT_EQ(formatCreatedAt(QStringLiteral("yesterday"), false), QStringLiteral("yesterday"));
    EXPECT_EQ(dateTime(plain, true), QStringLiteral("9 مارس 2026 • 07:05"));
    // A missing date gives a dash in both formats, so its row is not left blank.
    EXPECT_EQ(dateTime(std::nullopt, false), QStringLiteral("—"));
    EXPECT_EQ(formatDate(std::nullopt, false), QStringLiteral("—"));
    EXPECT_EQ(formatDate(QDateTime(QDate(2026, 1, 5), QTime(9, 0)), false), QStringLiteral("Mon 5 Jan 2026"));
    EXPECT_EQ(formatDate(QDateTime(QDate(2026, 1, 5), QTime(9, 0)), true), QStringLiteral("الاثنين 5 يناير 2026"));
}

}  // namespace
