#pragma once

#include <QWidget>

class AppRouter;
class ServiceLocator;

// The camera scanner's route (`AppRoute::posCameraScanner`), over the registry's cart, scanner
// and catalog: a callback without arguments given as the route's extra is the page's back
// action, anything else a back action that does nothing.
void installPosScannerRoutes(AppRouter* router, ServiceLocator& locator);

// The registry's keyboard-scanner view (`ScannerOverlay`) for a page of the point of sale, or
// none when the registry cannot build the cart or the scanner.
QWidget* makeScannerOverlay(ServiceLocator& locator, bool narrow, QWidget* parent = nullptr);
