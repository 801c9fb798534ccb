#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include "features/orders_delivery/data/models/delivery_models.h"
#include "features/orders_delivery/data/models/to_entity_extension.h"
#include "features/orders_delivery/view/state/delivery_world.h"
#include "support/driver_payloads.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"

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

// Presses a button the way a pointer does.
inline void press(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

}  // namespace delivery_view
