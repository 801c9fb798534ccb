#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include "features/orders_delivery/data/models/delivery_models.h"
#include "features/orders_delivery/data/models/to_entity_extension.h"
#include "features/orders_delivery/view/state/delivery_world.h"
#include "support/driver_payloads.h"
#include "support/posted_events.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"
#include "core/app_session/domain/session_snapshot_source.h"
#include "core/helpers/service_locator.h"
#include "features/orders_delivery/view/widgets/detail/customer_contact_links.h"
#include "features/orders_delivery/view/widgets/overlays/attendance_tracker_modal.h"
#include "features/orders_delivery/view/widgets/overlays/proof_photo_source.h"
#include "features/point_of_sale/api/camera_scanner_factory.h"

// The delivery views' fixtures: entities from the driver payloads, and a window in a language
// and theme holding one widget.
namespace delivery_view {

inline delivery::Order orderOf(const QJsonObject& json, const Clock& clock) {
    return delivery::toEntity(delivery::OrderModelMapper::fromMap(json), clock);
}
inline delivery::SubOrder subOrderOf(const QJsonObject& json, const Clock& clock) {
    return delivery::toEntity(delivery::SubOrderModelMapper::fromMap(json), clock);
}

inline LoopbackHttpServer::Response reply(int status, const QByteArray& body) {
    LoopbackHttpServer::Response response;
    response.status = status;
    response.body = body;
    return response;
}

// Shows the widget alone in a themed window of the case.
struct Stage {
    explicit Stage(const GalleryCase& c, QSize size = {1400, 900}) : themed(c) {
        themed.window().resize(size);
        themed.window().show();
    }
    template <class W>
    W* put(W* widget) {
        themed.scope().setChild(widget);
        QApplication::processEvents();
        return widget;
    }
    QWidget& window() { return themed.window(); }
    ThemedWindow themed;
};

// The last request's body to this route, as JSON (an operation may reload the lists after it).
inline QJsonObject lastBodyTo(const DeliveryWorld& world, const QString& route) {
    QJsonObject body;
    for (const auto& r : world.tenant.requests())
        if (r.path == u'/' + route) body = QJsonDocument::fromJson(r.body).object();
    return body;
}

// The modal routes open in the window of the stage.
inline int openRoutes(Stage& stage) {
    ModalHost* host = ModalHost::maybeOf(&stage.themed.scope());
    if (!host) return 0;
    int n = 0;
    for (ModalRoute* r : host->routes())
        if (!r->isClosing()) ++n;
    return n;
}

// Closes every modal route of the stage at once, without their exit transitions, and lets them go.
inline void closeModals(Stage& stage) {
    ModalHost* host = ModalHost::maybeOf(&stage.themed.scope());
    if (!host) return;
    while (host->pop()) {
    }
    for (ModalRoute* r : host->routes()) r->finishTransition();
    EXPECT_TRUE(test_support::drainPostedEvents());
}

// Presses a button the way a pointer does.
inline void press(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// The rows the delivery routes need that a test left out, each as "none": no camera, attendance
// dialog, link opener or photo source, and no session.
inline void registerAbsentRouteRows(ServiceLocator& locator) {
    if (!locator.isRegistered<CameraScannerFactory>())
        locator.registerSingleton<CameraScannerFactory>(std::make_shared<CameraScannerFactory>());
    if (!locator.isRegistered<delivery::AttendanceTrackerModalManager>())
        locator.registerSingleton<delivery::AttendanceTrackerModalManager>(nullptr);
    if (!locator.isRegistered<delivery::LinkOpener>()) locator.registerSingleton<delivery::LinkOpener>(nullptr);
    if (!locator.isRegistered<delivery::ProofPhotoSource>()) locator.registerSingleton<delivery::ProofPhotoSource>(nullptr);
    if (!locator.isRegistered<SessionSnapshotSource>())
        locator.registerSingleton<SessionSnapshotSource>(
            std::make_shared<FunctionSnapshotSource>([]() -> AppSessionSnapshotPtr { return nullptr; }));
}

}  // namespace delivery_view
