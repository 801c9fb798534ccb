/*
 * Puts the orders list page in a test window and turns what it does into plain strings that a test
 * can compare. PageWorld joins a delivery world, whose bloc and tenant feed the page, to a stage
 * that shows it. The callbacks built in services() append to moves, while the EventLog, set as the
 * global observer, keeps the bloc's events. Prepare the tenant's answer before open() or
 * openLoaded(), because the page requests its list once it is opened.
 */
#pragma once

#include <QAbstractButton>

#include "core/state/bloc_observer.h"
#include "features/orders_delivery/view/delivery_view_world.h"
#include "features/orders_delivery/view/pages/orders_delivery_page.h"
#include "features/orders_delivery/view/widgets/overlays/attendance_tracker_modal.h"

// The delivery list page over the real state holder and the driver tenant, in a themed window,
// with the moves it asks for recorded and the events it sends logged.
namespace delivery_page {

struct EventLog final : BlocObserver {
    void onEvent(const BlocBase&, const QString&, const QString& text) override {
        // remove() drops each occurrence of the prefix, so the stored text begins with the event's
        // own name and named() can match it from the start.
        events << QString(text).remove(QStringLiteral("OrdersDeliveryEvent."));
    }
    QStringList events;
    // The events that start with the name, in order.
    QStringList named(const QString& name) const {
        QStringList out;
        for (const QString& e : events)
            if (e.startsWith(name)) out << e;
        return out;
    }
};

struct PageWorld {
    explicit PageWorld(GalleryCase c = {false, "en"}, QSize size = {1400, 900}) : stage(c, size) {
        log = std::make_shared<EventLog>();
        BlocObserver::setGlobal(log);
        attendance = std::make_shared<delivery::AttendanceTrackerModalManager>([this] { ++attendanceStarted; });
    }
    // Open modals end while what their completions call still lives.
    ~PageWorld() {
        closeModals(stage);
        test_support::waitUntil([&] { return !attendance->isModalVisible(); });
        test_support::drainPostedEvents();
        // The observer is global: left in place, it would go on logging events from blocs of later
        // tests.
        BlocObserver::setGlobal(nullptr);
    }

    delivery::OrdersDeliveryPageServices services() {
        delivery::OrdersDeliveryPageServices s;
        // The empty deleter makes this shared_ptr a borrower. world.bloc keeps ownership, so
        // releasing the page's copy must not delete the bloc.
        s.bloc = std::shared_ptr<delivery::OrdersDeliveryBloc>(world.bloc.get(), [](delivery::OrdersDeliveryBloc*) {});
        s.clock = &world.clock;
        s.attendance = attendance;
        s.openScan = [this](bool sub) { moves << (sub ? QStringLiteral("scan sub") : QStringLiteral("scan")); };
        s.openWallet = [this] { moves << QStringLiteral("wallet"); };
        s.openTransfer = [this] { moves << QStringLiteral("transfer"); };
        s.goLanding = [this] { moves << QStringLiteral("landing"); };
        // An order with id 57 is recorded as "details order 57"; with neither an order nor a
        // sub-order set, the entry is "details sub -1".
        s.openDetails = [this](delivery::OrderDetailsPageArgs a) {
            moves << (a.order ? QStringLiteral("details order %1").arg(a.order->id)
                              : QStringLiteral("details sub %1").arg(a.subOrder ? a.subOrder->id : -1));
        };
        s.openOnSite = [this](delivery::OnSiteOrderDetailsArgs a) { moves << QStringLiteral("on-site %1").arg(a.order.id); };
        return s;
    }
    delivery::OrdersDeliveryPage* open() {
        page = stage.put(new delivery::OrdersDeliveryPage(services()));
        QApplication::processEvents();
        return page;
    }
    // Opens the page and waits for its first load.
    delivery::OrdersDeliveryPage* openLoaded() {
        open();
        const bool loaded = world.waitFor([](const auto& s) { return s.activeOrders.asLoaded() != nullptr; });
        // EXPECT and not ASSERT, since gtest's fatal checks only compile in functions that return
        // void.
        EXPECT_TRUE(loaded);
        QApplication::processEvents();
        return page;
    }
    int loads() const { return world.requestsTo(ApiRoutes::driver_active_orders()); }

    // Declared before stage because members are destroyed in reverse order: the stage goes first,
    // while the bloc it borrows is still alive.
    DeliveryWorld world;
    delivery_view::Stage stage;
    std::shared_ptr<EventLog> log;
    std::shared_ptr<delivery::AttendanceTrackerModalManager> attendance;
    int attendanceStarted = 0;
    QStringList moves;
    delivery::OrdersDeliveryPage* page = nullptr;
};

}  // namespace delivery_page
