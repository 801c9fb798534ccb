#pragma once

#include <QWidget>

#include "features/point_of_sale/view/widgets/scanner_widget/scanner_pane.h"

class AppRouter;
class ServiceLocator;

// The camera scanner's route (`AppRoute::posCameraScanner`), over the registry's cart, scanner
// and catalog: a callback without arguments given as the route's extra is the page's back
// action, anything else a back action that does nothing.
void installPosScannerRoutes(AppRouter* router, ServiceLocator& locator);

// The registry's keyboard-scanner view (`ScannerOverlay`) for a page of the point of sale, with
// the quick actions when given, or none when the registry cannot build the cart or the scanner.
QWidget* makeScannerOverlay(ServiceLocator& locator, bool narrow, QWidget* parent = nullptr,
                            ScannerPane::QuickActionsFactory quickActions = {});
