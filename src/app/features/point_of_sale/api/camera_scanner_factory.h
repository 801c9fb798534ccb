#pragma once

#include <functional>
#include <memory>

#include "ui_kit/widgets/scanner/camera_scanner_controller.h"

class Clock;

// Makes the system camera for a scanner page; each page has its own and releases it on closing.
struct CameraScannerFactory {
    std::function<std::unique_ptr<CameraScannerController>(Clock& clock)> make;
};
