#pragma once

#include <functional>
#include <memory>

#include "ui_kit/widgets/scanner/camera_scanner_controller.h"

class Clock;
class DesktopBarcodeScanner;
class InventoryBloc;

// What the inventory pages are handed by their routes: the run's state holder, clock and
// keyboard-scanner slot, and the camera for the camera pages.
struct InventoryPageServices {
    std::shared_ptr<InventoryBloc> bloc;
    Clock* clock = nullptr;
    std::shared_ptr<DesktopBarcodeScanner> scanner;
    std::function<std::unique_ptr<CameraScannerController>(Clock&)> makeCamera{};
    // Whether the pages scan with the camera; false on the desktop (the keyboard scanner).
    bool useCamera = false;
};
