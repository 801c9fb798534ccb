#pragma once

#include <QPointer>

#include "core/routing/app_router.h"

// The root's router for what has no widget to find it from (the registrations' services and
// state holders, the realtime handlers): made by the composition root and registered once;
// the root attaches its router when it builds it. Nothing while no root has one.
class RootNavigator {
public:
    AppRouter* router() const { return router_; }
    void attach(AppRouter* router) { router_ = router; }

private:
    QPointer<AppRouter> router_;
};
