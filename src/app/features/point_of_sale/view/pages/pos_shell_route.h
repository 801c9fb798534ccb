#pragma once

#include <memory>

class AppRouter;
class PosSessionGateBloc;
class QWidget;
struct PosRouteServices;

// The POS shell over the run's state holders and use cases; `gate` is the app-wide session gate
// (without one there is no close-session action).
QWidget* buildPosShellPage(AppRouter* router, std::shared_ptr<const PosRouteServices> services,
                           std::shared_ptr<PosSessionGateBloc> gate);
