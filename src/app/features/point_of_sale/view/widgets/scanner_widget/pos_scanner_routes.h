#pragma once

#include <QWidget>
#include <memory>

#include "features/point_of_sale/view/widgets/scanner_widget/scanner_pane.h"

class AppRouter;
struct PosRouteServices;

// The camera scanner's route (`AppRoute::posCameraScanner`), over the run's cart, scanner and
// catalog: a callback without arguments given as the route's extra is the page's back action,
// anything else a back action that does nothing.
void installPosScannerRoutes(AppRouter* router, std::shared_ptr<const PosRouteServices> services);

// The keyboard-scanner view (`ScannerOverlay`) for a page of the point of sale, with the quick
// actions when given, or none without the cart or the scanner.
QWidget* makeScannerOverlay(const PosRouteServices& services, bool narrow, QWidget* parent = nullptr,
                            ScannerPane::QuickActionsFactory quickActions = {});
